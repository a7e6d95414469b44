#pragma once
// Text forms of the engine's values: what reflected fields, configuration values,
// fonts and profiles store. Numbers are printed and read in the "C" locale. Readers
// never fail: malformed text gives 0, false, the all-zero vector or colour, or the
// null GUID. Only the TryParse* functions report failure, leaving their output alone.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/kyve_guid.h"
#include "core/math_types.h"

namespace Velto {

std::string IntToString(std::int32_t value);   // "%d"
std::string UIntToString(std::uint32_t value); // "%u"
std::string FloatToString(float value);        // "%g"
std::string DoubleToString(double value);      // "%g"
std::string BoolToString(bool value);          // "1" / "0"
std::string BoolToWord(bool value);            // "true" / "false"
std::string Vec2ToString(const vec2& value);   // "%g:%g"
std::string Vec3ToString(const vec3& value);   // "%g:%g:%g"
std::string ColorToString(const color& value); // "%g:%g:%g:%g", r g b a
// Eleven decimal numbers joined by ':': Data1 as a signed 32-bit number, Data2, Data3,
// then the eight Data4 bytes. The trailing word is not part of the text.
std::string FormatGuid(const KYVE_GUID& guid);
// The same with Data1 unsigned, as a maker writes it (2718281828, not -1576685468): what a
// message that names a GUID of the game's files shows.
std::string FormatGuidAsWritten(const KYVE_GUID& guid);

// atoi (saturating at the 32-bit range) and atof.
std::int32_t CStrToInt(const char* text);
std::int32_t StringToInt(const std::string& text);
// atoi's reading for an unsigned 32-bit value: 0 to 4294967295, and a negative number down to
// -2147483648 as its two's-complement twin (-1 is 4294967295), as the signed reading gave it.
// Beyond both it saturates at the nearer end of the range it leaves (4294967295, 2147483648).
std::uint32_t StringToUInt(const std::string& text);
// Whether StringToInt, or StringToUInt, reads the text's number without saturating it.
bool IsIntTextInRange(const std::string& text);
bool IsUIntTextInRange(const std::string& text);
float CStrToFloat(const char* text);
float StringToFloat(const std::string& text);
double StringToDouble(const std::string& text);
// True when the first character is '1', 'T' or 't'.
bool CStrToBool(const char* text);
// True for exactly "1" or "true" in any letter case.
bool StringToBool(const std::string& text);

// (0, 0) when the text holds no ':'.
vec2 ParseVec2(const std::string& text);
vec2 ParseVec2(const char* text);
// All zero when the text holds fewer than two ':'; text after the last component is ignored.
vec3 ParseVec3(const std::string& text);
vec3 ParseVec3(const char* text);
// All zero (transparent black) when the text holds fewer than three ':'.
color ParseColor(const std::string& text);
color ParseColor(const char* text);
// The null GUID when the text holds fewer than ten ':'; the trailing word is 0. Each word takes
// a number of its signed or its unsigned range (Data1 -2^31 to 2^32 - 1, so both the writer's
// form and a maker's; Data2 and Data3 -2^15 to 2^16 - 1; the bytes -128 to 255). A number
// outside both is read as before: the first held to the signed range, the others cut to their
// low bits.
KYVE_GUID ParseGuid(const std::string& text);
KYVE_GUID ParseGuid(const char* text);
// What a message about a GUID out of range says of the ranges.
extern const char* const kGuidRangesText;
// ParseGuid's result in out; false when one of the eleven numbers lies outside both ranges of
// its word (a text that is no GUID gives the null GUID and true).
bool ParseGuidInRange(const char* text, KYVE_GUID& out);

// Whether the text is count numbers joined by ':', each read as a maker wrote it (blanks around
// it allowed): integer asks for decimal digits after an optional sign, with a '.' and only
// zeros after it allowed ("3.0", "5."); else any number the C library's float reading takes to
// its end, a decimal one also with an 'f' after it ("1.5f"). One ':' more with nothing after it
// ends the numbers ("1:2:"). An empty text is no number.
bool IsNumberText(const std::string& text, int count, bool integer);

// The try parsers read the span [text, text + length), stopping early at a zero byte.
// "true" / "1" give true and "false" / "0" false, the words in any letter case; a
// prefix of a word is accepted (t, fa); an empty span fails.
bool TryParseBool(const char* text, std::size_t length, bool& out);
// "0x" (zeroPrefix) or "x" followed by hexadecimal digits up to length; fails when
// length is 2 or less, on any other character, and when the value needs more than 32 bits.
bool TryParseHex(const char* text, std::size_t length, std::int32_t& out, bool zeroPrefix);
// "0x" hexadecimal, else atoi (text without a number gives 0); fails when the value
// does not fit in 32 bits.
bool TryParseInt(const char* text, std::size_t length, std::int32_t& out);
// The C library's float reading (text without a number gives 0); fails on overflow
// or underflow.
bool TryParseFloat(const char* text, std::size_t length, float& out);
bool TryParseString(const char* text, std::size_t length, std::string& out);

} // namespace Velto
