// The hit-map generator component: masks built from PNG and DDS textures made by ImageMagick,
// written beside the texture through the engine file system, and read back by PIL, identify,
// the renderer's 1-bit BMP loader and the widget hit test.
#include "widget_test_support.h"

#include <cstring>
#include <filesystem>

#include "Source/LowLevel/gfx_file_system.h"
#include "Source/LowLevel/image32_loader.h"
#include "io/file_system_fixture.h"
#include "io/image_data.h"
#include "io/image_readers.h"
#include "platform/kits/regex/regex_pattern.h"
#include "reflection/class_field.h"
#include "reflection/field_offset.h"
#include "reflection/field_property.h"
#include "reflection/typed_field.h"
#include "scene/hitmap_image.h"
#include "support/byte_streams.h"
#include "widgets/panel.h"
#include "widgets/widget_hitmap_component.h"

namespace Velto::Test {

// A panel that also has the "Texture" property some widgets name their picture with.
class CTexturedTestPanel : public CPanel {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
        // The empty group and the name "Texture" are what a property lookup has to match. The
        // offset ties the property to the member, so a test may also assign texture directly,
        // without going through the property.
        classInfo->AddField(CreateStringField("", "Texture", VELTO_FIELD_OFFSET(CTexturedTestPanel, texture)));
        return true;
    }
    std::string texture;
};

// The registered class name is "CTestTexturedPanel", which is not the C++ name. It stands outside
// the unnamed namespace below, together with the class.
VELTO_RTTI_CLASS(CTexturedTestPanel, CPanel, "CTestTexturedPanel", 0);

