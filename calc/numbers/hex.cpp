/*
 * Two primitives carry the codec: hexOf writes a fixed number of digits and valueOfHex reads up to
 * 16, and the byte and 80-bit forms are assembled from them. The readers answer malformed text
 * with nullopt rather than a Failure.
 */
#include "calc/numbers/hex.h"

#include "calc/numbers/ext_bits.h"


namespace tamsel {

namespace {

constexpr char Digits[] = "0123456789ABCDEF";

int digitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

std::string hexOf(std::uint64_t value, int digits)
{
    std::string s(static_cast<std::size_t>(digits), '0');
    // Filling from the right keeps leading zeros, so hexOf(10, 2) gives "0A"; bits above the
    // requested digits are dropped.
    for (int i = digits - 1; i >= 0; --i, value >>= 4)
        s[static_cast<std::size_t>(i)] = Digits[value & 0xF];
    return s;
}

std::optional<std::uint64_t> valueOfHex(std::string_view text)
{
    // A 17th digit would push the first one out of the 64-bit value unnoticed.
    if (text.empty() || text.size() > 16)
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        const int d = digitValue(c);
        if (d < 0)
            return std::nullopt;
        value = (value << 4) | static_cast<std::uint64_t>(d);
    }
    return value;
}

std::string hexOfBytes(std::string_view bytes)
{
    std::string h;
    h.reserve(bytes.size() * 2);
    for (const char ch : bytes)
        h += hexOf(static_cast<unsigned char>(ch), 2);
    return h;
}

std::optional<std::string> bytesOfHex(std::string_view text)
{
    // Empty text passes and yields an empty string, which is distinct from nullopt.
    if (text.size() % 2 != 0)
        return std::nullopt;
    std::string bytes;
    bytes.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const auto b = valueOfHex(text.substr(i, 2));
        if (!b)
            return std::nullopt;
        bytes += static_cast<char>(*b);
    }
    return bytes;
}

std::string extHex(Ext v)
{
    const ExtBits b = bitsOf(v);
    // 1.0 has biased exponent 16383 and only the integer bit set, so it becomes
    // "3FFF8000000000000000".
    return hexOf(b.signExp, 4) + hexOf(b.significand, 16);
}

std::optional<Ext> extFromHex(std::string_view text)
{
    if (text.size() != 20)
        return std::nullopt;
    const auto signExp = valueOfHex(text.substr(0, 4));
    const auto significand = valueOfHex(text.substr(4));
    if (!signExp || !significand)
        return std::nullopt;
    ExtBits b;
    b.signExp = static_cast<std::uint16_t>(*signExp);
    b.significand = *significand;
    // The sign is masked off for the checks only; extOf gets it back through signExp, so a
    // negative zero survives the round trip.
    const unsigned exponent = b.signExp & 0x7FFF;
    const bool integerBit = (b.significand >> 63) != 0;
    if (exponent == 0x7FFF)
        return std::nullopt; // infinity or NaN: no figure of the program is one
    // Zero and subnormals have exponent 0 and a clear integer bit, normal values a non-zero
    // exponent and a set one. "3FFF" followed by sixteen zeros mixes the two and is refused.
    if ((exponent != 0) != integerBit)
        return std::nullopt; // unnormal or pseudo-denormal: never produced
    return extOf(b);
}

} // namespace tamsel
