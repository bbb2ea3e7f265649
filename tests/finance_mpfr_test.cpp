// FutureValue and InterestRate against a model built on MPFR: the same steps,
// each one rounded to a 64-bit significand in the x87 exponent range, with
// faults taken from MPFR's IEEE flags. The results must match bit for bit.
//
// The model follows the program's own steps, so this guards the order and the
// rounding of the operations (and the faults they raise), not the formulas:
// a wrong step taken by both would pass here. finance_test's constants, worked
// out independently, check the figures themselves.
//
// The program's exp and ln round correctly (calc/transcendental.h), so the
// model takes MPFR's. Should a case disagree, the model is run again with
// the program's exp/ln results in place of MPFR's, to tell an exp/ln that
// missed by the last bit from a fault in the steps; either counts as a
// failure.
#include "calc/plan/costs.h"
#include "calc/numbers/failure.h"
#include "calc/form/finance.h"
#include "calc/plan/retirement.h"
#include "calc/plan/schedule.h"
#include "calc/numbers/transcendental.h"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using tamsel::Ext;

// The x87 extended format keeps 64 significant bits, so one MPFR operation at this precision
// rounds at the same place as one operation on Ext.
constexpr mpfr_prec_t Precision = 64;

// A fault of the model, carrying the calculator's message for it.
struct ModelFault {
    // Outcome compares this as text with what the program's Failure says, so the wording must
    // match to the letter.
    std::string message;
};

// An owning wrapper round one mpfr_t at the fixed precision. An mpfr_t holds a pointer to its
// digits, so the copy operations copy the value into the target's own storage; a memberwise copy
// would clear the same digits twice. Results are values, which lets the model below read like
// ordinary arithmetic.
class Num {
public:
    Num()
    {
        // mpfr_init2 leaves the variable as NaN, so a default Num is set to +0 explicitly. The
        // other constructors delegate here and thereby get the precision right.
        mpfr_init2(v_, Precision);
        mpfr_set_zero(v_, 1);
    }
    explicit Num(long n) : Num() { mpfr_set_si(v_, n, MPFR_RNDN); }
    Num(const Num& o) : Num() { mpfr_set(v_, o.v_, MPFR_RNDN); }
    Num& operator=(const Num& o)
    {
        mpfr_set(v_, o.v_, MPFR_RNDN);
        return *this;
    }
    ~Num() { mpfr_clear(v_); }

    static Num of(Ext x)
    {
        Num n;
        mpfr_set_ld(n.v_, x, MPFR_RNDN); // exact: same precision and range
        return n;
    }
    // The value nearest to a decimal text at the given precision, then widened.
    static Num decimal(const char* text, mpfr_prec_t prec = Precision)
    {
        mpfr_t narrow;
        mpfr_init2(narrow, prec);
        // Rounding happens here, at the narrow precision, and the widening afterwards is exact.
        // With prec 53, "1e-15" becomes the double nearest to 1e-15 followed by zero bits, which
        // differs from the 64-bit value nearest to 1e-15.
        mpfr_set_str(narrow, text, 10, MPFR_RNDN);
        Num n;
        mpfr_set(n.v_, narrow, MPFR_RNDN);
        mpfr_clear(narrow);
        return n;
    }

    Ext ld() const { return mpfr_get_ld(v_, MPFR_RNDN); }
    mpfr_ptr get() { return v_; }
    mpfr_srcptr get() const { return v_; }

private:
    mpfr_t v_;
};

// These comparisons give false when either side is NaN, so a test written as !(a <= b) also
// catches NaN. They hold +0 and -0 to be equal, unlike the byte comparison in Outcome.
bool operator==(const Num& a, const Num& b) { return mpfr_equal_p(a.get(), b.get()); }
bool operator<(const Num& a, const Num& b) { return mpfr_less_p(a.get(), b.get()); }
bool operator<=(const Num& a, const Num& b) { return mpfr_lessequal_p(a.get(), b.get()); }
bool operator>(const Num& a, const Num& b) { return mpfr_greater_p(a.get(), b.get()); }

// Rounds to the subnormal grid and turns MPFR's flags into the calculator's
// faults; underflow and inexact stay silent.
void settle(Num& r, int ternary)
{
    // MPFR has no subnormals of its own: a tiny result still carries all 64 bits. The ternary
    // value tells which way the first rounding went, so this second rounding ends where a single
    // one would have. It depends on the emin set in SetUpTestSuite.
    mpfr_subnormalize(r.get(), ternary, MPFR_RNDN);
    // The flags are sticky, so they speak for one operation only if the caller cleared them just
    // before it. 0 / 0 sets the NaN flag, while 1 / 0 and ln(0) set the divide-by-zero flag.
    if (mpfr_nanflag_p())
        throw ModelFault{"Invalid floating point operation"};
    if (mpfr_divby0_p())
        throw ModelFault{"Floating point division by zero"};
    if (mpfr_overflow_p())
        throw ModelFault{"Floating point overflow"};
}

using Binary = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t);
using Unary = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);

Num apply(Binary f, const Num& a, const Num& b)
{
    Num r;
    mpfr_clear_flags();
    // The operation runs while the arguments of settle are evaluated, so settle already sees the
    // finished r together with its ternary value.
    settle(r, f(r.get(), a.get(), b.get(), MPFR_RNDN));
    return r;
}

Num operator+(const Num& a, const Num& b) { return apply(mpfr_add, a, b); }
Num operator-(const Num& a, const Num& b) { return apply(mpfr_sub, a, b); }
Num operator*(const Num& a, const Num& b) { return apply(mpfr_mul, a, b); }
Num operator/(const Num& a, const Num& b) { return apply(mpfr_div, a, b); }
Num operator-(const Num& a)
{
    // A sign change is exact and raises no fault, so it bypasses settle. It does turn +0 into -0,
    // which counts because results are compared by their bits.
    Num r;
    mpfr_neg(r.get(), a.get(), MPFR_RNDN);
    return r;
}
Num abs(const Num& a)
{
    Num r;
    mpfr_abs(r.get(), a.get(), MPFR_RNDN);
    return r;
}

// Where the model takes its exp and ln from, and what it saw on the way.
class Transcendentals {
public:
    // The flag decides only which of the two values call() hands back. Both are worked out either
    // way, so the counters are filled in both modes; they add up over the object's life, which is
    // why compare() makes a new object for a run.
    explicit Transcendentals(bool useProgram) : useProgram_(useProgram) {}

    Num exp(const Num& x) { return call(mpfr_exp, tamsel::expNearest, x); }
    Num ln(const Num& x) { return call(mpfr_log, tamsel::lnNearest, x); }
    Num ln1p(const Num& x) { return call(mpfr_log1p, tamsel::ln1pNearest, x); }