namespace {

constexpr int kWidth = 100;
constexpr int kHeight = 60;

// A rectangle, a circle and a half-transparent bar on a transparent 100 x 60 canvas.
constexpr const char* kShapes = "-size 100x60 xc:none -fill white -draw 'rectangle 10,8 38,50' "
                                "-draw 'circle 70,30 70,14' -fill 'rgba(255,255,255,0.5)' -draw 'rectangle 0,54 99,59'";

// Gives false both for an unknown property name and for a refused value, so a renamed property
// shows up as a failed expectation in the caller.
bool SetString(CRttiClass& object, const char* name, const std::string& value) {
    const std::shared_ptr<IProperty> property = object.FindProperty(name, "");
    return property && property->SetString(value);
}

bool SetInt(CRttiClass& object, const char* name, std::int32_t value) {
    const std::shared_ptr<IProperty> property = object.FindProperty(name, "");
    return property && property->SetInt(value);
}

// Single quotes keep a path with blanks as one argument of the tool's command line.
std::string Quote(const std::string& path) { return "'" + path + "'"; }

class HitmapComponentTest : public WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        // Only the yes or no of the search is passed on; the match bounds are needed for the call
        // and then dropped.
        core.regexSearch = [](const std::string& pattern, const std::string& text) {
            std::size_t start = 0;
            std::size_t end = 0;
            return RegexPattern(pattern).Search(text, 0, start, end);
        };
        core.regexReplace = [](const std::string& pattern, const std::string& text, const std::string& replacement) {
            return RegexPattern(pattern).ReplaceAll(text, replacement);
        };
        // Several tests write the same file names, plain_hitmap.bmp for one, so the cache is
        // dropped before and after each test. Otherwise a mask of an earlier test could answer for
        // a later one.
        DestroyHitmapCache();
        TempDir made;
        // PNG32 forces four 8-bit channels. Without it ImageMagick may pick a smaller format for a
        // picture that is all white apart from its alpha.
        ASSERT_EQ(RunTool(std::string("convert ") + kShapes + " PNG32:" + Quote(made.File("shapes.png"))), 0);
        // Made from the PNG rather than drawn again, so both textures show the same picture and
        // their masks can be compared.
        ASSERT_EQ(RunTool("convert " + Quote(made.File("shapes.png")) + " -define dds:compression=dxt5 " +
                          Quote(made.File("shapes.dds"))),
                  0);
        // The temporary folder object ends with SetUp, so the bytes are kept in the fixture. They
        // fill the game folder here and are decoded again by ExpectedMask.
        shapesPng = ReadFileBytes(made.File("shapes.png"));
        shapesDds = ReadFileBytes(made.File("shapes.dds"));
        ASSERT_FALSE(shapesPng.empty());
        ASSERT_FALSE(shapesDds.empty());
        // The capital letter is deliberate input: the first quality test expects the written name
        // in lower case, menu/button_hitmap.bmp.
        game.Put("Game/menu/Button.png", shapesPng);
        game.Put("Game/Plain.png", shapesPng);
        game.Put("Game/Cover.dds", shapesDds);
        game.Put("Game/other.png", shapesPng);
        game.Put("Game/third.png", shapesPng);
        game.Put("Game/photo.jpg", "not looked at");
        // A folder where the hit map would go: the file cannot be opened for writing.
        std::filesystem::create_directories(game.Program() + "Game/locked_hitmap.bmp");
        // The picture itself is good, so the only thing that can stop this one is its target.
        game.Put("Game/locked.png", shapesPng);
        core.fileSystem = std::shared_ptr<CFileSystem>(MakeFileSystem(Roots("Game")).release());
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp: the cache and the file system go before the base
        // fixture takes down what is under them.
        DestroyHitmapCache();
        core.fileSystem.reset();
        WidgetFixture::TearDown();
    }

    // A panel showing the texture, with a generator component in its "WidgetComponents" group.
    std::shared_ptr<CWidgetHitmapComponent> MakeGenerator(const std::string& texture, int mode, int quality) {
        // Each call replaces the fixture's panel, so after it the tests read the result from the
        // panel that belongs to the newest generator.
        panel = Make<CTexturedTestPanel>("Button");
        // A marker value: a successful run must replace it, and a failed run must leave it as it
        // stands.
        panel->SetHitmapFile("old.bmp");
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(SetString(*panel, "Texture Name", texture));
        const auto group = Make<CHierarchyObject>("WidgetComponents", panel);
        auto generator = Make<CWidgetHitmapComponent>("Hitmap", group);
        EXPECT_TRUE(SetInt(*generator, "Generation mode", mode));
        EXPECT_TRUE(SetInt(*generator, "Generation quality", quality));
        return generator;
    }
    // As the editor's command button does.
    static void UseGenerateCommand(CWidgetHitmapComponent& generator) {
        // The command is a field of the class, and using it means notifying the generator with
        // that field. The ASSERT leaves only this helper, so the calling test goes on to its own
        // checks.
        const std::shared_ptr<CClassField> command = generator.GetClassTypeInfo()->FindField("Generate hitmap");
        ASSERT_TRUE(command);
        generator.OnNotification(command);
    }
    std::string Written(const std::string& relative) const { return game.Read("Game/" + relative); }
    std::string Path(const std::string& relative) const { return game.Program() + "Game/" + relative; }

    // The mask the engine builds for the same picture, decoded by its own reader.
    static std::shared_ptr<CHitmapImage> ExpectedMask(const std::string& bytes, bool dds, int factor, int mode) {
        // The factor is the edge of the block of source pixels that makes one mask pixel: 1 keeps
        // 100 x 60, 2 gives 50 x 30. An undecodable picture gives null, which callers have to
        // check before use.
        auto stream = std::make_shared<ByteStringReader>(bytes);
        const std::shared_ptr<SImageData> image = dds ? LoadDdsImage(stream) : LoadPngImage(stream);
        return image ? CHitmapImage::CreateFromImage(*image, factor, mode) : nullptr;
    }

    GameFolder game;
    std::string shapesPng;
    std::string shapesDds;
    std::shared_ptr<CTexturedTestPanel> panel;
};

}  // namespace

