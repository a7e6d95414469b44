// Fonts are built on the loading threads while the main thread builds others: with the glyph
// page memo on, every build still gets what building without it gives.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <thread>
#include <vector>

#include "Source/LowLevel/gfx_file_system.h"
#include "gfx/glyph_rasterizer.h"
#include "io/memory_stream_reader.h"
#include "support/test_support.h"

namespace Velto {
namespace {

const char kDejaVuFolder[] = "/usr/share/fonts/truetype/dejavu";

// Faces read once before the threads start, so that opening one writes nothing shared.
class FixedFaces final : public IGfxFileAccess {
public:
    // Lookups go through find because operator[] would insert an entry for an unknown name, which
    // is a write to a map that other threads are reading.
    std::shared_ptr<IStreamReader> OpenRead(const std::string& path, int) override {
        const auto found = faces.find(path);
        if (found == faces.end()) return nullptr;
        // The reader gets a pointer into the map's own string, so the entries must stay unchanged
        // until the builds are over.
        return std::make_shared<CMemoryStreamReader>(found->second.data(),
                                                     static_cast<std::uint32_t>(found->second.size()), path.c_str());
    }
    bool FileExists(const std::string& path) override { return faces.count(path) != 0; }

    std::map<std::string, std::string> faces;
};

struct SBuiltFont {
    bool built = false;
    SRasterizedFont font;
    std::vector<std::vector<std::uint32_t>> pixels;
};

SBuiltFont BuildFont(const std::string& source, int genSize, const std::vector<std::uint32_t>& set) {
    SBuiltFont out;
    out.built = RasterizeGlyphs(source, genSize, set, true, out.font) && RenderGlyphPages(source, out.font, out.pixels);
    return out;
}

bool SameBuild(const SBuiltFont& a, const SBuiltFont& b) {
    // Equal glyph counts are settled here, which lets the loop below advance both iterators while
    // testing just one of them against its end.
    if (a.built != b.built || a.pixels != b.pixels || a.font.glyphs.size() != b.font.glyphs.size() ||
        a.font.metrics.maxTop != b.font.metrics.maxTop || a.font.metrics.minBottom != b.font.metrics.minBottom)
        return false;
    for (auto ia = a.font.glyphs.begin(), ib = b.font.glyphs.begin(); ia != a.font.glyphs.end(); ++ia, ++ib)
        if (ia->first != ib->first || std::memcmp(&ia->second, &ib->second, sizeof(SGlyphInfo)) != 0) return false;
    return true;
}

TEST(GlyphPageMemoThreads, FontsBuiltOnSeveralThreadsAreTheFontsBuiltWithoutTheMemo) {
    auto faces = std::make_shared<FixedFaces>();
    for (const char* name : {"DejaVuSans.ttf", "DejaVuSerif.ttf"}) {
        faces->faces[name] = Velto::Test::ReadFileBytes(std::string(kDejaVuFolder) + "/" + name);
        ASSERT_FALSE(faces->faces[name].empty()) << name << ": fonts-dejavu-core is not installed";
    }
    SetGfxFileAccess(faces);
    std::vector<std::uint32_t> set;
    for (std::uint32_t c = 0x20; c < 0x7F; ++c) set.push_back(c);
    struct Font {
        const char* source;
        int genSize;
    };
    const Font fonts[] = {{"DejaVuSans.ttf", 12}, {"DejaVuSans.ttf", 20}, {"DejaVuSerif.ttf", 12}};
    std::vector<SBuiltFont> plain;
    // The references are built on one thread, before the memo is switched on.
    for (const Font& font : fonts) plain.push_back(BuildFont(font.source, font.genSize, set));
    SetGlyphPageMemo(true);
    auto build = [&](std::size_t first) {
        for (int round = 0; round < 3; ++round)
            for (std::size_t i = 0; i < std::size(fonts); ++i) {
                // Builder t starts at font t % 3, so the orders differ: t = 1 builds 1, 2, 0 while
                // t = 2 builds 2, 0, 1. Builders 0 and 3 share the order 0, 1, 2, which has two
                // threads asking for the same fonts at about the same time.
                const std::size_t which = (first + i) % std::size(fonts);
                EXPECT_TRUE(SameBuild(BuildFont(fonts[which].source, fonts[which].genSize, set), plain[which]))
                    << fonts[which].source << " at " << fonts[which].genSize;
            }
    };
    std::vector<std::thread> threads;
    for (std::size_t t = 1; t < 4; ++t) threads.emplace_back(build, t);
    build(0);
    // The lambda captures fonts, set and plain by reference and the builds read faces through the
    // process-wide file access, so the threads are joined before any of these goes away.
    for (std::thread& thread : threads) thread.join();
    SetGlyphPageMemo(false);
    SetGfxFileAccess(nullptr);
    // SameBuild also accepts two failed builds that are both empty; this makes sure that the
    // references were really built.
    for (const SBuiltFont& built : plain) EXPECT_TRUE(built.built);
}

} // namespace
} // namespace Velto
