/*
 * Renders a face's characters with FreeType, measures and packs them, then draws the packed pages
 * as pixels. RasterizeGlyphs runs first and leaves its bitmaps in the font; RenderGlyphPages uses
 * them up, or renders again when there are none or the face's bytes differ. A process-wide memo,
 * guarded by memoLock and switched by SetGlyphPageMemo, can answer either call with an earlier
 * result. A hit still needs the face to be read, because entries are matched by its bytes.
 */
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
    // A read may return less than asked, so the loop goes on until the size is reached. A read of
    // nothing gives null, so a partly filled buffer is never handed out.
    for (std::uint32_t done = 0; done < size;) {
        const std::uint32_t got = stream->Read(bytes->data() + done, size - done);
        if (got == 0) return nullptr;
        done += got;
    }
    return bytes;
}

// Owns one FreeType library and one face. FreeType does not copy the bytes of a memory face, so
// they are held here and released only after the destructor body has closed the face.
struct SFreeTypeFace {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    FaceBytes bytes;

    // The face goes before the library it belongs to. The null tests cover an Open that stopped
    // halfway or was never called.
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
        // FreeType takes the size in 64ths of a point, and a width of 0 means the same as the
        // height. At 96 dots per inch a genSize of 12 gives 16 pixels to the em.
        return FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(genSize) * 64, 96, 96) == 0;
    }
};

// Below size 8 FreeType renders one bit per pixel, from 8 up one coverage byte. Measuring and
// drawing share these flags so that a glyph rendered again has the size it was packed with.
FT_Int32 LoadFlags(int genSize) { return FT_LOAD_RENDER | (genSize < 8 ? FT_LOAD_TARGET_MONO : 0); }

std::atomic<std::size_t> glyphRenders{0};

// A rendered bitmap as the pages are drawn from it, FreeType's or a kept copy.
struct SBitmapView {
    unsigned width = 0;
    unsigned rows = 0;
    int pitch = 0;
    bool mono = false;
    // Borrowed: valid until the next FreeType load, or while the SGlyphBitmaps it came from lives.
    const unsigned char* buffer = nullptr;
};

SBitmapView ViewOf(const FT_Bitmap& bitmap) {
    return {bitmap.width, bitmap.rows, bitmap.pitch, bitmap.pixel_mode == FT_PIXEL_MODE_MONO, bitmap.buffer};
}

} // namespace

// What measuring rendered of each glyph, so that neither placing nor the pages render it again.
struct SGlyphBitmaps {
    struct SEntry {
        std::uint32_t codePoint = 0;
        FT_Int left = 0;
        FT_Int top = 0;
        FT_Pos advance = 0;
        unsigned width = 0;
        unsigned rows = 0;
        int pitch = 0;
        bool mono = false;
        // Into bytes; rows times the pitch's size of them, as FreeType laid them out.
        std::size_t offset = 0;
    };
    // What the bitmaps were rendered from; RenderGlyphPages compares it with the face it reads
    // before drawing from them.
    std::shared_ptr<const std::vector<unsigned char>> face;
    // By code point.
    std::vector<SEntry> entries;
    // One buffer for all the bitmaps. Entries hold offsets, not pointers, because the buffer can
    // move as it grows.
    std::vector<unsigned char> bytes;

    // A binary search, so it works only once the entries are sorted. Null means the character was
    // never loaded.
    const SEntry* Find(std::uint32_t codePoint) const {
        const auto found = std::lower_bound(entries.begin(), entries.end(), codePoint,
                                            [](const SEntry& entry, std::uint32_t code) { return entry.codePoint < code; });
        return found != entries.end() && found->codePoint == codePoint ? &*found : nullptr;
    }
    // An entry without pixels, such as a space, gets a null buffer, which the page loop skips.
    SBitmapView View(const SEntry& entry) const {
        return {entry.width, entry.rows, entry.pitch, entry.mono,
                entry.width > 0 && entry.rows > 0 ? bytes.data() + entry.offset : nullptr};
    }
};

