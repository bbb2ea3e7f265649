#include "calc/numbers/transcendental.h"

#include <array>
#include <cmath>

namespace tamsel {

namespace {

// An unevaluated sum hi + lo with |lo| at most half a unit of hi's last place.
struct Pair {
    Ext hi;
    Ext lo;
};

// Error-free transformations. They need round-to-nearest with all 64 bits,
// which the long double type has here (the build keeps -ffp-contract=off).
Pair twoSum(Ext a, Ext b)
{
    const Ext s = a + b;
    const Ext bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}

Pair fastTwoSum(Ext a, Ext b) // |a| >= |b| or a == 0
{
    const Ext s = a + b;
    return {s, b - (s - a)};
}

// Splits a into two halves of 32 bits each.
void split(Ext a, Ext& high, Ext& low)
{
    const Ext c = 4294967297.0L * a; // 2^32 + 1
    high = c - (c - a);
    low = a - high;
}

Pair twoProduct(Ext a, Ext b)
{
    const Ext p = a * b;
    Ext ah, al, bh, bl;
    split(a, ah, al);
    split(b, bh, bl);
    return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
}

Pair operator+(Pair a, Pair b)
{
    Pair s = twoSum(a.hi, b.hi);
    const Pair t = twoSum(a.lo, b.lo);
    s = fastTwoSum(s.hi, s.lo + t.hi);
    return fastTwoSum(s.hi, s.lo + t.lo);
}

Pair operator-(Pair a) { return {-a.hi, -a.lo}; }
Pair operator-(Pair a, Pair b) { return a + -b; }

Pair operator*(Pair a, Pair b)
{
    const Pair p = twoProduct(a.hi, b.hi);
    return fastTwoSum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

Pair operator/(Pair a, Pair b)
{
    const Ext q1 = a.hi / b.hi;
    Pair r = a - b * Pair{q1, 0};
    const Ext q2 = r.hi / b.hi;
    r = r - b * Pair{q2, 0};
    const Ext q3 = r.hi / b.hi;
    return fastTwoSum(q1, q2) + Pair{q3, 0};
}

Pair pair(Ext a) { return {a, 0}; }

// 1/n for the series below, worked out once.
Pair reciprocal(int n)
{
    static const auto table = [] {
        std::array<Pair, 54> t{};
        for (int i = 1; i < 54; ++i)
            t[i] = pair(1) / pair(static_cast<Ext>(i));
        return t;
    }();
    return table[static_cast<std::size_t>(n)];
}

// ln 2 in three parts; the first two have 48 bits, so that multiplying them
// by an exponent of up to 16 bits is exact.
constexpr Ext Ln2A = 0x1.62e42fefa39ep-1L;
constexpr Ext Ln2B = 0x1.e6af278ece6p-50L;
constexpr Ext Ln2C = 0x1.f97b57a079a1933ap-103L;

// k * ln 2 for a whole k of at most 16 bits.
Pair timesLn2(Ext k)
{
    return pair(k * Ln2A) + pair(k * Ln2B) + twoProduct(k, Ln2C);
}

// ln of hi + lo > 0 (hi a normal or subnormal value).
Pair lnPair(Pair u)
{
    int e;
    Ext m = std::frexp(u.hi, &e); // u.hi = m * 2^e, m in [0.5, 1)
    Ext lo = std::ldexp(u.lo, -e);
    if (m < 0.70710678118654752440L) {
        m *= 2;
        lo *= 2;
        --e;
    }
    // m in [0.707, 1.415): ln(m) = 2 atanh(s) with s = (m - 1) / (m + 1),
    // |s| < 0.172, summed as 2s (1 + s^2/3 + s^4/5 + ...).
    const Pair f = twoSum(m - 1, lo); // m - 1 is exact
    const Pair s = f / (pair(2) + f);
    const Pair s2 = s * s;
    constexpr int Terms = 26; // s^52 / 53 < 2^-130
    Pair sum = reciprocal(2 * Terms + 1);
    for (int j = Terms - 1; j >= 0; --j)
        sum = reciprocal(2 * j + 1) + s2 * sum;
    const Pair lnM = pair(2) * s * sum;
    return timesLn2(static_cast<Ext>(e)) + lnM;
}

} // namespace

Ext expNearest(Ext x)
{
    if (x > 11357) // ln(LDBL_MAX) is about 11356.52
        return HUGE_VALL;
    if (x < -11400) // below half the smallest subnormal
        return 0;
    // x = k ln 2 + r, |r| <= 0.35; x - k * Ln2A is exact.
    const Ext k = std::round(x * 1.44269504088896340736L);
    const Pair r = twoSum(x - k * Ln2A, -(k * Ln2B)) - twoProduct(k, Ln2C);
    // exp(r) = (exp(r / 256))^256; exp(r / 256) - 1 by its series, then
    // squared eight times as e -> 2e + e^2, which keeps the small e exact.
    constexpr int Halvings = 8;
    const Pair t{std::ldexp(r.hi, -Halvings), std::ldexp(r.lo, -Halvings)};
    constexpr int Terms = 12; // |t| < 2^-9.5: t^12 / 12! < 2^-140
    Pair series = pair(1);
    for (int i = Terms; i >= 2; --i)
        series = pair(1) + t * series * reciprocal(i);
    Pair e = t * series;
    for (int i = 0; i < Halvings; ++i)
        e = pair(2) * e + e * e;
    const Pair y = pair(1) + e;
    // Exact while the result is a normal number; in the subnormal range the
    // scaling rounds once more, where only the last bit can move.
    return std::ldexp(y.hi, static_cast<int>(k));
}

Ext lnNearest(Ext x)
{
    return lnPair(pair(x)).hi;
}

Ext ln1pNearest(Ext x)
{
    // ln(1 + x) = x - x^2/2 + ...: below 2^-70 the rest is under half a unit.
    if (std::fabs(x) < 0x1p-70L)
        return x;
    return lnPair(twoSum(1, x)).hi;
}

} // namespace tamsel