TEST_F(HitmapComponentTest, FindsItsWidgetDirectlyOrThroughTheComponentsGroup) {
    const auto widget = Make("Widget");
    const auto direct = Make<CWidgetHitmapComponent>("Direct", widget);
    const auto group = Make<CHierarchyObject>("WidgetComponents", widget);
    const auto grouped = Make<CWidgetHitmapComponent>("Grouped", group);
    // Its parent is a plain object with no widget above it, so there is nothing to find and the
    // answer is null.
    const auto loose = Make<CWidgetHitmapComponent>("Loose", Make<CHierarchyObject>("Plain"));
    EXPECT_EQ(direct->GetWidget(), widget);
    EXPECT_EQ(grouped->GetWidget(), widget);
    EXPECT_EQ(loose->GetWidget(), nullptr);
    EXPECT_EQ(CWidgetComponent::StaticClassInfo()->GetClassFlags() & 4u, 4u);
}

TEST_F(HitmapComponentTest, QualityHalvesTheMaskAndTheFileHasTheBitmapSizes) {
    struct Case {
        int quality;
        int width;
        int height;
        std::size_t fileSize;
    };
    // A 1-bit BMP has 62 bytes before the pixels (14 + 40 of headers, 8 for two colours) and pads
    // rows to 4 bytes. 50 pixels need 7 bytes, padded to 8: 62 + 8 * 30 = 302. 100 pixels need 13,
    // padded to 16: 62 + 16 * 60 = 1022.
    const Case cases[] = {{0, 50, 30, 302}, {1, 100, 60, 1022}};
    for (const Case& each : cases) {
        const auto generator = MakeGenerator("menu/Button.png", 1, each.quality);
        UseGenerateCommand(*generator);
        EXPECT_EQ(panel->GetHitmapFile(), "menu/button_hitmap.bmp") << each.quality;
        const std::string bytes = Written("menu/button_hitmap.bmp");
        ASSERT_EQ(bytes.size(), each.fileSize) << each.quality;
        ByteStringReader stream(bytes);
        const auto mask = CHitmapImage::CreateFromStream(stream);
        ASSERT_TRUE(mask && mask->IsValid());
        EXPECT_EQ(mask->GetWidth(), each.width);
        EXPECT_EQ(mask->GetHeight(), each.height);
        // Quality 0 stands for blocks of 2 x 2 pixels and quality 1 for one mask pixel per source
        // pixel.
        const auto expected = ExpectedMask(shapesPng, false, each.quality == 0 ? 2 : 1, 1);
        ASSERT_TRUE(expected);
        EXPECT_EQ(mask->GetBits(), expected->GetBits()) << each.quality;
        // Removed so that the next quality cannot pass by reading the file of this one.
        std::filesystem::remove(Path("menu/button_hitmap.bmp"));
    }
}

