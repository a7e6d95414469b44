#pragma once
// Rasterising a face's characters with FreeType into glyph records and page pixels.
// The face is read through graphics file access; FreeType objects live only inside
// one call.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/glyph_cache.h"

namespace Velto {

struct SRasterizedFont {
    int genSize = 0;
    SCacheMetrics metrics;
    GlyphMap glyphs;
    std::vector<SGlyphPageSize> pages;
};

// Measures every code point, packs the glyphs onto pages and makes nothing else;
// false when the set is empty, the size below 1, or the face cannot be opened.
bool RasterizeGlyphs(const std::string& source, int genSize, const std::vector<std::uint32_t>& codePoints,
                     bool nonPowerOfTwo, SRasterizedFont& out);

// ARGB pixels of every page (white, coverage as alpha), rendered again from the face.
// Missing glyphs take their look-alike's record or are removed on the way. False when
// the face cannot be opened; pages without area stay empty.
bool RenderGlyphPages(const std::string& source, SRasterizedFont& font,
                      std::vector<std::vector<std::uint32_t>>& pagePixels);

// With the memo on, a font asked again of a face with the same bytes (at the same size, with
// the same characters and page rule) gets the records and page pixels made before, without
// FreeType: for tests that start the game many times in one process, where each start builds
// the same fonts. Off unless turned on; turning it off keeps what it holds.
void SetGlyphPageMemo(bool on);
// How many calls of the two above the memo has served in this process.
std::size_t GlyphPageMemoHits();

} // namespace Velto
