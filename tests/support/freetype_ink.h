#pragma once
// A line of text as FreeType alone lays it out: glyph by glyph at a size in points at 96 dots
// an inch, pens moved by the rounded advances without kerning, each glyph rendered. The suites
// that include it link FreeType.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <string>

#include "core/utf8.h"

namespace Velto::Test {

// Pixels from the line's pen origin: ink columns [left, right), rows above the baseline
// top and below it bottom (negative under), the advances summed, and the face's ascender,
// descender and line height at the size. Empty ink (left >= right) when the face cannot be read.
struct SLineInk {
    int advance = 0;
    int left = 0, right = 0;
    int top = 0, bottom = 0;
    int ascender = 0, descender = 0, lineHeight = 0;
};

inline SLineInk FreeTypeLineInk(const std::string& facePath, int points, const std::string& text) {
    SLineInk ink;
    ink.left = 1 << 20;
    ink.right = -(1 << 20);
    ink.top = -(1 << 20);
    ink.bottom = 1 << 20;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return SLineInk{};
    if (FT_New_Face(library, facePath.c_str(), 0, &face) == 0 &&
        FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(points) * 64, 96, 96) == 0) {
        ink.ascender = static_cast<int>(face->size->metrics.ascender >> 6);
        ink.descender = static_cast<int>(face->size->metrics.descender >> 6);
        ink.lineHeight = static_cast<int>(face->size->metrics.height >> 6);
        const char* cursor = text.data();
        const char* const end = cursor + text.size();
        while (cursor < end) {
            const std::uint32_t codePoint = Utf8DecodeNext(cursor, end);
            if (FT_Load_Char(face, codePoint, FT_LOAD_RENDER) != 0)
                continue;
            const FT_GlyphSlot glyph = face->glyph;
            if (glyph->bitmap.width > 0 && glyph->bitmap.rows > 0) {
                ink.left = std::min(ink.left, ink.advance + glyph->bitmap_left);
                ink.right = std::max(ink.right, ink.advance + glyph->bitmap_left + static_cast<int>(glyph->bitmap.width));
                ink.top = std::max(ink.top, glyph->bitmap_top);
                ink.bottom = std::min(ink.bottom, glyph->bitmap_top - static_cast<int>(glyph->bitmap.rows));
            }
            ink.advance += static_cast<int>(glyph->advance.x >> 6);
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return ink;
}

} // namespace Velto::Test
