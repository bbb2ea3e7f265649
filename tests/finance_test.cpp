// FutureValue and InterestRate on the calculator's own examples, their
// branches and every way they fail. Expected values come from a 40-digit
// evaluation of the textbook formulas, except where a branch deliberately
// departs from them (the small-rate annuity).
#include "calc/numbers/failure.h"
#include "calc/form/finance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

using tamsel::Ext;
using tamsel::FutureValue;
using tamsel::InterestRate;

// Runs the call and turns its outcome into a string, so that a table can list failures as plain
// text. Only tamsel::Failure is caught; an exception of an unrelated type escapes to GoogleTest,
// which fails the test.
std::string failureOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const tamsel::Failure& f) {
        return f.what();
    }
    // Matches no message in the tables, so a call that wrongly succeeds shows up as a mismatch.
    return "(no failure)";
}

// Signs follow cash flow: positive payments and a positive present give a negative result. At rate
// 0, 7 payments of -100 and a present of 50 sum to -650, so 650 is expected.
struct FutureValueCase {
    const char* what;
    Ext rate;
    std::int32_t years;
    Ext payment;
    Ext present;
    Ext expected;
    Ext tolerance; // 0: exact
};

TEST(FutureValue, Values)
{
    // The rows pair up around each limit. Just below 6.1e-5 the annuity is 40e6 x (1 + 39 x 6.1e-5
    // / 2) = 40047580, about 37 less than the compounded row, far beyond the 1e-5 tolerance. With
    // the small negative rate only the payments are simplified: they give 39961, while the present
    // of 100 still compounds to 99.80. Doubling for 53 years grows by 2^53, about 9.007e15, still
    // below 1e16.
    const FutureValueCase cases[] = {
        {"start example: 4% over 40 years", 0.04L, 40, 2921.43L, 0,
         -277610.392326824205236L, 1e-8L},
        {"first 10-year re-investment period", 0.04L, 10, 2921.43L, 0,
         -35075.0015322249373758L, 1e-9L},
        {"second period on the carried value", 0.04L, 10, 2921.43L, 35075.00L,
         -86994.5698257358505719L, 1e-9L},
        {"rate 0: payments plus present", 0, 40, 2921.43L, 1000, -117857.2L, 1e-9L},
        {"rate 0: money paid out", 0, 7, -100, 50, 650, 0},
        // The small-rate annuity is years x (1 + (years - 1) x rate / 2), which
        // gives exactly 40039 here; compounding would give 40039.0247.
        {"small rate: simple annuity", 0.00005L, 40, 1000, 0, -40039, 1e-9L},
        {"small negative rate", -0.00005L, 40, 1000, 100,
         -40060.8001948765570982L, 1e-9L},
        {"just below the small-rate limit", std::nextafter(6.1e-5L, 0.0L), 40, 1e6L, 0,
         -40047580, 1e-5L},
        {"at the small-rate limit: compounded", 6.1e-5L, 40, 1e6L, 0,
         -40047616.784232907507L, 1e-5L},
        {"doubling for 53 years stays under 1e16", 1, 53, 1000, 5,
         -9052235251014695960.0L, 0},
        {"growth of exactly 1e16 is allowed", 9, 16, 9, 1, -19999999999999999.0L, 0},
        {"rate just above -1", -0.5L, 2, 100, 8, -152, 0},
    };
    for (const auto& c : cases) {
        // Names the row in a failure message, since all rows share the same assertion line.
        SCOPED_TRACE(c.what);
        const Ext got = FutureValue(c.rate, c.years, c.payment, c.present);
        // Exact rows have results that are whole numbers an 80-bit value holds without rounding,
        // such as -(2e16 - 1) for growth of 1e16.
        if (c.tolerance == 0)
            EXPECT_EQ(got, c.expected);
        else
            EXPECT_LE(std::fabs(got - c.expected), c.tolerance) << static_cast<double>(got);
    }
}

TEST(FutureValue, SmallRateFromTheFundBoxRoundsTo40039)
{
    // A fund % of 0.005 typed into the box, scaled as the calculator does.
    const Ext rate = tamsel::mul(0.005L, 0.01L);
    // Rounding to whole cents absorbs the tiny error of scaling 0.005 by 0.01 in binary, so the
    // comparison can be exact.
    const Ext cents = std::round(tamsel::mul(FutureValue(rate, 40, 1000, 0), 100));
    EXPECT_EQ(cents, -4003900);
}

// Shared by the failure tests of both functions. The message must equal the whole text of the
// failure, not just part of it.
struct FailureCase {
    const char* what;
    std::function<void()> call;
    const char* message;
};

