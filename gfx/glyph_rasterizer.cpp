#include "gfx/glyph_rasterizer.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "Source/LowLevel/gfx_file_system.h"

namespace Velto {

namespace {

using FaceBytes = std::shared_ptr<const std::vector<unsigned char>>;

// The face is read whole into memory: FreeType reads a face in many small pieces at scattered
// offsets, which through a stream cost a seek and a read each.
FaceBytes ReadFace(const std::string& source) {
    auto stream = OpenGfxStream(source, false);
    if (!stream || !stream->IsOpen()) return nullptr;
    const std::uint32_t size = stream->GetSize();
    if (size == 0) return nullptr;
    auto bytes = std::make_shared<std::vector<unsigned char>>(size);
    for (std::uint32_t done = 0; done < size;) {
        const std::uint32_t got = stream->Read(bytes->data() + done, size - done);
        if (got == 0) return nullptr;
        done += got;
    }
    return bytes;
}

struct SFreeTypeFace {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    FaceBytes bytes;

    ~SFreeTypeFace() {
        if (face != nullptr) FT_Done_Face(face);
        if (library != nullptr) FT_Done_FreeType(library);
    }

    bool Open(FaceBytes faceBytes, int genSize) {
        bytes = std::move(faceBytes);
        if (!bytes) return false;
        if (FT_Init_FreeType(&library) != 0) return false;
        if (FT_New_Memory_Face(library, bytes->data(), static_cast<FT_Long>(bytes->size()), 0, &face) != 0) {
            face = nullptr;
            return false;
        }
        return FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(genSize) * 64, 96, 96) == 0;
    }
};

FT_Int32 LoadFlags(int genSize) { return FT_LOAD_RENDER | (genSize < 8 ? FT_LOAD_TARGET_MONO : 0); }

// What a face gives depends on its bytes and on what is asked of it, never on its name: an
// entry serves only a call whose face bytes and arguments are equal to those it was made of.
// Entries are never changed once kept, so a hit is read outside the lock.
struct SKeptRaster {
    FaceBytes face;
    int genSize = 0;
    bool nonPowerOfTwo = false;
    std::vector<std::uint32_t> codePoints;
    SRasterizedFont font;
};

struct SKeptPages {
    FaceBytes face;
    // The records the pages were drawn from, missing glyphs settled.
    SRasterizedFont font;
    std::vector<std::vector<std::uint32_t>> pixels;
};

std::atomic<bool> memoOn{false};
std::atomic<std::size_t> memoHits{0};
std::mutex memoLock;
// The demo's fonts take some 8 MiB (four faces and their pages); past this nothing more is kept.
constexpr std::size_t kMemoBytes = 128u << 20;
std::size_t memoBytes = 0;
std::vector<std::shared_ptr<const SKeptRaster>> keptRasters;
std::vector<std::shared_ptr<const SKeptPages>> keptPages;

bool SameBytes(const FaceBytes& a, const FaceBytes& b) { return a == b || *a == *b; }

bool SameGlyphs(const GlyphMap& a, const GlyphMap& b) {
    if (a.size() != b.size()) return false;
    for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib)
        if (ia->first != ib->first || std::memcmp(&ia->second, &ib->second, sizeof(SGlyphInfo)) != 0)
            return false;
    return true;
}

bool SamePageSizes(const std::vector<SGlyphPageSize>& a, const std::vector<SGlyphPageSize>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const SGlyphPageSize& x, const SGlyphPageSize& y) {
        return x.width == y.width && x.height == y.height;
    });
}

// The bytes of an equal face already kept, so that a face is held once however many fonts use it,
// and what it costs: nothing when already held.
FaceBytes SharedFace(const FaceBytes& face, std::size_t& outBytes) {
    for (const auto& kept : keptRasters)
        if (SameBytes(kept->face, face)) return outBytes = 0, kept->face;
    for (const auto& kept : keptPages)
        if (SameBytes(kept->face, face)) return outBytes = 0, kept->face;
    outBytes = face->size();
    return face;
}

std::size_t GlyphBytes(const SRasterizedFont& font) {
    return font.glyphs.size() * (sizeof(SGlyphInfo) + 48) + font.pages.size() * sizeof(SGlyphPageSize);
}

bool SameRasterAsked(const SKeptRaster& kept, const FaceBytes& face, int genSize,
                     const std::vector<std::uint32_t>& codePoints, bool nonPowerOfTwo) {
    return kept.genSize == genSize && kept.nonPowerOfTwo == nonPowerOfTwo && kept.codePoints == codePoints &&
           SameBytes(kept.face, face);
}

