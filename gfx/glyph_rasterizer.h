#pragma once
// Rasterising a face's characters with FreeType into glyph records and page pixels.
// The face is read through graphics file access; FreeType objects live only inside
// one call.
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

} // namespace Velto
