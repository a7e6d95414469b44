/*
 * Builds the bytes from the inside out: member chunks are joined into a sheet's body, sheet chunks
 * into the pack's body, and the pack goes into one outer chunk, so the size of each body is known
 * by the time its header is written.
 */
#pragma once
// Writes atlas description files in the binary chunk form the atlas manager reads:
// one pack of sheets, each sheet with its members' pixel edges.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace Velto::Test {

struct SAtlasMember {
    std::string path;
    float left, right, top, bottom;
};

struct SAtlasSheet {
    std::string name;
    float width, height;
    std::vector<SAtlasMember> members;
};

inline std::string AtlasFileBytes(const std::vector<SAtlasSheet>& sheets) {
    auto u32 = [](std::uint32_t value) {
        std::string bytes(4, '\0');
        // Low byte first whatever the host's byte order, so 258 becomes 02 01 00 00.
        for (int i = 0; i < 4; ++i)
            bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
        return bytes;
    };
    auto f32 = [&](float value) {
        std::uint32_t bits;
        std::memcpy(&bits, &value, 4);
        return u32(bits);
    };
    auto text = [&](const std::string& value) { return u32(static_cast<std::uint32_t>(value.size())) + value; };
    auto chunk = [&](int kind, const std::string& body) {
        // The braces make a string of two bytes, kind and 1; parentheses would give kind copies of
        // the byte 1. The length counts the header too: 2 + 4 bytes, hence 6 plus the body.
        return std::string{static_cast<char>(kind), 1} + u32(static_cast<std::uint32_t>(6 + body.size())) + body;
    };
    std::string sheetChunks;
    for (const SAtlasSheet& sheet : sheets) {
        std::string entries;
        for (const SAtlasMember& member : sheet.members)
            entries += chunk(4, text(member.path) + f32(member.left) + f32(member.right) + f32(member.top) +
                                    f32(member.bottom) + std::string(1, '\0'));
        sheetChunks += chunk(3, text(sheet.name) + f32(sheet.width) + f32(sheet.height) +
                                    u32(static_cast<std::uint32_t>(sheet.members.size())) + entries);
    }
    const std::string pack = chunk(2, u32(static_cast<std::uint32_t>(sheets.size())) + sheetChunks);
    return chunk(1, u32(1) + pack);
}

} // namespace Velto::Test
