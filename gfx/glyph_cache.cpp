/*
 * Lays measured glyphs out on texture pages, settles the missing ones, scales font metrics and
 * reads records from description bytes. In a build PackGlyphs comes first and takes records from
 * measured through placed to ready, or to missing when they are too large. SubstituteMissingGlyphs
 * then clears the missing state, and FindGlyph looks up what is left. ParseGlyphDescription fills
 * the same kind of map straight from bytes, positions included. Nothing is remembered between
 * calls: the state lives in the caller's map and structs.
 */
#include "gfx/glyph_cache.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "core/font_definition.h"

namespace Velto {

namespace {

// Values of 1 or less give 1, 64 stays 64 and 65 gives 128.
int NextPowerOfTwo(int value) {
    if (value <= 1) return 1;
    return static_cast<int>(std::bit_ceil(static_cast<unsigned>(value)));
}

struct SPlaced {
    int x, y, width, height;
};

} // namespace

// Fills one page at a time, shortest glyphs first, each dropping below whatever already stands in
// its columns. Three glyphs of 30 by 10 give a side of 2 and a width of 64: they land at (0,0),
// (31,0) and (0,11), and the height of 21 becomes 32 unless nonPowerOfTwo is set.
std::vector<SGlyphPageSize> PackGlyphs(GlyphMap& glyphs, std::size_t characterCount, bool nonPowerOfTwo) {
    std::vector<SGlyphPageSize> pages;
    long long widthSum = 0;
    int maxWidth = 0;
    std::vector<std::uint32_t> listed;
    for (auto& [codePoint, glyph] : glyphs) {
        if (glyph.state == kGlyphMissing) continue;
        if (glyph.width > kMaxGlyphPageSide || glyph.height > kMaxGlyphPageSide || glyph.width < 0 ||
            glyph.height < 0) {
            // No page could ever hold it.
            glyph = SGlyphInfo{};
            glyph.state = kGlyphMissing;
            continue;
        }
        widthSum += glyph.width;
        maxWidth = std::max<int>(maxWidth, glyph.width);
        listed.push_back(codePoint);
    }
    // Map order is code-point order, so a stable sort keeps it among equal heights.
    std::stable_sort(listed.begin(), listed.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return glyphs[a].height < glyphs[b].height; });
    const int averageWidth = characterCount == 0 ? 0 : static_cast<int>(widthSum / static_cast<long long>(characterCount));

    while (!listed.empty()) {
        // Side of the smallest square grid that holds the glyphs still waiting: 10 glyphs give 4.
        // It is worked out again for each page, so a last page with few glyphs can be narrower.
        int side = 0;
        while (static_cast<std::size_t>(side) * static_cast<std::size_t>(side) < listed.size()) ++side;
        int width = NextPowerOfTwo(side * averageWidth);
        // The page must be as wide as the widest glyph, because a glyph that starts a new row at x
        // 0 is placed without a width test.
        if (width < maxWidth) width = NextPowerOfTwo(maxWidth);
        width = std::clamp(width, kMinGlyphPageWidth, kMaxGlyphPageSide);

        int x = 0;
        int height = 0;
        std::vector<SPlaced> placed;
        while (!listed.empty()) {
            // Takes the first glyph in height order that fits the rest of the row. The test is
            // strict, so one that would end exactly at the page edge is passed over.
            auto pick = std::find_if(listed.begin(), listed.end(),
                                     [&](std::uint32_t c) { return x + glyphs[c].width < width; });
            if (pick == listed.end()) {
                x = 0;
                pick = listed.begin();
            }
            SGlyphInfo& glyph = glyphs[*pick];
            int y = 0;
            for (const SPlaced& p : placed) {
                // Only glyphs whose columns meet this one's push it down; one that begins exactly
                // at its right edge counts too.
                if (p.x <= x + glyph.width && p.x + p.width > x) y = std::max(y, p.y + p.height);
            }
            if (y > 0) ++y;
            // The first glyph of a page gets y 0 and is no taller than the limit, so each page
            // takes at least one and the outer loop ends. The rest stay listed for the next page.
            if (y + glyph.height > kMaxGlyphPageSide) break;
            height = std::max(height, y + glyph.height);
            glyph.x = static_cast<std::int16_t>(x);
            glyph.y = static_cast<std::int16_t>(y);
            glyph.state = kGlyphPlaced;
            placed.push_back({x, y, glyph.width, glyph.height});
            listed.erase(pick);
            x += glyph.width + 1;
        }
        if (!nonPowerOfTwo) height = NextPowerOfTwo(height);

        const auto pageIndex = static_cast<std::int16_t>(pages.size());
        for (auto& [codePoint, glyph] : glyphs) {
            // Placed picks out this page's glyphs: those on earlier pages are already ready, and
            // those still listed have not been placed.
            if (glyph.state != kGlyphPlaced) continue;
            const float w = static_cast<float>(width);
            // A page of empty glyphs can have height 0; dividing by 1 keeps its coordinates
            // finite.
            const float h = static_cast<float>(std::max(height, 1));
            glyph.uMin = glyph.x / w;
            glyph.vMin = glyph.y / h;
            glyph.uMax = (glyph.x + glyph.width) / w;
            glyph.vMax = (glyph.y + glyph.height) / h;
            glyph.page = pageIndex;
            glyph.state = kGlyphReady;
        }
        pages.push_back({static_cast<std::int16_t>(width), static_cast<std::int16_t>(height)});
    }
    return pages;
}

