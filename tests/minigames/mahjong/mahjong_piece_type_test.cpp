// The mahjong piece types: faces in turn, and the hit-map generator: masks of PNG and DDS
// pictures made by ImageMagick, written beside them, read back by PIL and identify, and the
// bases and trees that write nothing. The name patterns are checked against Python's re.
#include "mahjong_fixture.h"

#include "io/file_system_fixture.h"
#include "io/image_data.h"
#include "io/image_readers.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "platform/kits/regex/regex_pattern.h"
#include "reflection/hierarchy_hook.h"
#include "scene/hitmap_image.h"
#include "support/byte_streams.h"

#include <filesystem>

namespace Velto::Test {
namespace {

// An ellipse of solid alpha on a transparent 64 x 32 canvas.
constexpr const char* kShape = "-size 64x32 xc:none -fill white -draw 'ellipse 32,16 24,12 0,360'";

// Single quotes keep a path with spaces together in the shell. The path itself must not contain a
// single quote.
std::string Quote(const std::string& path) { return "'" + path + "'"; }

// Gives each test a game folder on disk with real pictures, a file system over it and working
// regular expressions, so the generator runs from the ticked field to the written file.
class MahjongPieceTypeTest : public MahjongKit {
protected:
    void SetUp() override {
        MahjongKit::SetUp();
        // The search reports only whether there is a match; the positions it finds are dropped.
        core.regexSearch = [](const std::string& pattern, const std::string& text) {
            std::size_t start = 0;
            std::size_t end = 0;
            return RegexPattern(pattern).Search(text, 0, start, end);
        };
        core.regexReplace = [](const std::string& pattern, const std::string& text, const std::string& replacement) {
            return RegexPattern(pattern).ReplaceAll(text, replacement);
        };
        // Lives only until the end of SetUp, so both pictures are read into strings before the
        // directory goes.
        TempDir made;
        ASSERT_EQ(RunTool(std::string("convert ") + kShape + " PNG32:" + Quote(made.File("shape.png"))), 0);
        // Converted from the PNG and left uncompressed, so both files hold the same pixels and
        // their masks can be compared bit by bit.
        ASSERT_EQ(RunTool("convert " + Quote(made.File("shape.png")) + " -define dds:compression=none " +
                          Quote(made.File("shape.dds"))),
                  0);
        png = ReadFileBytes(made.File("shape.png"));
        dds = ReadFileBytes(made.File("shape.dds"));
        ASSERT_FALSE(png.empty());
        ASSERT_FALSE(dds.empty());
        folder.Put("Game/Pieces/Bamboo3.png", png);
        folder.Put("Game/tiles/Dot5.dds", dds);
        folder.Put("Game/Pieces/photo.jpg", "not looked at");
        // Gives the two x.png cases of the refusal test a real picture of that name in the game
        // folder.
        folder.Put("Game/x.png", png);
        // Stored in the package only, with no loose file of that name beside it.
        folder.PutPackage("Game", {{"Inside.png", png}});
        core.fileSystem = std::shared_ptr<CFileSystem>(MakeFileSystem(Roots("Game")).release());
        game = Make<CMahjongMinigame>("Mahjong");
    }
    void TearDown() override {
        // Lets go of the file system while the folder it reads still exists; the folder is a
        // member and outlives TearDown.
        core.fileSystem.reset();
        MahjongKit::TearDown();
    }
    // Ticks "Generate hitmap" as the editor does.
    static void Tick(CMahjongPieceType& type) {
        // Set through the property with the hierarchy hook in place, this counts as an edit and
        // starts the generator. Without the hook the same call only stores the flag.
        ASSERT_TRUE(type.FindProperty(CMahjongPieceType::kGenerateField, CMahjongPieceType::kGenerationGroup)
                        ->SetBool(true));
    }
    // Builds the mask to compare with, straight from the picture's bytes. The factor divides the
    // size: 2 turns 64 x 32 into 32 x 16. Gives null when the picture cannot be read.
    static std::shared_ptr<CHitmapImage> MaskOf(const std::string& bytes, bool isDds, int factor) {
        auto stream = std::make_shared<ByteStringReader>(bytes);
        const std::shared_ptr<SImageData> image = isDds ? LoadDdsImage(stream) : LoadPngImage(stream);
        return image ? CHitmapImage::CreateFromImage(*image, factor, 0) : nullptr;
    }
    std::string Path(const std::string& relative) const { return folder.Program() + "Game/" + relative; }

