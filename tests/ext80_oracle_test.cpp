// exp, ln and ln(1 + x) against MPFR's correctly rounded values, over the
// arguments the calculator meets and far beyond.
#include "calc/numbers/ext80.h"

#include <mpfr.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>

namespace tamsel {
namespace {

using MpfrFunction = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);

Ext nearest(MpfrFunction f, Ext x)
{
    mpfr_t v;
    mpfr_init2(v, 64);
    mpfr_set_ld(v, x, MPFR_RNDN);
    f(v, v, MPFR_RNDN);
    const Ext r = mpfr_get_ld(v, MPFR_RNDN);
    mpfr_clear(v);
    return r;
}

// Arguments spread over several scales, both signs; `scale` picks one.
Ext argument(std::mt19937_64& g, int scale)
{
    static constexpr Ext Limits[] = {1e-6L, 1e-3L, 0.3L, 1, 12, 700, 11000};
    std::uniform_real_distribution<long double> u(-Limits[scale], Limits[scale]);
    return u(g);
}

TEST(Ext80Oracle, ExpLnAndLn1pAreTheNearestValues)
{
    std::mt19937_64 g(20261215);
    int wrong = 0;
    const auto check = [&](const char* what, Ext got, Ext expected, Ext x) {
        if (got != expected && ++wrong <= 10) {
            char buf[160];
            std::snprintf(buf, sizeof buf, "%s(%La) = %La, nearest %La", what, x, got, expected);
            ADD_FAILURE() << buf;
        }
    };
    for (int i = 0; i < 30000; ++i) {
        const Ext x = argument(g, i % 7);
        check("exp", exp(x), nearest(mpfr_exp, x), x);
        const Ext positive = std::fabs(x) + (i % 2 ? 0 : 1); // also just above 1
        if (positive > 0)
            check("ln", ln(positive), nearest(mpfr_log, positive), positive);
        if (x > -1)
            check("ln1p", ln1p(x), nearest(mpfr_log1p, x), x);
    }
    // Extremes of the range.
    for (Ext x : {0x1p-16445L, 0x1p-16382L, 1e-300L, 1e300L, 1e4000L, 0x1.fffffffffffffffep16383L})
        check("ln", ln(x), nearest(mpfr_log, x), x);
    for (Ext x : {11356.5L, -11355.0L, 0x1p-70L, -0x1p-69L, 1e-30L})
        check("exp", exp(x), nearest(mpfr_exp, x), x);
    EXPECT_EQ(wrong, 0);
}

} // namespace
} // namespace tamsel
