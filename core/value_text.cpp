/*
 * Converts numbers, booleans, vectors, colours and GUIDs to text and back, with ':' between
 * components. Writing goes through std::to_chars, so the process locale has no effect. Integers
 * are read by one saturating decimal reader whose callers supply the limits and decide whether
 * leaving them matters. The plain parsers fall back to a default or a held value, the TryParse
 * functions report whether a value was taken, and the text checks judge a string without
 * converting it for the caller.
 */
#include "core/value_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/win32/crt_locale.h"

namespace Velto {
namespace {

// "%g" of the standard formatter: six significant digits, trailing zeros dropped.
void AppendG(std::string& out, double value) {
    // Six significant digits need far less than this. 1234567 is written as 1.23457e+06, and a
    // float 0.1 widened to double still comes out as 0.1.
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::general, 6);
    if (error == std::errc())
        out.append(buffer, end);
}

template <class Integer>
std::string IntegerText(Integer value) {
    // The longest 32-bit result, -2147483648, takes 11 characters.
    char buffer[16];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return error == std::errc() ? std::string(buffer, end) : std::string();
}

bool IsCSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// atoi's reading over [cursor, end): blanks, a sign, digits as far as they go.
// The value saturates at the 32-bit range; outOfRange tells.
// atoi's reading of a decimal number, its magnitude held to the limit of its sign.
std::int64_t ReadHeldDecimal(const char* cursor, const char* end, std::int64_t negativeLimit,
                             std::int64_t positiveLimit, bool& outOfRange) {
    // Both limits are magnitudes, so the negative one is passed as a positive number: 2147483648
    // for a 32-bit int, one more than the positive limit.
    outOfRange = false;
    while (cursor < end && IsCSpace(*cursor))
        ++cursor;
    bool negative = false;
    if (cursor < end && (*cursor == '+' || *cursor == '-'))
        negative = *cursor++ == '-';
    const std::int64_t limit = negative ? negativeLimit : positiveLimit;
    std::int64_t magnitude = 0;
    for (; cursor < end && *cursor >= '0' && *cursor <= '9'; ++cursor) {
        magnitude = magnitude * 10 + (*cursor - '0');
        // Holding the magnitude at the limit after each digit keeps the next multiplication by ten
        // within 64 bits, however many digits follow. Once set, outOfRange stays set, and the
        // remaining digits are still consumed.
        if (magnitude > limit) {
            outOfRange = true;
            magnitude = limit;
        }
    }
    return negative ? -magnitude : magnitude;
}

std::int32_t ReadDecimal(const char* cursor, const char* end, bool& outOfRange) {
    return static_cast<std::int32_t>(ReadHeldDecimal(cursor, end,
                                                     -static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min()),
                                                     std::numeric_limits<std::int32_t>::max(), outOfRange));
}

// Length of the span up to length or the first zero byte.
std::size_t SpanLength(const char* text, std::size_t length) {
    if (!text)
        return 0;
    const void* zero = std::memchr(text, '\0', length);
    return zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - text) : length;
}

double ReadDouble(const char* text) {
    return ParseDoubleCLocale(text, nullptr, nullptr);
}

float DoubleToFloat(double value) {
    // Converting a finite double beyond the range of float is undefined behaviour in C++, so it
    // becomes an infinity of the same sign first. NaN and infinities go straight to the cast.
    if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max())
        return value > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

// Moves the cursor past the next ':'; false when the text ends first.
bool SkipPastColon(const char*& cursor) {
    // The search starts at the cursor itself, so whatever stands between a number and its ':' is
    // passed over. On failure the cursor stays where it was.
    const char* colon = std::strchr(cursor, ':');
    if (!colon)
        return false;
    cursor = colon + 1;
    return true;
}

// Reads count colon-separated numbers with atof; false when a needed ':' is missing.
bool ReadFloatComponents(const char* text, float* out, int count) {
    const char* cursor = text;
    for (int i = 0; i < count; ++i) {
        out[i] = DoubleToFloat(ReadDouble(cursor));
        // No ':' is looked for after the last component, so text behind it is ignored. On false
        // the first entries of out are already written, and callers must discard them.
        if (i + 1 < count && !SkipPastColon(cursor))
            return false;
    }
    return true;
}