namespace {

// What a face gives depends on its bytes and on what is asked of it, never on its name: an
// entry serves only a call whose face bytes and arguments are equal to those it was made of.
// Entries are never changed once kept, so a hit is read outside the lock.
struct SKeptRaster {
    FaceBytes face;
    int genSize = 0;
    bool nonPowerOfTwo = false;
    // Compared in order and with repeats, so the same characters listed differently make a
    // separate entry.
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
// Guards memoBytes and both lists. A found entry is returned as a shared pointer, so it stays
// alive after the lock is released.
std::mutex memoLock;
// The demo's fonts take some 8 MiB (four faces and their pages); past this nothing more is kept.
constexpr std::size_t kMemoBytes = 128u << 20;
std::size_t memoBytes = 0;
std::vector<std::shared_ptr<const SKeptRaster>> keptRasters;
std::vector<std::shared_ptr<const SKeptPages>> keptPages;

// Equal pointers skip the comparison of contents; otherwise both must be non-null.
bool SameBytes(const FaceBytes& a, const FaceBytes& b) { return a == b || *a == *b; }

// Both maps are in code-point order, so one parallel walk is enough once the sizes agree. The
// fields fill the record's 36 bytes without padding, which lets memcmp compare it whole, floats by
// their bits.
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
    // Walks both lists, so the caller must hold memoLock.
    for (const auto& kept : keptRasters)
        if (SameBytes(kept->face, face)) return outBytes = 0, kept->face;
    for (const auto& kept : keptPages)
        if (SameBytes(kept->face, face)) return outBytes = 0, kept->face;
    outBytes = face->size();
    return face;
}

// An estimate for the memo's budget, with a fixed addition per glyph. Bitmaps are not counted
// because kept records carry none.
std::size_t GlyphBytes(const SRasterizedFont& font) {
    return font.glyphs.size() * (sizeof(SGlyphInfo) + 48) + font.pages.size() * sizeof(SGlyphPageSize);
}

bool SameRasterAsked(const SKeptRaster& kept, const FaceBytes& face, int genSize,
                     const std::vector<std::uint32_t>& codePoints, bool nonPowerOfTwo) {
    // The face's bytes, usually the longest comparison, come last.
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
    // Searched again under this lock, because another thread may have kept the same result since
    // FindRaster released it.
    for (const auto& kept : keptRasters)
        if (SameRasterAsked(*kept, face, genSize, codePoints, nonPowerOfTwo)) return;
    std::size_t faceBytes = 0;
    FaceBytes shared = SharedFace(face, faceBytes);
    const std::size_t bytes = faceBytes + codePoints.size() * sizeof(std::uint32_t) + GlyphBytes(font);
    // Nothing is evicted: a result that would pass the limit is not kept, while a smaller one may
    // still fit later.
    if (memoBytes + bytes > kMemoBytes) return;
    memoBytes += bytes;
    SRasterizedFont records = font;
    // A hit therefore brings no bitmaps, and RenderGlyphPages then needs kept pages or a new
    // rendering.
    records.bitmaps.reset();
    keptRasters.push_back(std::make_shared<const SKeptRaster>(
        SKeptRaster{std::move(shared), genSize, nonPowerOfTwo, codePoints, std::move(records)}));
}

bool SamePagesAsked(const SKeptPages& kept, const FaceBytes& face, const SRasterizedFont& font) {
    // The metrics are left out of the comparison because page pixels do not depend on them.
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
    // Only the fields SamePagesAsked compares are copied; metrics and bitmaps keep their defaults.
    SRasterizedFont records;
    records.genSize = font.genSize;
    records.glyphs = font.glyphs;
    records.pages = font.pages;
    keptPages.push_back(std::make_shared<const SKeptPages>(SKeptPages{std::move(shared), std::move(records), pixels}));
}

} // namespace

// Relaxed order is enough, since the flag publishes no other data. A call reads it once, so a
// change does not affect one that has already done so.
void SetGlyphPageMemo(bool on) { memoOn.store(on, std::memory_order_relaxed); }

std::size_t GlyphPageMemoHits() { return memoHits.load(std::memory_order_relaxed); }

std::size_t GlyphsRendered() { return glyphRenders.load(std::memory_order_relaxed); }