    GameFolder folder;
    std::string png;
    std::string dds;
};

// The fifth call gives "b.png" again, as the turn wraps round after the last face. The search
// wants the whole name in the same case, so neither "B.png" nor "b" is found.
TEST_F(MahjongPieceTypeTest, FacesComeInTurnAndAreFoundByExactName) {
    const auto type = AddType("Seasons", {"a.png", "b.png", "c.png"});
    std::vector<std::string> dealt;
    for (int k = 0; k < 5; ++k)
        dealt.push_back(type->NextTexture());
    EXPECT_EQ(dealt, (std::vector<std::string>{"a.png", "b.png", "c.png", "a.png", "b.png"}));
    EXPECT_TRUE(type->FindTexture("b.png"));
    EXPECT_FALSE(type->FindTexture("B.png"));
    EXPECT_FALSE(type->FindTexture("b"));
    // A type without faces has nothing to wrap round and gives an empty name.
    EXPECT_EQ(AddType("Empty", {})->NextTexture(), "");
}

TEST_F(MahjongPieceTypeTest, APngGivesAHalfSizeOneBitBitmapBesideIt) {
    const auto type = AddType("Bamboo", {"Pieces/Bamboo3.png"});
    Tick(*type);
    EXPECT_FALSE(type->IsGenerateRequested()) << "a one-shot command";
    // The stored name is the picture's in lower case, with ".png" replaced by "_hitmap.bmp" and
    // the folder kept in front.
    EXPECT_EQ(type->GetHitmapFile(), "pieces/bamboo3_hitmap.bmp");
    // On disk the folder keeps its own spelling, "Pieces"; only the new file's name is in lower
    // case.
    const std::string file = Path("Pieces/bamboo3_hitmap.bmp");
    const std::string bytes = ReadFileBytes(file);
    constexpr int kW = 32;
    constexpr int kH = 16;
    // Bitmap rows are padded to whole groups of 32 bits: (32 + 31) / 32 is 1, times 4 gives 4
    // bytes a row.
    constexpr int kRow = (kW + 31) / 32 * 4;
    // 14 bytes of file header, 40 of picture header and two palette entries of 4 make 62; 16 rows
    // of 4 bytes bring the file to 126.
    ASSERT_EQ(bytes.size(), static_cast<std::size_t>(62 + kRow * kH));
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    // Each byte goes through an unsigned type first, or values from 0x80 up would be sign-extended
    // and spoil the others. The negative height is read through this as well.
    const auto le32 = [&](std::size_t at) {
        return static_cast<std::int32_t>(static_cast<std::uint8_t>(bytes[at]) |
                                         static_cast<std::uint8_t>(bytes[at + 1]) << 8 |
                                         static_cast<std::uint8_t>(bytes[at + 2]) << 16 |
                                         static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + 3])) << 24);
    };
    EXPECT_EQ(le32(18), kW);
    EXPECT_EQ(le32(22), -kH) << "rows top down";
    // Masks off the fourth byte of the palette entry, which is no colour. With black as entry 0
    // and white as entry 1, a set bit reads as white.
    EXPECT_EQ(le32(54) & 0xFFFFFF, 0) << "black first";
    EXPECT_EQ(le32(58) & 0xFFFFFF, 0xFFFFFF) << "then white";

    // Outside readers, pixel by pixel against the engine's own mask of the picture.
    const auto mask = MaskOf(png, false, 2);
    ASSERT_TRUE(mask && mask->IsValid());
    ASSERT_EQ(mask->GetWidth(), kW);
    TempDir dir;
    ASSERT_EQ(RunTool("identify -format '%w %h %z %k' " + Quote(file) + " > " + Quote(dir.File("id.txt"))), 0);
    // Width, height, bit depth and number of distinct colours. Two colours means the mask has both
    // solid and empty pixels.
    EXPECT_EQ(ReadFileBytes(dir.File("id.txt")), "32 16 1 2");
    std::string expected;
    int solid = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // Points are given as fractions of the size, and the added half aims at the middle of
            // a pixel: column 0 is asked at 0.5 / 32, not on its edge.
            const bool set = mask->TestPoint((x + 0.5f) / kW, (y + 0.5f) / kH);
            solid += set ? 1 : 0;
            expected += set ? '1' : '0';
        }
    // Rules out a mask that is nearly empty or completely full, which could match on both sides
    // and prove little.
    EXPECT_GT(solid, 50);
    EXPECT_LT(solid, kW * kH);
    WriteFileBytes(dir.File("want.txt"), expected);
    // A wrong mode or size ends the script through an assertion and differing pixels through exit
    // code 1, so every mismatch shows as a nonzero result.
    WriteFileBytes(dir.File("check.py"), R"(import sys
from PIL import Image
image = Image.open(sys.argv[1])
assert image.mode == "1", image.mode
assert image.size == (32, 16), image.size
want = open(sys.argv[2]).read()
got = "".join("1" if image.getpixel((x, y)) else "0" for y in range(16) for x in range(32))
sys.exit(0 if got == want else 1)
)");
    EXPECT_EQ(RunTool("/usr/bin/python3 " + Quote(dir.File("check.py")) + " " + Quote(file) + " " +
                      Quote(dir.File("want.txt"))),
              0);

    // Quality 1 keeps the size; the same file is written again.
    ASSERT_TRUE(type->FindProperty("Generation quality", CMahjongPieceType::kGenerationGroup)->SetInt(1));
    Tick(*type);
    // At full size a row takes (64 + 31) / 32 * 4 = 8 bytes and there are 32 rows, so the file
    // grows from 126 to 318 bytes.
    EXPECT_EQ(ReadFileBytes(file).size(), static_cast<std::size_t>(62 + 8 * 32));
}

