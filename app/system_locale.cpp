#include "app/system_locale.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <cstring>
#include <memory>
#include <string>
#include <type_traits>

namespace tamsel {

namespace {

struct LocaleFree {
    void operator()(locale_t l) const { freelocale(l); }
};
using LocalePtr = std::unique_ptr<std::remove_pointer_t<locale_t>, LocaleFree>;

// One category at a time, so a broken LC_MONETARY does not also cost the
// user's number separators.
LocalePtr loadCategory(int mask, const char* name)
{
    if (locale_t l = newlocale(mask, name, nullptr))
        return LocalePtr(l);
    return LocalePtr(newlocale(mask, "C", nullptr));
}

bool isAscii(const char* text)
{
    for (; *text; ++text)
        if (static_cast<unsigned char>(*text) >= 0x80)
            return false;
    return true;
}

// Every codeset glibc builds locales in is a superset of ASCII, so only
// texts with high bytes need converting. A text that cannot be converted
// gives nothing, which the callers treat as "not set".
std::string utf8From(const char* text, const char* codeset)
{
    if (isAscii(text) || std::strcmp(codeset, "UTF-8") == 0)
        return text;
    iconv_t cd = iconv_open("UTF-8", codeset);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    std::string in(text);
    std::string out(in.size() * 4, '\0');
    char* inPtr = in.data();
    char* outPtr = out.data();
    std::size_t inLeft = in.size();
    std::size_t outLeft = out.size();
    const std::size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (rc == static_cast<std::size_t>(-1) || inLeft != 0)
        return {};
    out.resize(out.size() - outLeft);
    return out;
}

// Numeric monetary items are one-byte strings holding the value itself.
int byteItem(locale_t l, nl_item item)
{
    return static_cast<int>(static_cast<signed char>(*nl_langinfo_l(item, l)));
}

LocaleSettings readSettings(const char* name)
{
    LocaleSettings s;

    const LocalePtr numeric = loadCategory(LC_NUMERIC_MASK, name);
    if (numeric) {
        // The category's own codeset: this locale object has no LC_CTYPE of
        // the user's, so CODESET would just say ASCII.
        const char* codeset = nl_langinfo_l(_NL_NUMERIC_CODESET, numeric.get());
        s.decimalSeparator = separatorOrDefault(
            fromUtf8(utf8From(nl_langinfo_l(RADIXCHAR, numeric.get()), codeset)), U'.');
        s.thousandSeparator = separatorOrDefault(
            fromUtf8(utf8From(nl_langinfo_l(THOUSEP, numeric.get()), codeset)), U',');
    }

    const LocalePtr monetary = loadCategory(LC_MONETARY_MASK, name);
    if (monetary) {
        locale_t m = monetary.get();
        s.currencySymbol = utf8From(nl_langinfo_l(CURRENCY_SYMBOL, m),
                                    nl_langinfo_l(_NL_MONETARY_CODESET, m));
        const CurrencyFormats f = currencyFormatsFrom(
            byteItem(m, P_CS_PRECEDES), byteItem(m, P_SEP_BY_SPACE),
            byteItem(m, N_CS_PRECEDES), byteItem(m, N_SEP_BY_SPACE),
            byteItem(m, N_SIGN_POSN));
        s.positiveCurrencyFormat = f.positive;
        s.negativeCurrencyFormat = f.negative;
    }
    return s;
}

} // namespace

CurrencyFormats currencyFormatsFrom(int pCsPrecedes, int pSepBySpace,
                                    int nCsPrecedes, int nSepBySpace,
                                    int nSignPosn)
{
    // sep_by_space 2 puts the space next to the sign rather than the value;
    // Windows has no such patterns, so it counts as a space like 1.
    const auto spaced = [](int sep) { return sep == 1 || sep == 2; };
    const auto precedes = [](int cs) { return cs != 0; };

    // Indexed [precedes][spaced][n_sign_posn]. Windows has no "$- 1.1" or
    // "1.1 -$"; those take the pattern with the same order of sign, symbol
    // and quantity ("$ -1.1", "1.1- $").
    static constexpr int negative[2][2][5] = {
        {{4, 5, 7, 6, 7}, {15, 8, 10, 13, 10}},  // symbol after
        {{0, 1, 3, 1, 2}, {14, 9, 11, 9, 12}},   // symbol before
    };
    const int posn = nSignPosn >= 0 && nSignPosn <= 4 ? nSignPosn : 1;

    return {
        (precedes(pCsPrecedes) ? 0 : 1) + (spaced(pSepBySpace) ? 2 : 0),
        negative[precedes(nCsPrecedes)][spaced(nSepBySpace)][posn],
    };
}

LocaleSettings systemLocaleSettings()
{
    return readSettings("");
}

LocaleSettings localeSettingsFor(const char* localeName)
{
    return readSettings(localeName);
}

} // namespace tamsel