bool MatchesWordPrefix(const char* text, std::size_t length, const char* word, bool ignoreCase) {
    // Compares at most length characters, so a shortened word matches too: "tr" with length 2
    // matches "true". A longer text fails at the word's terminator, which also keeps the loop from
    // reading beyond the word.
    for (std::size_t i = 0; i < length; ++i) {
        char a = text[i];
        char b = word[i];
        if (ignoreCase) {
            if (a >= 'A' && a <= 'Z')
                a = static_cast<char>(a + ('a' - 'A'));
            if (b >= 'A' && b <= 'Z')
                b = static_cast<char>(b + ('a' - 'A'));
        }
        if (a != b)
            return false;
        // Both texts ended together, which is a full match even when length allows more.
        if (a == '\0')
            return true;
    }
    return true;
}

bool IsHexDigit(char c, std::uint32_t& outValue) {
    if (c >= '0' && c <= '9')
        outValue = static_cast<std::uint32_t>(c - '0');
    else if (c >= 'a' && c <= 'f')
        outValue = static_cast<std::uint32_t>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F')
        outValue = static_cast<std::uint32_t>(c - 'A' + 10);
    else
        return false;
    return true;
}

enum class HexResult { Ok, NotHex, Overflow };

HexResult ReadHex(const char* text, std::size_t length, std::uint32_t& outValue, bool zeroPrefix) {
    // At least three characters are needed, as in "0x1"; this also keeps the prefix reads below
    // inside the span.
    if (length <= 2)
        return HexResult::NotHex;
    std::size_t at = 0;
    // With zeroPrefix the form is 0x1F, without it x1F; the index moves past the '0' only in the
    // first case.
    if (zeroPrefix && text[at++] != '0')
        return HexResult::NotHex;
    if (text[at] != 'x' && text[at] != 'X')
        return HexResult::NotHex;
    ++at;
    std::uint64_t value = 0;
    bool overflow = false;
    for (; at < length; ++at) {
        std::uint32_t digit = 0;
        if (!IsHexDigit(text[at], digit))
            return HexResult::NotHex;
        value = value * 16 + digit;
        // Cutting back to 32 bits keeps the 64-bit value from overflowing on long input. The loop
        // goes on, so a later character that is no digit still makes the text NotHex and not
        // Overflow.
        if (value > 0xFFFFFFFFu) {
            overflow = true;
            value &= 0xFFFFFFFFu;
        }
    }
    if (overflow)
        return HexResult::Overflow;
    outValue = static_cast<std::uint32_t>(value);
    return HexResult::Ok;
}

} // namespace

std::string IntToString(std::int32_t value) {
    return IntegerText(value);
}

std::string UIntToString(std::uint32_t value) {
    return IntegerText(value);
}

std::string FloatToString(float value) {
    std::string text;
    AppendG(text, value);
    return text;
}

std::string DoubleToString(double value) {
    std::string text;
    AppendG(text, value);
    return text;
}

std::string BoolToString(bool value) {
    return value ? "1" : "0";
}

std::string BoolToWord(bool value) {
    return value ? "true" : "false";
}

std::string Vec2ToString(const vec2& value) {
    std::string text;
    AppendG(text, value.x);
    text += ':';
    AppendG(text, value.y);
    return text;
}

std::string Vec3ToString(const vec3& value) {
    std::string text;
    AppendG(text, value.x);
    text += ':';
    AppendG(text, value.y);
    text += ':';
    AppendG(text, value.z);
    return text;
}

std::string ColorToString(const color& value) {
    std::string text;
    const float components[4] = {value.r, value.g, value.b, value.a};
    for (int i = 0; i < 4; ++i) {
        if (i > 0)
            text += ':';
        AppendG(text, components[i]);
    }
    return text;
}

std::string FormatGuid(const KYVE_GUID& guid) {
    // The first word is written as signed: 0xFFFFFFFF appears as -1. FormatGuidAsWritten is the
    // unsigned counterpart.
    std::string text = IntToString(static_cast<std::int32_t>(guid.guid.Data1));
    text += ':';
    text += IntToString(guid.guid.Data2);
    text += ':';
    text += IntToString(guid.guid.Data3);
    for (std::uint8_t byte : guid.guid.Data4) {
        text += ':';
        // The byte widens to an integer here and is written as a number from 0 to 255, not as a
        // character.
        text += IntToString(byte);
    }
    return text;
}