TEST_F(MahjongPieceTypeTest, AnUncompressedDdsGivesTheSameMask) {
    const auto type = AddType("Dots", {"unused.png"});
    // A base that is filled in goes before the textures: "unused.png" does not exist, so a mask
    // can only come from the DDS.
    ASSERT_TRUE(type->FindProperty("Hitmap generation base", CMahjongPieceType::kGenerationGroup)
                    ->SetString("tiles\\Dot5.dds"));
    Tick(*type);
    // The field keeps the backslash as it was typed, while the file is found on disk under the
    // ordinary folder path.
    EXPECT_EQ(type->GetHitmapFile(), "tiles\\dot5_hitmap.bmp");
    const std::string bytes = ReadFileBytes(Path("tiles/dot5_hitmap.bmp"));
    ASSERT_FALSE(bytes.empty());
    ByteStringReader stream(bytes);
    // Reads the written bitmap back with the engine's own reader, which ties writer and reader to
    // the same bit order and row order.
    const auto written = CHitmapImage::CreateFromStream(stream);
    const auto fromPng = MaskOf(png, false, 2);
    ASSERT_TRUE(written && written->IsValid() && fromPng);
    EXPECT_EQ(written->GetBits(), fromPng->GetBits());
}

TEST_F(MahjongPieceTypeTest, BasesThatCannotBeUsedWriteNothingAndStillClearTheFlag) {
    const std::vector<std::pair<const char*, std::vector<std::string>>> cases = {
        {"a JPG", {"Pieces/photo.jpg"}},
        {"no base and no textures", {}},
        {"a folder leading out", {"..\\..\\x.png"}},
        {"an absolute path", {"/x.png"}},
        {"a picture only inside a package", {"Inside.png"}},
    };
    // Shows that the file system can open the packed picture, so its refusal below is not simply a
    // missing file.
    ASSERT_TRUE(core.fileSystem->OpenForRead("Inside.png")) << "the packed picture is there to be refused";
    // Counts the files before and after, so a mask written anywhere below the program folder is
    // noticed, whatever its name.
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Program()))
        files += entry.is_regular_file() ? 1 : 0;
    for (const auto& [what, textures] : cases) {
        SCOPED_TRACE(what);
        const auto type = AddType(what, textures);
        // A marker: a refused base must leave the earlier file name alone, neither emptied nor
        // replaced.
        ASSERT_TRUE(type->FindProperty("Hitmap file", "")->SetString("kept.bmp"));
        Tick(*type);
        EXPECT_FALSE(type->IsGenerateRequested());
        EXPECT_EQ(type->GetHitmapFile(), "kept.bmp");
    }
    std::size_t after = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Program()))
        after += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(after, files);

    // A separate tree of the kind used for inspection. The object is made in it directly, because
    // Make would put it into the test's own hierarchy.
    const std::shared_ptr<CHierarchy> editor = CreateHierarchy(true, false);
    const auto inspected = DynamicCast<CMahjongPieceType>(
        editor->NewObjectOfClass("Inspected", CMahjongPieceType::StaticClassInfo(), nullptr));
    ASSERT_TRUE(inspected);
    // The same picture gives a mask in the ordinary tree, so the tree is the only thing that can
    // stop it here.
    inspected->SetTextures({"Pieces/Bamboo3.png"});
    Tick(*inspected);
    EXPECT_FALSE(inspected->IsGenerateRequested());
    EXPECT_EQ(inspected->GetHitmapFile(), "");
    EXPECT_FALSE(std::filesystem::exists(Path("Pieces/bamboo3_hitmap.bmp"))) << "an inspection tree writes nothing";
    editor->Clear();
}

