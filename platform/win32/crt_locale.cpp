/*
 * Runs number formatting, number parsing and wide case mapping in fixed locales instead of the one
 * the process has set. Two locale objects are built on first use and kept in function statics.
 * Parsing and case mapping pass theirs as an argument, while formatting swaps the calling thread's
 * locale around the call and puts it back.
 */
#include "platform/win32/crt_locale.h"

#include <locale.h>
#include <wctype.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace Velto {
namespace {

// Made once and never freed: the locales outlive every caller.
locale_t NumericLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return locale;
}

locale_t CaseLocale() {
    static const locale_t locale = [] {
        locale_t made = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
        // A system may lack C.UTF-8, and a null locale must not reach the case-mapping calls, so
        // the "C" locale takes its place.
        return made ? made : NumericLocale();
    }();
    return locale;
}

} // namespace

int FormatCLocaleV(char* buffer, std::size_t size, const char* format, std::va_list args) {
    // glibc has no vsnprintf_l: switch this thread's locale for the call only.
    locale_t previous = uselocale(NumericLocale());
    int length = std::vsnprintf(buffer, size, format, args);
    uselocale(previous);
    return length;
}

double ParseDoubleCLocale(const char* text, char** outEnd, bool* outRangeError) {
    int savedErrno = errno;
    // strtod_l leaves errno alone on success, so an old ERANGE would be taken for this call's. The
    // caller's errno is put back afterwards.
    errno = 0;
    double value = strtod_l(text, outEnd, NumericLocale());
    if (outRangeError)
        *outRangeError = errno == ERANGE;
    errno = savedErrno;
    return value;
}

float ParseFloatCLocale(const char* text, char** outEnd, bool* outRangeError) {
    int savedErrno = errno;
    errno = 0;
    float value = strtof_l(text, outEnd, NumericLocale());
    if (outRangeError)
        *outRangeError = errno == ERANGE;
    errno = savedErrno;
    return value;
}

std::uint32_t ToLowerWide(std::uint32_t codePoint) {
    return static_cast<std::uint32_t>(towlower_l(static_cast<wint_t>(codePoint), CaseLocale()));
}

std::uint32_t ToUpperWide(std::uint32_t codePoint) {
    return static_cast<std::uint32_t>(towupper_l(static_cast<wint_t>(codePoint), CaseLocale()));
}

} // namespace Velto
