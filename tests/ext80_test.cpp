// Checked 80-bit arithmetic: each fault is raised by the operation that
// causes it, with its exact message; underflow stays silent.
#include "calc/numbers/ext80.h"
#include "calc/numbers/failure.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

namespace tamsel {
namespace {

std::string failureOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Failure& e) {
        return e.what();
    }
    return "";
}

TEST(CheckedArithmetic, FaultsRaiseTheirMessages)
{
    const std::string invalid = "Invalid floating point operation";
    const std::string byZero = "Floating point division by zero";
    const std::string overflow = "Floating point overflow";
    struct Case {
        const char* what;
        std::function<void()> op;
        std::string message;
    } cases[] = {
        {"max + max", [] { add(LDBL_MAX, LDBL_MAX); }, overflow},
        {"-max - max", [] { sub(-LDBL_MAX, LDBL_MAX); }, overflow},
        {"max * 2", [] { mul(LDBL_MAX, 2); }, overflow},
        {"max / 0.5", [] { div(LDBL_MAX, 0.5L); }, overflow},
        {"1 / 0", [] { div(1, 0); }, byZero},
        {"-1 / 0", [] { div(-1, 0); }, byZero},
        {"0 / 0", [] { div(0, 0); }, invalid},
        {"exp(12000)", [] { exp(12000); }, overflow},
        {"ln(0)", [] { ln(0); }, byZero},
        {"ln(-1)", [] { ln(-1); }, invalid},
        {"ln1p(-1)", [] { ln1p(-1); }, byZero},
        {"ln1p(-2)", [] { ln1p(-2); }, invalid},
        {"10^5000", [] { ipow(10, 5000); }, overflow},
        {"0^-1", [] { ipow(0, -1); }, byZero},
        {"0.5^min", [] { ipow(0.5L, INT32_MIN); }, byZero}, // the product underflows to 0
        {"int max + 1", [] { iadd(INT32_MAX, 1); }, "Integer overflow"},
        {"int min - 1", [] { isub(INT32_MIN, 1); }, "Integer overflow"},
        {"int min + -1", [] { iadd(INT32_MIN, -1); }, "Integer overflow"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(failureOf(c.op), c.message) << c.what;
}

TEST(CheckedArithmetic, UnderflowAndInexactResultsAreSilent)
{
    EXPECT_EQ(mul(LDBL_MIN, LDBL_MIN), 0.0L);
    EXPECT_EQ(exp(-12000), 0.0L);
    EXPECT_GT(div(LDBL_MIN, 4), 0.0L); // subnormal, kept
    EXPECT_EQ(div(1, 3), 1.0L / 3.0L);
    EXPECT_EQ(iadd(INT32_MAX - 1, 1), INT32_MAX);
    EXPECT_EQ(isub(0, INT32_MAX), -INT32_MAX);
}

TEST(Ext80, TheFpuRoundsToAll64Bits)
{
    // A thread that starts with the x87 set to 53-bit precision (the
    // Windows default; the MinGW start-up code sets 64) would round here.
    volatile Ext one = 1;
    EXPECT_NE(one + 0x1p-63L, one);
    EXPECT_EQ(one + 0x1p-64L, one); // a tie, to even
    EXPECT_EQ(one + 0x3p-65L, one + 0x1p-63L);
}

TEST(CheckedArithmetic, ExpAndLnGiveTheNearestValue)
{
    // The nearest values, from MPFR. glibc's logl and log1pl miss some of
    // these by the last bit, MinGW's expl others.
    struct Case {
        const char* what;
        Ext (*f)(Ext);
        Ext x;
        Ext nearest;
    };
    const Case cases[] = {
        {"exp", exp, -3.25L, 0x9.ed1b4290c816951p-8L},
        {"exp", exp, 12.7L, 0xa.0087cdc2677dd03p+15L},
        {"exp", exp, 0.04L, 0x8.53949963d892895p-3L},
        {"exp", exp, -1.75L, 0xb.1f1cbf011039441p-6L},
        {"ln", ln, 1.025L, 0xc.a482970e902383fp-9L},
        {"ln", ln, 3, 0x8.c9f53d5681854bbp-3L},
        {"ln", ln, 0.97L, -0xf.985968048ec0f5fp-9L},
        {"ln1p", ln1p, 0.04L, 0xa.0a5e6051b32c1cdp-8L},
        {"ln1p", ln1p, -0.03L, -0xf.985968048ec0f6ep-9L},
        {"ln1p", ln1p, 0.00005L, 0xd.1b5bfc2e288bd56p-18L},
        {"ln1p", ln1p, 0.1L, 0xc.331fbc9e23634dfp-7L},
        {"ln1p", ln1p, 0.3L, 0x8.6549bdf0dcedeebp-5L},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.f(c.x), c.nearest) << c.what << '(' << static_cast<double>(c.x) << ')';
}

TEST(CheckedArithmetic, SmallLogarithmIsAccurate)
{
    // ln(1 + x) through 1 + x would lose the bits of x below the significand.
    const Ext x = 1e-10L;
    EXPECT_NE(ln1p(x), ln(1 + x));
    EXPECT_NEAR(static_cast<double>(ln1p(x) / x), 1.0, 1e-9);
}

// The power's own order: the lowest bit first, the running square replaced
// only while higher bits remain.
Ext powerByBits(Ext b, unsigned m)
{
    Ext r = 1;
    for (;;) {
        if (m & 1)
            r = r * b;
        m >>= 1;
        if (!m)
            return r;
        b = b * b;
    }
}

TEST(WholeNumberPower, MultipliesInItsOwnOrder)
{
    const Ext bases[] = {1.025L, 1.03L, 0.97L, 1.0000001L, 1.04L, -1.5L};
    int differsFromLeftToRight = 0;
    for (Ext b : bases) {
        for (int n : {1, 2, 3, 5, 10, 20, 40, 54, 100, 1000}) {
            EXPECT_EQ(ipow(b, n), powerByBits(b, n)) << static_cast<double>(b) << '^' << n;
            EXPECT_EQ(ipow(b, -n), 1 / powerByBits(b, n)) << static_cast<double>(b) << '^' << -n;
            Ext naive = 1;
            for (int i = 0; i < n; ++i)
                naive *= b;
            differsFromLeftToRight += naive != ipow(b, n);
        }
        EXPECT_EQ(ipow(b, 0), 1.0L);
    }
    EXPECT_EQ(ipow(LDBL_MAX, 0), 1.0L);
    EXPECT_GT(differsFromLeftToRight, 0); // the order does decide the last bits
}

// Exponents beyond 32 bits are taken whole, not wrapped round: 2^32 would
// wrap to 0 and give 1.
TEST(WholeNumberPower, TakesExponentsPast32Bits)
{
    const std::int64_t big = std::int64_t{1} << 32;
    EXPECT_EQ(ipow(1, big + 5), 1.0L);
    EXPECT_EQ(ipow(-1, big + 1), -1.0L);
    EXPECT_EQ(ipow(-1, INT64_MIN), 1.0L);
    EXPECT_EQ(ipow(0.5L, big), 0.0L); // vanishes quietly
    // (1 + 2^-40)^(2^32) is about e^(1/256); 32 squarings leave about 2^-32
    // of rounding.
    EXPECT_NEAR(static_cast<double>(ipow(1 + 0x1p-40L, big)), std::exp(1.0 / 256), 1e-9);
    EXPECT_EQ(failureOf([&] { ipow(2, big); }), "Floating point overflow");
    EXPECT_EQ(failureOf([&] { ipow(0.5L, -big); }), "Floating point division by zero");
}

} // namespace
} // namespace tamsel
