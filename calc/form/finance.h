#pragma once
// The two financial operations behind the projection. Payments fall at the
// end of each year; money paid in counts positive. Each fails with its own
// name as the whole message.
#include "calc/numbers/ext80.h"

#include <cstdint>

namespace tamsel {

// The value after `years` years of `payment` a year on top of `present`,
// growing at `rate`; the result is negative (money paid out).
Ext FutureValue(Ext rate, std::int32_t years, Ext payment, Ext present);

// The rate r > -1 at which present, `years` payments and future balance.
Ext InterestRate(std::int32_t years, Ext payment, Ext present, Ext future);

// The base of the inflation group's powers and of today's money:
// (rate % × 0.01) + 1. The one place this is worked out.
Ext inflationBase(std::int32_t inflationPercent);

} // namespace tamsel
