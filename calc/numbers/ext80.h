#pragma once
// Checked 80-bit extended arithmetic. Every money and rate operation goes
// through these functions so that each one is rounded on its own, in the
// order the caller writes, and a fault (invalid, division by zero, overflow)
// is raised as a Failure at the operation that caused it. Underflow and
// inexact results are silent.
#include <cstdint>
#include <limits>

namespace tamsel {

using Ext = long double;
static_assert(std::numeric_limits<Ext>::digits == 64,
              "the calculator needs the x87 80-bit extended type (64-bit significand)");
static_assert(std::numeric_limits<Ext>::max_exponent == 16384);

// Values in the calculator are always finite: every operation that would make
// a NaN or an infinity fails instead.
Ext add(Ext a, Ext b);
Ext sub(Ext a, Ext b);
Ext mul(Ext a, Ext b);
Ext div(Ext a, Ext b);
Ext neg(Ext a);

Ext exp(Ext x);     // overflow fails; underflow gives 0
Ext ln(Ext x);      // ln(0): division by zero; ln(<0): invalid
Ext ln1p(Ext x);    // ln(1 + x), accurate for small x; x = -1: division by zero

// Whole-number power by repeated squaring, lowest bit first, no squaring after
// the highest bit; a negative exponent divides 1 by the product. 64-bit
// exponents serve the retirement phase, whose year count is not capped.
Ext ipow(Ext base, std::int64_t n);

// 32-bit signed integer sums that fail with "Integer overflow".
std::int32_t iadd(std::int32_t a, std::int32_t b);
std::int32_t isub(std::int32_t a, std::int32_t b);

} // namespace tamsel
