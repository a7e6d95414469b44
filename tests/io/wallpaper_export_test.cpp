/*
 * Composes wallpapers from pictures generated on disk and checks the pixels, the JPEG files
 * written and the cases where nothing may be written. Each fixture test gets fresh art and its own
 * Desktop and Documents folders, which the exporter finds through XDG_CONFIG_HOME. Expected
 * background pixels come from scaling the same picture with ResizeRGB, while saved files are read
 * back by ImageMagick, so an outside decoder judges them. The variable belongs to the whole
 * process, so the fixture restores it after each test.
 */
#include "io/wallpaper_export.h"

#include "io/file_stream_reader.h"
#include "io/image_data.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

namespace Velto {
namespace {

namespace fs = std::filesystem;
namespace Support = ::Velto::Test;

using Rgb = std::array<int, 3>;

ImageFileOpener DiskOpener() {
    return [](const std::string& path) -> std::shared_ptr<IStreamReader> {
        auto reader = std::make_shared<CStreamReader>(path);
        return reader->Open() ? reader : nullptr;
    };
}

// Assumes 3 bytes a pixel and rows without padding, and checks no bounds, so callers assert the
// picture's size first. In a picture 1920 wide, pixel (0, 1) starts at byte 5760.
Rgb PixelAt(const SImageData& image, int x, int y) {
    const std::uint8_t* p = image.data.get() + (static_cast<std::size_t>(y) * image.width + x) * 3;
    return {p[0], p[1], p[2]};
}

// Being a set, the result does not depend on directory order. It lists every entry, so an exact
// comparison also catches a leftover temporary file.
std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Desktop and Documents in a temporary home through the XDG user-dirs file, and the
// pictures made by ImageMagick: a 1000 x 1000 background shaded top to bottom and four
// opaque overlays of different sizes and colours.
class WallpaperExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An unset variable leaves the optional empty, which tells TearDown to unset it again
        // instead of setting it to an empty string.
        if (const char* old = std::getenv("XDG_CONFIG_HOME"))
            savedConfigHome_ = old;
        fs::create_directories(dir_.Path() / "config");
        fs::create_directories(dir_.Path() / "art");
        fs::create_directory(Desktop());
        fs::create_directory(Documents());
        Support::WriteFileBytes(dir_.File("config/user-dirs.dirs"),
                                "XDG_DESKTOP_DIR=\"" + Desktop().string() + "\"\nXDG_DOCUMENTS_DIR=\"" +
                                    Documents().string() + "\"\n");
        setenv("XDG_CONFIG_HOME", dir_.File("config").c_str(), 1);

        // The shade changes with the row, so a crop taken at the wrong height shows up as a wrong
        // colour.
        Make("-size 1000x1000 gradient:'rgb(250,200,0)-rgb(0,40,240)' -depth 8 PNG24:", "art/beach.png");
        Make("-size 100x50 xc:'rgb(0,255,0)' PNG32:", "art/topleft.png");
        Make("-size 80x40 xc:'rgb(255,0,255)' PNG32:", "art/topright.png");
        Make("-size 60x30 xc:'rgb(0,0,0)' PNG32:", "art/bottomleft.png");
        Make("-size 40x20 xc:'rgb(255,255,255)' -quality 95 ", "art/bottomright.jpg");
    }