std::string FormatGuidAsWritten(const KYVE_GUID& guid) {
    std::string text = FormatGuid(guid);
    // Only the part before the first ':' differs from FormatGuid, so it is replaced and the rest,
    // ':' included, is kept.
    return UIntToString(guid.guid.Data1) + text.substr(text.find(':'));
}

std::int32_t CStrToInt(const char* text) {
    if (!text)
        return 0;
    bool outOfRange = false;
    // Digits after the range is left do not wrap: "3000000000" gives 2147483647.
    return ReadDecimal(text, text + std::strlen(text), outOfRange);
}

std::int32_t StringToInt(const std::string& text) {
    return CStrToInt(text.c_str());
}

namespace {

// Accepts the signed range below zero and the unsigned one above it, so one reader serves both
// ways of writing a 32-bit word.
std::int64_t ReadUIntDecimal(const std::string& text, bool& outOfRange) {
    return ReadHeldDecimal(text.c_str(), text.c_str() + text.size(),
                           -static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min()),
                           std::numeric_limits<std::uint32_t>::max(), outOfRange);
}

} // namespace

std::uint32_t StringToUInt(const std::string& text) {
    bool outOfRange = false;
    // A negative number wraps into the unsigned range: "-1" becomes 4294967295.
    return static_cast<std::uint32_t>(ReadUIntDecimal(text, outOfRange));
}

// Tells only whether the leading number fits 32 signed bits. Text without digits reads as 0 and
// passes, so the form has to be checked by IsNumberText.
bool IsIntTextInRange(const std::string& text) {
    bool outOfRange = false;
    ReadDecimal(text.c_str(), text.c_str() + text.size(), outOfRange);
    return !outOfRange;
}

bool IsUIntTextInRange(const std::string& text) {
    bool outOfRange = false;
    ReadUIntDecimal(text, outOfRange);
    return !outOfRange;
}

float CStrToFloat(const char* text) {
    return text ? DoubleToFloat(ReadDouble(text)) : 0.0f;
}

float StringToFloat(const std::string& text) {
    return CStrToFloat(text.c_str());
}

double StringToDouble(const std::string& text) {
    return ReadDouble(text.c_str());
}

bool CStrToBool(const char* text) {
    // Looks at the first character alone, so "10" is true here while StringToBool takes only "1"
    // or the whole word in any case.
    return text && (text[0] == '1' || text[0] == 'T' || text[0] == 't');
}

bool StringToBool(const std::string& text) {
    if (text == "1")
        return true;
    // Length 5 takes in the terminator of both texts, so the whole word is compared.
    return text.size() == 4 && MatchesWordPrefix(text.c_str(), 5, "true", true);
}

vec2 ParseVec2(const char* text) {
    if (!text)
        return vec2{};
    float x = DoubleToFloat(ReadDouble(text));
    const char* colon = std::strchr(text, ':');
    // One number alone is not enough: without a ':' the x already read is dropped and the default
    // vector returned.
    if (!colon)
        return vec2{};
    return vec2{x, DoubleToFloat(ReadDouble(colon + 1))};
}

vec2 ParseVec2(const std::string& text) {
    return ParseVec2(text.c_str());
}

vec3 ParseVec3(const char* text) {
    // Left unset on purpose of the order below: c is used only when all three components were
    // read.
    float c[3];
    if (!text || !ReadFloatComponents(text, c, 3))
        return vec3{};
    return vec3{c[0], c[1], c[2]};
}

vec3 ParseVec3(const std::string& text) {
    return ParseVec3(text.c_str());
}

color ParseColor(const char* text) {
    float c[4];
    if (!text || !ReadFloatComponents(text, c, 4))
        return color{};
    return color{c[0], c[1], c[2], c[3]};
}

color ParseColor(const std::string& text) {
    return ParseColor(text.c_str());
}

