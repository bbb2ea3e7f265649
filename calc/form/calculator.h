#pragma once
// The Calculator state: one record shared by every handler of the window,
// all zero until the window's creation handler sets the first values.
#include "calc/numbers/ext80.h"

#include <cstdint>

namespace tamsel {

struct Calculator {
    Ext Salary = 0;
    Ext EmployeeContrib = 0;
    Ext GovtContrib = 0;
    Ext TotalInvest = 0;
    Ext KickstartAmt = 0;
    Ext InitialValue = 0;
    Ext FundRate = 0;
    Ext FundValue = 0;
    Ext InflationFactor = 0;
    std::int32_t PeriodYears = 0;
};

} // namespace tamsel
