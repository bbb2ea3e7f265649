#pragma once
// exp and ln of 80-bit values, worked out in plain 80-bit additions and
// multiplications carrying about 120 bits in a pair of values, and rounded
// once at the end. So the result is the nearest 80-bit value (short of an
// exact value within about 2^-115 of a rounding boundary), and the same bits
// on every x86-64 system: the C libraries' expl and logl, and the x87's own
// logarithm instructions, differ between systems in the last bit.
#include "calc/numbers/ext80.h"

namespace tamsel {

Ext expNearest(Ext x);  // finite x; +inf past the range, 0 far below it
Ext lnNearest(Ext x);   // finite x > 0
Ext ln1pNearest(Ext x); // ln(1 + x), finite x > -1

} // namespace tamsel