    void TearDown() override {
        if (savedConfigHome_)
            setenv("XDG_CONFIG_HOME", savedConfigHome_->c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
    }

    // The arguments run straight into the quoted path, so they must end in a format prefix such as
    // PNG24: or in a space. A failed ASSERT_EQ leaves only this helper; the calling test goes on.
    void Make(const std::string& arguments, const std::string& name) {
        ASSERT_EQ(Support::RunTool("convert " + arguments + "'" + dir_.File(name) + "'"), 0) << name;
    }

    fs::path Desktop() const { return dir_.Path() / "Desktop"; }
    fs::path Documents() const { return dir_.Path() / "Documents"; }
    std::string Art(const std::string& name) const { return dir_.File("art/" + name); }

    // ImageMagick's reading of a file: "width height sampling quality".
    std::string Identify(const fs::path& file) const {
        // The report lies beside the Desktop and Documents folders, not in them, so it never
        // appears in the name checks. Error output goes into it too and shows up in the failed
        // comparison.
        std::string report = dir_.File("identify.txt");
        Support::RunTool("identify -format '%w %h %[jpeg:sampling-factor] %Q' '" + file.string() + "' > '" + report +
                         "' 2>&1");
        return Support::ReadFileBytes(report);
    }

    // One pixel of a file as ImageMagick decodes it.
    Rgb DecodedPixel(const fs::path& file, int x, int y) const {
        std::string raw = dir_.File("pixel.rgb");
        Support::RunTool("convert '" + file.string() + "' -crop 1x1+" + std::to_string(x) + "+" + std::to_string(y) +
                         " -depth 8 'rgb:" + raw + "'");
        std::string bytes = Support::ReadFileBytes(raw);
        // A failed conversion may leave no pixel to read; -1 matches no real channel value.
        if (bytes.size() != 3)
            return {-1, -1, -1};
        return {static_cast<std::uint8_t>(bytes[0]), static_cast<std::uint8_t>(bytes[1]),
                static_cast<std::uint8_t>(bytes[2])};
    }

    // The entries go by position: top left, top right, bottom left, bottom right. Other tests pass
    // an empty string for a corner without an overlay.
    WallpaperOverlays AllCorners() const {
        return {Art("topleft.png"), Art("topright.png"), Art("bottomleft.png"), Art("bottomright.jpg")};
    }

    Support::TempDir dir_;
    std::optional<std::string> savedConfigHome_;
};

TEST_F(WallpaperExportTest, CoverScalingKeepsTheMiddleRowsAndOverlaysTakeTheCorners) {
    auto picture = ComposeWallpaper(Art("beach.png"), AllCorners(), 1920, 1080, DiskOpener());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 1920);
    EXPECT_EQ(picture->height, 1080);
    EXPECT_EQ(picture->pixelSize, 3u);
    EXPECT_EQ(picture->formatName, "RGB");

    // 1000 x 1000 covers 1920 x 1080 at 1920 x 1920; rows 420 to 1499 remain.
    auto scaled = ResizeRGB(ConvertToRGB(LoadImageFile(Art("beach.png"), DiskOpener())), 1920, 1920);
    ASSERT_EQ(scaled->height, 1920);
    // The crop drops (1920 - 1080) / 2 = 420 rows at the top, so output row y equals scaled row y
    // + 420.
    EXPECT_EQ(PixelAt(*picture, 960, 0), PixelAt(*scaled, 960, 420));
    EXPECT_EQ(PixelAt(*picture, 960, 1079), PixelAt(*scaled, 960, 1499));
    // Proves that the shading differs between rows 0 and 420; otherwise the two checks above would
    // also pass for an uncropped picture.
    EXPECT_NE(PixelAt(*picture, 960, 0), PixelAt(*scaled, 960, 0));

