#pragma once
// The stored fields of an 80-bit value (x87 layout, little-endian): the sign
// and biased exponent, and the 64-bit significand with its explicit integer
// bit. The number texts and the hex codec both take values apart this way.
#include "calc/numbers/ext80.h"

#include <cstdint>
#include <cstring>

namespace tamsel {

struct ExtBits {
    std::uint16_t signExp = 0;
    std::uint64_t significand = 0;
};

inline ExtBits bitsOf(Ext v)
{
    unsigned char bytes[sizeof(Ext)] = {};
    std::memcpy(bytes, &v, sizeof(Ext));
    ExtBits b;
    std::memcpy(&b.significand, bytes, 8);
    std::memcpy(&b.signExp, bytes + 8, 2);
    return b;
}

inline Ext extOf(const ExtBits& b)
{
    unsigned char bytes[sizeof(Ext)] = {};
    std::memcpy(bytes, &b.significand, 8);
    std::memcpy(bytes + 8, &b.signExp, 2);
    Ext v;
    std::memcpy(&v, bytes, sizeof(Ext));
    return v;
}

} // namespace tamsel