    int differing() const { return differing_; }
    bool beyondLastBit() const { return beyondLastBit_; }

private:
    Num call(Unary correct, Ext (*program)(Ext), const Num& x)
    {
        Num r;
        mpfr_clear_flags();
        settle(r, correct(r.get(), x.get(), MPFR_RNDN));
        const Ext g = program(x.ld());
        if (std::isinf(g))
            throw ModelFault{"Floating point overflow"};
        const Num gn = Num::of(g);
        if (!(gn == r)) {
            ++differing_;
            // The two 64-bit neighbours of the correct value. A program result equal to one of
            // them missed by a single last-place step; any other difference is recorded as beyond
            // the last bit and can no longer explain a mismatch.
            Num up = r, down = r;
            mpfr_nextabove(up.get());
            mpfr_nextbelow(down.get());
            if (!(gn == up) && !(gn == down))
                beyondLastBit_ = true;
        }
        return useProgram_ ? gn : r;
    }

    bool useProgram_;
    int differing_ = 0;
    bool beyondLastBit_ = false;
};

// The whole-number power: lowest bit first, no squaring after the highest.
Num power(const Num& base, std::int64_t n)
{
    Num result(1);
    // The zeroth power is 1 whatever the base, even 0, and no operation runs that could fail.
    if (n == 0)
        return result;
    // The magnitude is taken in unsigned arithmetic because that of INT64_MIN, 2^63, does not fit
    // a signed 64-bit number.
    std::uint64_t m = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    Num b = base;
    for (;;) {
        // For n = 5 (binary 101) the result takes b, skips b^2 and then takes b^4. The loop leaves
        // before squaring again, since a square nobody needs could overflow and raise a fault for
        // a power that itself fits.
        if (m & 1)
            result = result * b;
        m >>= 1;
        if (m == 0)
            break;
        b = b * b;
    }
    // A negative power is the reciprocal of the finished positive one. If that has underflowed to
    // 0, the division raises the divide-by-zero fault instead of an overflow.
    return n < 0 ? Num(1) / result : result;
}

// Works out the growth factor c and the sum a to which yearly payments of 1 grow, then combines
// them. The result has the opposite sign to the money paid in: at rate 0, ten payments of 100 on
// top of 50 give -(100 * 10) - 50 = -1050. Callers that want a fund value negate it.
Num modelFutureValue(Transcendentals& tr, const Num& rate, std::int32_t years,
                     const Num& payment, const Num& present)
{
    static const Num smallRate = Num::decimal("6.1e-5");
    static const Num maxGrowth = Num::decimal("1e16");
    const Num one(1), two(2), n(years);

    // Written as a negation so that NaN is refused along with -1 and everything below it.
    if (!(rate > Num(-1)))
        throw ModelFault{"FutureValue"};
    Num c, a;
    if (rate == Num(0)) {
        c = one;
        a = n;
    } else if (abs(rate) < smallRate) {
        // Near zero, c - 1 would cancel most of its digits, so the sum comes from the first two
        // terms of its series instead: n + n(n-1)/2 * rate. For a rate of 0.00001 over 3 years
        // that is 3.00003, against an exact 3.0000300001.
        c = tr.exp(n * tr.ln1p(rate));
        a = n * (one + (Num(static_cast<long>(years) - 1) * rate) / two);
    } else {
        // The plain route: at 0.05 over 2 years c is 1.1025 and a is 0.1025 / 0.05 = 2.05. A power
        // too large for the number range fails inside power() with the overflow message, before
        // the growth limit is looked at.
        c = power(one + rate, years);
        a = (c - one) / rate;
    }
    // At a rate of 1 the money doubles yearly: 53 years give about 9.0e15 and pass, 54 give about
    // 1.8e16 and fail.
    if (!(c <= maxGrowth))
        throw ModelFault{"FutureValue"};
    // The order matters for the last bit: negate the payment, round both products, then subtract.
    return (-payment) * a - present * c;
}

// Tells the two successful exits of modelInterestRate apart, so the test can show that both are
// reached. It is written only just before a result is returned.
enum class Path { Converged, EarlyStop };

// Finds the rate by Newton's method on t, where x = e^t is the yearly factor. It solves first +
// pmt * (x + ... + x^(n-1)) + last * x^n = 0, with first made negative. Normally x discounts, so
// the rate is e^-t - 1; with the flow reversed x is growth and the rate is e^t - 1.
Num modelInterestRate(Transcendentals& tr, std::int32_t years, const Num& payment,
                      const Num& present, const Num& future, Path* path)
{
    // The tolerances are 53-bit doubles widened to 64 bits. Taking them at full precision would
    // move the stopping test slightly and could change the number of steps.
    static const Num absTol = Num::decimal("1e-15", DBL_MANT_DIG);
    static const Num relTol = Num::decimal("1e-12", DBL_MANT_DIG);
    const Num zero(0), one(1), two(2);

    if (years <= 0)
        throw ModelFault{"InterestRate"};
    const Num n(years);

    // The last yearly payment falls on the same date as the future amount, so the two are joined
    // into one flow.
    Num first = present, last = future + payment, pmt = payment;
    // When present and payment have the same sign the flow is read from its end. For 10 years,
    // payment 100, present 1 and future -1500, first becomes -1400 and last 1, leaving -1400 + 100
    // * (x + ... + x^9) + x^10 = 0 with x = 1 + rate.
    const bool reversed = first * payment > zero;
    if (reversed)
        std::swap(first, last);
    // Turning all three signs round leaves the solution unchanged and makes first negative, which
    // the divisions by -first below count on.
    if (first > zero) {
        first = -first;
        last = -last;
        pmt = -pmt;
    }
    // With no opening flow there is nothing to divide by, and an end flow of the same sign as
    // first is refused with the same message.
    if (first == zero || last < zero)
        throw ModelFault{"InterestRate"};

    Num t(0);
    // The search starts at t = 0, a rate of zero, and gets at most 15 steps. Running out of them
    // is a failure, not a best guess.
    for (int step = 0; step < 15; ++step) {
        const Num en = tr.exp(n * t);
        // True once e^(n*t) is so large, around 2^64, that adding 1 is lost in 64 bits. The
        // iteration is then given up and the rate taken from the ratio of payment to first flow
        // alone.
        if (en + one == en) {
            *path = Path::EarlyStop;
            const Num q = (-pmt) / first;
            return reversed ? tr.exp(-tr.ln(one + q)) - one : q;
        }
        const Num e = tr.exp(t);
        const Num d = e - one;
        Num s, s1;
        // The first step always comes here, because t = 0 makes e exactly 1 and the quotients
        // below would be 0 / 0. The same happens later if t is so small that e rounds to 1.
        if (d == zero) {
            s = years == 1 ? zero : n; // x + ... + x^(years-1) has no term for one year
            s1 = ((n - one) * n) / two;
        } else {
            // The closed form of x + ... + x^(n-1) and its derivative by t. With x = 2 and n = 3,
            // s is (4 - 1) * 2 / 1 = 6 = 2 + 4, and s1 is (24 - 2 - 12) / 1 = 10 = 1 * 2 + 2 * 4.
            s = ((tr.exp((n - one) * t) - one) * e) / d;
            s1 = ((n * en - e) - s * e) / d;
        }
        // z is the side of the equation that must equal -first. The step is taken on ln(z /
        // -first), which is zero at the solution; dividing by z'/z, the derivative of that
        // logarithm, gives the Newton correction.
        const Num z = pmt * s + last * en;
        const Num logPart = tr.ln(z / (-first));
        const Num delta = logPart / ((pmt * s1 + (n * last) * en) / z);
        t = t - delta;
        // The test uses the t already corrected, and the step just taken counts. The absolute part
        // lets a t close to zero converge, where the relative part alone would vanish.
        if (abs(delta) < absTol + relTol * abs(t)) {
            *path = Path::Converged;
            return reversed ? tr.exp(t) - one : tr.exp(-t) - one;
        }
    }
    // No convergence gives the same message as refused input, so callers cannot tell the two
    // apart.
    throw ModelFault{"InterestRate"};
}