TEST_F(MahjongPieceTypeTest, AProjectSavedWithTheFlagSetWritesNothingWhenLoaded) {
    const auto type = AddType("Bamboo", {"Pieces/Bamboo3.png"});
    {
        // The flag as a project file carries it: set without an edit.
        IHierarchyHook* hook = GetHierarchyHook();
        // Without a hook the setter does not count as an edit. The old hook is put back right
        // after, before the project is saved and loaded.
        SetHierarchyHook(nullptr);
        type->FindProperty(CMahjongPieceType::kGenerateField, CMahjongPieceType::kGenerationGroup)->SetBool(true);
        SetHierarchyHook(hook);
    }
    // A generator run would have cleared the flag, so finding it set shows that none took place.
    ASSERT_TRUE(type->IsGenerateRequested());
    CMemoryStreamWriter xml;
    ASSERT_TRUE(hierarchy->SaveToXmlStream(xml));
    CMemoryStreamReader reader(xml.GetBytes());
    const std::shared_ptr<IXMLNode> node = LoadXML(&reader);
    // Loading into a second hierarchy gives a new object, whose flag can only come from the saved
    // XML.
    const auto copy = MakeSecondHierarchy();
    ASSERT_TRUE(node && copy->LoadFromXml(*node));
    const auto loaded = DynamicCast<CMahjongPieceType>(copy->FindObjectByPath("Mahjong")->FindChild("Bamboo"));
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->IsGenerateRequested()) << "the saved value came back";
    EXPECT_FALSE(std::filesystem::exists(Path("Pieces/bamboo3_hitmap.bmp")));
    EXPECT_EQ(loaded->GetHitmapFile(), "");
}

TEST_F(MahjongPieceTypeTest, TheNamePatternsMatchAsPythonsReDoes) {
    // Covers both kinds of slash, a drive letter, a wrong extension and a name with the extension
    // in its middle.
    const std::vector<std::string> names = {"Pieces/Bamboo3.png", "tiles\\Dot5.dds", "a.jpg", "x.PNG.bak",
                                            "C:\\a.png"};
    // At least one character that is allowed in a file name, then the extension; [.] stands for a
    // plain dot. They are in capitals because each name is put in capitals before the search.
    const std::vector<std::string> patterns = {"[^\\\\/:*?\"<>|]+[.]PNG", "[^\\\\/:*?\"<>|]+[.]DDS"};
    TempDir dir;
    std::string engine;
    std::string list;
    for (const std::string& name : names) {
        std::string upper = name;
        // The cast to unsigned char is needed, since toupper is undefined for negative values.
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        list += upper + "\n";
        // One digit for each pattern. The patterns are not tied to the end of the name, so
        // "X.PNG.BAK" gives 10 as well.
        for (const std::string& pattern : patterns)
            engine += core.regexSearch(pattern, upper) ? "1" : "0";
        // The replacement runs on every name, matched or not. "X.PNG.BAK" becomes
        // "X_hitmap.bmp.BAK", and "A.JPG" stays as it is.
        engine += " " + core.regexReplace("[.]PNG", upper, "_hitmap.bmp") + "\n";
    }
    WriteFileBytes(dir.File("names.txt"), list);
    WriteFileBytes(dir.File("patterns.txt"), patterns[0] + "\n" + patterns[1] + "\n");
    // Writes its lines in the same layout as the loop above, so the two texts can be compared
    // whole. The [:-1] drops the empty piece after the last line break.
    WriteFileBytes(dir.File("check.py"), R"(import re, sys
names = open(sys.argv[1]).read().split("\n")[:-1]
patterns = open(sys.argv[2]).read().split("\n")[:-1]
out = ""
for name in names:
    out += "".join("1" if re.search(p, name) else "0" for p in patterns)
    out += " " + re.sub(r"[.]PNG", "_hitmap.bmp", name) + "\n"
open(sys.argv[3], "w").write(out)
)");
    ASSERT_EQ(RunTool("/usr/bin/python3 " + Quote(dir.File("check.py")) + " " + Quote(dir.File("names.txt")) + " " +
                      Quote(dir.File("patterns.txt")) + " " + Quote(dir.File("python.txt"))),
              0);
    EXPECT_EQ(engine, ReadFileBytes(dir.File("python.txt")));
    // Two lines are also pinned by hand, so the test does not rest on the comparison alone: one
    // name that matches the first pattern and one that matches neither.
    EXPECT_NE(engine.find("10 PIECES/BAMBOO3_hitmap.bmp"), std::string::npos);
    EXPECT_NE(engine.find("00 A.JPG"), std::string::npos);
}

} // namespace
} // namespace Velto::Test
