#pragma once
// The glyph cache's records and the work on them that needs no face: page packing,
// the default box, look-alike substitution, the font's scaled metrics and the
// pre-rendered description file. Rasterising with FreeType fills the same records.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Velto {

struct SFontDefinition;

enum EGlyphState : std::int16_t {
    kGlyphMeasured = 0,
    kGlyphPlaced = 1,
    kGlyphReady = 2,
    kGlyphMissing = 3,
    kGlyphSubstituted = 4,
};

// Stored byte for byte (little-endian) in description files.
struct SGlyphInfo {
    std::int16_t state = kGlyphMeasured;
    std::int16_t width = 0;
    std::int16_t height = 0;
    std::int16_t top = 0;
    std::int16_t left = 0;
    std::int16_t advance = 0;
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::int16_t page = 0;
    std::int16_t reserved = 0;
    float uMin = 0.0f;
    float vMin = 0.0f;
    float uMax = 0.0f;
    float vMax = 0.0f;
};
static_assert(sizeof(SGlyphInfo) == 36);

struct SGlyphPageSize {
    std::int16_t width = 0;
    std::int16_t height = 0;
};

inline constexpr int kMaxGlyphPageSide = 1024;
inline constexpr int kMinGlyphPageWidth = 64;

using GlyphMap = std::map<std::uint32_t, SGlyphInfo>;

// Places every glyph not missing onto pages, sets positions, texture rectangles,
// page indices and state ready. characterCount is the size of the set the glyphs came
// from (missing ones count toward the average width). A glyph wider or taller than a
// page can never be placed: it is marked missing so packing always ends.
std::vector<SGlyphPageSize> PackGlyphs(GlyphMap& glyphs, std::size_t characterCount, bool nonPowerOfTwo);

// The box every character without a record draws as.
SGlyphInfo MakeDefaultGlyph(int ascender, int descender, int pageCount);

// The look-alike a missing character borrows, or 0 when it has none.
std::uint32_t GlyphLookAlike(std::uint32_t codePoint);

// Gives missing glyphs their look-alike's record (state substituted) and erases those
// without one, so they fall back to the default box.
void SubstituteMissingGlyphs(GlyphMap& glyphs);

// The glyph of a code point; the no-break space is the space; others the default.
const SGlyphInfo& FindGlyph(const GlyphMap& glyphs, std::uint32_t codePoint, const SGlyphInfo& fallback);

// Round half up, truncated toward zero (-7.5 gives -7).
int RoundFontMetric(float value);

struct SCacheMetrics {
    int ascender = 0;
    int descender = 0;
    int lineHeight = 0;
    int maxTop = 0;
    int minBottom = 0;
};

// The font's metrics at its display size: A, D, B, L, T, M.
struct SFontMetrics {
    int size = 0;
    int genSize = 0;
    int ascender = 0;
    int descender = 0;
    int baseline = 0;
    int lineHeight = 0;
    int maxTop = 0;
    int minBottom = 0;
};
SFontMetrics ScaleFontMetrics(const SFontDefinition& definition, const SCacheMetrics& cache);

// A pre-rendered cache read from a description file.
struct SGlyphDescription {
    std::string textureName;
    int genSize = 0;
    SCacheMetrics metrics;
    GlyphMap glyphs;
};
inline constexpr std::size_t kDescriptionHeaderSize = 284;
inline constexpr std::size_t kDescriptionRecordSize = 40;

// False, leaving out untouched, when the bytes are shorter than the header and the
// records the header counts, or the texture name is not terminated inside its field.
bool ParseGlyphDescription(const std::uint8_t* data, std::size_t size, SGlyphDescription& out);

} // namespace Velto
