#include "calc/form/finance.h"

#include "calc/numbers/failure.h"

#include <cmath>
#include <utility>

namespace tamsel {

namespace {

// Below this rate (1 + rate)^years loses too much to rounding, so the small
// branch goes through ln(1 + rate) taken accurately instead.
constexpr Ext SmallRate = 6.1e-5L;
constexpr Ext MaxGrowth = 1e16L;
constexpr int MaxNewtonSteps = 15;
// Both tolerances are doubles on purpose: their exact values decide when
// Newton stops, and with it the last bits of the rate.
constexpr Ext AbsTolerance = static_cast<Ext>(1e-15);
constexpr Ext RelTolerance = static_cast<Ext>(1e-12);

} // namespace

Ext FutureValue(Ext rate, std::int32_t years, Ext payment, Ext present)
{
    if (!(rate > -1))
        throw Failure("FutureValue");

    const Ext n = static_cast<Ext>(years);
    Ext compound;
    Ext annuity;
    if (rate == 0) {
        compound = 1;
        annuity = n;
    } else if (std::fabs(rate) < SmallRate) {
        compound = exp(mul(n, ln1p(rate)));
        const Ext yearsLess1 = static_cast<Ext>(isub(years, 1));
        annuity = mul(n, add(1, div(mul(yearsLess1, rate), 2)));
    } else {
        compound = ipow(add(1, rate), years);
        annuity = div(sub(compound, 1), rate);
    }

    if (!(compound <= MaxGrowth))
        throw Failure("FutureValue");

    return sub(mul(neg(payment), annuity), mul(present, compound));
}

Ext InterestRate(std::int32_t years, Ext payment, Ext present, Ext future)
{
    if (years <= 0)
        throw Failure("InterestRate");
    const Ext n = static_cast<Ext>(years);

    // Bring the flow into the shape first < 0, last >= 0, where the
    // equation in T below has exactly one root.
    Ext first = present;
    Ext last = add(future, payment);
    Ext pmt = payment;
    const bool reversed = mul(first, payment) > 0;
    if (reversed)
        std::swap(first, last);
    if (first > 0) {
        first = neg(first);
        last = neg(last);
        pmt = neg(pmt);
    }
    if (first == 0 || last < 0)
        throw Failure("InterestRate");

    Ext t = 0;
    for (int step = 0; step < MaxNewtonSteps; ++step) {
        const Ext en = exp(mul(n, t));
        if (add(en, 1) == en) {
            // exp(N x T) is past the precision where adding 1 shows, so
            // Newton cannot go on; answer from the payment ratio instead.
            const Ext q = div(neg(pmt), first);
            return reversed ? sub(exp(neg(ln(add(1, q)))), 1) : q;
        }

        const Ext e = exp(t);
        const Ext d = sub(e, 1);
        Ext s;      // x + x^2 + ... + x^(years-1)
        Ext sPrime; // its derivative in T
        if (d == 0) {
            // At x = 1 the sum has years - 1 terms. Longer terms keep their
            // first step on years, which the steps after it correct, so their
            // rates stay as they were; a single year cannot recover from it
            // and would show a meaningless rate.
            s = years == 1 ? 0 : n;
            sPrime = div(mul(sub(n, 1), n), 2);
        } else {
            s = div(mul(sub(exp(mul(sub(n, 1), t)), 1), e), d);
            sPrime = div(sub(sub(mul(n, en), e), mul(s, e)), d);
        }

        const Ext z = add(mul(pmt, s), mul(last, en));
        // The logarithm goes first: when z is 0 it is the fault to report.
        const Ext logRatio = ln(div(z, neg(first)));
        const Ext slope = div(add(mul(pmt, sPrime), mul(mul(n, last), en)), z);
        const Ext delta = div(logRatio, slope);
        t = sub(t, delta);

        if (std::fabs(delta) < add(AbsTolerance, mul(RelTolerance, std::fabs(t))))
            return reversed ? sub(exp(t), 1) : sub(exp(neg(t)), 1);
    }
    throw Failure("InterestRate");
}

Ext inflationBase(std::int32_t inflationPercent) { return add(mul(Ext(inflationPercent), 0.01L), 1); }

} // namespace tamsel