// A result or a failure message; results compare by their 80 bits.
struct Outcome {
    bool failed = false;
    Ext value = 0;
    std::string message;

    // Two failures are equal when their messages are, and the value is then ignored. A failure
    // never equals a number.
    bool operator==(const Outcome& o) const
    {
        if (failed || o.failed)
            return failed == o.failed && message == o.message;
        // An x87 number fills 10 bytes and the rest of a long double is padding with no defined
        // content, so comparing sizeof(Ext) bytes could report false differences. Comparing bytes
        // also tells -0 from +0.
        return std::memcmp(&value, &o.value, 10) == 0;
    }
    std::string text() const
    {
        if (failed)
            return "failure '" + message + "'";
        char buf[64];
        // 21 significant digits are enough to tell any two 64-bit significands apart, and the
        // hexadecimal form shows the exact bits.
        std::snprintf(buf, sizeof buf, "%.21Lg (%La)", value, value);
        return buf;
    }
};

// Turns a thrown Failure into data so that failing cases can be compared like numbers. Other
// exceptions are let through and fail the test.
Outcome runProgram(const std::function<Ext()>& f)
{
    Outcome o;
    try {
        o.value = f();
    } catch (const tamsel::Failure& e) {
        o.failed = true;
        o.message = e.what();
    }
    return o;
}

Outcome runModel(const std::function<Num()>& f)
{
    Outcome o;
    try {
        o.value = f().ld();
    } catch (const ModelFault& e) {
        o.failed = true;
        o.message = e.message;
    }
    return o;
}

// A case ends up in exactly one of identical, explained and unexplained, so those three add up to
// total.
struct Tally {
    int total = 0;
    int identical = 0;
    int explained = 0;
    int unexplained = 0;
    std::map<std::string, int> failures; // agreed failures by message
};

// Compares one case; `model` runs the model with the given exp/ln source.
void compare(Tally& tally, const Outcome& program,
             const std::function<Outcome(Transcendentals&)>& model, const std::string& inputs)
{
    ++tally.total;
    Transcendentals correct(false);
    const Outcome exact = model(correct);
    if (exact == program) {
        ++tally.identical;
        if (program.failed)
            ++tally.failures[program.message];
        return;
    }
    // The second run happens only after a mismatch. It repeats the same steps with the program's
    // own exp and ln to find out where the difference comes from.
    Transcendentals own(true);
    const Outcome viaOwn = model(own);
    // All three conditions are needed: the substitution must cure the mismatch, some exp or ln
    // result must really have differed, and none by more than one step.
    if (viaOwn == program && own.differing() > 0 && !own.beyondLastBit()) {
        ++tally.explained;
        if (program.failed)
            ++tally.failures[program.message];
        return;
    }
    // Mismatches past the tenth are still counted but not printed, so a broken step does not flood
    // the log with thousands of cases.
    if (++tally.unexplained <= 10)
        ADD_FAILURE() << inputs << "\n  program:           " << program.text()
                      << "\n  model:             " << exact.text()
                      << "\n  model, own exp/ln: " << viaOwn.text()
                      << " (" << own.differing() << " exp/ln calls differ"
                      << (own.beyondLastBit() ? ", some beyond the last bit" : "") << ")";
}

void report(const char* name, const Tally& t)
{
    std::printf("%s: %d cases, %d identical, %d explained by an exp/ln last-bit difference, "
                "%d unexplained\n",
                name, t.total, t.identical, t.explained, t.unexplained);
    for (const auto& [message, count] : t.failures)
        std::printf("  %d cases fail with '%s' in both\n", count, message.c_str());
}

// Inputs from the raw 64-bit engine output only, so the cases are the same
// with every standard library.
class Inputs {
public:
    // The draws share one engine, so adding, removing or moving a draw changes the cases that
    // follow for that seed. Tests that require rare outcomes to occur can be affected by that.
    explicit Inputs(std::uint64_t seed) : rng_(seed) {}

    // Gives 0 to n - 1; n must not be 0.
    std::uint64_t below(std::uint64_t n) { return rng_() % n; }
    Ext uniform(Ext lo, Ext hi)
    {
        // Dropping 11 of the 64 bits leaves 53, and scaling by 2^-53 makes a fraction from 0 up to
        // but not including 1.
        return lo + (hi - lo) * static_cast<Ext>(rng_() >> 11) * 0x1p-53L;
    }
    // Spreads values evenly over orders of magnitude rather than over the interval, so small sizes
    // turn up as often as large ones. Both limits must be above 0.
    Ext logUniform(Ext lo, Ext hi) { return std::exp(uniform(std::log(lo), std::log(hi))); }
    Ext sign() { return below(2) ? 1 : -1; }
    // Whole cents, as the calculator's money boxes hold them.
    Ext money(Ext max) { return static_cast<Ext>(below(static_cast<std::uint64_t>(max * 100) + 1)) / 100; }
    // One draw in fifty gives a term from -5 to 0, which the operations must handle or refuse; the
    // rest give 1 to 100.
    std::int32_t years() { return below(50) == 0 ? static_cast<std::int32_t>(below(6)) - 5 : 1 + static_cast<std::int32_t>(below(100)); }

    // Rates from every region the operations treat differently.
    Ext rate()
    {
        switch (below(9)) {
        case 0: return sign() * logUniform(1e-12L, 6.1e-5L);            // small-rate branch
        case 1: {                                                        // its boundary
            const Ext limit = sign() * 6.1e-5L;
            // nextafter moves by a single representable value however far away its target is. So k
            // below 0 gives the neighbour beneath the limit, 0 the limit itself and k above 0 the
            // neighbour above it.
            const Ext k = static_cast<Ext>(below(5)) - 2;
            return std::nextafter(limit, limit + k);
        }
        case 2: return static_cast<Ext>(1 + below(25)) * 0.01L;          // whole fund %
        case 3: return uniform(0.001L, 0.3L);
        case 4: return uniform(-0.99L, 1.0L);
        case 5: return -1 + logUniform(1e-6L, 0.1L);                     // just above -1
        case 6: return uniform(0.3L, 3.0L);                              // growth limit
        case 7: return below(2) ? 0.0L : -uniform(1.0L, 2.0L);           // zero, invalid
        default: return sign() * logUniform(1e-9L, 1e-5L);              // near zero
        }
    }

private:
    std::mt19937_64 rng_;
};