    // Each corner is probed at its outermost pixel and at the overlay's opposite corner, which
    // pins both size and position. The 80 x 40 top-right overlay, for example, spans columns 1920
    // - 80 = 1840 to 1919 and rows 0 to 39.
    struct Corner {
        const char* name;
        int x, y;
        Rgb colour;
    } corners[] = {
        {"top-left", 0, 0, {0, 255, 0}},           {"top-left far", 99, 49, {0, 255, 0}},
        {"top-right", 1919, 0, {255, 0, 255}},     {"top-right far", 1840, 39, {255, 0, 255}},
        {"bottom-left", 0, 1079, {0, 0, 0}},       {"bottom-left far", 59, 1050, {0, 0, 0}},
        {"bottom-right", 1919, 1079, {255, 255, 255}}, {"bottom-right far", 1880, 1060, {255, 255, 255}},
    };
    for (const auto& c : corners)
        EXPECT_EQ(PixelAt(*picture, c.x, c.y), c.colour) << c.name;
    // Just outside each overlay the background shows.
    EXPECT_EQ(PixelAt(*picture, 100, 0), PixelAt(*scaled, 100, 420));
    EXPECT_EQ(PixelAt(*picture, 1839, 0), PixelAt(*scaled, 1839, 420));
    EXPECT_EQ(PixelAt(*picture, 0, 1049), PixelAt(*scaled, 0, 1469));
    EXPECT_EQ(PixelAt(*picture, 1919, 1059), PixelAt(*scaled, 1919, 1479));
}

TEST_F(WallpaperExportTest, WritesTheJpegIntoTheDesktopFolder) {
    ASSERT_TRUE(SaveWallpaper(Art("beach.png"), {Art("topleft.png"), "", "", ""}, true, 1920, 1080, DiskOpener()));
    fs::path file = Desktop() / "ZW_beach_1920x1080.jpg";
    EXPECT_EQ(Names(Desktop()), std::set<std::string>{"ZW_beach_1920x1080.jpg"});
    EXPECT_TRUE(Names(Documents()).empty());
    // 2x2,1x1,1x1 means colour stored at half resolution in both directions; 85 is the quality
    // ImageMagick reads from the file.
    EXPECT_EQ(Identify(file), "1920 1080 2x2,1x1,1x1 85");
    // This point lies well inside the 100 x 50 overlay, so no background colour bleeds into it
    // through the JPEG blocks. The tolerance of 8 allows for lossy coding.
    Rgb logo = DecodedPixel(file, 40, 20);
    EXPECT_NEAR(logo[0], 0, 8);
    EXPECT_NEAR(logo[1], 255, 8);
    EXPECT_NEAR(logo[2], 0, 8);
}

TEST_F(WallpaperExportTest, DocumentsFolderAndReplacingAnEarlierSave) {
    fs::path file = Documents() / "ZW_beach_64x36.jpg";
    // The old content is no JPEG, so the Identify check can pass only if the file was really
    // replaced.
    Support::WriteFileBytes(file.string(), "an older save");
    ASSERT_TRUE(SaveWallpaper(Art("beach.png"), {"", "", "", Art("bottomright.jpg")}, false, 64, 36, DiskOpener()));
    EXPECT_EQ(Identify(file), "64 36 2x2,1x1,1x1 85");
    EXPECT_EQ(Names(Documents()), std::set<std::string>{"ZW_beach_64x36.jpg"});
    EXPECT_TRUE(Names(Desktop()).empty());
}

TEST_F(WallpaperExportTest, NothingIsWrittenWithoutAnOverlayOrBackground) {
    struct Case {
        const char* name;
        std::string background;
        WallpaperOverlays overlays;
        int width, height;
    } cases[] = {
        {"no overlay", Art("beach.png"), {}, 1920, 1080},
        {"overlays that do not load", Art("beach.png"),
         {Art("missing.png"), Art("beach.jpeg"), Art("notes.txt"), ""}, 64, 36},
        {"missing background", Art("gone.png"), AllCorners(), 64, 36},
        {"zero width", Art("beach.png"), AllCorners(), 0, 36},
        {"too tall", Art("beach.png"), AllCorners(), 64, kMaxImageSide + 1},
    };
    // This file exists but holds PNG data under a .jpeg name, so that overlay fails for another
    // reason than a missing file. The cases hold only paths, so copying it after they are built is
    // early enough.
    fs::copy_file(Art("beach.png"), Art("beach.jpeg"));
    for (const auto& c : cases) {
        EXPECT_FALSE(SaveWallpaper(c.background, c.overlays, true, c.width, c.height, DiskOpener())) << c.name;
        EXPECT_TRUE(Names(Desktop()).empty()) << c.name;
    }
}