namespace {

// Digits after an optional sign, then optionally a '.' and zeros: what atoi reads whole.
bool IsWholeIntegerText(const std::string& number) {
    // number must not be empty, as its first character is read at once; IsNumberText rejects empty
    // parts before calling.
    std::size_t at = number[0] == '+' || number[0] == '-' ? 1 : 0;
    const std::size_t digits = at;
    while (at < number.size() && number[at] >= '0' && number[at] <= '9')
        ++at;
    // At least one digit must come before the point, so ".0" and a lone sign fail while "12." and
    // "12.00" pass.
    if (at == digits)
        return false;
    if (at < number.size() && number[at] == '.')
        for (++at; at < number.size() && number[at] == '0';)
            ++at;
    return at == number.size();
}

bool IsWholeFloatText(const std::string& number) {
    char* stop = nullptr;
    ParseDoubleCLocale(number.c_str(), &stop, nullptr);
    // The number is whole when the conversion stopped at the very end of the text.
    if (stop == number.c_str() + number.size())
        return true;
    // A float literal's suffix after a decimal number, which the reading stops at.
    const bool decimal = std::all_of(number.begin(), number.end(), [](char c) {
        return (c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-' || c == 'e' || c == 'E' || c == 'f' ||
               c == 'F';
    });
    // The reading must have stopped exactly one character early, at the suffix: "1.5f" passes,
    // "1.5ff" does not.
    return decimal && number.size() > 1 && stop == number.c_str() + number.size() - 1 &&
           (number.back() == 'f' || number.back() == 'F');
}

bool IsBlankFrom(const std::string& text, std::size_t from) {
    // from may equal the size; the range is then empty and counts as blank.
    return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(), IsCSpace);
}

} // namespace

// Walks count parts separated by ':' and trims blanks around each before judging its form. With
// count 3, "1: 2 :3" and "1:2:3:" pass, while "1:2", "1::3" and "1:2:3:4" fail. A single number
// may have no ':' at all.
bool IsNumberText(const std::string& text, int count, bool integer) {
    std::size_t start = 0;
    for (int part = 0; part < count; ++part) {
        std::size_t end = text.find(':', start);
        if (part + 1 < count) {
            if (end == std::string::npos)
                return false;
        } else if (end == std::string::npos) {
            end = text.size();
        } else if (count == 1 || !IsBlankFrom(text, end + 1)) {
            // Only a ':' with nothing after it may follow the last of several numbers.
            return false;
        }
        std::size_t first = start;
        std::size_t last = end;
        while (first < last && IsCSpace(text[first]))
            ++first;
        while (last > first && IsCSpace(text[last - 1]))
            --last;
        if (first == last)
            return false;
        const std::string number = text.substr(first, last - first);
        if (!(integer ? IsWholeIntegerText(number) : IsWholeFloatText(number)))
            return false;
        start = end + 1;
    }
    return true;
}

namespace {

// The widest number a GUID's word is read from: atoi's reading, held to 2^40 either way.
std::int64_t ReadWideDecimal(const char* cursor) {
    // Wider than any GUID word, so a number too large for its word still looks too large to
    // FitsWord, yet small enough for the reader's arithmetic. The reader's own range flag is
    // therefore not needed.
    constexpr std::int64_t kLimit = std::int64_t{1} << 40;
    bool outOfRange = false;
    return ReadHeldDecimal(cursor, cursor + std::strlen(cursor), kLimit, kLimit, outOfRange);
}

// Eleven numbers as ParseGuid reads them; false when the text ends before the eleventh.
bool ReadGuidNumbers(const char* text, std::int64_t (&numbers)[11]) {
    const char* cursor = text;
    for (int i = 0; i < 11; ++i) {
        numbers[i] = ReadWideDecimal(cursor);
        // The eleventh number needs no ':' after it, hence the test on i.
        if (i < 10 && !SkipPastColon(cursor))
            return false;
    }
    return true;
}

// Data1 holds 32 bits, Data2 and Data3 16, each of the last eight 8: a word takes a number in
// its signed range or in its unsigned one.
constexpr int kGuidWordBits[11] = {32, 16, 16, 8, 8, 8, 8, 8, 8, 8, 8};

bool FitsWord(std::int64_t number, int bits) {
    // For 8 bits this accepts -128 to 255, for 16 bits -32768 to 65535.
    return number >= -(std::int64_t{1} << (bits - 1)) && number < (std::int64_t{1} << bits);
}

} // namespace

// States in words the upper ends that kGuidWordBits gives, so the two must change together.
const char* const kGuidRangesText =
    "a GUID's first number is at most 4294967295, the next two at most 65535 and the last eight at most 255";

KYVE_GUID ParseGuid(const char* text) {
    KYVE_GUID result{};
    // The range answer is dropped: callers of this form get the held or shortened words.
    ParseGuidInRange(text, result);
    return result;
}