// The numbers are printed in hexadecimal, so a reported case can be replayed with exactly the same
// bits.
std::string describe(const char* op, std::int32_t years, const char* yearsLabel,
                     std::initializer_list<std::pair<const char*, Ext>> values)
{
    std::string s = std::string(op) + "(" + yearsLabel + " " + std::to_string(years);
    for (const auto& [name, v] : values) {
        char buf[64];
        std::snprintf(buf, sizeof buf, ", %s %La", name, v);
        s += buf;
    }
    return s + ")";
}

class FinanceModel : public ::testing::Test {
protected:
    // Must run before any model arithmetic, because the exponent range is MPFR state shared by all
    // the numbers here. MPFR significands lie in [1/2, 1), so emin = -16381 - 64 + 1 = -16444
    // makes the smallest value 2^-16445, the smallest x87 subnormal. A range left wider would hide
    // overflows the program must report.
    static void SetUpTestSuite()
    {
        mpfr_set_default_prec(Precision);
        // The x87 extended range, subnormals included.
        mpfr_set_emin(LDBL_MIN_EXP - LDBL_MANT_DIG + 1);
        mpfr_set_emax(LDBL_MAX_EXP);
    }
    static constexpr int Cases = 20000;
};

TEST_F(FinanceModel, FutureValueMatchesBitForBit)
{
    Inputs in(20240601);
    Tally tally;
    for (int i = 0; i < Cases; ++i) {
        const Ext rate = in.rate();
        const std::int32_t years = in.years();
        const Ext payment = in.sign() * in.money(in.below(4) == 0 ? 100 : 1e6L);
        // A third of the cases start from exactly 0 or 1, the edge values a random amount would
        // rarely hit.
        const Ext present = in.below(3) == 0 ? in.below(2) : in.sign() * in.money(1e7L);

        const Outcome program =
            runProgram([&] { return tamsel::FutureValue(rate, years, payment, present); });
        compare(tally, program,
                [&](Transcendentals& tr) {
                    return runModel([&] {
                        return modelFutureValue(tr, Num::of(rate), years, Num::of(payment),
                                                Num::of(present));
                    });
                },
                describe("FutureValue", years, "years",
                         {{"rate", rate}, {"payment", payment}, {"present", present}}));
    }
    report("FutureValue", tally);
    // An exp or ln that misses by its last bit also fails the test; the separate count only shows
    // where to look.
    EXPECT_EQ(tally.explained, 0);
    EXPECT_EQ(tally.unexplained, 0);
}

TEST_F(FinanceModel, InterestRateMatchesBitForBit)
{
    Inputs in(19700101);
    Tally tally;
    int earlyStops = 0, converged = 0;
    for (int i = 0; i < Cases; ++i) {
        std::int32_t years = in.years();
        Ext payment = 0, present = 0, future = 0;
        switch (in.below(3)) {
        case 0: { // the calculator's call: employee contribution, 1, -fund value
            payment = in.money(20000);
            present = 1;
            const Ext total = payment * in.uniform(1, 3);
            const Ext initial = in.below(2) ? 0 : in.money(1e5L);
            try {
                // Making the future amount with FutureValue gives InterestRate a flow that has a
                // known answer. The term is raised to at least 1 here, while the years passed to
                // InterestRate keep their drawn value, so refused terms are still tried.
                future = tamsel::FutureValue(in.rate(), std::max(years, 1), total, initial);
            } catch (const tamsel::Failure&) {
                future = -in.money(1e6L);
            }
            break;
        }
        case 1: { // a flow with a known rate, any signs
            payment = in.sign() * in.money(1e5L);
            present = in.sign() * in.money(1e6L);
            try {
                future = tamsel::FutureValue(in.rate(), years, payment, present);
            } catch (const tamsel::Failure&) {
                future = in.sign() * in.money(1e6L);
            }
            break;
        }
        default: // arbitrary sizes and signs, down to huge balances
            payment = in.below(5) == 0 ? 0 : in.sign() * in.logUniform(1e-3L, 1e6L);
            present = in.sign() * in.logUniform(1e-3L, 1e6L);
            future = in.sign() * in.logUniform(1e-3L, 1e40L);
            break;
        }

        const Outcome program =
            runProgram([&] { return tamsel::InterestRate(years, payment, present, future); });
        Path path = Path::Converged;
        // Stays false when the model throws, since path then holds no outcome of this case and
        // must not be counted.
        bool pathKnown = false;
        compare(tally, program,
                [&](Transcendentals& tr) {
                    return runModel([&] {
                        Num r = modelInterestRate(tr, years, Num::of(payment), Num::of(present),
                                                  Num::of(future), &path);
                        pathKnown = true;
                        return r;
                    });
                },
                describe("InterestRate", years, "years",
                         {{"payment", payment}, {"present", present}, {"future", future}}));
        if (pathKnown && !program.failed)
            ++(path == Path::EarlyStop ? earlyStops : converged);
    }
    report("InterestRate", tally);
    std::printf("InterestRate results: %d converged, %d from the early stop\n", converged,
                earlyStops);
    EXPECT_EQ(tally.explained, 0);
    EXPECT_EQ(tally.unexplained, 0);
    // Makes sure the seed still reaches the early stop; without such a case the agreement would
    // say nothing about that branch.
    EXPECT_GT(earlyStops, 0);
}

// A record of one to four periods from every region the schedule treats
// differently: any rate, terms of 0 or less and up to 400 years, payments of
// either sign and now and then one that overflows.
std::vector<tamsel::Period> randomRecord(Inputs& in)
{
    std::vector<tamsel::Period> periods(1 + in.below(4));
    for (tamsel::Period& p : periods) {
        p.rate = in.rate();
        p.years = in.below(20) == 0 ? static_cast<std::int32_t>(in.below(400)) : in.years();
        // 2^16380 is finite, but sixteen such payments add up to 2^16384, just past the largest
        // number. Paid to date then fails part way through a record rather than at its start.
        p.payment = in.below(30) == 0 ? in.sign() * 0x1p16380L : in.sign() * in.money(1e5L);
        p.initial = in.below(3) == 0 ? 0 : in.money(1e6L);
    }
    return periods;
}

