#include "calc/numbers/locale_settings.h"

namespace tamsel {

namespace {

constexpr char32_t Replacement = U'\uFFFD';

bool isScalarValue(char32_t c)
{
    return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

void appendUtf8(std::string& out, char32_t c)
{
    if (!isScalarValue(c))
        c = Replacement;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

char32_t separatorOrDefault(const std::u32string& text, char32_t fallback)
{
    return text.size() == 1 ? text[0] : fallback;
}

std::string toUtf8(char32_t c)
{
    std::string out;
    appendUtf8(out, c);
    return out;
}

std::string toUtf8(const std::u32string& s)
{
    std::string out;
    out.reserve(s.size());
    for (char32_t c : s)
        appendUtf8(out, c);
    return out;
}

namespace {

// The character starting at s[i], i moved past it; empty for a maximal
// invalid subpart (Unicode's advice), i moved to the byte that broke it.
std::optional<char32_t> nextUtf8(std::string_view s, std::size_t& i)
{
    const std::size_t n = s.size();
    const auto lead = static_cast<unsigned char>(s[i++]);
    if (lead < 0x80)
        return lead;
    int extra;
    char32_t c;
    unsigned char lo = 0x80, hi = 0xBF; // allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1, c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2, c = lead & 0x0F;
        if (lead == 0xE0)
            lo = 0xA0; // overlong
        else if (lead == 0xED)
            hi = 0x9F; // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3, c = lead & 0x07;
        if (lead == 0xF0)
            lo = 0x90; // overlong
        else if (lead == 0xF4)
            hi = 0x8F; // above U+10FFFF
    } else {
        return std::nullopt;
    }
    for (int k = 0; k < extra; ++k) {
        const auto b = i < n ? static_cast<unsigned char>(s[i]) : 0;
        if (i >= n || b < (k == 0 ? lo : 0x80) || b > (k == 0 ? hi : 0xBF))
            return std::nullopt;
        c = (c << 6) | (b & 0x3F);
        ++i;
    }
    return c;
}

} // namespace

std::u32string fromUtf8(const std::string& s)
{
    // Each maximal invalid subpart becomes one U+FFFD, and decoding resumes
    // at the byte that broke the sequence.
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();)
        out += nextUtf8(s, i).value_or(Replacement);
    return out;
}

bool validUtf8(std::string_view s)
{
    for (std::size_t i = 0; i < s.size();)
        if (!nextUtf8(s, i))
            return false;
    return true;
}

} // namespace tamsel
