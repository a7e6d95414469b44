#pragma once
// UTF-8 walking and conversion. Engine strings hold UTF-8 bytes; wide strings hold
// UTF-16 units and appear only at Windows-shaped calls. Decoding never checks
// continuation bytes: a stray lead byte is taken as its own value, one byte long.
#include <cstddef>
#include <cstdint>
#include <string>

namespace Velto {

// The code point at the cursor; the cursor moves past its bytes but never past end
// (a sequence cut off by end is consumed and answers its lead byte).
std::uint32_t Utf8DecodeNext(const char*& cursor, const char* end);
// The same on zero-terminated text: the cursor never passes the terminator.
std::uint32_t Utf8DecodeNext(const char*& cursor);

// One for every sequence started in the range, malformed bytes and cut-off sequences included.
std::size_t Utf8CountCodePoints(const char* begin, const char* end);
std::size_t Utf8Length(const std::string& text);
// The cursor moved over count code points, stopping at end.
const char* Utf8Advance(const char* cursor, const char* end, std::size_t count);
// count code points from code point first; empty when first is not below the length.
std::string Utf8Substring(const std::string& text, std::size_t first, std::size_t count);

void Utf8AppendCodePoint(std::string& text, std::uint32_t codePoint);
// Inserts the encoding at a byte position (clamped to the end).
void Utf8EncodeAt(std::string& text, std::size_t bytePosition, std::uint32_t codePoint);
// Inserts before the code point with that index; an index of Utf8Length or more appends.
void Utf8InsertCodePoint(std::string& text, std::size_t index, std::uint32_t codePoint);

// Code points above U+FFFF become surrogate pairs, and pairs join again on the way
// back; a lone surrogate unit is carried through as its own three-byte sequence.
std::u16string Utf8ToWide(const std::string& text);
std::string WideToUtf8(const std::u16string& text);

// Case mapping of each code point by the Unicode tables, whatever the process locale;
// code points above U+FFFF are left as they are.
std::string Utf8ToLower(const std::string& text);
std::string Utf8ToLower(const char* text);
std::string Utf8ToUpper(const std::string& text);
std::string Utf8ToUpper(const char* text);

} // namespace Velto