// The year-by-year schedule over seeded random records, figure by figure:
// paid to date is one rounded addition a year, value the model's FutureValue
// for the year of its period, today value divided by the inflation base's
// power of the year across all periods. A failed figure must fail in both.
TEST_F(FinanceModel, ScheduleRowsMatchBitForBit)
{
    Inputs in(20261215);
    int figures = 0, failed = 0;
    for (int record = 0; record < 400; ++record) {
        const std::vector<tamsel::Period> periods = randomRecord(in);
        const std::int32_t percent = in.below(10) == 0 ? -100 : static_cast<std::int32_t>(in.below(21));
        const tamsel::Schedule schedule = tamsel::computeSchedule(periods, tamsel::inflationBase(percent));

        Transcendentals tr(false);
        // The percentage is multiplied by a rounded 0.01, not divided by 100. The two can differ
        // in the last bit, and a power over many years would enlarge that.
        const Num base = Num(percent) * Num::decimal("0.01") + Num(1);
        // Empty once an addition has failed. From then on the program must show no paid figure
        // either, across period boundaries too.
        std::optional<Num> paid = Num(0);
        std::size_t row = 0;
        std::int32_t year = 0;
        // Compares one figure and returns the model's own value, not the program's. The next
        // year's model therefore builds on the model alone, and a wrong program figure cannot
        // carry itself into what is expected of later ones.
        auto check = [&](const std::optional<Ext>& shown, const std::function<Num()>& model, const char* what) {
            const Outcome expected = runModel(model);
            Outcome got;
            got.failed = !shown;
            got.value = shown.value_or(0);
            if (expected.failed)
                got.message = expected.message; // the schedule shows a failure as "-" only
            ++figures;
            failed += expected.failed;
            EXPECT_TRUE(got == expected) << what << " of year " << year << " in record " << record << ": "
                                         << got.text() << " vs the model's " << expected.text();
            return expected.failed ? std::optional<Num>() : std::optional<Num>(Num::of(expected.value));
        };
        // Walks the periods as the schedule must list them: a period with no years gives no row,
        // and the limit applies to the years of all periods together.
        for (std::size_t p = 0; p < periods.size() && year < tamsel::MaxScheduleYears; ++p) {
            for (std::int32_t k = 1; k <= periods[p].years && year < tamsel::MaxScheduleYears; ++k, ++row) {
                ++year;
                ASSERT_LT(row, schedule.rows.size());
                const tamsel::ScheduleRow& r = schedule.rows[row];
                ASSERT_EQ(r.year, year);
                ASSERT_EQ(r.period, p);
                ASSERT_EQ(r.yearOfPeriod, k);
                if (paid)
                    paid = check(r.paidToDate, [&] { return *paid + Num::of(periods[p].payment); }, "paid");
                else
                    EXPECT_FALSE(r.paidToDate) << "paid stays failed, year " << year;
                // The value starts afresh from each period's own initial amount and counts k from
                // that period's start. The minus sign turns FutureValue's result into a positive
                // fund.
                const std::optional<Num> value = check(r.value, [&] {
                    return -modelFutureValue(tr, Num::of(periods[p].rate), k, Num::of(periods[p].payment),
                                             Num::of(periods[p].initial));
                }, "value");
                // Uses the year of the whole record, not of the period, because inflation runs on
                // across periods.
                if (value)
                    check(r.today, [&] { return *value / power(base, year); }, "today");
                else
                    EXPECT_FALSE(r.today) << "today follows a failed value, year " << year;
            }
        }
        EXPECT_EQ(schedule.rows.size(), row);
        // Summed in 64 bits, with negative terms counted as 0. Only a total beyond the limit
        // counts as cut; one that reaches it exactly does not.
        std::int64_t years = 0;
        for (const tamsel::Period& p : periods)
            years += std::max(p.years, 0);
        EXPECT_EQ(schedule.cut, years > tamsel::MaxScheduleYears);
    }
    std::printf("schedule: %d figures, %d failed in both\n", figures, failed);
    EXPECT_GT(failed, 0);
}

// The costs' model: the rate after costs and the record's periods after
// costs, each step rounded as the program rounds it.
struct ModelCosts {
    // Fee and tax are fractions here, 0.01 for one percent, while fixed is an amount of money per
    // year. The flag is kept because the retirement model takes other steps when there are no
    // costs at all.
    Num fee, tax, fixed;
    bool any = false;
};

ModelCosts modelCosts(const tamsel::Costs& c)
{
    return {Num::of(c.feePercent) * Num::decimal("0.01"), Num::of(c.taxPercent) * Num::decimal("0.01"),
            Num::of(c.fixedFee), c.any()};
}

Num modelNetRate(const Num& rate, const ModelCosts& c)
{
    // Tax comes off the return first, then the fee off the whole grown balance. With rate 0.05,
    // tax 0.2 and fee 0.01, taxed is 0.04 and the result 0.04 - 1.04 * 0.01 = 0.0296. A negative
    // rate is reduced by the tax in the same way.
    const Num taxed = rate - rate * c.tax;
    return taxed - (Num(1) + taxed) * c.fee;
}

template <class F> std::optional<Num> modelFigure(F&& f)
{
    try {
        return f();
    } catch (const ModelFault&) {
        return std::nullopt;
    }
}

// A member is empty when the step that makes it failed, and a period with an empty member has no
// value after costs.
struct ModelNetPeriod {
    std::optional<Num> rate, payment, initial;
};

std::optional<Num> modelNetValue(Transcendentals& tr, const ModelNetPeriod& p, std::int32_t k)
{
    if (!p.rate || !p.payment || !p.initial)
        return std::nullopt;
    return modelFigure([&] { return -modelFutureValue(tr, *p.rate, k, *p.payment, *p.initial); });
}

std::vector<ModelNetPeriod> modelNetPeriods(Transcendentals& tr, const std::vector<tamsel::Period>& periods,
                                            const ModelCosts& c)
{
    std::vector<ModelNetPeriod> net(periods.size());
    bool earlier = false;
    std::optional<Num> value, gross; // the last year of the last earlier period with years
    for (std::size_t i = 0; i < periods.size(); ++i) {
        const tamsel::Period& p = periods[i];
        ModelNetPeriod& n = net[i];
        n.rate = modelFigure([&] { return modelNetRate(Num::of(p.rate), c); });
        n.payment = modelFigure([&] { return Num::of(p.payment) - c.fixed; });
        // Until a period with years has passed, the initial amount stands as given. Afterwards it
        // shrinks by the share costs took before: if 10000 became 9000, a new initial of 12000
        // becomes 12000 * 0.9 = 10800. A gross value of 0 or less gives no usable share, so the
        // amount is kept; if either figure failed, the initial stays empty.
        if (!earlier)
            n.initial = Num::of(p.initial);
        else if (value && gross)
            n.initial = *gross > Num(0) ? modelFigure([&] { return Num::of(p.initial) * (*value / *gross); })
                                        : std::optional<Num>(Num::of(p.initial));
        // A period without years leaves the carried values alone, so the next one still refers to
        // the last period that really ran.
        if (p.years <= 0)
            continue;
        earlier = true;
        // Overwrites the carried value even with an empty one, so a failed period takes the value
        // after costs from the next period as well.
        value = modelNetValue(tr, n, p.years);
        gross = modelFigure([&] {
            return -modelFutureValue(tr, Num::of(p.rate), p.years, Num::of(p.payment), Num::of(p.initial));
        });
    }
    return net;
}