std::shared_ptr<const SKeptRaster> FindRaster(const FaceBytes& face, int genSize,
                                              const std::vector<std::uint32_t>& codePoints, bool nonPowerOfTwo) {
    std::lock_guard<std::mutex> lock(memoLock);
    for (const auto& kept : keptRasters)
        if (SameRasterAsked(*kept, face, genSize, codePoints, nonPowerOfTwo)) return kept;
    return nullptr;
}

void KeepRaster(const FaceBytes& face, int genSize, const std::vector<std::uint32_t>& codePoints, bool nonPowerOfTwo,
                const SRasterizedFont& font) {
    std::lock_guard<std::mutex> lock(memoLock);
    for (const auto& kept : keptRasters)
        if (SameRasterAsked(*kept, face, genSize, codePoints, nonPowerOfTwo)) return;
    std::size_t faceBytes = 0;
    FaceBytes shared = SharedFace(face, faceBytes);
    const std::size_t bytes = faceBytes + codePoints.size() * sizeof(std::uint32_t) + GlyphBytes(font);
    if (memoBytes + bytes > kMemoBytes) return;
    memoBytes += bytes;
    keptRasters.push_back(std::make_shared<const SKeptRaster>(
        SKeptRaster{std::move(shared), genSize, nonPowerOfTwo, codePoints, font}));
}

bool SamePagesAsked(const SKeptPages& kept, const FaceBytes& face, const SRasterizedFont& font) {
    return kept.font.genSize == font.genSize && SamePageSizes(kept.font.pages, font.pages) &&
           SameGlyphs(kept.font.glyphs, font.glyphs) && SameBytes(kept.face, face);
}

std::shared_ptr<const SKeptPages> FindPages(const FaceBytes& face, const SRasterizedFont& font) {
    std::lock_guard<std::mutex> lock(memoLock);
    for (const auto& kept : keptPages)
        if (SamePagesAsked(*kept, face, font)) return kept;
    return nullptr;
}

void KeepPages(const FaceBytes& face, const SRasterizedFont& font,
               const std::vector<std::vector<std::uint32_t>>& pixels) {
    std::lock_guard<std::mutex> lock(memoLock);
    for (const auto& kept : keptPages)
        if (SamePagesAsked(*kept, face, font)) return;
    std::size_t faceBytes = 0;
    FaceBytes shared = SharedFace(face, faceBytes);
    std::size_t bytes = faceBytes + GlyphBytes(font);
    for (const auto& page : pixels) bytes += page.size() * sizeof(std::uint32_t);
    if (memoBytes + bytes > kMemoBytes) return;
    memoBytes += bytes;
    SRasterizedFont records;
    records.genSize = font.genSize;
    records.glyphs = font.glyphs;
    records.pages = font.pages;
    keptPages.push_back(std::make_shared<const SKeptPages>(SKeptPages{std::move(shared), std::move(records), pixels}));
}

} // namespace

void SetGlyphPageMemo(bool on) { memoOn.store(on, std::memory_order_relaxed); }

std::size_t GlyphPageMemoHits() { return memoHits.load(std::memory_order_relaxed); }

bool RasterizeGlyphs(const std::string& source, int genSize, const std::vector<std::uint32_t>& codePoints,
                     bool nonPowerOfTwo, SRasterizedFont& out) {
    if (codePoints.empty() || genSize < 1 || genSize > 0x7FFF || !GfxFileExists(source)) return false;
    const bool memo = memoOn.load(std::memory_order_relaxed);
    FaceBytes bytes = ReadFace(source);
    if (memo && bytes) {
        if (const auto kept = FindRaster(bytes, genSize, codePoints, nonPowerOfTwo)) {
            out = kept->font;
            memoHits.fetch_add(1, std::memory_order_relaxed);
            return true;
        }
    }
    SFreeTypeFace ft;
    if (!ft.Open(bytes, genSize)) return false;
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
    if (memo) KeepRaster(ft.bytes, genSize, codePoints, nonPowerOfTwo, font);
    out = std::move(font);
    return true;
}

bool RenderGlyphPages(const std::string& source, SRasterizedFont& font,
                      std::vector<std::vector<std::uint32_t>>& pagePixels) {
    if (font.genSize < 1) return false;
    FaceBytes bytes = ReadFace(source);
    // Missing glyphs carry page 0; they are settled before any page is drawn.
    SubstituteMissingGlyphs(font.glyphs);
    const bool memo = memoOn.load(std::memory_order_relaxed);
    if (memo && bytes) {
        if (const auto kept = FindPages(bytes, font)) {
            pagePixels = kept->pixels;
            memoHits.fetch_add(1, std::memory_order_relaxed);
            return true;
        }
    }
    SFreeTypeFace ft;
    if (!ft.Open(bytes, font.genSize)) return false;
    const FT_Int32 flags = LoadFlags(font.genSize);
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
    if (memo) KeepPages(ft.bytes, font, pagePixels);
    return true;
}

} // namespace Velto
