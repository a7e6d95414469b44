#pragma once
// One named font as the font definition files describe it: the face's file, the nominal
// size, the size its glyphs are generated at, optional line metrics and shadow, and the
// characters it must be able to draw. The engine core keeps the table of them; the
// graphics layer generates one font per (source, gensize).
#include <cstdint>
#include <string>

#include <sparsehash/dense_hash_set>

#include "core/math_types.h"

namespace Velto {

// Code points. 0xFFFFFFFF and 0xFFFFFFFE are the set's reserved keys; no UTF-8 decode
// gives them. Sets made by MakeFontCharacterSet are ready for insert and erase.
using FontCharacterSet = google::dense_hash_set<std::uint32_t>;
inline constexpr std::uint32_t kCharacterSetEmptyKey = 0xFFFFFFFFu;
inline constexpr std::uint32_t kCharacterSetDeletedKey = 0xFFFFFFFEu;
FontCharacterSet MakeFontCharacterSet();
// Every code point of from goes into into.
void MergeCharacterSet(FontCharacterSet& into, const FontCharacterSet& from);
void AddCodePointRange(FontCharacterSet& into, std::uint32_t first, std::uint32_t last);

inline constexpr std::int32_t kDefaultFontSize = 12;

struct SFontDefinition {
    SFontDefinition();

    std::string source;
    std::int32_t size = kDefaultFontSize;
    std::int32_t gensize = kDefaultFontSize;
    std::int32_t lineheight = 0;
    std::int32_t ascender = 0;
    std::int32_t descender = 0;
    std::int32_t baselineyoffset = 0;
    color shadowcolor{0.0f, 0.0f, 0.0f, 1.0f};
    vec2 shadowoffset;
    bool hasLineHeight = false;
    bool hasAscender = false;
    bool hasDescender = false;
    // The file gave a shadow offset other than (0, 0).
    bool hasShadow = false;
    bool dynamic = false;
    FontCharacterSet characterSet;
};

// The name of the generated font: source, '_', gensize, with ASCII letters upper-cased and
// every '.' made '_' ("fonts/Arial.ttf" at 24 gives "FONTS/ARIAL_TTF_24").
std::string GetFontKey(const SFontDefinition& definition);

} // namespace Velto
