// The number texts checked against exact arithmetic done another way: GMP
// integers for the 18-digit rounding and the cents, MPFR for reading.
#include "calc/numbers/failure.h"
#include "calc/numbers/numtext.h"

#include <gmp.h>
#include <mpfr.h>

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace tamsel {
namespace {

const LocaleSettings Dot{};

std::string show(Ext v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.21Lg (%La)", v, v);
    return buf;
}

// Little RAII wrappers so that a failed assertion does not leak.
struct Z {
    mpz_t v;
    Z() { mpz_init(v); }
    ~Z() { mpz_clear(v); }
    Z(const Z&) = delete;
    Z& operator=(const Z&) = delete;
};

void setU64(mpz_t z, std::uint64_t x)
{
    mpz_set_ui(z, static_cast<unsigned long>(x >> 32));
    mpz_mul_2exp(z, z, 32);
    mpz_add_ui(z, z, static_cast<unsigned long>(x & 0xFFFFFFFFu));
}

std::uint64_t getU64(const mpz_t z)
{
    Z high;
    mpz_tdiv_q_2exp(high.v, z, 32);
    return (std::uint64_t{mpz_get_ui(high.v)} << 32) | (mpz_get_ui(z) & 0xFFFFFFFFu);
}

// |v| as num / den, taken apart with frexpl rather than by its bytes.
void exactFraction(Ext v, mpz_t num, mpz_t den)
{
    int e2;
    const Ext f = std::frexp(std::fabs(v), &e2); // |v| = f * 2^e2, 0.5 <= f < 1
    setU64(num, static_cast<std::uint64_t>(std::ldexp(f, 64)));
    mpz_set_ui(den, 1);
    const int shift = e2 - 64;
    if (shift >= 0)
        mpz_mul_2exp(num, num, static_cast<mp_bitcnt_t>(shift));
    else
        mpz_mul_2exp(den, den, static_cast<mp_bitcnt_t>(-shift));
}

// floor(num * 10^k / den) and the remainder over the full divisor.
void scaledDivide(const mpz_t num, const mpz_t den, long k, mpz_t q, mpz_t r, mpz_t d)
{
    Z n, p;
    mpz_ui_pow_ui(p.v, 10, static_cast<unsigned long>(k >= 0 ? k : -k));
    if (k >= 0) {
        mpz_mul(n.v, num, p.v);
        mpz_set(d, den);
    } else {
        mpz_set(n.v, num);
        mpz_mul(d, den, p.v);
    }
    mpz_fdiv_qr(q, r, n.v, d);
}

DecimalDigits exactRoundTo18(Ext v)
{
    if (v == 0)
        return {};
    Z num, den, q, r, d, lo, hi, twice;
    exactFraction(v, num.v, den.v);
    mpz_ui_pow_ui(lo.v, 10, 17);
    mpz_ui_pow_ui(hi.v, 10, 18);
    long k = 17 - (static_cast<long>(mpz_sizeinbase(num.v, 10)) - static_cast<long>(mpz_sizeinbase(den.v, 10)));
    for (;;) {
        scaledDivide(num.v, den.v, k, q.v, r.v, d.v);
        if (mpz_cmp(q.v, hi.v) >= 0)
            --k;
        else if (mpz_cmp(q.v, lo.v) < 0)
            ++k;
        else
            break;
    }
    mpz_mul_2exp(twice.v, r.v, 1);
    const int c = mpz_cmp(twice.v, d.v);
    if (c > 0 || (c == 0 && mpz_odd_p(q.v)))
        mpz_add_ui(q.v, q.v, 1);
    int exponent = static_cast<int>(-k);
    if (mpz_cmp(q.v, hi.v) == 0) {
        mpz_set(q.v, lo.v);
        ++exponent;
    }
    return {std::signbit(v), getU64(q.v), exponent};
}

// Each test seeds its own generator, so a test run alone sees the same values.
std::mt19937_64 seeded()
{
    return std::mt19937_64(20240611);
}

Ext fromParts(bool negative, std::uint64_t significand, int biasedExponent)
{
    unsigned char bytes[sizeof(Ext)] = {};
    std::memcpy(bytes, &significand, 8);
    const auto se = static_cast<std::uint16_t>((negative ? 0x8000 : 0) | biasedExponent);
    std::memcpy(bytes + 8, &se, 2);
    Ext v;
    std::memcpy(&v, bytes, sizeof(Ext));
    return v;
}

void expectSameRounding(Ext v)
{
    ASSERT_EQ(roundTo18Digits(v), exactRoundTo18(v)) << show(v);
}

TEST(RoundTo18DigitsOracle, RandomValuesOfEveryMagnitude)
{
    auto g = seeded();
    std::uniform_int_distribution<int> biased(1, 32766);
    for (int i = 0; i < 60000; ++i) {
        const std::uint64_t m = g() | (std::uint64_t{1} << 63);
        expectSameRounding(fromParts(g() & 1, m, biased(g)));
    }
    // Subnormals: no integer bit, the smallest exponent.
    for (int i = 0; i < 2000; ++i) {
        const std::uint64_t m = (g() >> (1 + g() % 63)) | 1;
        expectSameRounding(fromParts(g() & 1, m, 0));
    }
}

TEST(RoundTo18DigitsOracle, RandomValuesAroundMoney)
{
    auto g = seeded();
    std::uniform_int_distribution<int> biased(16383 - 80, 16383 + 80); // about 1e-24 to 1e24
    std::uniform_int_distribution<std::int64_t> cents(-100000000000, 100000000000);
    for (int i = 0; i < 100000; ++i) {
        expectSameRounding(fromParts(g() & 1, g() | (std::uint64_t{1} << 63), biased(g)));
        // Quotients by 100 sit right beside decimal ties.
        expectSameRounding(static_cast<Ext>(cents(g)) / 100);
    }
}

TEST(RoundTo18DigitsOracle, ExactTiesAfterTheEighteenthDigit)
{
    auto g = seeded();
    // Integers of 19 digits ending in 5 are exact in 64 bits.
    std::uniform_int_distribution<std::uint64_t> nineteen(100000000000000000ull, 1844674407370955160ull);
    // m * 2^-k with m odd has k decimals ending in 5; pick m so that the
    // expansion has exactly 19 significant digits.
    std::uniform_int_distribution<int> places(1, 27);
    for (int i = 0; i < 20000; ++i) {
        const Ext whole = static_cast<Ext>(nineteen(g) * 10 + 5);
        const int k = places(g);
        std::uint64_t p5 = 1;
        for (int j = 0; j < k; ++j)
            p5 *= 5;
        const std::uint64_t lo = 1000000000000000000ull / p5 + 1;
        const std::uint64_t hi = 9999999999999999999ull / p5;
        const std::uint64_t m = std::uniform_int_distribution<std::uint64_t>(lo, hi)(g) | 1;
        const Ext dyadic = std::ldexp(static_cast<Ext>(m), -k);
        for (Ext tie : {whole, dyadic}) {
            for (Ext v : {tie, std::nextafter(tie, Ext{0}), std::nextafter(tie, Ext{1e30L})}) {
                expectSameRounding(v);
                expectSameRounding(-v);
            }
        }
    }
}

// The significands m from `low` to 2 * low - 1 that bring m * alpha within
// 1/m of an integer, alpha = 2^twoExp * 10^tenExp: the denominators of the
// convergents of alpha's continued fraction in that range. For alpha =
// 2^(e+1) * 10^k they are the values m * 2^e whose digits at the scale 10^k
// come closest to a whole number or a half: the hardest to round.
std::vector<std::uint64_t> nearIntegerMultipliers(long twoExp, long tenExp, std::uint64_t low)
{
    Z a, b, p5, q0, q1, t, r;
    mpz_set_ui(a.v, 1);
    mpz_set_ui(b.v, 1);
    mpz_ui_pow_ui(p5.v, 5, static_cast<unsigned long>(tenExp >= 0 ? tenExp : -tenExp));
    mpz_mul(tenExp >= 0 ? a.v : b.v, tenExp >= 0 ? a.v : b.v, p5.v);
    const long twos = twoExp + tenExp;
    mpz_mul_2exp(twos >= 0 ? a.v : b.v, twos >= 0 ? a.v : b.v, static_cast<mp_bitcnt_t>(twos >= 0 ? twos : -twos));
    // q(-1) = 0, q(0) = 1, q(n) = c(n) * q(n-1) + q(n-2) for a / b = [c0; c1, ...].
    mpz_set_ui(q0.v, 0);
    mpz_set_ui(q1.v, 1);
    Z lowZ, highZ;
    setU64(lowZ.v, low);
    mpz_mul_2exp(highZ.v, lowZ.v, 1);
    std::vector<std::uint64_t> found;
    mpz_fdiv_qr(t.v, r.v, a.v, b.v); // c0 does not move the denominators
    while (mpz_sgn(r.v) != 0 && mpz_cmp(q1.v, highZ.v) < 0) {
        mpz_swap(a.v, b.v);
        mpz_swap(b.v, r.v);
        mpz_fdiv_qr(t.v, r.v, a.v, b.v);
        mpz_addmul(q0.v, t.v, q1.v);
        mpz_swap(q0.v, q1.v);
        if (mpz_cmp(q1.v, lowZ.v) >= 0 && mpz_cmp(q1.v, highZ.v) < 0)
            found.push_back(getU64(q1.v));
    }
    return found;
}

TEST(RoundTo18DigitsOracle, HardestCasesOfEveryMagnitude)
{
    // Every binade near both ends of the range and the subnormals, and
    // every 37th between them.
    int values = 0;
    for (int biased = 0; biased < 32767; biased += biased < 80 || biased > 32680 ? 1 : 37) {
        // Normal binades hold m * 2^e with m from 2^63; subnormals share the
        // smallest exponent, taken here by the significand's length.
        const int e = (biased == 0 ? 1 : biased) - 16383 - 63;
        for (int bits = biased == 0 ? 20 : 64; bits <= (biased == 0 ? 63 : 64); ++bits) {
            const std::uint64_t low = std::uint64_t{1} << (bits - 1);
            // The scale that gives the binade's lowest value 18 digits.
            const long k = 17 - static_cast<long>(std::floor((e + bits - 1) * std::log10(2.0L)));
            for (const std::uint64_t m : nearIntegerMultipliers(e + 1, k, low)) {
                for (const std::uint64_t n : {m - 1, m, m + 1}) {
                    if (n < low || (biased != 0 && n == 0))
                        continue;
                    const Ext v = fromParts(false, n, biased);
                    expectSameRounding(v);
                    expectSameRounding(-v);
                    ++values;
                }
            }
        }
    }
    EXPECT_GT(values, 1000);
}

// The independent route to "the value rounded to cents": the exact 18 digits
// from GMP, one digit looked at for the cut, then the long double nearest to
// those cents from MPFR.
Ext nearestToCents(Ext v)
{
    const DecimalDigits d = exactRoundTo18(v);
    Z cents, q, r;
    setU64(cents.v, d.digits);
    const long shift = d.exponent + 2; // cents = digits * 10^shift
    if (shift >= 0) {
        Z p;
        mpz_ui_pow_ui(p.v, 10, static_cast<unsigned long>(shift));
        mpz_mul(cents.v, cents.v, p.v);
    } else {
        Z p;
        mpz_ui_pow_ui(p.v, 10, static_cast<unsigned long>(-shift - 1));
        mpz_fdiv_q(q.v, cents.v, p.v); // keeps one digit more than the cents
        const unsigned long next = mpz_fdiv_q_ui(cents.v, q.v, 10);
        if (next >= 5)
            mpz_add_ui(cents.v, cents.v, 1);
    }
    mpfr_t x;
    mpfr_init2(x, 64);
    mpfr_set_z(x, cents.v, MPFR_RNDN);
    mpfr_div_ui(x, x, 100, MPFR_RNDN);
    Ext result = mpfr_get_ld(x, MPFR_RNDN);
    mpfr_clear(x);
    return d.negative && result != 0 ? -result : result;
}

TEST(FixedTextOracle, ReadingBackGivesTheValueRoundedToCents)
{
    auto g = seeded();
    std::uniform_real_distribution<double> money(0, 1e7);
    std::uniform_real_distribution<double> magnitude(-4, 12);
    std::uniform_int_distribution<std::int64_t> mills(-10000000000, 10000000000);
    const LocaleSettings comma{U',', U'.', "€", 3, 8};
    for (int i = 0; i < 200000; ++i) {
        Ext v;
        switch (i % 3) {
        case 0: v = static_cast<Ext>(money(g)); break;
        case 1: v = static_cast<Ext>(std::pow(10.0, magnitude(g))) * (1 + static_cast<Ext>(g() % 1000) / 7919); break;
        default: v = static_cast<Ext>(mills(g)) / 1000; break; // half cents and near them
        }
        if (g() & 1)
            v = -v;
        if (std::fabs(v) >= 1e12L)
            continue;
        const Ext expected = nearestToCents(v);
        const std::string text = fixedText(v, Dot);
        const Ext back = readNumber(text, Dot);
        ASSERT_TRUE(back == expected && std::signbit(back) == std::signbit(expected))
            << show(v) << " -> \"" << text << "\" -> " << show(back) << ", expected " << show(expected);
        if (i % 16 == 0) {
            const std::string local = fixedText(v, comma);
            ASSERT_EQ(readNumber(local, comma), expected) << local;
        }
    }
}

TEST(ReadNumberOracle, AgreesWithMpfrOnRandomTexts)
{
    auto g = seeded();
    mpfr_t x;
    mpfr_init2(x, 64);
    for (int i = 0; i < 100000; ++i) {
        // Up to 30 digits, a point anywhere, an exponent now and then: both
        // the short exact route and the long one get exercised. With no
        // digit at all the point alone is the mantissa.
        const int n = static_cast<int>(g() % 31);
        std::string digits;
        for (int j = 0; j < n; ++j)
            digits += static_cast<char>('0' + g() % 10);
        const auto point = static_cast<std::size_t>(g() % (digits.size() + 1));
        std::string text = digits.substr(0, point) + "." + digits.substr(point);
        if (g() % 3 == 0)
            text += "e" + std::to_string(static_cast<int>(g() % 81) - 40);
        if (g() & 1)
            text = "-" + text;
        Ext expected;
        if (digits.empty()) {
            // MPFR reads no number without a digit: a lone point is a zero
            // of the text's sign.
            expected = text[0] == '-' ? -0.0L : 0.0L;
        } else {
            char* end = nullptr;
            mpfr_strtofr(x, text.c_str(), &end, 10, MPFR_RNDN);
            ASSERT_EQ(*end, '\0') << text;
            expected = mpfr_get_ld(x, MPFR_RNDN);
        }
        const Ext got = readNumber(text, Dot);
        ASSERT_TRUE(got == expected && std::signbit(got) == std::signbit(expected))
            << text << " -> " << show(got) << ", expected " << show(expected);
    }
    mpfr_clear(x);
}


// The exact decimal text of the midpoint between v and the next value up
// (for LDBL_MAX, 2^16384), as "0.DIGITS" and a decimal exponent.
struct Midpoint {
    std::string digits;
    long exp10;
};

Midpoint midpointAbove(Ext v)
{
    mpfr_t a, b;
    mpfr_init2(a, 80);
    mpfr_init2(b, 80);
    mpfr_set_ld(a, v, MPFR_RNDN);
    if (v == LDBL_MAX)
        mpfr_set_ui_2exp(b, 1, 16384, MPFR_RNDN);
    else
        mpfr_set_ld(b, std::nextafter(v, HUGE_VALL), MPFR_RNDN);
    mpfr_add(a, a, b, MPFR_RNDN); // exact in 80 bits
    mpfr_div_2ui(a, a, 1, MPFR_RNDN);
    // Enough digits for any midpoint, so that it prints exactly.
    mpfr_exp_t e;
    char* text = mpfr_get_str(nullptr, &e, 10, 12000, a, MPFR_RNDN);
    Midpoint m{text, static_cast<long>(e)};
    mpfr_free_str(text);
    mpfr_clears(a, b, static_cast<mpfr_ptr>(nullptr));
    m.digits.erase(m.digits.find_last_not_of('0') + 1);
    return m;
}

std::string decimalText(const std::string& digits, long exp10)
{
    return "0." + digits + "e" + std::to_string(exp10);
}

// One less in the last digit (not a zero), with any digits after, is below.
std::string justBelow(std::string digits)
{
    --digits.back();
    return digits + "999";
}

TEST(ReadNumberOracle, MidpointsTieToEvenAndTheirNeighboursRoundToTheirSide)
{
    auto g = seeded();
    std::uniform_int_distribution<int> biased(0, 32766);
    const std::string zeros(5000, '0'); // beyond the digits that are kept
    for (int i = 0; i < 200; ++i) {
        // Every magnitude, subnormals included.
        const int be = biased(g);
        std::uint64_t m = g();
        m = be == 0 ? m >> 1 : m | (std::uint64_t{1} << 63);
        const Ext v = fromParts(false, m, be);
        if (v == LDBL_MAX)
            continue;
        const Ext next = std::nextafter(v, HUGE_VALL);
        const Ext even = (m & 1) ? next : v;
        const Midpoint mid = midpointAbove(v);
        const std::string below = justBelow(mid.digits);
        SCOPED_TRACE(show(v));
        const struct {
            std::string digits;
            Ext expected;
        } cases[] = {
            {mid.digits, even},
            {mid.digits + zeros, even},
            {mid.digits + "1", next},
            {mid.digits + zeros + "1", next},
            {below, v},
            {below + zeros + "9", v},
        };
        for (const auto& c : cases)
            ASSERT_EQ(readNumber(decimalText(c.digits, mid.exp10), Dot), c.expected)
                << c.digits.size() << " digits";
    }
}

TEST(ReadNumberOracle, PastTheTopMidpointIsOutOfRange)
{
    // LDBL_MAX has an odd significand, so the tie above it goes up, past
    // the range.
    const Midpoint top = midpointAbove(LDBL_MAX);
    EXPECT_EQ(readNumber(decimalText(justBelow(top.digits), top.exp10), Dot), LDBL_MAX);
    EXPECT_THROW(readNumber(decimalText(top.digits, top.exp10), Dot), Failure);
}

} // namespace
} // namespace tamsel
