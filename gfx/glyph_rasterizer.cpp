#include "gfx/glyph_rasterizer.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "Source/LowLevel/gfx_file_system.h"

namespace Velto {

namespace {

// The face is read whole into memory: FreeType reads a face in many small pieces at scattered
// offsets, which through a stream cost a seek and a read each.
struct SFreeTypeFace {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::vector<unsigned char> bytes;

    ~SFreeTypeFace() {
        if (face != nullptr) FT_Done_Face(face);
        if (library != nullptr) FT_Done_FreeType(library);
    }

    bool Open(const std::string& source, int genSize) {
        auto stream = OpenGfxStream(source, false);
        if (!stream || !stream->IsOpen()) return false;
        const std::uint32_t size = stream->GetSize();
        if (size == 0) return false;
        bytes.resize(size);
        for (std::uint32_t done = 0; done < size;) {
            const std::uint32_t got = stream->Read(bytes.data() + done, size - done);
            if (got == 0) return false;
            done += got;
        }
        if (FT_Init_FreeType(&library) != 0) return false;
        if (FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face) != 0) {
            face = nullptr;
            return false;
        }
        return FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(genSize) * 64, 96, 96) == 0;
    }
};

FT_Int32 LoadFlags(int genSize) { return FT_LOAD_RENDER | (genSize < 8 ? FT_LOAD_TARGET_MONO : 0); }

} // namespace

bool RasterizeGlyphs(const std::string& source, int genSize, const std::vector<std::uint32_t>& codePoints,
                     bool nonPowerOfTwo, SRasterizedFont& out) {
    if (codePoints.empty() || genSize < 1 || genSize > 0x7FFF || !GfxFileExists(source)) return false;
    SFreeTypeFace ft;
    if (!ft.Open(source, genSize)) return false;

    SRasterizedFont font;
    font.genSize = genSize;
    font.metrics.ascender = static_cast<int>(ft.face->size->metrics.ascender >> 6);
    font.metrics.descender = static_cast<int>(ft.face->size->metrics.descender >> 6);
    font.metrics.lineHeight = static_cast<int>(ft.face->size->metrics.height >> 6);
    const FT_Int32 flags = LoadFlags(genSize);
    for (std::uint32_t codePoint : codePoints) {
        SGlyphInfo glyph;
        const FT_UInt index = FT_Get_Char_Index(ft.face, codePoint);
        if (index == 0 || FT_Load_Glyph(ft.face, index, flags) != 0) {
            glyph.state = kGlyphMissing;
        } else {
            const FT_GlyphSlot slot = ft.face->glyph;
            if (slot->bitmap.width > 0 && slot->bitmap.rows > 0) {
                glyph.width = static_cast<std::int16_t>(std::min<unsigned>(slot->bitmap.width, 0x7FFF));
                glyph.height = static_cast<std::int16_t>(std::min<unsigned>(slot->bitmap.rows, 0x7FFF));
            }
        }
        font.glyphs[codePoint] = glyph;
    }
    font.pages = PackGlyphs(font.glyphs, codePoints.size(), nonPowerOfTwo);
    for (auto& [codePoint, glyph] : font.glyphs) {
        if (glyph.state != kGlyphReady) continue;
        if (FT_Load_Char(ft.face, codePoint, flags) != 0) continue;
        const FT_GlyphSlot slot = ft.face->glyph;
        glyph.left = static_cast<std::int16_t>(slot->bitmap_left);
        glyph.top = static_cast<std::int16_t>(slot->bitmap_top);
        glyph.advance = static_cast<std::int16_t>(slot->advance.x >> 6);
        font.metrics.maxTop = std::max<int>(font.metrics.maxTop, glyph.top);
        font.metrics.minBottom = std::min<int>(font.metrics.minBottom, glyph.top - glyph.height);
    }
    out = std::move(font);
    return true;
}

bool RenderGlyphPages(const std::string& source, SRasterizedFont& font,
                      std::vector<std::vector<std::uint32_t>>& pagePixels) {
    SFreeTypeFace ft;
    if (font.genSize < 1 || !ft.Open(source, font.genSize)) return false;
    const FT_Int32 flags = LoadFlags(font.genSize);
    // Missing glyphs carry page 0; they are settled before any page is drawn.
    SubstituteMissingGlyphs(font.glyphs);
    pagePixels.assign(font.pages.size(), {});
    for (std::size_t pageIndex = 0; pageIndex < font.pages.size(); ++pageIndex) {
        const int width = font.pages[pageIndex].width;
        const int height = font.pages[pageIndex].height;
        if (width <= 0 || height <= 0) continue;
        std::vector<std::uint32_t>& pixels = pagePixels[pageIndex];
        pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
        auto* coverage = reinterpret_cast<std::uint8_t*>(pixels.data());
        for (auto& [codePoint, glyph] : font.glyphs) {
            if (glyph.page != static_cast<int>(pageIndex) || glyph.state == kGlyphSubstituted) continue;
            if (FT_Load_Char(ft.face, codePoint, flags) != 0) continue;
            const FT_Bitmap& bitmap = ft.face->glyph->bitmap;
            if (bitmap.width == 0 || bitmap.rows == 0 || bitmap.buffer == nullptr) continue;
            // Clip to the page and to the bitmap FreeType gave.
            const int rows = std::min({static_cast<int>(glyph.height), static_cast<int>(bitmap.rows), height - glyph.y});
            const int cols = std::min({static_cast<int>(glyph.width), static_cast<int>(bitmap.width), width - glyph.x});
            if (glyph.x < 0 || glyph.y < 0 || rows <= 0 || cols <= 0) continue;
            const bool mono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
            for (int row = 0; row < rows; ++row) {
                const unsigned char* src = bitmap.pitch >= 0
                                               ? bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch
                                               : bitmap.buffer + static_cast<std::ptrdiff_t>(bitmap.rows - 1 - row) * -bitmap.pitch;
                std::uint8_t* dst = coverage + static_cast<std::size_t>(glyph.y + row) * width + glyph.x;
                for (int col = 0; col < cols; ++col)
                    dst[col] = mono ? ((src[col >> 3] & (0x80 >> (col & 7))) ? 255 : 0) : src[col];
            }
        }
        // Widen from the end so no coverage byte is overwritten before it is read.
        for (std::size_t i = pixels.size(); i-- > 0;) pixels[i] = 0x00FFFFFFu | (static_cast<std::uint32_t>(coverage[i]) << 24);
    }
    return true;
}

} // namespace Velto
