#pragma once
// Rasterising a face's characters with FreeType into glyph records and page pixels.
// The face is read through graphics file access; FreeType objects live only inside
// one call.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/glyph_cache.h"

namespace Velto {

// The bitmaps measuring rendered, of one face's bytes.
struct SGlyphBitmaps;

struct SRasterizedFont {
    int genSize = 0;
    SCacheMetrics metrics;
    GlyphMap glyphs;
    std::vector<SGlyphPageSize> pages;
    // Set by RasterizeGlyphs for RenderGlyphPages to draw the pages from, so that a build
    // renders each glyph once; a font keeps them only until its pages are drawn.
    std::shared_ptr<const SGlyphBitmaps> bitmaps;
};

// Measures every code point and packs the glyphs onto pages, keeping the bitmaps rendered
// for the pages; false when the set is empty, the size below 1, or the face cannot be opened.
bool RasterizeGlyphs(const std::string& source, int genSize, const std::vector<std::uint32_t>& codePoints,
                     bool nonPowerOfTwo, SRasterizedFont& out);

// ARGB pixels of every page (white, coverage as alpha), drawn from the font's bitmaps while
// the face's bytes are those they were rendered from, else rendered again from the face; the
// bitmaps are dropped. Missing glyphs take their look-alike's record or are removed on the
// way. False when the face cannot be opened; pages without area stay empty.
bool RenderGlyphPages(const std::string& source, SRasterizedFont& font,
                      std::vector<std::vector<std::uint32_t>>& pagePixels);

// With the memo on, a font asked again of a face with the same bytes (at the same size, with
// the same characters and page rule) gets the records and page pixels made before, without
// FreeType: for tests that start the game many times in one process, where each start builds
// the same fonts. Off unless turned on; turning it off keeps what it holds.
void SetGlyphPageMemo(bool on);
// How many calls of the two above the memo has served in this process.
std::size_t GlyphPageMemoHits();
// How many glyphs FreeType has rendered in this process.
std::size_t GlyphsRendered();

} // namespace Velto