// An ascender of 12 and a descender of -4 give a box 8 wide and 15 high with an advance of 9. Its
// page index is one past the last packed page, and its rectangle covers that whole texture.
SGlyphInfo MakeDefaultGlyph(int ascender, int descender, int pageCount) {
    SGlyphInfo glyph;
    glyph.state = kGlyphPlaced;
    glyph.width = static_cast<std::int16_t>((ascender - descender) / 2);
    glyph.height = static_cast<std::int16_t>(ascender - descender - 1);
    glyph.top = static_cast<std::int16_t>(ascender);
    glyph.advance = static_cast<std::int16_t>(glyph.width + 1);
    glyph.page = static_cast<std::int16_t>(pageCount);
    glyph.uMax = 1.0f;
    glyph.vMax = 1.0f;
    return glyph;
}

std::uint32_t GlyphLookAlike(std::uint32_t codePoint) {
    switch (codePoint) {
    case 0x201C: case 0x201D: case 0x201E: case 0x201F: case 0x2033: case 0x2036:
        return 0x22;
    case 0x2018: case 0x2019: case 0x201A: case 0x201B: case 0x2032: case 0x2035:
        return 0x27;
    case 0x2010: case 0x2011: case 0x2012: case 0x2013: case 0x2014: case 0x2015:
        return 0x2D;
    default:
        return 0;
    }
}

// Look-alikes have lower code points than the marks that borrow them, so a missing look-alike has
// already been erased when it is searched for, and a missing record is never copied.
void SubstituteMissingGlyphs(GlyphMap& glyphs) {
    for (auto it = glyphs.begin(); it != glyphs.end();) {
        if (it->second.state != kGlyphMissing) {
            ++it;
            continue;
        }
        const std::uint32_t lookAlike = GlyphLookAlike(it->first);
        auto found = lookAlike == 0 ? glyphs.end() : glyphs.find(lookAlike);
        if (found == glyphs.end()) {
            it = glyphs.erase(it);
            continue;
        }
        // The page and texture rectangle are copied too, so both characters show the same pixels.
        it->second = found->second;
        it->second.state = kGlyphSubstituted;
        ++it;
    }
}

// The result refers into the map or to fallback itself, so it is valid only while that object
// lives.
const SGlyphInfo& FindGlyph(const GlyphMap& glyphs, std::uint32_t codePoint, const SGlyphInfo& fallback) {
    if (codePoint == 0xA0) codePoint = 0x20;
    auto it = glyphs.find(codePoint);
    return it == glyphs.end() ? fallback : it->second;
}

// The range tests are negated so that NaN, which fails both comparisons, gives -32768 instead of
// reaching the cast.
int RoundFontMetric(float value) {
    const float rounded = value + 0.5f;
    // Out-of-range metrics would make the conversion undefined.
    if (!(rounded > -32768.0f)) return -32768;
    if (!(rounded < 32768.0f)) return 32767;
    return static_cast<int>(rounded);
}

