/*
 * Joins the retirement inputs, which are kept as text, to the plan in the window. followPlan
 * rewrites in place the texts the user has not made their own, so it has to run before workOut if
 * the figures are to match the current plan. workOut reads the texts, collects a problem for each
 * bad field and runs the drawdown, and its outcome is what ageIn and retirementSentence work from.
 */
#include "retirement_plan.h"

#include "failure.h"
#include "numtext.h"
#include "tform1.h"

namespace tamsel {

namespace {

std::optional<std::int32_t> readAge(const std::string& text)
{
    // A whole number of years; blanks around it are forgiven.
    const auto from = text.find_first_not_of(' ');
    const auto to = text.find_last_not_of(' ');
    // If there is no first non-blank there is no last one either, so this one test covers both
    // positions. A blank between digits is still refused by the loop.
    if (from == std::string::npos)
        return std::nullopt;
    std::int32_t age = 0;
    for (std::size_t i = from; i <= to; ++i) {
        const char ch = text[i];
        if (ch < '0' || ch > '9')
            return std::nullopt;
        age = age * 10 + (ch - '0');
        // Tested after each digit, so a long run of digits is refused before the number can
        // overflow.
        if (age > MaxAgeNow)
            return std::nullopt;
    }
    return age;
}

bool blank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

std::string money(Ext v, const LocaleSettings& locale)
{
    // An amount that cannot be written becomes a dash, so the sentence around it can still be
    // made.
    try {
        return currencyText(v, locale);
    } catch (const Failure&) {
        return "-";
    }
}

} // namespace

void followPlan(RetirementInputs& inputs, const TForm1& window)
{
    const LocaleSettings& locale = window.form().locale();
    const auto& periods = window.record().periods();
    try {
        // The period holds its rate as a fraction and the box shows percent, so 0.07 is written as
        // 7. The test for no periods guards back().
        if (!inputs.rateOwn && !periods.empty())
            inputs.rate = fixedText(mul(periods.back().rate, 100), locale);
    } catch (const Failure&) {
        // A rate too large to show as a percentage: keep the last text.
    }
    if (!inputs.raiseOwn)
        inputs.raise = fixedText(Ext(window.form().value(window.se_IRate)), locale);
    // Has to come after the rate and the raise, because lastingIncome reads those two texts. When
    // no income can be worked out, the old text stays.
    if (!inputs.incomeOwn) {
        if (const auto income = lastingIncome(inputs, window, StartRetirementYears))
            inputs.income = fixedText(income->today, locale);
    }
}

std::optional<IncomeTo> lastingIncome(const RetirementInputs& inputs, const TForm1& window, std::int32_t years)
{
    const auto fund = fundAtRetirement(window.record().periods());
    if (!fund)
        return std::nullopt;
    // The income is what is being looked for, so "0" takes its place; a bad text in the income box
    // then cannot block the result.
    const auto rates = readRetirementRates("0", inputs.rate, inputs.raise, window.form().locale());
    if (!rates)
        return std::nullopt;
    return incomeTo(*fund, window.inflationBase(), years, *rates);
}

RetirementOutcome workOut(const RetirementInputs& inputs, const TForm1& window)
{
    RetirementOutcome out;
    const LocaleSettings& locale = window.form().locale();
    out.calculated = !window.record().empty();
    out.fund = fundAtRetirement(window.record().periods());

    RetirementRates rates;
    // Pairs each field with its text and the number it fills. Each is read in a try of its own, so
    // one bad box does not hide the problems of the others.
    const std::pair<RetirementField, std::pair<const std::string*, Ext*>> numbers[] = {
        {RetirementField::Income, {&inputs.income, &rates.income}},
        {RetirementField::Rate, {&inputs.rate, &rates.ratePercent}},
        {RetirementField::Raise, {&inputs.raise, &rates.raisePercent}},
    };
    for (const auto& [field, box] : numbers) {
        try {
            *box.second = readNumber(*box.first, locale);
        } catch (const Failure& f) {
            out.problems.push_back({field, f.message()});
        }
    }
    // An empty age is allowed and only leaves the ages out of the sentences; a filled one that
    // does not read is a problem.
    if (!blank(inputs.ageNow)) {
        out.ageNow = readAge(inputs.ageNow);
        if (!out.ageNow)
            out.problems.push_back({RetirementField::AgeNow, "Age now must be a whole number of years from 0 to " +
                                                                 std::to_string(MaxAgeNow)});
    }
    // Any problem withholds the rates, even one with the age alone, and retirementSentence then
    // asks for a correction.
    if (out.problems.empty())
        out.rates = rates;
    // Comes last because the drawdown dereferences both the fund and the rates set above.
    if (out.hasDrawdown())
        out.drawdown = drawdown(*out.fund, window.inflationBase(), *out.rates);
    return out;
}

std::int64_t ageIn(const RetirementOutcome& outcome, std::int32_t k)
{
    if (!outcome.ageNow || !outcome.fund)
        return -1;
    // Age 25 now, 40 saving years and retirement year 1 give 66.
    return *outcome.ageNow + outcome.fund->years + k;
}

std::string retirementSentence(const RetirementOutcome& outcome, const LocaleSettings& locale)
{
    // The order of these tests matters: a missing calculation also means a missing fund, so it
    // must be named first, and the drawdown means something only after all three have passed.
    if (!outcome.calculated)
        return "Press Calculate in the calculator to see how long the fund lasts in retirement.";
    if (!outcome.fund)
        return "The fund value at the end of the saving years is not above zero, so there is nothing to draw on "
               "in retirement.";
    if (!outcome.rates)
        return "Correct the retirement input marked below to see how long the fund lasts.";
    const Drawdown& d = outcome.drawdown;
    const std::string at = "At " + money(outcome.rates->income, locale) + " a year in today's money, ";
    auto age = [&](std::int32_t k) {
        return outcome.ageNow ? " (age " + std::to_string(ageIn(outcome, k)) + ")" : std::string();
    };
    switch (d.end) {
    case DrawdownEnd::LastsBeyond:
        return at + "the fund lasts beyond " + std::to_string(MaxRetirementYears) + " years.";
    case DrawdownEnd::CannotCompute:
        return at + "retirement year " + std::to_string(d.failedYear) +
               " cannot be worked out: its figures are too large." +
               (d.failedYear > 1 ? " The years before it are shown." : "");
    case DrawdownEnd::RunsOut:
        break;
    }
    // A run that ends empty has stored its final year before returning, so back() has an element
    // here.
    const RetirementYear& last = d.years.back();
    const std::string lastPaid = money(last.paidToday, locale);
    if (last.k == 1)
        return at + "the fund pays only " + lastPaid + " in year 1" + age(1) + ", then it is empty.";
    // The final year is the one not paid in full. If it is year 12, the fund pays for 11 years and
    // the remainder in year 12.
    const std::int32_t full = last.k - 1;
    return at + "the fund pays for " + std::to_string(full) + (full == 1 ? " year" : " years") + " and " + lastPaid +
           " in year " + std::to_string(last.k) + age(last.k) + ", then it is empty.";
}

} // namespace tamsel
