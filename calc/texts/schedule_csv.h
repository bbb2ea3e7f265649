#pragma once
// The year-by-year schedule as a CSV file for programs: fixed columns and
// plain numbers with "." as the decimal point, whatever the user's locale.
// A spreadsheet under a locale whose decimal separator is a comma reads
// these numbers as text with its default import settings.
#include "calc/plan/costs_plan.h"
#include "calc/plan/retirement_plan.h"
#include "calc/plan/schedule.h"
#include "calc/texts/variation_texts.h"

#include <string>

namespace tamsel {

// The schedule as UTF-8 comma-separated text, lines ended by CR LF. A header
// row, then one row a year of the schedule:
//
//   Year,Fund rate %,Paid this year,Paid to date,Fund value,In today's money[,Difference]
//
// Amounts are plain numbers with "." and two decimals (the fixed text under a
// "." locale, whatever the user's locale), the fund rate is in percent (4.00
// for 4%), and a figure that failed is an empty field. With a pinned
// schedule, "Difference" is this year's fund value less the pinned one's for
// the same year (empty where either has none). A cut schedule ends at its
// last row shown: the file holds only the years shown.
std::string scheduleCsv(const Schedule& schedule, const Schedule* pinned = nullptr);

// The retirement section that follows the saving years' rows, each part
// after an empty line, so that a program reading the saving years stops at
// the first empty line:
//
//   (empty line)
//   Retirement income today,Fund rate in retirement %,Yearly raise %,Age now
//   3850.37,4.00,3.00,40                    (the age empty when none is given)
//   (empty line)
//   Year,Age,Income paid,Balance,Income in today's money,Balance in today's money
//   41,66,...                               (one row a retirement year; the
//                                            Age column only with an age now)
//   (empty line)
//   "At $3,850.37 a year in today's money, ..."   (the sentence, one quoted field)
//
// The retirement year is counted from now, as the saving years are. An input
// that does not read is an empty field, and then no row follows.
std::string retirementCsv(const RetirementFigures& figures);

// The costs section, after the parts before it, in the same way:
//
//   (empty line)
//   Yearly fee %,Fixed fee a year,Tax rate on earnings %
//   1.00,36.00,28.00
//   (empty line)
//   Year,Fund value,After costs,Costs to date,After costs in today's money
//   1,...                                   (one row a year of the schedule)
//   (empty line)
//   Fund after costs,Without costs,Costs,Fees,Tax,Costs % of the fund without costs
//   168772.80,277610.39,108837.59,45609.82,63227.77,39.2
//   (empty line)
//   "After fees and tax the fund keeps ..."  (the sentence, one quoted field)
//
// The parts add up to the cent as shown; a figure that failed is empty.
std::string costsCsv(const Schedule& schedule, const Costs& costs, const CostsSummary& summary,
                     const std::string& sentence);

// The returns-that-vary section, after the parts before it, in the same way:
//
//   (empty line)
//   Spread of the yearly returns (points),Trials,Seed
//   10.00,200,1
//   (empty line)
//   Year,Low,Middle,High,Low in today's money,Middle in today's money,
//     High in today's money[,Trials paying,Share paying %]
//   40,142894.87,235479.24,376001.42,...[,,] (one row a saving year, then
//   41,...,200,100.0                          with trials into retirement one
//                                             a retirement year, from now)
//   (empty line)
//   "In 9 of 10 trials the fund is at least ..."   (each sentence one quoted
//   "The income of ... lasts until ..."              field on its own line)
//
// A band where a trial failed is empty fields; so is a figure in today's
// money whose division failed.
std::string variationCsv(const VariationFigures& figures, const std::vector<std::string>& sentences);

} // namespace tamsel
