#pragma once
// What both the writing and the reading of a plan file need: the names the
// file gives the window's parts and kinds, the members of each of its
// objects with the version that added each, and the texts that differ
// between the window and the file. Only the plan file's own sources include
// this.
#include "calc/texts/plan_file.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tamsel::planfile {

// The Year by Year window's parts as the file names them, in their order.
inline const std::vector<std::string>& yearByYearPartNames()
{
    static const std::vector<std::string> names{"saving years", "retirement years", "fees and tax",
                                                "returns that vary"};
    return names;
}

// The names of the choices a plan file holds, in the order of their enums.
inline const std::vector<std::string>& figureKindNames()
{
    static const std::vector<std::string> names{"designed", "fixed", "currency", "count", "blank"};
    return names;
}
inline const std::vector<std::string>& goalKindNames()
{
    static const std::vector<std::string> names{"fund", "today", "income"};
    return names;
}

// The Year by Year window's and the goal window's input texts with "." and
// the decimal separator swapped: locale-neutral to the file, and back from it.
inline void swapSeparators(RetirementInputs& retirement, GoalInputs& goal, CostsInputs& costs, VariationInputs& variation,
                           char32_t decimalSeparator)
{
    for (std::string* t : {&retirement.income, &retirement.rate, &retirement.raise, &retirement.ageNow,
                           &retirement.lastsUntil, &goal.target, &goal.years, &costs.fee, &costs.fixedFee, &costs.tax,
                           &variation.spread, &variation.trials, &variation.seed})
        *t = neutralText(*t, decimalSeparator);
}

// A retirement input the user has not typed follows the plan: it is worked
// out whenever it is read, so no text of it is kept.
inline void withoutFollowedTexts(RetirementInputs& r)
{
    if (!r.incomeOwn)
        r.income.clear();
    if (!r.rateOwn)
        r.rate.clear();
    if (!r.raiseOwn)
        r.raise.clear();
}

// The members of the plan's smaller objects, for writing, reading and
// refusing a member no plan has.
inline const std::vector<std::string> boxMembers{"text", "textBytes", "color"};
inline const std::vector<std::string> recordMembers{"periods", "newChain"};
inline const std::vector<std::string> periodMembers{"rate", "years", "payment", "initial", "salaryRaised"};
inline const std::vector<std::string> goalMembers{"input", "kind", "target", "years"};
inline const std::vector<std::string> yearByYearMembers{"chartShare", "part"};
inline const std::vector<std::string> costsMembers{"fee", "fixedFee", "tax", "shown"};
inline const std::vector<std::string> pinnedCostsMembers{"fee", "fixedFee", "tax"};
inline const std::vector<std::string> variationMembers{"spread", "trials", "seed", "shown"};

// The Calculator state's fields, by name.
struct StateField {
    const char* name;
    Ext Calculator::*member;
};
inline constexpr StateField stateFields[] = {
    {"Salary", &Calculator::Salary},
    {"EmployeeContrib", &Calculator::EmployeeContrib},
    {"GovtContrib", &Calculator::GovtContrib},
    {"TotalInvest", &Calculator::TotalInvest},
    {"KickstartAmt", &Calculator::KickstartAmt},
    {"InitialValue", &Calculator::InitialValue},
    {"FundRate", &Calculator::FundRate},
    {"FundValue", &Calculator::FundValue},
    {"InflationFactor", &Calculator::InflationFactor},
};

// The plan file's members that came with a later version, each with the
// first version that has it: one table for writing and reading (and for
// refusing, while the file is parsed, a member no plan has).
struct Member {
    const char* name;
    std::int64_t since = 1;
};
inline constexpr Member windowMembers[] = {
    {"width"}, {"left"}, {"top"}, {"memoAlign"}, {"helpButton"}, {"focus", 2},
};
inline constexpr Member topMembers[] = {
    {"format"}, {"version"}, {"boxes"}, {"checks"},     {"figures"}, {"window"},
    {"state"},  {"record"},  {"pinned"}, {"retirement"}, {"goal"},    {"yearByYear", 3},
    {"costs", 4}, {"pinnedCosts", 4}, {"variation", 5},
};

// The retirement inputs a plan keeps, in the order they are read: a text or
// a flag each.
struct RetirementMember {
    Member member;
    std::string RetirementInputs::*text = nullptr;
    bool RetirementInputs::*flag = nullptr;
};
inline const RetirementMember retirementMembers[] = {
    {{"income"}, &RetirementInputs::income},
    {{"rate"}, &RetirementInputs::rate},
    {{"raise"}, &RetirementInputs::raise},
    {{"ageNow"}, &RetirementInputs::ageNow},
    {{"incomeOwn"}, nullptr, &RetirementInputs::incomeOwn},
    {{"rateOwn"}, nullptr, &RetirementInputs::rateOwn},
    {{"shown", 2}, nullptr, &RetirementInputs::shown},
    {{"lastsUntil", 2}, &RetirementInputs::lastsUntil},
    {{"untilAge", 2}, nullptr, &RetirementInputs::untilAge},
    {{"raiseOwn"}, nullptr, &RetirementInputs::raiseOwn},
};

} // namespace tamsel::planfile