bool ParseGuidInRange(const char* text, KYVE_GUID& out) {
    // Cleared first, so null text or fewer than eleven numbers leave a zero GUID. Those cases
    // answer true, because the result speaks of ranges and not of completeness.
    out = KYVE_GUID{};
    std::int64_t numbers[11];
    if (!text || !ReadGuidNumbers(text, numbers))
        return true;
    bool inRange = true;
    for (int i = 0; i < 11; ++i)
        inRange = FitsWord(numbers[i], kGuidWordBits[i]) && inRange;
    // Beyond both of its ranges the first number is held to the signed one, as it always was;
    // the others keep their low bits.
    const std::int64_t first = FitsWord(numbers[0], 32)
                                   ? numbers[0]
                                   : std::clamp<std::int64_t>(numbers[0], std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max());
    // The cast keeps the bit pattern, so -1 and 4294967295 give the same word, and both FormatGuid
    // and FormatGuidAsWritten can be read back. A first number of 4294967296 fits neither range
    // and is stored as 2147483647.
    out.guid.Data1 = static_cast<std::uint32_t>(first);
    // Only the low bits stay: 70000 is stored as 4464, with inRange already false.
    out.guid.Data2 = static_cast<std::uint16_t>(numbers[1] & 0xFFFF);
    out.guid.Data3 = static_cast<std::uint16_t>(numbers[2] & 0xFFFF);
    for (int i = 0; i < 8; ++i)
        out.guid.Data4[i] = static_cast<std::uint8_t>(numbers[3 + i] & 0xFF);
    out.trailing = 0;
    out = WithSavedFirstWord(out);
    return inRange;
}

KYVE_GUID ParseGuid(const std::string& text) {
    return ParseGuid(text.c_str());
}

bool TryParseBool(const char* text, std::size_t length, bool& out) {
    if (!text || length == 0)
        return false;
    // Words may be shortened and in any case, so "t" and "TRUE" are both true. An empty span is
    // refused above because it would match every word.
    if (MatchesWordPrefix(text, length, "true", true) || MatchesWordPrefix(text, length, "1", false)) {
        out = true;
        return true;
    }
    if (MatchesWordPrefix(text, length, "false", true) || MatchesWordPrefix(text, length, "0", false)) {
        out = false;
        return true;
    }
    return false;
}

bool TryParseHex(const char* text, std::size_t length, std::int32_t& out, bool zeroPrefix) {
    std::uint32_t value = 0;
    // A null text has span 0 and so fails as NotHex. out changes only on success, and 0xFFFFFFFF
    // arrives in it as -1.
    if (ReadHex(text, SpanLength(text, length), value, zeroPrefix) != HexResult::Ok)
        return false;
    out = static_cast<std::int32_t>(value);
    return true;
}

bool TryParseInt(const char* text, std::size_t length, std::int32_t& out) {
    if (!text)
        return false;
    std::size_t span = SpanLength(text, length);
    std::uint32_t hex = 0;
    switch (ReadHex(text, span, hex, true)) {
    case HexResult::Ok:
        out = static_cast<std::int32_t>(hex);
        return true;
    case HexResult::Overflow:
        // Must not fall through to the decimal reading, which would stop at the 'x' and answer 0.
        return false;
    case HexResult::NotHex:
        break;
    }
    bool outOfRange = false;
    // Bounded by the span, so the text needs no terminator.
    std::int32_t value = ReadDecimal(text, text + span, outOfRange);
    if (outOfRange)
        return false;
    out = value;
    return true;
}

bool TryParseFloat(const char* text, std::size_t length, float& out) {
    if (!text)
        return false;
    // The conversion wants a terminated text; the span need not be.
    std::string span(text, SpanLength(text, length));
    bool rangeError = false;
    float value = ParseFloatCLocale(span.c_str(), nullptr, &rangeError);
    // out keeps its earlier value when the conversion reports a range error.
    if (rangeError)
        return false;
    out = value;
    return true;
}

bool TryParseString(const char* text, std::size_t length, std::string& out) {
    // Takes exactly length bytes, zero bytes included, unlike the number parsers, which stop at
    // the first one. Null text gives an empty string whatever length says.
    out.assign(text ? text : "", text ? length : 0);
    return true;
}

} // namespace Velto
