/*
 * Turns the typed retirement inputs and the plan into what is shown: figures, a sentence, table
 * cells, chart texts and a report section. The path is fillFromPlan, which replaces the inputs the
 * user has not made their own, then retirementOutcome, which reads them and runs the drawdown,
 * then the text functions, which work from the outcome alone or with the inputs beside it.
 * Retirement year k is calendar-free: it is year T + k counted from now, where T is the number of
 * saving years. An input that cannot be used becomes a problem tied to its field, and without
 * valid rates there is no drawdown.
 */
#include "calc/plan/retirement_plan.h"

#include "calc/numbers/failure.h"
#include "calc/numbers/numtext.h"
#include "calc/plan/plan_document.h"

#include <algorithm>
#include <stdexcept>

namespace tamsel {

// The result refers into inputs, so it must not outlive them. The throw is reached only by a value
// outside the enumeration; a new field needs its own case here.
const std::string& textOf(const RetirementInputs& inputs, RetirementField field)
{
    switch (field) {
    case RetirementField::Income:
        return inputs.income;
    case RetirementField::Rate:
        return inputs.rate;
    case RetirementField::Raise:
        return inputs.raise;
    case RetirementField::AgeNow:
        return inputs.ageNow;
    case RetirementField::LastsUntil:
        return inputs.lastsUntil;
    }
    throw std::logic_error("no such field");
}


namespace {

// Blanks inside the number are refused, so " 45 " reads as 45 but "4 5" does not read. Stopping as
// soon as the value passes MaxAgeNow means a long run of digits is not added up to its end.
std::optional<std::int32_t> readAge(const std::string& text)
{
    // A whole number of years; blanks around it are forgiven.
    const auto from = text.find_first_not_of(' ');
    const auto to = text.find_last_not_of(' ');
    if (from == std::string::npos)
        return std::nullopt;
    std::int32_t age = 0;
    for (std::size_t i = from; i <= to; ++i) {
        const char ch = text[i];
        if (ch < '0' || ch > '9')
            return std::nullopt;
        age = age * 10 + (ch - '0');
        if (age > MaxAgeNow)
            return std::nullopt;
    }
    return age;
}

// An income rounded down to the cent: drawn as typed, the income that
// empties the fund in year N then lasts the N years in full.
std::string incomeText(Ext income, const LocaleSettings& locale) { return fixedText(centsDown(income), locale); }

// The most retirement years the plan shows: the smaller of
// ShownRetirementYears and the years up to age ShownUntilAge (at least one).
std::int32_t shownYears(const RetirementOutcome& out)
{
    std::int64_t most = ShownRetirementYears;
    // The last row shown is then the one at age ShownUntilAge: with age 40 now and 25 saving
    // years, retirement year k is at age 65 + k, which leaves ShownUntilAge - 65 rows. The sum is
    // kept in 64 bits because the record's year count is, and it can fall below zero for a late
    // retirement, hence the floor of one below.
    if (out.ageNow && out.fund)
        most = std::min<std::int64_t>(most, ShownUntilAge - *out.ageNow - out.fund->years);
    return static_cast<std::int32_t>(std::max<std::int64_t>(most, 1));
}

// Leaves the years the plan shows; a drawdown that goes on past them lasts
// beyond them.
void cutToShown(RetirementOutcome& out)
{
    Drawdown& d = out.drawdown;
    const std::int32_t most = shownYears(out);
    // An end counts only if it falls within the rows shown. With 40 years shown, running out in
    // year 40 stays as it is, while running out in year 41, or a failure in year 41, becomes
    // "lasts beyond" with 40 rows. A failure in year 1 is kept whatever the limit, as at least one
    // year is shown.
    const bool endsInTime = d.end == DrawdownEnd::RunsOut ? d.years.size() <= static_cast<std::size_t>(most)
                            : d.end == DrawdownEnd::CannotCompute ? d.failedYear <= most
                                                                  : false;
    if (endsInTime)
        return;
    // The smaller size is taken so that resize can only drop rows and never add empty ones.
    d.years.resize(std::min(d.years.size(), static_cast<std::size_t>(most)));
    d.end = DrawdownEnd::LastsBeyond;
    d.failedYear = 0;
    // Lets retirementSentence name the last year shown instead of the MaxRetirementYears limit.
    out.cut = true;
}

} // namespace

bool blank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// Checks the range of a number that has already been read; an empty result means it is accepted.
// At -100% the yearly factor would be 0 and below that negative, so both percentages must stay
// above it. An income of 0 is allowed. The two ages are checked where they are read, so they pass
// here.
std::optional<std::string> retirementRefusal(RetirementField field, Ext value)
{
    switch (field) {
    case RetirementField::Income:
        if (value < 0)
            return "The income cannot be negative";
        break;
    case RetirementField::Rate:
        if (!(value > -100))
            return "The fund rate must be above -100%";
        break;
    case RetirementField::Raise:
        if (!(value > -100))
            return "The raise must be above -100%";
        break;
    case RetirementField::AgeNow:
    case RetirementField::LastsUntil:
        break;
    }
    return std::nullopt;
}

void fillFromPlan(RetirementInputs& inputs, const PlanDocument& plan)
{
    // Worked out from the plan alone, never from a text kept before: what
    // cannot be worked out is empty, and the outcome says which input to
    // correct.
    const LocaleSettings& locale = plan.window().form().locale();
    const auto& periods = plan.record().periods();
    // The rate and the raise must be settled before the income, because lastingIncome reads both
    // from these same inputs. The rate starts as that of the last period calculated, which is held
    // as a fraction: 0.07 becomes the text for 7.
    if (!inputs.rateOwn) {
        inputs.rate.clear();
        if (!periods.empty())
            if (const auto text = figureOrEmpty([&] { return decimalsText(mul(periods.back().rate, 100), locale); }))
                inputs.rate = *text;
    }
    // Starting from the inflation rate makes the income keep its value in today's money until the
    // user types another raise.
    if (!inputs.raiseOwn)
        inputs.raise = fixedText(Ext(plan.window().form().value(plan.window().se_IRate)), locale);
    // The suggested income is the one that empties the fund in StartRetirementYears years. It
    // stays blank when there is no fund, when the rate or the raise is refused, or when the result
    // cannot be worked out.
    if (!inputs.incomeOwn) {
        inputs.income.clear();
        if (const auto income = lastingIncome(inputs, plan, StartRetirementYears))
            if (const auto text = figureOrEmpty([&] { return incomeText(income->today, locale); }))
                inputs.income = *text;
    }
}

std::optional<IncomeTo> lastingIncome(const RetirementInputs& inputs, const PlanDocument& plan, std::int32_t years)
{
    const Costs costs = plan.costsThatCount();
    const auto fund = fundAtRetirement(plan.record().periods(), costs);
    if (!fund)
        return std::nullopt;
    // The income text is left out of this: "0" is passed because incomeTo does not use the income,
    // so an empty or unreadable income box cannot stop the calculation.
    const auto rates = readRetirementRates("0", inputs.rate, inputs.raise, plan.window().form().locale());
    if (!rates || retirementRefusal(RetirementField::Rate, rates->ratePercent) ||
        retirementRefusal(RetirementField::Raise, rates->raisePercent))
        return std::nullopt;
    // Only the income is passed on, so a caller cannot tell fixed fees that take everything from
    // an operation that failed.
    return incomeTo(*fund, plan.inflationBase(), years, *rates, costs).income;
}

// Gathers everything the windows and reports need, in order: the fund, the inputs with their
// problems, then the drawdown. The inputs are used as they stand, so fillFromPlan has to run first
// if the plan's own values are wanted.
RetirementOutcome retirementOutcome(const RetirementInputs& inputs, const PlanDocument& plan)
{
    RetirementOutcome out;
    const LocaleSettings& locale = plan.window().form().locale();
    out.calculated = !plan.record().empty();
    const Costs costs = plan.costsThatCount();
    out.afterCosts = costs.any();
    out.fund = fundAtRetirement(plan.record().periods(), costs);

    RetirementRates rates;
    const std::pair<RetirementField, Ext*> numbers[] = {
        {RetirementField::Income, &rates.income},
        {RetirementField::Rate, &rates.ratePercent},
        {RetirementField::Raise, &rates.raisePercent},
    };
    // Each field has its own try, so one bad text does not hide the problems of the others and
    // every wrong input can be marked at once.
    for (const auto& [field, value] : numbers) {
        try {
            *value = readNumber(textOf(inputs, field), locale);
            if (auto refused = retirementRefusal(field, *value))
                out.problems.push_back({field, std::move(*refused)});
        } catch (const Failure& f) {
            out.problems.push_back({field, f.message()});
        }
    }
    // A blank age is no problem; the ages are then left out. An age that is typed but does not
    // read counts as one.
    if (!blank(inputs.ageNow)) {
        out.ageNow = readAge(inputs.ageNow);
        if (!out.ageNow)
            out.problems.push_back({RetirementField::AgeNow, "Age now must be a whole number of years from 0 to " +
                                                                 std::to_string(MaxAgeNow)});
    }
    // All or nothing: a bad age withholds the rates as well, and so the drawdown, even when the
    // three numbers are valid.
    if (out.problems.empty())
        out.rates = rates;
    // Both the fund and the rates are dereferenced below, so hasDrawdown must hold only when both
    // are there.
    if (out.hasDrawdown()) {
        out.drawdown = drawdown(*out.fund, plan.inflationBase(), *out.rates, costs);
        cutToShown(out);
    }
    return out;
}

// With age 40 now and 25 saving years, retirement year 1 gives 66. Without an age or a fund the
// result is -1, so callers test ageNow before showing it.
std::int64_t ageIn(const RetirementOutcome& outcome, std::int32_t k)
{
    if (!outcome.ageNow || !outcome.fund)
        return -1;
    return *outcome.ageNow + outcome.fund->years + k;
}

namespace {

// "year 66, at age 91": retirement year k counted from now, as the saving
// years are, with the age when there is one.
std::string yearAndAge(const RetirementOutcome& outcome, std::int32_t k)
{
    std::string text = "year " + std::to_string(outcome.fund ? outcome.fund->years + k : k);
    if (outcome.ageNow)
        text += ", at age " + std::to_string(ageIn(outcome, k));
    return text;
}

} // namespace

// The tests go from the most basic obstacle to the least: nothing calculated, no fund, inputs to
// correct. Only after them is the drawdown meaningful, so a new case that reads it belongs below
// them.
std::string retirementSentence(const RetirementOutcome& outcome, const LocaleSettings& locale)
{
    if (!outcome.calculated)
        return "Press Calculate in the calculator to see how long the fund lasts in retirement.";
    if (!outcome.fund)
        return std::string(outcome.afterCosts ? "After fees and tax the fund value" : "The fund value") +
               " at the end of the saving years is not above zero, so there is nothing to draw on in retirement.";
    if (!outcome.rates)
        return "Correct the retirement input marked below to see how long the fund lasts.";
    const Drawdown& d = outcome.drawdown;
    const std::string at = "At " + moneyText(outcome.rates->income, locale) + " a year in today's money" +
                           (outcome.afterCosts ? " and after fees and tax, " : ", ");
    switch (d.end) {
    case DrawdownEnd::LastsBeyond: {
        if (!outcome.cut || d.years.empty())
            return at + "the fund lasts beyond " + std::to_string(MaxRetirementYears) + " years.";
        const auto shown = static_cast<std::int32_t>(d.years.size());
        return at + "the money lasts beyond " + yearAndAge(outcome, shown) +
               (shown == 1 ? ", the only year of retirement shown."
                           : ", the last of the " + yearsText(shown) + " of retirement shown.");
    }
    case DrawdownEnd::CannotCompute:
        return at + yearAndAge(outcome, d.failedYear) + " cannot be worked out: its figures are too large." +
               (d.failedYear > 1 ? " The years before it are shown." : "");
    case DrawdownEnd::RunsOut:
        break;
    }
    // A drawdown that runs out holds at least the year that emptied it, and cutToShown keeps such
    // an end only with all its rows, so back() has a row here.
    const RetirementYear& last = d.years.back();
    const std::string lastPaid = moneyText(last.paidToday, locale);
    // In the first year there are no full years to speak of, so the general sentence would say
    // that the income is paid in full for none. Otherwise a fund ending in year 3 is said to pay
    // in full for 2 years.
    if (last.k == 1)
        return at + "the money runs out in " + yearAndAge(outcome, 1) + ", the first year of retirement, with a " +
               "payment of only " + lastPaid + ".";
    return at + "the fund pays it in full for " + yearsText(last.k - 1) + "; the money runs out in " +
           yearAndAge(outcome, last.k) + ", with a last payment of " + lastPaid + ".";
}

// Reads lastsUntil in one of two ways: as an age when untilAge is set, otherwise as a number of
// years. The result holds either the years, from 1 to MaxRetirementYears, or a problem to show.
RetirementLength retirementLength(const RetirementInputs& inputs, const PlanDocument& plan)
{
    const auto problem = [](std::string message) { return RetirementLength{std::nullopt, std::move(message)}; };
    if (inputs.untilAge) {
        const auto age = blank(inputs.ageNow) ? std::nullopt : readAge(inputs.ageNow);
        if (!age)
            return problem("Enter the age now to choose an age");
        const auto until = readAge(inputs.lastsUntil);
        const auto fund = fundAtRetirement(plan.record().periods(), plan.costsThatCount());
        if (!until)
            return problem("The age must be a whole number of years from 0 to " + std::to_string(MaxAgeNow));
        if (!fund)
            return problem("There is no fund to draw on");
        // The age in the last saving year. With age 40 now and 25 saving years it is 65, so money
        // that is to last until 90 gives 25 retirement years, and 66 is the lowest age accepted.
        const std::int64_t retired = *age + fund->years;
        // Two limits meet here, the longest drawdown and the highest age that reads. When even the
        // next age is past them, the message says that no age will do rather than give an
        // impossible range.
        const std::int64_t oldest = std::min<std::int64_t>(retired + MaxRetirementYears, MaxAgeNow);
        if (*until <= retired || *until > oldest)
            return problem(retired >= oldest ? "No age up to " + std::to_string(MaxAgeNow) + " is after the saving years"
                                             : "The age must be from " + std::to_string(retired + 1) + " to " +
                                                   std::to_string(oldest));
        return {static_cast<std::int32_t>(*until - retired), {}};
    }
    // Here blanks around the number are not forgiven, as they are for an age.
    const auto years = readRetirementYears(inputs.lastsUntil);
    if (!years)
        return problem("The years must be a whole number from 1 to " + std::to_string(MaxRetirementYears));
    return {years, {}};
}

// Answers "what income lasts this long" by writing it into the income box. On a problem the inputs
// stay as they were, and the problem is tied to LastsUntil, the field the question was asked from.
std::optional<RetirementProblem> fillLastingIncome(RetirementInputs& inputs, const PlanDocument& plan)
{
    const auto problem = [](std::string message) {
        return std::optional<RetirementProblem>(RetirementProblem{RetirementField::LastsUntil, std::move(message)});
    };
    const RetirementLength length = retirementLength(inputs, plan);
    if (!length.years)
        return problem(length.problem);
    const std::optional<std::int32_t> years = length.years;
    // The rate and the raise as the window shows them: the user's, or the
    // plan's when not typed.
    RetirementInputs followed = inputs;
    // Done on the copy, so rates taken from the plan are not written into the user's inputs. The
    // income this fills in is not used: lastingIncome works it out again for the years asked.
    fillFromPlan(followed, plan);
    const auto income = lastingIncome(followed, plan, *years);
    if (!income)
        return problem("That income cannot be worked out from the fund, rate and raise");
    try {
        inputs.income = incomeText(income->today, plan.window().form().locale());
    } catch (const Failure& f) {
        return problem(f.message());
    }
    // Marks the income as the user's, or the next fillFromPlan would replace it with the one for
    // StartRetirementYears.
    inputs.incomeOwn = true;
    return std::nullopt;
}

// Works on a copy of the plan's inputs, so showing the figures changes nothing in the plan. The
// sentence is built last because it is made from the outcome.
RetirementFigures retirementFigures(const PlanDocument& plan)
{
    RetirementFigures figures;
    figures.inputs = plan.retirementInputs();
    fillFromPlan(figures.inputs, plan);
    figures.outcome = retirementOutcome(figures.inputs, plan);
    figures.sentence = retirementSentence(figures.outcome, plan.window().form().locale());
    return figures;
}

int retirementColumnCount(bool ages) { return ages ? 6 : 5; }

// Without ages, the indexes from Age's place on move up by one, so that place shows the column
// after Age. This relies on the enumerators being in display order without gaps and on
// BalanceToday being the last; an index out of range gives the nearest end column.
RetirementColumn retirementColumn(int index, bool ages)
{
    if (!ages && index >= static_cast<int>(RetirementColumn::Age))
        ++index;
    return static_cast<RetirementColumn>(std::clamp(index, 0, static_cast<int>(RetirementColumn::BalanceToday)));
}

std::string retirementHeader(RetirementColumn column)
{
    switch (column) {
    case RetirementColumn::Year:
        return "Year";
    case RetirementColumn::Age:
        return "Age";
    case RetirementColumn::Paid:
        return "Income paid";
    case RetirementColumn::Balance:
        return "Balance";
    case RetirementColumn::PaidToday:
        return "Income in today's money";
    case RetirementColumn::BalanceToday:
        return "Balance in today's money";
    }
    return {};
}

// The CSV headers are the window's, so rewording retirementHeader changes exported files too.
std::string retirementCsvHeader(RetirementColumn column)
{
    return retirementHeader(column);
}

// row must be below the number of drawdown years; it is not checked. The age is empty when none
// was given, and the money figures are returned unrounded.
std::optional<Ext> retirementFigure(const RetirementOutcome& outcome, std::size_t row, RetirementColumn column)
{
    const RetirementYear& y = outcome.drawdown.years[row];
    switch (column) {
    case RetirementColumn::Year:
        return Ext(y.year);
    case RetirementColumn::Age:
        return outcome.ageNow ? std::optional<Ext>(Ext(ageIn(outcome, y.k))) : std::nullopt;
    case RetirementColumn::Paid:
        return y.paid;
    case RetirementColumn::Balance:
        return y.balance;
    case RetirementColumn::PaidToday:
        return y.paidToday;
    case RetirementColumn::BalanceToday:
        return y.balanceToday;
    }
    return std::nullopt;
}

std::string retirementCellText(const RetirementOutcome& outcome, std::size_t row, RetirementColumn column,
                               const LocaleSettings& locale)
{
    const RetirementYear& y = outcome.drawdown.years[row];
    // Years and ages are counts and are written as plain whole numbers; everything else is money.
    switch (column) {
    case RetirementColumn::Year:
        return std::to_string(y.year);
    case RetirementColumn::Age:
        return outcome.ageNow ? std::to_string(ageIn(outcome, y.k)) : std::string();
    default:
        return moneyText(retirementFigure(outcome, row, column), locale);
    }
}

std::string retirementTitle() { return "Retirement years"; }

std::string retirementBalanceName() { return "Balance in retirement"; }

std::string runsOutMark(const RetirementOutcome& outcome)
{
    const Drawdown& d = outcome.drawdown;
    // RunsOut is also the default end, so a drawdown that was never worked out has to be told
    // apart by its lack of rows.
    if (d.end != DrawdownEnd::RunsOut || d.years.empty())
        return {};
    return "Empty in " + yearAndAge(outcome, d.years.back().k);
}

// year is counted from now, like the saving years. Outside the retirement years shown the text is
// empty.
std::string retirementYearText(const RetirementOutcome& outcome, std::int64_t year, const LocaleSettings& locale)
{
    if (!outcome.hasDrawdown() || outcome.drawdown.years.empty())
        return {};
    const std::int64_t first = outcome.drawdown.years.front().year;
    if (year < first || year - first >= static_cast<std::int64_t>(outcome.drawdown.years.size()))
        return {};
    // The rows are consecutive years, so the distance from the first one is the row: after 35
    // saving years the first row is year 36, and year 38 is row 2.
    const auto row = static_cast<std::size_t>(year - first);
    const RetirementYear& y = outcome.drawdown.years[row];
    std::string text = "Year " + std::to_string(year) + " in retirement";
    if (outcome.ageNow)
        text += ", at age " + std::to_string(ageIn(outcome, y.k));
    for (const RetirementColumn c : {RetirementColumn::Balance, RetirementColumn::Paid, RetirementColumn::BalanceToday,
                                     RetirementColumn::PaidToday})
        text += "\n" + retirementHeader(c) + ": " + retirementCellText(outcome, row, c, locale);
    return text;
}

std::vector<std::string> retirementInputLines(const RetirementInputs& inputs, const RetirementOutcome& outcome,
                                              const LocaleSettings& locale)
{
    std::vector<std::string> lines;
    if (outcome.rates) {
        lines.push_back("Yearly income in today's money: " + moneyText(outcome.rates->income, locale));
        // The rates with every decimal they have, as their boxes show them.
        lines.push_back("Fund rate in retirement: " + decimalsText(outcome.rates->ratePercent, locale) + "%");
        lines.push_back("Yearly raise of the income: " + decimalsText(outcome.rates->raisePercent, locale) + "%");
    } else {
        // With no valid rates the texts are given as typed, so the reader sees the very input that
        // the sentence asks to correct.
        lines.push_back("Yearly income in today's money: " + inputs.income);
        lines.push_back("Fund rate in retirement: " + inputs.rate + "%");
        lines.push_back("Yearly raise of the income: " + inputs.raise + "%");
    }
    if (outcome.ageNow)
        lines.push_back("Age now: " + std::to_string(*outcome.ageNow));
    return lines;
}

RetirementSection retirementSection(const RetirementFigures& figures, const LocaleSettings& locale)
{
    const RetirementOutcome& outcome = figures.outcome;
    RetirementSection section;
    section.title = retirementTitle();
    section.inputs = retirementInputLines(figures.inputs, outcome, locale);
    section.sentence = figures.sentence;
    // Headers and cells must use the same flag, or the columns would no longer match. Without a
    // drawdown the title, inputs, sentence and headers are still filled and only the rows are
    // missing.
    const bool ages = outcome.ageNow.has_value();
    const int columns = retirementColumnCount(ages);
    for (int c = 0; c < columns; ++c)
        section.headers.push_back(retirementHeader(retirementColumn(c, ages)));
    if (outcome.hasDrawdown())
        for (std::size_t i = 0; i < outcome.drawdown.years.size(); ++i) {
            std::vector<std::string>& row = section.rows.emplace_back();
            for (int c = 0; c < columns; ++c)
                row.push_back(retirementCellText(outcome, i, retirementColumn(c, ages), locale));
        }
    return section;
}

} // namespace tamsel