SFontMetrics ScaleFontMetrics(const SFontDefinition& definition, const SCacheMetrics& cache) {
    SFontMetrics m;
    m.size = definition.size;
    m.genSize = definition.gensize;
    // A generation size of zero can never have built a cache; keep the metrics finite.
    const float scale = definition.gensize > 0
                            ? static_cast<float>(definition.size) / static_cast<float>(definition.gensize)
                            : 1.0f;
    // With size 12 and gensize 24, a cached ascender of 19 becomes 9.5 and rounds to 10.
    m.baseline = RoundFontMetric(static_cast<float>(definition.baselineyoffset) * scale);
    m.ascender = RoundFontMetric(static_cast<float>(cache.ascender) * scale);
    m.descender = RoundFontMetric(static_cast<float>(cache.descender) * scale);
    m.lineHeight = RoundFontMetric(static_cast<float>(cache.lineHeight) * scale);
    m.maxTop = RoundFontMetric(static_cast<float>(cache.maxTop) * scale);
    m.minBottom = RoundFontMetric(static_cast<float>(cache.minBottom) * scale);
    // Values set in the definition replace the scaled ones as they stand, without scaling, so they
    // must come last.
    if (definition.hasLineHeight) m.lineHeight = definition.lineheight;
    if (definition.hasAscender) m.ascender = definition.ascender;
    if (definition.hasDescender) m.descender = definition.descender;
    return m;
}

namespace {

// Built byte by byte, so the host's byte order and the pointer's alignment do not matter.
std::uint32_t ReadU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::int16_t ReadI16(const std::uint8_t* p) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
}

float ReadF32(const std::uint8_t* p) {
    const std::uint32_t bits = ReadU32(p);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace

bool ParseGlyphDescription(const std::uint8_t* data, std::size_t size, SGlyphDescription& out) {
    if (data == nullptr || size < kDescriptionHeaderSize) return false;
    const std::uint32_t count = ReadU32(data);
    // Dividing the space left avoids an overflow in count times record size. Two records need 364
    // bytes: with 363, 79 / 40 is 1 and the data is refused. Extra bytes at the end are accepted.
    if (count > (size - kDescriptionHeaderSize) / kDescriptionRecordSize) return false;
    const auto* name = reinterpret_cast<const char*>(data + 4);
    const void* end = std::memchr(name, 0, 256);
    if (end == nullptr) return false;

    SGlyphDescription d;
    d.textureName.assign(name, static_cast<const char*>(end));
    d.genSize = ReadI16(data + 260);
    d.metrics.ascender = ReadI16(data + 264);
    d.metrics.descender = ReadI16(data + 266);
    d.metrics.lineHeight = ReadI16(data + 268);
    const std::uint8_t* p = data + kDescriptionHeaderSize;
    for (std::uint32_t i = 0; i < count; ++i, p += kDescriptionRecordSize) {
        SGlyphInfo g;
        // A record is its code point followed by SGlyphInfo's fields in order; the reserved field
        // at p + 22 is skipped.
        g.state = ReadI16(p + 4);
        g.width = ReadI16(p + 6);
        g.height = ReadI16(p + 8);
        g.top = ReadI16(p + 10);
        g.left = ReadI16(p + 12);
        g.advance = ReadI16(p + 14);
        g.x = ReadI16(p + 16);
        g.y = ReadI16(p + 18);
        g.page = ReadI16(p + 20);
        g.uMin = ReadF32(p + 24);
        g.vMin = ReadF32(p + 28);
        g.uMax = ReadF32(p + 32);
        g.vMax = ReadF32(p + 36);
        d.metrics.maxTop = std::max<int>(d.metrics.maxTop, g.top);
        d.metrics.minBottom = std::min<int>(d.metrics.minBottom, g.top - g.height);
        // For a repeated code point the last record stays, though the earlier ones still count in
        // maxTop and minBottom.
        d.glyphs[ReadU32(p)] = g;
    }
    out = std::move(d);
    return true;
}

} // namespace Velto
