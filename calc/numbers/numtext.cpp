#include "calc/numbers/numtext.h"

#include "calc/numbers/ext_bits.h"
#include "calc/numbers/failure.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

namespace tamsel {

namespace {

// __extension__: the 128-bit integer is a GCC extension, wanted here on purpose.
__extension__ typedef unsigned __int128 u128;

constexpr std::uint64_t Pow10[20] = {
    1ull,
    10ull,
    100ull,
    1000ull,
    10000ull,
    100000ull,
    1000000ull,
    10000000ull,
    100000000ull,
    1000000000ull,
    10000000000ull,
    100000000000ull,
    1000000000000ull,
    10000000000000ull,
    100000000000000ull,
    1000000000000000ull,
    10000000000000000ull,
    100000000000000000ull,
    1000000000000000000ull,
    10000000000000000000ull,
};

u128 pow10u128(int n)
{
    u128 r = 1;
    for (int i = 0; i < n; ++i)
        r *= 10;
    return r;
}

int digitCount(std::uint64_t v)
{
    int n = 1;
    while (n < 20 && v >= Pow10[n])
        ++n;
    return n;
}

// ---------------------------------------------------------------------------
// Step 1: exact binary value -> 18 significant digits.

// The long double as significand * 2^exponent. The x87 format stores the
// integer bit explicitly, so the 64 stored bits are the whole significand.
struct Binary {
    bool negative;
    std::uint64_t significand;
    int exponent;
};

Binary decompose(Ext value)
{
    const ExtBits b = bitsOf(value);
    const int biased = b.signExp & 0x7FFF;
    // Subnormals share the smallest normal exponent.
    const int e = (biased == 0 ? 1 : biased) - 16383 - 63;
    return {(b.signExp & 0x8000) != 0, b.significand, e};
}

// The long double with the given x87 fields: the 64-bit significand with
// its explicit integer bit, and the biased exponent (0 for subnormals).
Ext compose(std::uint64_t significand, std::uint16_t biasedExponent)
{
    return extOf({biasedExponent, significand});
}

// The digits q = floor(|value| * 10^s) together with what was dropped: how
// the dropped fraction compares with one half, and whether it is non-zero.
struct Truncated {
    std::uint64_t q;
    int halfCmp;   // -1 below one half, 0 exactly one half, +1 above
    bool inexact;
};

DecimalDigits finish(bool negative, Truncated t, int exponent)
{
    // At most one digit too many, because the exponent estimate is low by at
    // most one; fold it into the rounding information.
    while (t.q >= Pow10[18]) {
        const unsigned digit = static_cast<unsigned>(t.q % 10);
        t.q /= 10;
        ++exponent;
        if (digit > 5 || (digit == 5 && t.inexact))
            t.halfCmp = 1;
        else if (digit == 5)
            t.halfCmp = 0;
        else
            t.halfCmp = -1;
        t.inexact = t.inexact || digit != 0;
    }
    if (t.halfCmp > 0 || (t.halfCmp == 0 && (t.q & 1))) {
        ++t.q;
        if (t.q == Pow10[18]) {
            t.q = Pow10[17];
            ++exponent;
        }
    }
    return {negative, t.q, exponent};
}

// Little-endian base 2^32 natural number, just enough for the values outside
// the reach of the 128-bit paths (huge, tiny and subnormal ones).
using Big = std::vector<std::uint32_t>;

constexpr std::uint32_t Pow5_13 = 1220703125u; // the largest power of 5 below 2^32

void mulSmall(Big& a, std::uint32_t f)
{
    std::uint64_t carry = 0;
    for (auto& limb : a) {
        const std::uint64_t t = std::uint64_t{limb} * f + carry;
        limb = static_cast<std::uint32_t>(t);
        carry = t >> 32;
    }
    if (carry)
        a.push_back(static_cast<std::uint32_t>(carry));
}

// Divides in place; returns whether there was a remainder.
template <std::uint32_t D>
bool divSmall(Big& a)
{
    std::uint64_t rem = 0;
    for (std::size_t i = a.size(); i-- > 0;) {
        const std::uint64_t cur = (rem << 32) | a[i];
        a[i] = static_cast<std::uint32_t>(cur / D);
        rem = cur % D;
    }
    while (!a.empty() && a.back() == 0)
        a.pop_back();
    return rem != 0;
}

std::uint32_t pow5(int n)
{
    std::uint32_t f = 1;
    for (; n > 0; --n)
        f *= 5;
    return f;
}

void mulPow5(Big& x, int n)
{
    for (; n >= 13; n -= 13)
        mulSmall(x, Pow5_13);
    mulSmall(x, pow5(n));
}

// Floor division by 5^t; returns whether there was a remainder.
bool divPow5(Big& x, int t)
{
    bool sticky = false;
    int n = t;
    for (; n >= 13; n -= 13)
        sticky = divSmall<Pow5_13>(x) || sticky;
    switch (n) { // the divisor must be a constant for a fast division
    case 12: sticky = divSmall<244140625u>(x) || sticky; break;
    case 11: sticky = divSmall<48828125u>(x) || sticky; break;
    case 10: sticky = divSmall<9765625u>(x) || sticky; break;
    case 9: sticky = divSmall<1953125u>(x) || sticky; break;
    case 8: sticky = divSmall<390625u>(x) || sticky; break;
    case 7: sticky = divSmall<78125u>(x) || sticky; break;
    case 6: sticky = divSmall<15625u>(x) || sticky; break;
    case 5: sticky = divSmall<3125u>(x) || sticky; break;
    case 4: sticky = divSmall<625u>(x) || sticky; break;
    case 3: sticky = divSmall<125u>(x) || sticky; break;
    case 2: sticky = divSmall<25u>(x) || sticky; break;
    case 1: sticky = divSmall<5u>(x) || sticky; break;
    default: break;
    }
    return sticky;
}

void shiftLeft(Big& a, int bits)
{
    const int rest = bits % 32;
    if (rest) {
        std::uint32_t carry = 0;
        for (auto& limb : a) {
            const std::uint32_t next = limb >> (32 - rest);
            limb = (limb << rest) | carry;
            carry = next;
        }
        if (carry)
            a.push_back(carry);
    }
    a.insert(a.begin(), static_cast<std::size_t>(bits / 32), 0u);
}

// Floor division by 2^bits; returns whether any bit was shifted out.
bool shiftRight(Big& a, int bits)
{
    const auto words = static_cast<std::size_t>(bits / 32);
    const int rest = bits % 32;
    bool lost = false;
    for (std::size_t i = 0; i < words && i < a.size(); ++i)
        lost = lost || a[i] != 0;
    a.erase(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(std::min(words, a.size())));
    if (rest && !a.empty()) {
        lost = lost || (a[0] & ((1u << rest) - 1)) != 0;
        for (std::size_t i = 0; i < a.size(); ++i) {
            const std::uint32_t high = i + 1 < a.size() ? a[i + 1] << (32 - rest) : 0;
            a[i] = (a[i] >> rest) | high;
        }
    }
    while (!a.empty() && a.back() == 0)
        a.pop_back();
    return lost;
}

// Any finite value, exactly, at a cost that grows with the distance of its
// magnitude from 1 (tenths of a millisecond near the ends of the range), so
// only the values the table below leaves open come here.
// q1 = floor(|value| * 10^u) with u = s + 1, one digit more than needed, so
// that only "was anything dropped" has to be known below that digit. Each
// floor of a floor keeps the result exact.
DecimalDigits roundExactly(const Binary& b, int s)
{
    Big x{static_cast<std::uint32_t>(b.significand), static_cast<std::uint32_t>(b.significand >> 32)};
    bool sticky = false;
    const int u = s + 1;
    if (u >= 0) {
        // m * 2^e * 10^u = m * 5^u * 2^(e+u)
        mulPow5(x, u);
        const int shift = b.exponent + u;
        if (shift >= 0)
            shiftLeft(x, shift);
        else
            sticky = shiftRight(x, -shift);
    } else {
        // m * 2^e / 10^t = (m * 2^(e-t)) / 5^t
        const int t = -u;
        const int shift = b.exponent - t;
        if (shift >= 0)
            shiftLeft(x, shift);
        else
            sticky = shiftRight(x, -shift);
        sticky = divPow5(x, t) || sticky;
    }
    // q1 < 10^20 < 2^67: at most three limbs.
    u128 q1 = 0;
    for (std::size_t i = std::min<std::size_t>(x.size(), 3); i-- > 0;)
        q1 = (q1 << 32) | x[i];
    const auto digit = static_cast<unsigned>(q1 % 10);
    const Truncated t{static_cast<std::uint64_t>(q1 / 10),
                      digit > 5 || (digit == 5 && sticky) ? 1 : digit == 5 ? 0 : -1,
                      sticky || digit != 0};
    return finish(b.negative, t, -s);
}

// The rest of the range, fast: |value| * 10^s from a 128-bit power of ten cut
// off below the true one, so the product lies a little under the exact
// value, by less than 2^-63 (10^s is taken as 10^(27a) * 5^r * 2^r, the
// 5^r exact). Only when that gap could reach across an integer or a half
// is the answer left open, for the exact route: about once in 2^60 values.
struct Pow10Bits {
    std::uint64_t high, low; // the first 128 bits of 10^(27a), cut off
    int exponent;            // 10^(27a) = (high:low + theta) * 2^exponent, 0 <= theta < 1
};

constexpr Pow10Bits Pow10Table[] = {
#include "calc/numbers/numtext_pow10.inc"
};
constexpr int Pow10TableFirst = -182; // the a of the table's first power

constexpr auto Pow5 = [] {
    std::array<std::uint64_t, 27> p{};
    p[0] = 1;
    for (std::size_t i = 1; i < p.size(); ++i)
        p[i] = p[i - 1] * 5;
    return p;
}();

std::optional<Truncated> scaleByTable(const Binary& b, int s)
{
    const int a = s >= 0 ? s / 27 : -((26 - s) / 27); // rounded down
    const int r = s - 27 * a;
    const Pow10Bits& p = Pow10Table[a - Pow10TableFirst];
    // |value| * 10^s >= Pi * 2^-f with Pi = M * P, M = m * 5^r < 2^125.
    const u128 M = u128{b.significand} * Pow5[static_cast<std::size_t>(r)];
    const std::uint64_t m0 = static_cast<std::uint64_t>(M), m1 = static_cast<std::uint64_t>(M >> 64);
    const u128 ll = u128{m0} * p.low, lh = u128{m0} * p.high, hl = u128{m1} * p.low, hh = u128{m1} * p.high;
    std::uint64_t w[4];
    w[0] = static_cast<std::uint64_t>(ll);
    u128 c = (ll >> 64) + static_cast<std::uint64_t>(lh) + static_cast<std::uint64_t>(hl);
    w[1] = static_cast<std::uint64_t>(c);
    c = (c >> 64) + (lh >> 64) + (hl >> 64) + static_cast<std::uint64_t>(hh);
    w[2] = static_cast<std::uint64_t>(c);
    w[3] = static_cast<std::uint64_t>((c >> 64) + (hh >> 64));
    // The 64 bits of Pi from bit `pos` up; below bit 0 they are zeros.
    const auto bitsAt = [&w](int pos) -> std::uint64_t {
        if (pos <= -64 || pos >= 256)
            return 0;
        if (pos < 0)
            return w[0] << -pos;
        const int i = pos / 64, o = pos % 64;
        const std::uint64_t above = o != 0 && i + 1 < 4 ? w[i + 1] << (64 - o) : 0;
        return (w[i] >> o) | above;
    };
    // The result is below 10^19 < 2^64 and at least 10^17, so f lies
    // between 63 and 196 and the integer part fits in one word.
    const int f = -(b.exponent + r + p.exponent);
    const std::uint64_t q = bitsAt(f);
    const u128 frac = (u128{bitsAt(f - 64)} << 64) | bitsAt(f - 128); // units of 2^-128, cut off
    // The exact fraction lies in [frac, frac + slack): the power's cut-off
    // part adds M * theta * 2^(128-f) < 2^65, the cut-off bits of frac 1 more.
    constexpr u128 Slack = u128{1} << 66;
    constexpr u128 Half = u128{1} << 127;
    if (frac < Slack || frac > ~u128{0} - Slack || (frac >= Half - Slack && frac <= Half + Slack))
        return std::nullopt;
    return Truncated{q, frac > Half ? 1 : -1, true};
}

// ---------------------------------------------------------------------------
// Step 2: cut at the hundredths or the 14th significant digit.

struct Cut {
    bool negative;      // only set when kept != 0
    std::uint64_t kept; // value = kept * 10^place
    int place;
};

Cut cutDigits(const DecimalDigits& d)
{
    if (d.digits == 0)
        return {false, 0, 0};
    const int place = std::max(-2, d.exponent + 4);
    const int dropped = place - d.exponent; // at least 4
    std::uint64_t kept;
    unsigned first; // the first digit cut off
    if (dropped > 18) {
        kept = 0;
        first = 0;
    } else {
        kept = d.digits / Pow10[dropped];
        first = static_cast<unsigned>(d.digits / Pow10[dropped - 1] % 10);
    }
    if (first >= 5)
        ++kept;
    return {kept != 0 && d.negative, kept, place};
}

void appendUInt(std::string& out, std::uint64_t v)
{
    char buf[20];
    int n = 0;
    do {
        buf[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v);
    while (n > 0)
        out += buf[--n];
}

// Step 4; empty when the integer part has at most 14 digits.
std::string exponentForm(const Cut& c, const std::string& decimalSep)
{
    const int nd = digitCount(c.kept);
    if (nd + c.place <= 14)
        return {};
    std::uint64_t k = c.kept;
    int sig = nd;
    while (k % 10 == 0) {
        k /= 10;
        --sig;
    }
    std::string out;
    if (c.negative)
        out += '-';
    const std::uint64_t lead = k / Pow10[sig - 1];
    out += static_cast<char>('0' + lead);
    if (sig > 1) {
        out += decimalSep;
        std::string rest;
        appendUInt(rest, k % Pow10[sig - 1]);
        out.append(static_cast<std::size_t>(sig - 1) - rest.size(), '0');
        out += rest;
    }
    out += 'E';
    const int exp10 = nd - 1 + c.place;
    if (exp10 < 10)
        out += '0';
    appendUInt(out, static_cast<std::uint64_t>(exp10));
    return out;
}

// Integer part and two decimals of a cut value that is not in exponent form.
void splitCents(const Cut& c, std::uint64_t& whole, unsigned& cents)
{
    if (c.place == -2) {
        whole = c.kept / 100;
        cents = static_cast<unsigned>(c.kept % 100);
    } else if (c.place == -1) {
        whole = c.kept / 10;
        cents = static_cast<unsigned>(c.kept % 10) * 10;
    } else {
        whole = c.kept * Pow10[c.place];
        cents = 0;
    }
}

std::string nonFinite(Ext value)
{
    if (std::isnan(value))
        return "NAN";
    return value < 0 ? "-INF" : "INF";
}

// ---------------------------------------------------------------------------
// Reading.

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Exact powers of ten: 10^27 = 2^27 * 5^27 and 5^27 < 2^64.
constexpr Ext ExactPow10[28] = {
    1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,
    1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L,
    1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L,
};

[[noreturn]] void failRead(std::string_view text)
{
    throw Failure(notAFloatMessage(text));
}

void addSmall(Big& a, std::uint32_t v)
{
    for (std::size_t i = 0; v != 0; ++i) {
        if (i == a.size()) {
            a.push_back(v);
            break;
        }
        const std::uint64_t t = std::uint64_t{a[i]} + v;
        a[i] = static_cast<std::uint32_t>(t);
        v = static_cast<std::uint32_t>(t >> 32);
    }
}

std::uint64_t low64(const Big& a)
{
    std::uint64_t m = 0;
    for (std::size_t i = std::min<std::size_t>(a.size(), 2); i-- > 0;)
        m = (m << 32) | a[i];
    return m;
}

int bitLength(const Big& a)
{
    if (a.empty())
        return 0;
    return static_cast<int>(a.size() - 1) * 32 + 32 - __builtin_clz(a.back());
}

// Midpoints between neighbouring long doubles have at most 11,520
// significant decimal digits (a 65-bit integer times 5^16446 at the deep
// end). Past this many digits a text is cut, with a 1 put in place of a
// non-zero rest: that keeps it on the same side of every midpoint, so it
// rounds as the whole text would.
constexpr std::size_t MaxDigits = 12000;

// The long double nearest to digits * 10^exp10 (ties to even), where digits
// are decimal digits with no leading zero. Overflow gives nothing. Done in
// exact integer arithmetic, so it depends on no C library and no locale.
std::optional<Ext> decimalToExt(std::string digits, std::int64_t exp10)
{
    while (!digits.empty() && digits.back() == '0') {
        digits.pop_back();
        ++exp10;
    }
    if (digits.empty())
        return Ext{0};
    // The value lies in [10^top, 10^(top+1)).
    const std::int64_t top = static_cast<std::int64_t>(digits.size()) - 1 + exp10;
    if (top > 4932) // LDBL_MAX is about 1.19e4932
        return std::nullopt;
    if (top < -4952) // below half the smallest subnormal, about 1.8e-4951
        return Ext{0};
    if (digits.size() > MaxDigits) {
        const bool rest = digits.find_first_not_of('0', MaxDigits) != std::string::npos;
        exp10 += static_cast<std::int64_t>(digits.size() - MaxDigits);
        digits.resize(MaxDigits);
        if (rest) {
            digits += '1';
            --exp10;
        }
    }

    Big x;
    for (std::size_t i = 0; i < digits.size(); i += 9) {
        const std::size_t n = std::min<std::size_t>(9, digits.size() - i);
        std::uint32_t chunk = 0;
        for (std::size_t j = 0; j < n; ++j)
            chunk = chunk * 10 + static_cast<std::uint32_t>(digits[i + j] - '0');
        mulSmall(x, static_cast<std::uint32_t>(Pow10[n]));
        addSmall(x, chunk);
    }

    // value = x * 2^binExp, x rounded down, `sticky` when that dropped anything.
    std::int64_t binExp;
    bool sticky = false;
    if (exp10 >= 0) {
        mulPow5(x, static_cast<int>(exp10));
        binExp = exp10;
    } else {
        // x / 10^t = (x * 2^k / 5^t) * 2^(-k-t), with k chosen so that the
        // quotient keeps more than 66 bits (log2(5) < 2.33).
        const int t = static_cast<int>(-exp10);
        const int k = std::max(0, 70 + t * 233 / 100 + 1 - bitLength(x));
        shiftLeft(x, k);
        sticky = divPow5(x, t);
        binExp = -static_cast<std::int64_t>(k) - t;
    }

    // Keep 64 bits, or fewer in the subnormal range whose last bit is 2^-16445.
    const std::int64_t lead = bitLength(x) - 1 + binExp;
    std::int64_t lowest = std::max<std::int64_t>(lead - 63, -16445);
    const std::int64_t drop = lowest - binExp;
    std::uint64_t m;
    if (drop <= 0) {
        // Exact, and at most 64 bits.
        m = low64(x) << -drop;
    } else {
        const bool lostBelow = drop > 1 && shiftRight(x, static_cast<int>(drop - 1));
        const bool half = !x.empty() && (x[0] & 1u);
        shiftRight(x, 1);
        m = low64(x);
        if (half && (lostBelow || sticky || (m & 1u))) {
            ++m;
            if (m == 0) { // carried out of 64 bits
                m = std::uint64_t{1} << 63;
                ++lowest;
            }
        }
    }
    if (m == 0)
        return Ext{0};
    // Normal when the top bit is set; a subnormal otherwise (lowest = -16445).
    const bool normal = (m >> 63) != 0;
    const std::int64_t biased = normal ? lowest + 63 + 16383 : 0;
    if (biased >= 0x7FFF)
        return std::nullopt;
    return compose(m, static_cast<std::uint16_t>(biased));
}

} // namespace

DecimalDigits roundTo18Digits(Ext value)
{
    if (value == 0 || !std::isfinite(value))
        return {};
    const Binary b = decompose(value);
    const int topBit = 63 - __builtin_clzll(b.significand);
    const int log2 = b.exponent + topBit; // 2^log2 <= |value| < 2^(log2+1)
    // A decimal exponent that is never above the true one and at most one
    // below it (the multipliers bracket log10(2) from the safe side).
    const int est = log2 >= 0 ? (log2 * 78913) >> 18 : (log2 * 78914) >> 18;
    const int s = 17 - est; // scale so that q = floor(|value| * 10^s) has 18 or 19 digits

    if (b.exponent <= 0 && b.exponent >= -127 && s >= 0 && s <= 19) {
        // The money range: |value| * 10^s = m * 10^s / 2^k, all in 128 bits.
        const int k = -b.exponent;
        const u128 num = u128{b.significand} * Pow10[s];
        if (k == 0)
            return finish(b.negative, {static_cast<std::uint64_t>(num), -1, false}, -s);
        const u128 frac = num & ((u128{1} << k) - 1);
        const u128 half = u128{1} << (k - 1);
        const int cmp = frac < half ? -1 : frac == half ? 0 : 1;
        return finish(b.negative, {static_cast<std::uint64_t>(num >> k), cmp, frac != 0}, -s);
    }
    if (b.exponent >= -60 && b.exponent <= 63 && s <= 0) {
        // At least 10^18 and below 2^127: divide by 10^-s. With a negative
        // binary exponent the value is below 2^63, so -s is at most 1.
        const u128 num = b.exponent >= 0 ? u128{b.significand} << b.exponent : u128{b.significand};
        const u128 den = pow10u128(-s) << (b.exponent >= 0 ? 0 : -b.exponent);
        const u128 q = num / den;
        const u128 r = num % den;
        const u128 twice = r * 2; // den < 2^127, so no overflow
        const int cmp = twice < den ? -1 : twice == den ? 0 : 1;
        return finish(b.negative, {static_cast<std::uint64_t>(q), cmp, r != 0}, -s);
    }
    if (const std::optional<Truncated> t = scaleByTable(b, s))
        return finish(b.negative, *t, -s);
    return roundExactly(b, s);
}

namespace {

// What fixed and currency text share: a value past the two-decimal range is
// shown whole (exponent form, or a non-finite name) and `complete` is set;
// otherwise `text` is the unsigned number with two decimals, its integer
// digits grouped by threes when `group` is not empty.
struct TwoDecimals {
    std::string text;
    bool complete = false;
    bool negative = false;
};

TwoDecimals twoDecimals(Ext value, const LocaleSettings& locale, const std::string& group)
{
    if (!std::isfinite(value))
        return {nonFinite(value), true};
    const Cut c = cutDigits(roundTo18Digits(value));
    const std::string sep = toUtf8(locale.decimalSeparator);
    std::string exp = exponentForm(c, sep);
    if (!exp.empty())
        return {std::move(exp), true};

    std::uint64_t whole;
    unsigned cents;
    splitCents(c, whole, cents);
    std::string digits;
    appendUInt(digits, whole);
    std::string number;
    number.reserve(digits.size() + digits.size() / 3 * group.size() + sep.size() + 2);
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            number += group;
        number += digits[i];
    }
    number += sep;
    number += static_cast<char>('0' + cents / 10);
    number += static_cast<char>('0' + cents % 10);
    return {std::move(number), false, c.negative};
}

} // namespace

std::string fixedText(Ext value, const LocaleSettings& locale)
{
    TwoDecimals shown = twoDecimals(value, locale, {});
    if (shown.complete || !shown.negative)
        return std::move(shown.text);
    return "-" + shown.text;
}

std::string decimalsText(Ext value, const LocaleSettings& locale)
{
    const DecimalDigits d = roundTo18Digits(value);
    // Digits before the point: 18 + exponent; beyond 14 of them, or with a
    // fraction longer than 18 digits' worth, fixedText's form is clearer.
    if (d.digits == 0 || d.exponent > 14 - 18 || d.exponent < -36)
        return fixedText(value, locale);
    std::string digits = std::to_string(d.digits);
    const int point = static_cast<int>(digits.size()) + d.exponent; // digits before the point
    if (point <= 0)
        digits.insert(0, static_cast<std::size_t>(1 - point), '0');
    const std::size_t whole = static_cast<std::size_t>(std::max(point, 1));
    std::string fraction = digits.substr(whole);
    while (fraction.size() > 2 && fraction.back() == '0')
        fraction.pop_back();
    fraction.resize(std::max<std::size_t>(fraction.size(), 2), '0');
    return (d.negative ? "-" : "") + digits.substr(0, whole) + toUtf8(locale.decimalSeparator) + fraction;
}

Ext fixedValue(Ext value)
{
    if (!std::isfinite(value))
        return value;
    const Cut c = cutDigits(roundTo18Digits(value));
    if (c.kept == 0)
        return 0; // shown as 0.00, without a sign
    std::string digits;
    appendUInt(digits, c.kept);
    const std::optional<Ext> v = decimalToExt(std::move(digits), c.place);
    const Ext magnitude = v ? *v : std::numeric_limits<Ext>::infinity();
    return c.negative ? -magnitude : magnitude;
}

std::optional<std::int64_t> fixedCents(Ext value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const Cut c = cutDigits(roundTo18Digits(value));
    if (digitCount(c.kept) + c.place > 14)
        return std::nullopt; // the exponent form
    std::uint64_t whole;
    unsigned cents;
    splitCents(c, whole, cents);
    const auto total = static_cast<std::int64_t>(whole * 100 + cents);
    return c.negative ? -total : total;
}

Ext centsDown(Ext value)
{
    const Ext shown = fixedValue(value);
    if (!(shown > value))
        return shown;
    return fixedValue(sub(shown, 0.01L));
}

std::string currencyText(Ext value, const LocaleSettings& locale)
{
    const TwoDecimals shown = twoDecimals(value, locale, toUtf8(locale.thousandSeparator));
    if (shown.complete)
        return shown.text;
    const std::string& number = shown.text;

    const char* pattern = currencyPattern(locale, shown.negative);
    std::string out;
    out.reserve(number.size() + locale.currencySymbol.size() + 4);
    for (const char* p = pattern; *p; ++p) {
        if (*p == '$')
            out += locale.currencySymbol;
        else if (*p == 'n')
            out += number;
        else
            out += *p;
    }
    return out;
}

const char* currencyPattern(const LocaleSettings& locale, bool negative)
{
    static constexpr const char* Positive[4] = {"$n", "n$", "$ n", "n $"};
    static constexpr const char* Negative[16] = {
        "($n)", "-$n", "$-n", "$n-", "(n$)", "-n$", "n-$", "n$-",
        "-n $", "-$ n", "n $-", "$ n-", "$ -n", "n- $", "($ n)", "(n $)",
    };
    return negative ? Negative[std::clamp(locale.negativeCurrencyFormat, 0, 15)]
                    : Positive[std::clamp(locale.positiveCurrencyFormat, 0, 3)];
}

const LocaleSettings& plainNumbers()
{
    static const LocaleSettings plain{U'.', U',', "", 0, 1};
    return plain;
}

std::string notAFloatMessage(std::string_view text)
{
    std::string m;
    m.reserve(text.size() + 40);
    m += '\'';
    m += text;
    m += "' is not a valid floating point value";
    return m;
}

Ext readNumber(std::string_view text, const LocaleSettings& locale)
{
    const std::string sep = toUtf8(locale.decimalSeparator);
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    const std::size_t intStart = i;
    while (i < n && isDigit(text[i]))
        ++i;
    const std::size_t intEnd = i;
    std::size_t fracStart = i, fracEnd = i;
    bool hasSeparator = false;
    if (text.substr(i, sep.size()) == sep) {
        hasSeparator = true;
        i += sep.size();
        fracStart = i;
        while (i < n && isDigit(text[i]))
            ++i;
        fracEnd = i;
    }
    // A digit or the separator makes a mantissa: a lone separator reads as zero.
    if (intEnd == intStart && fracEnd == fracStart && !hasSeparator)
        failRead(text);
    std::size_t expStart = i, expEnd = i;
    bool expNegative = false;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            expNegative = text[i++] == '-';
        expStart = i;
        while (i < n && isDigit(text[i]))
            ++i;
        expEnd = i;
        if (expEnd == expStart)
            failRead(text);
    }
    while (i < n && text[i] == ' ')
        ++i;
    if (i != n)
        failRead(text);