// Works in three steps: render and copy each bitmap, pack by size, then fill in offsets and
// advances for what was packed. out is written only on success.
bool RasterizeGlyphs(const std::string& source, int genSize, const std::vector<std::uint32_t>& codePoints,
                     bool nonPowerOfTwo, SRasterizedFont& out) {
    if (codePoints.empty() || genSize < 1 || genSize > 0x7FFF || !GfxFileExists(source)) return false;
    const bool memo = memoOn.load(std::memory_order_relaxed);
    FaceBytes bytes = ReadFace(source);
    // An unreadable face gives null here and goes on to Open, which returns false.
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
    // FreeType gives these in 64ths of a pixel and the shift rounds down: a descender of -288 is
    // -4.5 pixels and becomes -5.
    font.metrics.ascender = static_cast<int>(ft.face->size->metrics.ascender >> 6);
    font.metrics.descender = static_cast<int>(ft.face->size->metrics.descender >> 6);
    font.metrics.lineHeight = static_cast<int>(ft.face->size->metrics.height >> 6);
    const FT_Int32 flags = LoadFlags(genSize);
    auto bitmaps = std::make_shared<SGlyphBitmaps>();
    bitmaps->face = ft.bytes;
    bitmaps->entries.reserve(codePoints.size());
    std::size_t rendered = 0;
    for (std::uint32_t codePoint : codePoints) {
        // A character asked twice is measured once: FreeType gives it the same again.
        if (font.glyphs.count(codePoint) != 0) continue;
        SGlyphInfo glyph;
        const FT_UInt index = FT_Get_Char_Index(ft.face, codePoint);
        bool loaded = false;
        // Index 0 means the face has no glyph for the character. It ends as missing, just like a
        // glyph that fails to load.
        if (index != 0) {
            ++rendered;
            loaded = FT_Load_Glyph(ft.face, index, flags) == 0;
        }
        if (!loaded) {
            glyph.state = kGlyphMissing;
        } else {
            // The next load reuses this slot, so whatever is needed later is copied out now.
            const FT_GlyphSlot slot = ft.face->glyph;
            const FT_Bitmap& bitmap = slot->bitmap;
            if (bitmap.width > 0 && bitmap.rows > 0) {
                // Capped so that the cast cannot wrap to a negative number. PackGlyphs marks a
                // glyph this large as missing.
                glyph.width = static_cast<std::int16_t>(std::min<unsigned>(bitmap.width, 0x7FFF));
                glyph.height = static_cast<std::int16_t>(std::min<unsigned>(bitmap.rows, 0x7FFF));
            }
            SGlyphBitmaps::SEntry entry;
            entry.codePoint = codePoint;
            entry.left = slot->bitmap_left;
            entry.top = slot->bitmap_top;
            entry.advance = slot->advance.x;
            if (bitmap.width > 0 && bitmap.rows > 0 && bitmap.buffer != nullptr) {
                entry.width = bitmap.width;
                entry.rows = bitmap.rows;
                entry.pitch = bitmap.pitch;
                entry.mono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
                entry.offset = bitmaps->bytes.size();
                const std::size_t size = static_cast<std::size_t>(bitmap.rows) *
                                         static_cast<std::size_t>(bitmap.pitch < 0 ? -bitmap.pitch : bitmap.pitch);
                bitmaps->bytes.insert(bitmaps->bytes.end(), bitmap.buffer, bitmap.buffer + size);
            }
            // Added even without pixels, because a space still needs its advance.
            bitmaps->entries.push_back(entry);
        }
        font.glyphs[codePoint] = glyph;
    }
    glyphRenders.fetch_add(rendered, std::memory_order_relaxed);
    // Find depends on this order, and the caller may list characters in another. Repeats were
    // skipped above, so each code point has one entry.
    std::sort(bitmaps->entries.begin(), bitmaps->entries.end(),
              [](const SGlyphBitmaps::SEntry& a, const SGlyphBitmaps::SEntry& b) { return a.codePoint < b.codePoint; });
    font.pages = PackGlyphs(font.glyphs, codePoints.size(), nonPowerOfTwo);
    for (auto& [codePoint, glyph] : font.glyphs) {
        // Only packed glyphs get offsets and move the extremes; missing ones keep their zeros.
        if (glyph.state != kGlyphReady) continue;
        const SGlyphBitmaps::SEntry* measured = bitmaps->Find(codePoint);
        if (measured == nullptr) continue;
        glyph.left = static_cast<std::int16_t>(measured->left);
        glyph.top = static_cast<std::int16_t>(measured->top);
        glyph.advance = static_cast<std::int16_t>(measured->advance >> 6);
        font.metrics.maxTop = std::max<int>(font.metrics.maxTop, glyph.top);
        // A top of 9 and a height of 12 put the glyph's lower edge at -3.
        font.metrics.minBottom = std::min<int>(font.metrics.minBottom, glyph.top - glyph.height);
    }
    // Must come before the bitmaps are attached and font is moved away, so that the memo copies
    // just the records.
    if (memo) KeepRaster(ft.bytes, genSize, codePoints, nonPowerOfTwo, font);
    font.bitmaps = std::move(bitmaps);
    out = std::move(font);
    return true;
}