TEST_F(HitmapComponentTest, TheWrittenFileReadsTheSameInOtherToolsTheRendererAndTheWidget) {
    const auto generator = MakeGenerator("Plain.png", 1, 0);
    ASSERT_TRUE(generator->GenerateHitmap());
    EXPECT_EQ(panel->GetHitmapFile(), "plain_hitmap.bmp");
    const std::string file = Path("plain_hitmap.bmp");
    const std::string bytes = ReadFileBytes(file);
    const auto expected = ExpectedMask(shapesPng, false, 2, 1);
    ASSERT_TRUE(expected && expected->IsValid());
    const int width = expected->GetWidth();
    const int height = expected->GetHeight();

    // ImageMagick: a 1-bit picture of the mask's size.
    TempDir dir;
    // The output goes through a file because RunTool is used here for its exit code alone.
    ASSERT_EQ(RunTool("identify -format '%w %h %z' " + Quote(file) + " > " + Quote(dir.File("identify.txt"))), 0);
    EXPECT_EQ(ReadFileBytes(dir.File("identify.txt")), "50 30 1");

    // PIL: mode "1", and every pixel equals the block average of the source alpha (>= 128),
    // computed from ImageMagick's own alpha extraction.
    ASSERT_EQ(RunTool("convert " + Quote(game.Program() + "Game/Plain.png") + " -alpha extract -depth 8 gray:" +
                      Quote(dir.File("alpha.gray"))),
              0);
    const std::string script = dir.File("check.py");
    // The script repeats the block average without any engine code. Alphas 255, 255, 0, 0 sum to
    // 510, and 510 // 4 = 127 leaves the pixel clear; with 255, 255, 2, 0 the sum is 512 and 128
    // sets it. A failed assert also ends Python with a non-zero code, so the exit code covers
    // every check.
    WriteFileBytes(script, R"(import sys
from PIL import Image
image = Image.open(sys.argv[1])
assert image.mode == "1", image.mode
assert image.size == (50, 30), image.size
alpha = open(sys.argv[2], "rb").read()
assert len(alpha) == 100 * 60
bad = 0
for y in range(30):
    for x in range(50):
        total = sum(alpha[(2 * y + dy) * 100 + 2 * x + dx] for dy in (0, 1) for dx in (0, 1))
        want = total // 4 >= 128
        if (image.getpixel((x, y)) != 0) != want:
            bad += 1
if bad:
    print("pixels differing:", bad)
sys.exit(1 if bad else 0)
)");
    EXPECT_EQ(RunTool("/usr/bin/python3 " + Quote(script) + " " + Quote(file) + " " + Quote(dir.File("alpha.gray"))), 0);

    // The renderer's own loader: white where the mask is set.
    CGfxStream stream(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    Image32BitHitmapLoader loader;
    ASSERT_TRUE(loader.Load(stream, false));
    ASSERT_EQ(loader.GetWidth(), width);
    ASSERT_EQ(loader.GetHeight(), height);

    // The same file as a widget's hit map: one widget unit per source pixel.
    const auto widget = Make("Loaded");
    // The widget has the size of the source, 100 x 60, while the mask is 50 x 30, so the hit test
    // has to scale the position down.
    widget->SetWidth(static_cast<float>(kWidth));
    widget->SetHeight(static_cast<float>(kHeight));
    widget->SetHitmapFile(panel->GetHitmapFile());
    int solid = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // TestPoint takes fractions of the picture. The added half aims at the middle of a
            // mask pixel, away from the borders where rounding could choose the neighbour: x = 0
            // of 50 gives 0.01.
            const bool set = expected->TestPoint((x + 0.5f) / width, (y + 0.5f) / height);
            solid += set ? 1 : 0;
            std::uint32_t pixel = 0;
            // Four bytes per loaded pixel, copied out so that the row needs no particular
            // alignment.
            std::memcpy(&pixel, loader.GetRow(y) + x * 4, 4);
            EXPECT_EQ(pixel == 0xFFFFFFFFu, set) << "renderer at " << x << "," << y;
            // A mask pixel covers two widget units, and 2x + 1 is its middle: pixel 3 spans 6 to 8
            // and is tested at 7.
            EXPECT_EQ(widget->HitTest(2.0f * x + 1.0f, 2.0f * y + 1.0f), set) << "widget at " << x << "," << y;
        }
    }
    // Guards the loop above, where a mask wholly set or wholly clear could agree everywhere and
    // prove nothing.
    EXPECT_GT(solid, 100);
    EXPECT_LT(solid, width * height);
}