std::optional<Num> modelFinalAfterCosts(Transcendentals& tr, const std::vector<tamsel::Period>& periods,
                                        const ModelCosts& c)
{
    const std::vector<ModelNetPeriod> net = modelNetPeriods(tr, periods, c);
    // Counts down with an unsigned index: the test happens before the decrement, so the body sees
    // size - 1 down to 0. The last period with years decides, but all the periods had to be worked
    // out because each initial may depend on those before it.
    for (std::size_t i = periods.size(); i-- > 0;)
        if (periods[i].years > 0)
            return modelNetValue(tr, net[i], periods[i].years);
    return std::nullopt;
}

// Costs as a saver may give them: none, the usual sizes, the limits and any
// value in between.
tamsel::Costs randomCosts(Inputs& in)
{
    auto percent = [&]() -> Ext {
        switch (in.below(6)) {
        case 0: return 0;
        case 1: return 100;
        case 2: return in.uniform(0, 100);
        default: return static_cast<Ext>(in.below(41)) * 0.25L;
        }
    };
    tamsel::Costs c;
    c.feePercent = percent();
    c.taxPercent = percent();
    c.fixedFee = in.below(3) == 0 ? Ext(0) : in.below(10) == 0 ? in.money(1e6L) : in.money(100);
    // All costs at zero would seldom come up by chance, and the comparison with the plain schedule
    // needs such records.
    if (in.below(8) == 0)
        c = {};
    return c;
}

// The schedule after costs over seeded random records: every year's value
// and today's money, and the record's last year with and without the fees,
// against the model bit for bit. With every cost at zero each value must be
// the schedule's own.
TEST_F(FinanceModel, CostsFiguresMatchBitForBit)
{
    Inputs in(20261219);
    int figures = 0, failed = 0, zeroCosts = 0;
    for (int record = 0; record < 400; ++record) {
        const std::vector<tamsel::Period> periods = randomRecord(in);
        const tamsel::Costs costs = randomCosts(in);
        const ModelCosts mc = modelCosts(costs);
        zeroCosts += !costs.any();
        const std::int32_t percent = in.below(10) == 0 ? -100 : static_cast<std::int32_t>(in.below(21));
        const tamsel::CostsSchedule shown = tamsel::computeCostsSchedule(periods, tamsel::inflationBase(percent), costs);
        const tamsel::Schedule plain = tamsel::computeSchedule(periods, tamsel::inflationBase(percent));
        ASSERT_EQ(shown.rows.size(), plain.rows.size());
        EXPECT_EQ(shown.cut, plain.cut);

        Transcendentals tr(false);
        const Num base = Num(percent) * Num::decimal("0.01") + Num(1);
        const std::vector<ModelNetPeriod> net = modelNetPeriods(tr, periods, mc);
        // A record the window makes holds only periods whose fund value was
        // worked out; in one that holds others, the periods after such a one
        // have no value after costs even without costs.
        bool windowMade = true;
        for (const tamsel::Period& p : periods)
            windowMade = windowMade && (p.years <= 0 || modelFigure([&] {
                                                            return modelFutureValue(tr, Num::of(p.rate), p.years,
                                                                                    Num::of(p.payment), Num::of(p.initial));
                                                        }).has_value());
        auto check = [&](const std::optional<Ext>& got, const std::optional<Num>& model, const std::string& what) {
            ++figures;
            failed += !model;
            const Ext m = model ? model->ld() : 0;
            // Both must have a figure or both must lack one; where both have one, its ten
            // significant bytes must agree.
            const bool same = got.has_value() == model.has_value() && (!got || std::memcmp(&*got, &m, 10) == 0);
            EXPECT_TRUE(same) << what << " in record " << record;
        };
        for (std::size_t i = 0; i < shown.rows.size(); ++i) {
            const tamsel::CostsRow& row = shown.rows[i];
            const tamsel::ScheduleRow& g = plain.rows[i];
            ASSERT_EQ(row.year, g.year);
            const std::string year = "year " + std::to_string(row.year);
            // The gross column has to be the plain schedule's value, so the two tables cannot
            // drift apart.
            EXPECT_TRUE(row.gross.has_value() == g.value.has_value() && (!g.value || *row.gross == *g.value)) << year;
            const std::optional<Num> value = modelNetValue(tr, net[g.period], g.yearOfPeriod);
            check(row.value, value, "the value after costs of " + year);
            check(row.today, value ? modelFigure([&] { return *value / power(base, row.year); }) : std::nullopt,
                  "today's money after costs of " + year);
            if (!costs.any() && g.value && windowMade) {
                EXPECT_TRUE(row.value && std::memcmp(&*row.value, &*g.value, 10) == 0)
                    << "without costs the " << year << " value is the schedule's, record " << record;
            }
        }
        const tamsel::CostsAtEnd end = tamsel::costsAtEnd(periods, costs);
        check(end.value, modelFinalAfterCosts(tr, periods, mc), "the last year's value");
        // The same model run with the costs reduced to the tax, which separates what the fees take
        // from what the tax takes.
        check(end.taxOnly, modelFinalAfterCosts(tr, periods, modelCosts(costs.taxOnly())), "the tax-only value");
    }
    std::printf("costs: %d figures, %d failed in both, %d records without costs\n", figures, failed, zeroCosts);
    EXPECT_GT(failed, 0);
    EXPECT_GT(zeroCosts, 0);
}

// The retirement phase's model: where it starts, the drawdown year by year
// and the income that lasts a number of years, each step rounded as the
// program rounds it and failing where the program must fail.
struct ModelFund {
    // 64 bits wide because the terms of several periods can add up to more than 2^31.
    std::int64_t years = 0;
    Num value;
};

std::optional<ModelFund> modelFund(Transcendentals& tr, const std::vector<tamsel::Period>& periods,
                                   const ModelCosts& costs)
{
    if (costs.any) {
        ModelFund fund;
        for (const tamsel::Period& p : periods)
            fund.years += std::max(p.years, 0);
        const std::optional<Num> value = modelFinalAfterCosts(tr, periods, costs);
        // A fund of zero or less has nothing to draw from, so there is no retirement phase. A
        // record without years or with a failed value ends here too.
        if (!value || !(*value > Num(0)))
            return std::nullopt;
        fund.value = *value;
        return fund;
    }
    ModelFund fund;
    const tamsel::Period* last = nullptr;
    for (const tamsel::Period& p : periods) {
        if (p.years > 0) {
            fund.years += p.years;
            last = &p;
        }
    }
    if (!last)
        return std::nullopt;
    try {
        fund.value = -modelFutureValue(tr, Num::of(last->rate), last->years, Num::of(last->payment),
                                       Num::of(last->initial));
    } catch (const ModelFault&) {
        return std::nullopt;
    }
    if (!(fund.value > Num(0)))
        return std::nullopt;
    return fund;
}