TEST(FutureValue, Failures)
{
    // Growth of 2^54, about 1.8e16, is the first doubling past the limit that the values table
    // approaches with 2^53. In the last row 2^20000 exceeds the largest 80-bit value, near
    // 2^16384, hence the different message.
    const FailureCase cases[] = {
        {"rate -1", [] { FutureValue(-1, 40, 1000, 0); }, "FutureValue"},
        {"rate below -1", [] { FutureValue(-1.5L, 40, 1000, 0); }, "FutureValue"},
        {"doubling for 54 years passes 1e16", [] { FutureValue(1, 54, 1000, 0); },
         "FutureValue"},
        {"growth of 1e17", [] { FutureValue(9, 17, 9, 1); }, "FutureValue"},
        // The power itself overflows before its size is checked.
        {"power beyond the 80-bit range", [] { FutureValue(1, 20000, 1000, 0); },
         "Floating point overflow"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(failureOf(c.call), c.message);
    }
}

// The expected rate is a fraction, not a percentage: 0.0757 stands for 7.57%.
struct InterestRateCase {
    const char* what;
    std::int32_t years;
    Ext payment;
    Ext present;
    Ext future;
    Ext expected;
    Ext tolerance;
};

TEST(InterestRate, Values)
{
    // The calculator asks for the employee return as
    // InterestRate(years, employee contribution, 1, -fund value).
    const InterestRateCase cases[] = {
        {"start example: employee return 7.57%", 40, 1200, 1, -277610.392326824205236L,
         0.0756806954154727692764L, 1e-13L},
        {"first re-investment period: 22.39%", 10, 1200, 1, -35075.0015322249373758L,
         0.223945517607718630263L, 1e-13L},
        {"second re-investment period: 12.05%", 20, 1200, 1, -86994.5698257358505719L,
         0.120519158888075491749L, 1e-13L},
        {"fund below the contributions: negative return", 10, 1200, 1, -10000,
         -0.0412809181192059902245L, 1e-13L},
        {"one year", 1, 1200, 1, -1300, 99, 1e-11L},
        // A one-year term of the start plan: $1 grown for a year and the
        // 1,200 paid at its end make the fund's 2,921.43.
        {"one-year term: 172043%", 1, 1200, 1, -2921.43L, 1720.43L, 1e-11L},
        {"one-year term, employee rate 4%", 1, 1600, 1, -3321.43L, 1720.43L, 1e-11L},
        {"one-year term, fund just above the contributions", 1, 1200, 1, -1200.5L, -0.5L, 1e-13L},
        {"lump sum doubling in 10 years", 10, 0, -1000, 2000,
         0.0717734625362931642130L, 1e-13L},
        {"loan repaid by 10 payments", 10, 1500, -10000, 0,
         0.0814416564643656628170L, 1e-13L},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Ext got = InterestRate(c.years, c.payment, c.present, c.future);
        // The tolerance is absolute, so the rows with rates of 99 and 1720.43 allow more than the
        // others. A NaN result also fails here, because it compares false.
        EXPECT_LE(std::fabs(got - c.expected), c.tolerance) << static_cast<double>(got);
    }
}

TEST(InterestRate, InvertsFutureValue)
{
    struct Case {
        Ext rate;
        std::int32_t years;
        Ext payment;
        Ext present;
    };
    // Each rate lies well outside the small-rate range, where FutureValue simplifies the annuity
    // and an exact inverse could not be expected.
    const Case cases[] = {
        {0.04L, 40, 2921.43L, 1000}, {0.25L, 5, 100, 1}, {-0.3L, 12, 500, 1000},
        {0.001L, 30, 10, 5},         {2.0L, 3, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<double>(c.rate));
        const Ext future = FutureValue(c.rate, c.years, c.payment, c.present);
        EXPECT_NEAR(static_cast<double>(InterestRate(c.years, c.payment, c.present, future)),
                    static_cast<double>(c.rate), 1e-12);
    }
}

TEST(InterestRate, Failures)
{
    // With one year, a fund equal to the contribution means r = -1, and a fund of 1000 against
    // 1200 means r = -201. Ten payments of 1200 plus the initial 1 make 12001, a return of exactly
    // 0. The 1e-8 row calls FutureValue inside the lambda, so a failure there would carry the
    // wrong message and be noticed.
    const FailureCase cases[] = {
        {"no years", [] { InterestRate(0, 1200, 1, -277610); }, "InterestRate"},
        {"negative years", [] { InterestRate(-1, 1200, 1, -277610); }, "InterestRate"},
        {"fund equal to one year's contribution", [] { InterestRate(1, 100, 1, -100); },
         "InterestRate"},
        {"nothing at the start", [] { InterestRate(10, 100, 0, -2000); }, "InterestRate"},
        {"fund below one year's contribution", [] { InterestRate(1, 1200, 1, -1000); },
         "InterestRate"},
        {"return exactly 0", [] { InterestRate(10, 1200, 1, -12001); }, "InterestRate"},
        {"return within 1e-7 of 0",
         [] { InterestRate(10, 1200, 1, FutureValue(1e-8L, 10, 1200, 1)); }, "InterestRate"},
        // A salary of 0 and no initial value: contribution 0, fund value 0.
        {"nothing paid and nothing grown", [] { InterestRate(40, 0, 1, -0.0L); },
         "Floating point division by zero"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(failureOf(c.call), c.message);
    }
}

} // namespace