TEST_F(WallpaperExportTest, APlantedLinkAtTheTargetNameIsLeftUntouched) {
    fs::create_directory(dir_.Path() / "outside");
    fs::path victim = dir_.Path() / "outside" / "precious.txt";
    Support::WriteFileBytes(victim.string(), "keep me");
    fs::path target = Desktop() / "ZW_beach_64x36.jpg";
    fs::create_symlink(victim, target);

    EXPECT_FALSE(SaveWallpaper(Art("beach.png"), AllCorners(), true, 64, 36, DiskOpener()));
    // Replacing the link with a regular file would leave the linked text intact, so the link
    // itself is checked as well as the text behind it.
    EXPECT_TRUE(fs::is_symlink(target));
    EXPECT_EQ(fs::read_symlink(target), victim);
    EXPECT_EQ(Support::ReadFileBytes(victim.string()), "keep me");
    EXPECT_EQ(Names(Desktop()), std::set<std::string>{"ZW_beach_64x36.jpg"});
}

TEST_F(WallpaperExportTest, AMissingDesktopFolderIsMade) {
    // Only the folder goes; user-dirs.dirs still names it, so the exporter has a path to create.
    fs::remove(Desktop());
    EXPECT_TRUE(SaveWallpaper(Art("beach.png"), AllCorners(), true, 64, 36, DiskOpener()));
    EXPECT_EQ(Names(Desktop()), std::set<std::string>{"ZW_beach_64x36.jpg"});
}

TEST_F(WallpaperExportTest, TinyPicturesAreRefusedAndTheCoverIsNeverAPixelShort) {
    // 1x5 and 5x1 show that a single side of one pixel is enough for a refusal. Each round
    // overwrites the same tiny.png.
    for (const char* size : {"1x1", "1x5", "5x1"}) {
        SCOPED_TRACE(size);
        Make(std::string("-size ") + size + " xc:'rgb(10,20,30)' PNG24:", "art/tiny.png");
        EXPECT_FALSE(ComposeWallpaper(Art("tiny.png"), AllCorners(), 64, 36, DiskOpener()));
    }
    // 244 x 183 has the aspect of 1024 x 768 exactly; single-precision ratios made it 767 rows.
    Make("-size 244x183 gradient:'rgb(250,200,0)-rgb(0,40,240)' -depth 8 PNG24:", "art/even.png");
    // Scaling to the full width gives 183 * 1024 / 244 = 768 rows, so nothing is left to crop.
    const auto picture = ComposeWallpaper(Art("even.png"), AllCorners(), 1024, 768, DiskOpener());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 1024);
    EXPECT_EQ(picture->height, 768);
    // The last row is the scaled picture's last row, not one past it.
    const auto scaled = ResizeRGB(ConvertToRGB(LoadImageFile(Art("even.png"), DiskOpener())), 1024, 768);
    // Column 512 lies between the bottom overlays, which cover columns 0 to 59 and 984 to 1023, so
    // the background is compared.
    EXPECT_EQ(PixelAt(*picture, 512, 767), PixelAt(*scaled, 512, 767));
}

TEST(WallpaperFileNameTest, BaseNameAndSize) {
    EXPECT_EQ(WallpaperFileName("art/beach.png", 1920, 1080), "ZW_beach_1920x1080.jpg");
    // Backslashes separate folders too, and only the last extension is dropped, whatever its case:
    // dusk.v2 keeps its inner dot.
    EXPECT_EQ(WallpaperFileName("program_data:shots\\dusk.v2.JPG", 800, 600), "ZW_dusk.v2_800x600.jpg");
    EXPECT_EQ(WallpaperFileName("plain", 1, 2), "ZW_plain_1x2.jpg");
}

} // namespace
} // namespace Velto