Num percentFactor(Ext percent) { return Num::of(percent) * Num::decimal("0.01") + Num(1); }

struct ModelYear {
    Num paid, paidToday, balance, balanceToday;
};

struct ModelDrawdown {
    std::vector<ModelYear> years;
    tamsel::DrawdownEnd end = tamsel::DrawdownEnd::LastsBeyond;
    std::int32_t failedYear = 0;
};

// Without costs the factor is 1 + percent/100 directly. Sending zero costs through modelNetRate
// would add rounded operations and could change the last bit.
Num growthAfterCosts(Ext percent, const ModelCosts& costs)
{
    return costs.any ? modelNetRate(Num::of(percent) * Num::decimal("0.01"), costs) + Num(1) : percentFactor(percent);
}

ModelDrawdown modelDrawdown(const ModelFund& fund, const Num& base, const tamsel::RetirementRates& rates,
                            const ModelCosts& costs)
{
    ModelDrawdown d;
    // Declared outside the try block so the handler can name the year that failed. A fault in the
    // steps before the loop is reported as year 1.
    std::int32_t k = 1;
    try {
        const Num growth = growthAfterCosts(rates.ratePercent, costs);
        const Num raise = percentFactor(rates.raisePercent);
        // The income is given in today's money and raised to the prices of the first retirement
        // year, the one after the saving years. An income of 1000 at base 1.02 after 1 saving year
        // starts at 1000 * 1.02^2 = 1040.40.
        const Num first = Num::of(rates.income) * power(base, fund.years + 1);
        Num balance = fund.value;
        for (; k <= 1000; ++k) {
            // The raise is a new power each year, not a running product, because the two round
            // differently.
            const Num due = first * power(raise, k - 1);
            // Growth comes first, then the fixed fee, then the payment. With 1000, growth 1.05, no
            // costs and 400 due each year, the balances are 650 and 282.50; the third year grows
            // to 296.625, which is less than 400, so that is paid and the fund runs out.
            Num grown = balance * growth;
            if (costs.any) {
                grown = grown - costs.fixed;
                // The fee can take no more than is there, so the balance never drops below zero
                // because of it.
                if (grown < Num(0))
                    grown = Num(0);
            }
            // Only a year that cannot pay the full amount is the last. A fund that covers it
            // exactly goes on with a balance of 0, and a positive amount due then ends it the year
            // after with a payment of 0.
            const bool last = !mpfr_greaterequal_p(grown.get(), due.get());
            ModelYear y;
            y.paid = last ? grown : due;
            y.balance = last ? Num(0) : grown - due;
            // Converting to today's money can fail as well. The year is stored only after all four
            // figures exist, so a failed year leaves no partial row behind.
            y.paidToday = y.paid / power(base, fund.years + k);
            y.balanceToday = y.balance / power(base, fund.years + k);
            d.years.push_back(y);
            balance = y.balance;
            if (last) {
                d.end = tamsel::DrawdownEnd::RunsOut;
                return d;
            }
        }
    } catch (const ModelFault&) {
        d.end = tamsel::DrawdownEnd::CannotCompute;
        d.failedYear = k;
    }
    return d;
}

struct ModelIncome {
    Num today, first;
    // Set when the costs use up the whole fund. That is an answer of its own, different from a
    // step that failed, which gives an empty result.
    bool nothingLeft = false;
};

// Empty when a step fails.
std::optional<ModelIncome> modelIncomeTo(const ModelFund& fund, const Num& base, std::int32_t years,
                                         const tamsel::RetirementRates& rates, const ModelCosts& costs)
{
    try {
        const Num growth = growthAfterCosts(rates.ratePercent, costs);
        const Num raise = percentFactor(rates.raisePercent);
        Num sum(0);
        // Adds up what a first income of 1 costs by the end of the term, raises and growth
        // included. With growth 1.1, no raise and 3 years the sum runs 1, 2.1, 3.31; a fund of
        // 1000 grows to 1331, so the income is 1331 / 3.31, about 402.11.
        for (std::int32_t k = 1; k <= years; ++k)
            sum = sum * growth + power(raise, k - 1);
        Num left = fund.value * power(growth, years);
        if (costs.any) {
            Num fees(0);
            // Collects the yearly fixed fees with growth in the same way: at growth 1.1 over 3
            // years a fee of 10 takes 10 * 3.31 = 33.10 from the end value.
            for (std::int32_t k = 1; k <= years; ++k)
                fees = fees * growth + Num(1);
            left = left - costs.fixed * fees;
            if (!(left > Num(0)))
                return ModelIncome{Num(0), Num(0), true};
        }
        const Num first = left / sum;
        return ModelIncome{first / power(base, fund.years + 1), first};
    } catch (const ModelFault&) {
        return std::nullopt;
    }
}

// A percentage as the retirement inputs may hold it: the usual ones, the
// limits of the operations (-100 stops the growth, below it the factor turns
// negative), and sizes that overflow.
Ext retirementPercent(Inputs& in)
{
    switch (in.below(8)) {
    case 0: return static_cast<Ext>(in.below(21));
    case 1: return in.uniform(-10, 30);
    case 2: return -100;
    case 3: return -100 - in.uniform(0, 100);
    case 4: return -100 + in.logUniform(1e-6L, 1);
    // 1e4000 itself fits the number range, but the square of the factor made from it does not, so
    // the failure comes from a later step than the reading of the percentage.
    case 5: return in.below(2) ? 1e4000L : in.logUniform(30, 1e6L);
    default: return static_cast<Ext>(in.below(11)) * 0.5L;
    }
}