TEST_F(HitmapComponentTest, ADxt5TextureGivesTheMaskOfItsPicture) {
    for (const int mode : {0, 1}) {
        // Quality 1 keeps the full size, so each source pixel is compared by itself. The file of
        // mode 0 is still there when mode 1 runs, so the second pass also writes over an existing
        // file.
        const auto generator = MakeGenerator("Cover.dds", mode, 1);
        ASSERT_TRUE(generator->GenerateHitmap()) << mode;
        EXPECT_EQ(panel->GetHitmapFile(), "cover_hitmap.bmp");
        ByteStringReader stream(Written("cover_hitmap.bmp"));
        const auto mask = CHitmapImage::CreateFromStream(stream);
        ASSERT_TRUE(mask && mask->IsValid());
        // DXT5 keeps alpha 0 and 255 exactly and moves the in-between values a little: the
        // mask is the PNG's but for a few edge pixels.
        const auto fromPng = ExpectedMask(shapesPng, false, 1, mode);
        ASSERT_EQ(mask->GetWidth(), kWidth);
        ASSERT_EQ(mask->GetHeight(), kHeight);
        int solid = 0;
        int differing = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const float fx = (x + 0.5f) / kWidth;
                const float fy = (y + 0.5f) / kHeight;
                solid += mask->TestPoint(fx, fy) ? 1 : 0;
                differing += mask->TestPoint(fx, fy) != fromPng->TestPoint(fx, fy) ? 1 : 0;
            }
        }
        // The bound is 6000 / 5 = 1200 pixels. The opaque rectangle alone covers 29 x 43 = 1247,
        // so a correct mask passes whatever becomes of the half-transparent bar.
        EXPECT_GT(solid, kWidth * kHeight / 5) << mode;
        // At most 60 of the 6000 pixels may differ.
        EXPECT_LE(differing, kWidth * kHeight / 100) << mode;
    }
}

TEST_F(HitmapComponentTest, TheGenerationBaseWinsOverTextureNameWhichWinsOverTexture) {
    struct Case {
        const char* base;
        const char* textureName;
        const char* texture;
        const char* written;
    };
    // The pictures hold the same bytes, so only the name of the written file tells which source
    // was used. Each row empties the winner of the row before.
    const Case cases[] = {
        {"other.png", "Plain.png", "third.png", "other_hitmap.bmp"},
        {"", "Plain.png", "third.png", "plain_hitmap.bmp"},
        {"", "", "third.png", "third_hitmap.bmp"},
    };
    for (const Case& each : cases) {
        const auto generator = MakeGenerator(each.textureName, 1, 0);
        // Set after the generator exists, since the names are looked up when the generation runs.
        panel->texture = each.texture;
        EXPECT_TRUE(SetString(*generator, "Hitmap generation base", each.base));
        ASSERT_TRUE(generator->GenerateHitmap()) << each.written;
        EXPECT_EQ(panel->GetHitmapFile(), each.written);
        EXPECT_TRUE(game.Has("Game/" + std::string(each.written)));
        std::filesystem::remove(Path(each.written));
    }
}

TEST_F(HitmapComponentTest, NothingIsWrittenNorNamedWithoutAUsableImageModeOrTarget) {
    struct Case {
        const char* label;
        const char* texture;
        int mode;
        const char* wouldWrite;
    };
    // The last column is the file that must not appear. It is empty where there is no name to look
    // for, and for the locked target, where the folder of that name exists anyway.
    const Case cases[] = {
        {"no texture", "", 1, ""},
        {"neither PNG nor DDS", "photo.jpg", 1, "photo_hitmap.bmp"},
        {"missing file", "missing.png", 1, "missing_hitmap.bmp"},
        {"mode 2", "Plain.png", 2, "plain_hitmap.bmp"},
        {"mode -1", "Plain.png", -1, "plain_hitmap.bmp"},
        {"a path out of the game", "../Plain.png", 1, "../plain_hitmap.bmp"},
        {"an absolute path", "/tmp/Plain.png", 1, "plain_hitmap.bmp"},
        {"the file cannot be opened for writing", "locked.png", 1, ""},
    };
    for (const Case& each : cases) {
        const auto generator = MakeGenerator(each.texture, each.mode, 0);
        // The command gives no result, so the generator is also called directly for its return
        // value. The checks below then hold after both attempts.
        UseGenerateCommand(*generator);
        EXPECT_FALSE(generator->GenerateHitmap()) << each.label;
        EXPECT_EQ(panel->GetHitmapFile(), "old.bmp") << each.label;
        if (each.wouldWrite[0] != '\0') {
            EXPECT_FALSE(std::filesystem::exists(Path(each.wouldWrite))) << each.label;
        }
    }
    // The folder in the way must still be a folder, neither removed nor replaced by a file.
    EXPECT_TRUE(std::filesystem::is_directory(Path("locked_hitmap.bmp")));
}

} // namespace Velto::Test
