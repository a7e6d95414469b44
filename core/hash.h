#pragma once
// The hashes of in-memory tables and of reflected names. Stored files and
// look-up tables depend on these exact values.
#include <cstddef>
#include <cstdint>

namespace Velto {

// FNV-1a over a zero-terminated string, each byte sign-widened before the XOR
// (so bytes 0x80-0xFF differ from the standard form).
std::uint32_t HashFnv1a(const char* text);
// The standard FNV-1a over a span, bytes taken unsigned.
std::uint32_t HashFnv1aBytes(const void* bytes, std::size_t length);

// The name hash of reflected names; with caseSensitive clear, 'a'-'z' hash as
// 'A'-'Z'.
std::uint32_t HashName(const char* text, bool caseSensitive);
// HashName over a span, bytes taken as they are.
std::uint32_t HashNameBytes(const void* bytes, std::size_t length);

} // namespace Velto
