#pragma once
// Hex texts, the one codec of the core: upper-case digits when written,
// either case when read. Plan files keep 80-bit values, colours and bytes
// that are not UTF-8 this way.
#include "calc/numbers/ext80.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tamsel {

// The low 4 × `digits` bits of value, most significant digit first.
std::string hexOf(std::uint64_t value, int digits);
// A text of 1 to 16 hex digits and nothing else; empty otherwise.
std::optional<std::uint64_t> valueOfHex(std::string_view text);

// Each byte as two digits, and back (an even number of digits and nothing
// else; empty otherwise).
std::string hexOfBytes(std::string_view bytes);
std::optional<std::string> bytesOfHex(std::string_view text);

// An 80-bit value as 20 hex digits (sign and exponent, then the significand)
// and back; nullopt for anything else, a non-finite value or an encoding the
// processor never produces.
std::string extHex(Ext v);
std::optional<Ext> extFromHex(std::string_view text);

} // namespace tamsel