    const std::string_view intDigits = text.substr(intStart, intEnd - intStart);
    const std::string_view fracDigits = text.substr(fracStart, fracEnd - fracStart);
    const std::string_view expDigits = text.substr(expStart, expEnd - expStart);

    // Short texts: at most 19 significant digits are exact in the 64-bit
    // significand, and so is 10^x up to 10^27, so one multiplication or
    // division gives the correctly rounded value.
    {
        std::uint64_t mant = 0;
        int sig = 0;
        bool fits = true;
        auto take = [&](std::string_view ds) {
            for (char ch : ds) {
                if (sig == 0 && ch == '0')
                    continue;
                if (++sig > 19) {
                    fits = false;
                    return;
                }
                mant = mant * 10 + static_cast<std::uint64_t>(ch - '0');
            }
        };
        take(intDigits);
        if (fits)
            take(fracDigits);
        long exp = 0;
        for (char ch : expDigits) {
            exp = exp * 10 + (ch - '0');
            if (exp > 100000) {
                fits = fits && mant == 0;
                break;
            }
        }
        if (fits) {
            if (mant == 0)
                return negative ? -0.0L : 0.0L;
            const long x = (expNegative ? -exp : exp) - static_cast<long>(fracDigits.size());
            if (x >= -27 && x <= 27) {
                const Ext m = static_cast<Ext>(mant);
                const Ext v = x >= 0 ? m * ExactPow10[x] : m / ExactPow10[-x];
                return negative ? -v : v;
            }
        }
    }

    // Everything else is converted exactly.
    std::string digits;
    digits.reserve(intDigits.size() + fracDigits.size());
    digits += intDigits;
    digits += fracDigits;
    const std::size_t first = digits.find_first_not_of('0');
    digits.erase(0, first == std::string::npos ? digits.size() : first);
    // The exponent saturates far past the range where it could matter.
    std::int64_t exp = 0;
    for (char ch : expDigits)
        exp = std::min<std::int64_t>(exp * 10 + (ch - '0'), std::int64_t{1} << 40);
    const std::int64_t exp10 = (expNegative ? -exp : exp) - static_cast<std::int64_t>(fracDigits.size());
    const std::optional<Ext> v = decimalToExt(std::move(digits), exp10);
    if (!v)
        failRead(text);
    return negative ? -*v : *v;
}

std::string yearsText(std::int64_t n) { return std::to_string(n) + (n == 1 ? " year" : " years"); }

std::string moneyText(const std::optional<Ext>& value, const LocaleSettings& locale)
{
    if (!value)
        return "-";
    try {
        return currencyText(*value, locale);
    } catch (const Failure&) {
        return "-";
    }
}

} // namespace tamsel