// Every figure of the drawdown and of the income that lasts N years over
// seeded random records, against the model bit for bit: the years shown, how
// the phase ends and the year that cannot be computed, and which incomes fail.
// Records reach past 2^31 years now and then, so the powers take 64-bit
// exponents.
void retirementAgainstModel(std::uint64_t seed, bool costed)
{
    Inputs in(seed);
    int figures = 0, noFund = 0, mismatches = 0, incomesFailed = 0, nothingLeft = 0;
    std::map<tamsel::DrawdownEnd, int> ends;
    bool pastInt32 = false;
    auto same = [](Ext a, const Num& b) {
        const Ext m = b.ld();
        return std::memcmp(&a, &m, 10) == 0;
    };
    auto mismatch = [&](const std::string& what) {
        if (++mismatches <= 10)
            ADD_FAILURE() << what;
    };
    for (int record = 0; record < 300; ++record) {
        std::vector<tamsel::Period> periods(1 + in.below(3));
        for (tamsel::Period& p : periods) {
            p.rate = in.rate();
            p.years = in.below(15) == 0 ? 0 : in.years();
            p.payment = in.below(20) == 0 ? -in.money(1e4L) : in.money(1e5L);
            p.initial = in.below(3) == 0 ? 0 : in.money(1e6L);
        }
        // A rate of 0 keeps the growth factor at 1, so terms near 2^31 pass the growth limit and
        // still give a fund. It takes two or three such periods for the sum to go beyond 32 bits.
        if (in.below(15) == 0) { // years past 2^31, without growth
            for (tamsel::Period& p : periods) {
                p.rate = 0;
                p.years = INT32_MAX - static_cast<std::int32_t>(in.below(1000));
            }
        }
        const std::int32_t percents[] = {-100, 0, 2, 3, 5, 20, 150, -150};
        const std::int32_t percent =
            in.below(3) == 0 ? percents[in.below(std::size(percents))] : static_cast<std::int32_t>(in.below(21));
        // Program and model each work out the base from the same whole percentage, so its rounding
        // is covered too. At -150 the base is about -0.5 and its odd powers are negative.
        const Ext programBase = tamsel::inflationBase(percent);
        const Num base = Num(percent) * Num::decimal("0.01") + Num(1);
        const tamsel::Costs costs = costed ? randomCosts(in) : tamsel::Costs{};
        const ModelCosts mc = modelCosts(costs);

        Transcendentals tr(false);
        const auto fund = tamsel::fundAtRetirement(periods, costs);
        const auto model = modelFund(tr, periods, mc);
        const std::string at = "record " + std::to_string(record);
        // Once the starting fund differs, the later figures would differ as well, so the rest of
        // the record is skipped after one message.
        if (fund.has_value() != model.has_value() ||
            (fund && (fund->years != model->years || !same(fund->value, model->value)))) {
            mismatch(at + ": the fund at retirement differs from the model's");
            continue;
        }
        if (!fund) {
            ++noFund;
            continue;
        }
        pastInt32 = pastInt32 || fund->years > INT32_MAX;

        for (int draw = 0; draw < 2; ++draw) {
            tamsel::RetirementRates rates;
            rates.income = in.below(10) == 0 ? (in.below(2) ? Ext(0) : -in.money(1e4L))
                         : in.below(20) == 0 ? 1e4000L
                                             : in.money(1e5L);
            rates.ratePercent = retirementPercent(in);
            rates.raisePercent = retirementPercent(in);
            char inputs[200];
            std::snprintf(inputs, sizeof inputs, " (years %lld, inflation %d%%, income %La, rate %La%%, raise %La%%)",
                          static_cast<long long>(fund->years), percent, rates.income, rates.ratePercent,
                          rates.raisePercent);

            const tamsel::Drawdown d = tamsel::drawdown(*fund, programBase, rates, costs);
            const ModelDrawdown md = modelDrawdown(*model, base, rates, mc);
            ++ends[md.end];
            // The lengths must agree before the loop below indexes both lists together.
            if (d.end != md.end || d.failedYear != md.failedYear || d.years.size() != md.years.size()) {
                mismatch(at + ": the drawdown ends after " + std::to_string(d.years.size()) + " years (failed year " +
                         std::to_string(d.failedYear) + "), the model's after " + std::to_string(md.years.size()) +
                         " (failed year " + std::to_string(md.failedYear) + ")" + inputs);
                continue;
            }
            for (std::size_t i = 0; i < d.years.size(); ++i) {
                const tamsel::RetirementYear& y = d.years[i];
                const ModelYear& m = md.years[i];
                figures += 4;
                // k counts from 1 within retirement, while year counts on from the start of
                // saving.
                if (y.k != static_cast<std::int32_t>(i + 1) || y.year != fund->years + y.k || !same(y.paid, m.paid) ||
                    !same(y.paidToday, m.paidToday) || !same(y.balance, m.balance) ||
                    !same(y.balanceToday, m.balanceToday)) {
                    mismatch(at + ": drawdown year " + std::to_string(i + 1) + " differs from the model's" + inputs);
                    // One differing year usually upsets those after it, so a drawdown reports its
                    // first difference and stops.
                    break;
                }
            }

            const std::int32_t years = in.below(8) == 0 ? (in.below(2) ? 1 : 1000) : 1 + static_cast<std::int32_t>(in.below(1000));
            const auto found = tamsel::incomeTo(*fund, programBase, years, rates, costs);
            const auto& income = found.income;
            const auto mi = modelIncomeTo(*model, base, years, rates, mc);
            ++figures;
            incomesFailed += !mi;
            nothingLeft += mi && mi->nothingLeft;
            const bool modelFound = mi && !mi->nothingLeft;
            // Three answers have to agree: an income was found, the costs left nothing, or a step
            // failed. The amounts are compared only when there is an income.
            if (income.has_value() != modelFound || found.nothingLeft != (mi && mi->nothingLeft) ||
                (income && (!same(income->today, mi->today) || !same(income->first, mi->first))))
                mismatch(at + ": the income that lasts " + std::to_string(years) + " years differs from the model's" +
                         inputs);
        }
    }
    std::printf("retirement%s: %d figures; %d records without a fund; drawdowns: %d run out, %d last beyond "
                "1000 years, %d cannot compute a year; %d incomes fail in both, %d leave nothing after costs\n",
                costed ? " after costs" : "", figures, noFund, ends[tamsel::DrawdownEnd::RunsOut],
                ends[tamsel::DrawdownEnd::LastsBeyond], ends[tamsel::DrawdownEnd::CannotCompute], incomesFailed,
                nothingLeft);
    EXPECT_EQ(mismatches, 0);
    // The seeds must reach every way the phase ends, the failures and the
    // 64-bit year counts.
    EXPECT_GT(noFund, 0);
    EXPECT_GT(ends[tamsel::DrawdownEnd::RunsOut], 0);
    EXPECT_GT(ends[tamsel::DrawdownEnd::LastsBeyond], 0);
    EXPECT_GT(ends[tamsel::DrawdownEnd::CannotCompute], 0);
    EXPECT_GT(incomesFailed, 0);
    EXPECT_TRUE(pastInt32);
    if (costed) {
        EXPECT_GT(nothingLeft, 0);
    }
}

// Runs with all costs at zero, so the model takes its direct growth factor and fund value; the
// costed run uses another seed and the net steps.
TEST_F(FinanceModel, RetirementFiguresMatchBitForBit) { retirementAgainstModel(20261216, false); }

// The same after costs: the fund after costs, the growth after costs and the
// fixed fee taken each year.
TEST_F(FinanceModel, RetirementFiguresAfterCostsMatchBitForBit) { retirementAgainstModel(20261217, true); }

} // namespace
