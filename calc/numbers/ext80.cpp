/*
 * Computes first and judges the result afterwards: checked turns a NaN or an infinity into a
 * Failure. div and the logarithms test for their poles beforehand, since the infinity met there
 * would otherwise be reported as an overflow.
 */
#include "calc/numbers/ext80.h"

#include "calc/numbers/failure.h"
#include "calc/numbers/transcendental.h"

#include <cmath>

namespace tamsel {

namespace {

// The operands are finite (see the header), so the kind of fault follows from
// the result alone: NaN means an invalid operation, an infinity an overflow.
Ext checked(Ext r)
{
    if (std::isnan(r))
        throw Failure(msg::InvalidOp);
    if (std::isinf(r))
        throw Failure(msg::Overflow);
    return r;
}

} // namespace

Ext add(Ext a, Ext b) { return checked(a + b); }
Ext sub(Ext a, Ext b) { return checked(a - b); }
Ext mul(Ext a, Ext b) { return checked(a * b); }
Ext neg(Ext a) { return -a; }

Ext div(Ext a, Ext b)
{
    if (b == 0)
        throw Failure(a == 0 ? msg::InvalidOp : msg::DivByZero);
    return checked(a / b);
}

Ext exp(Ext x) { return checked(expNearest(x)); }

Ext ln(Ext x)
{
    if (x == 0)
        throw Failure(msg::DivByZero);
    if (x < 0)
        throw Failure(msg::InvalidOp);
    return checked(lnNearest(x));
}

Ext ln1p(Ext x)
{
    if (x == -1)
        throw Failure(msg::DivByZero);
    if (x < -1)
        throw Failure(msg::InvalidOp);
    return checked(ln1pNearest(x));
}

Ext ipow(Ext base, std::int64_t n)
{
    Ext result = 1;
    if (n == 0)
        return result;
    // |INT64_MIN| fits in 64 unsigned bits.
    std::uint64_t m = n < 0 ? 0u - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    Ext b = base;
    // For n = 5 (binary 101) result takes base, b is squared twice, and result then takes base^4.
    for (;;) {
        if (m & 1u)
            result = mul(result, b);
        m >>= 1;
        // Leaving before the squaring matters: an unused last square could overflow and fail
        // although the power itself is in range.
        if (m == 0)
            break;
        b = mul(b, b);
    }
    // Base 0 with a negative n fails here as a division by zero. A product that overflows has
    // already failed in the loop, so 10^-5000 raises Overflow instead of giving 0.
    return n < 0 ? div(1, result) : result;
}

std::int32_t iadd(std::int32_t a, std::int32_t b)
{
    std::int32_t r;
    if (__builtin_add_overflow(a, b, &r))
        throw Failure(msg::IntOverflow);
    return r;
}

std::int32_t isub(std::int32_t a, std::int32_t b)
{
    std::int32_t r;
    if (__builtin_sub_overflow(a, b, &r))
        throw Failure(msg::IntOverflow);
    return r;
}

} // namespace tamsel
