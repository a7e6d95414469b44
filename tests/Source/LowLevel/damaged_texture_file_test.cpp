// Texture files whose headers claim far more than they hold, or that the picture library
// mishandles, found by fuzzing (tests/data/fuzz): each is refused before the library reads it.
#include <gtest/gtest.h>

#include <string>

#include "Source/LowLevel/gfx_file_system.h"
#include "Source/LowLevel/image32_loader.h"
#include "support/test_support.h"
#include "support/sanitizer_build.h"

#ifdef VELTO_TEST_ASAN
// A lying header must never make a reader ask for a huge buffer: this program
// aborts on any allocation above 64 MiB instead of quietly granting it.
extern "C" const char* __asan_default_options() { return "max_allocation_size_mb=64"; }
#endif

namespace Velto {
namespace {

TEST(DamagedTextureFile, ImagePixelsMustFitTheBytesPresent) {
    Velto::Test::TempDir dir;
    // A solid 1-bit picture is as dense as sound files get; it still loads.
    ASSERT_EQ(Velto::Test::RunTool("convert -size 1024x1024 xc:black -depth 1 '" + dir.File("solid.png") + "'"), 0);
    // Binary PNM pictures of 8 and 16 bits a sample, whole; only the first load.
    ASSERT_EQ(Velto::Test::RunTool("convert -size 64x32 gradient: -depth 8 ppm:'" + dir.File("eight.ppm") + "'"), 0);
    ASSERT_EQ(Velto::Test::RunTool("convert -size 2048x1024 gradient: -depth 16 ppm:'" + dir.File("sixteen.ppm") +
                                   "' && convert -size 2048x1024 gradient: -depth 16 pgm:'" + dir.File("grey.pgm") + "'"),
              0);
    struct Case {
        std::string bytes;
        int width;
    } cases[] = {
        // TGA header of 16384 x 16384 with one pixel: not a gigabyte of stb's zeros.
        {Velto::Test::ReadFileBytes(Velto::Test::DataFile("fuzz/image32/huge_tga.tga")), 0},
        {Velto::Test::ReadFileBytes(dir.File("solid.png")), 1024},
        // 16 bits a sample (found by fuzzing, and whole files): the library would read twice
        // the bytes of the RGBA picture it made.
        {Velto::Test::ReadFileBytes(Velto::Test::DataFile("fuzz/image32/sixteen_bit.ppm")), 0},
        {Velto::Test::ReadFileBytes(dir.File("sixteen.ppm")), 0},
        {Velto::Test::ReadFileBytes(dir.File("grey.pgm")), 0},
        {Velto::Test::ReadFileBytes(dir.File("eight.ppm")), 64},
        // A JPEG scan whose Huffman table was never defined: the library would decode with
        // uninitialised table memory (found by fuzzing).
        {Velto::Test::ReadFileBytes(Velto::Test::DataFile("fuzz/image_jpeg/undefined_huffman_table.jpg")), 0},
        // A 1 x 1 PNG whose IDAT says 0x30000000 bytes: our decoder refuses it, and the
        // library would grow its buffer to the stated length before reading (found by fuzzing).
        {Velto::Test::ReadFileBytes(Velto::Test::DataFile("fuzz/image32/lying_chunk_length.png")), 0},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(c.bytes.empty());
        CGfxStream stream(c.bytes.data(), static_cast<std::uint32_t>(c.bytes.size()));
        const auto image = LoadImage32Bit(stream, false);
        EXPECT_EQ(image ? image->GetWidth() : 0, c.width) << c.bytes.size();
    }
}

} // namespace
} // namespace Velto
