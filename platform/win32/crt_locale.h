#pragma once
// The C run-time conversions whose results depend on the locale, fixed to one
// locale so that texts and files read and print the same on every machine:
// numbers always in the "C" locale, wide case mapping by the Unicode tables.
#include <cstdarg>
#include <cstddef>
#include <cstdint>

namespace Velto {

// vsnprintf in the "C" locale: the full length of the text is returned even when
// it does not fit; the buffer always ends with a zero when size is above 0.
int FormatCLocaleV(char* buffer, std::size_t size, const char* format, std::va_list args);

// strtod / strtof in the "C" locale. outRangeError is set when the value overflows
// or underflows (ERANGE).
double ParseDoubleCLocale(const char* text, char** outEnd, bool* outRangeError);
float ParseFloatCLocale(const char* text, char** outEnd, bool* outRangeError);

// towlower / towupper by the Unicode tables, whatever the process locale.
std::uint32_t ToLowerWide(std::uint32_t codePoint);
std::uint32_t ToUpperWide(std::uint32_t codePoint);

} // namespace Velto
