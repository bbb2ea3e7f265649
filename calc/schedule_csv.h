#pragma once
// The year-by-year schedule as a CSV file for programs: fixed columns and
// plain numbers with "." as the decimal point, whatever the user's locale.
// A spreadsheet under a locale whose decimal separator is a comma reads
// these numbers as text with its default import settings.
#include "schedule.h"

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

} // namespace tamsel