bool RenderGlyphPages(const std::string& source, SRasterizedFont& font,
                      std::vector<std::vector<std::uint32_t>>& pagePixels) {
    // The bitmaps serve this call alone.
    const std::shared_ptr<const SGlyphBitmaps> rendered = std::move(font.bitmaps);
    // The bitmaps have already left the font, so they are gone even when this call fails.
    if (font.genSize < 1) return false;
    FaceBytes bytes = ReadFace(source);
    // Missing glyphs carry page 0; they are settled before any page is drawn.
    SubstituteMissingGlyphs(font.glyphs);
    const bool memo = memoOn.load(std::memory_order_relaxed);
    if (memo && bytes) {
        // The lookup uses the settled records because KeepPages stores them that way. On a hit the
        // caller's font has therefore had its missing glyphs replaced or removed too.
        if (const auto kept = FindPages(bytes, font)) {
            pagePixels = kept->pixels;
            memoHits.fetch_add(1, std::memory_order_relaxed);
            return true;
        }
    }
    // Measuring's bitmaps while the face is the one they came from; a face changed since is
    // rendered again.
    const bool drawRendered = rendered && bytes && SameBytes(rendered->face, bytes);
    SFreeTypeFace ft;
    // No face is opened when the kept bitmaps serve, so ft.face stays null and bitmapOf must not
    // use it on that path. Past this line bytes is never null, which KeepPages relies on.
    if (!drawRendered && !ft.Open(bytes, font.genSize)) return false;
    const FT_Int32 flags = LoadFlags(font.genSize);
    std::size_t renders = 0;
    const auto bitmapOf = [&](std::uint32_t codePoint, SBitmapView& view) {
        if (drawRendered) {
            const SGlyphBitmaps::SEntry* entry = rendered->Find(codePoint);
            if (entry == nullptr) return false;
            view = rendered->View(*entry);
            return true;
        }
        ++renders;
        if (FT_Load_Char(ft.face, codePoint, flags) != 0) return false;
        view = ViewOf(ft.face->glyph->bitmap);
        return true;
    };
    pagePixels.assign(font.pages.size(), {});
    for (std::size_t pageIndex = 0; pageIndex < font.pages.size(); ++pageIndex) {
        const int width = font.pages[pageIndex].width;
        const int height = font.pages[pageIndex].height;
        if (width <= 0 || height <= 0) continue;
        std::vector<std::uint32_t>& pixels = pagePixels[pageIndex];
        pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
        // The first width times height bytes of the pixel buffer serve as a coverage map, one byte
        // per pixel, and are widened in place once the page is drawn. A coverage of 128 ends as
        // 0x80FFFFFF.
        auto* coverage = reinterpret_cast<std::uint8_t*>(pixels.data());
        for (auto& [codePoint, glyph] : font.glyphs) {
            // A substituted record points at its look-alike's place on the page, which is drawn
            // under the look-alike's own code point.
            if (glyph.page != static_cast<int>(pageIndex) || glyph.state == kGlyphSubstituted) continue;
            SBitmapView bitmap;
            if (!bitmapOf(codePoint, bitmap)) continue;
            if (bitmap.width == 0 || bitmap.rows == 0 || bitmap.buffer == nullptr) continue;
            // Clip to the page and to the bitmap FreeType gave.
            const int rows = std::min({static_cast<int>(glyph.height), static_cast<int>(bitmap.rows), height - glyph.y});
            const int cols = std::min({static_cast<int>(glyph.width), static_cast<int>(bitmap.width), width - glyph.x});
            // Skips records with a negative position or nothing left after clipping, before any
            // pointer into the page is formed.
            if (glyph.x < 0 || glyph.y < 0 || rows <= 0 || cols <= 0) continue;
            const bool mono = bitmap.mono;
            for (int row = 0; row < rows; ++row) {
                // With a negative pitch the rows are taken from the end of the buffer: of 3 rows,
                // row 0 starts two pitches in.
                const unsigned char* src = bitmap.pitch >= 0
                                               ? bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch
                                               : bitmap.buffer + static_cast<std::ptrdiff_t>(bitmap.rows - 1 - row) * -bitmap.pitch;
                std::uint8_t* dst = coverage + static_cast<std::size_t>(glyph.y + row) * width + glyph.x;
                // Mono pixels run from the high bit down: column 10 is byte 1 tested with 0x20. A
                // set bit gives full coverage, 255.
                for (int col = 0; col < cols; ++col)
                    dst[col] = mono ? ((src[col >> 3] & (0x80 >> (col & 7))) ? 255 : 0) : src[col];
            }
        }
        // Widen from the end so no coverage byte is overwritten before it is read.
        for (std::size_t i = pixels.size(); i-- > 0;) pixels[i] = 0x00FFFFFFu | (static_cast<std::uint32_t>(coverage[i]) << 24);
    }
    glyphRenders.fetch_add(renders, std::memory_order_relaxed);
    if (memo) KeepPages(bytes, font, pagePixels);
    return true;
}

} // namespace Velto
