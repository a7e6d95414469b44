/*
 * Feeds CKyveAtlasManager atlas files built in memory and checks which files it opens, which
 * entries it accepts and what positions and sizes it reports. The builder functions nest as the
 * binary form does: a file holds packs, a pack holds atlases and an atlas holds entries, so a test
 * can damage one level and keep the others sound. AtlasFixture joins a manager to fakes for
 * configuration, load description and files, and the file fake records the names asked for and
 * opened. A test adds its files first, then calls ReloadAtlases or InitAtlases, and then looks
 * paths up.
 */
#include "io/kyve_atlas_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "support/fake_data_files.h"

namespace Velto {
namespace {

using Test::FakeConfig;
using Test::FakeDataFiles;
using Test::FakeLoadInfo;

// Builders of the binary chunk form.
std::string U32(std::uint32_t value) {
    // The lowest byte comes first, whatever the byte order of the machine: 256 becomes 00 01 00
    // 00.
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}
// Copies the bit pattern of the float instead of converting its value, so a NaN also reaches the
// file unchanged.
std::string F32(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return U32(bits);
}
// The length in bytes comes first and no terminator follows.
std::string Text(const std::string& text) { return U32(static_cast<std::uint32_t>(text.size())) + text; }
// A chunk is a kind byte, a version byte, a 32-bit size and the body. The size counts the 6 header
// bytes too, so a body of 4 bytes is stored with size 10. A reader can therefore step over a chunk
// it does not know.
std::string Chunk(int kind, int version, const std::string& body) {
    return std::string{static_cast<char>(kind), static_cast<char>(version)} +
           U32(static_cast<std::uint32_t>(6 + body.size())) + body;
}
std::string Joined(const std::vector<std::string>& parts) {
    std::string all;
    for (const std::string& part : parts) all += part;
    return all;
}
// The edges are in atlas pixels and stored as left, right, top, bottom, which is not the left,
// top, right, bottom order of SAtlasRect. The source size is written from version 2 on, and
// version 1 drops the two arguments.
std::string Entry(const std::string& path, float left, float right, float top, float bottom, bool rotated,
                  int version = 1, std::uint32_t sourceWidth = 0, std::uint32_t sourceHeight = 0) {
    std::string body = Text(path) + F32(left) + F32(right) + F32(top) + F32(bottom) + std::string(1, rotated ? 1 : 0);
    if (version >= 2) body += U32(sourceWidth) + U32(sourceHeight);
    return Chunk(4, version, body);
}
// The entry count is taken from the list, so it also counts chunks in it that the manager is going
// to skip. Pack and AtlasFile count their parts in the same way.
std::string Atlas(const std::string& name, float width, float height, const std::vector<std::string>& entries) {
    return Chunk(3, 1, Text(name) + F32(width) + F32(height) + U32(static_cast<std::uint32_t>(entries.size())) +
                           Joined(entries));
}
std::string Pack(const std::vector<std::string>& atlases) {
    return Chunk(2, 1, U32(static_cast<std::uint32_t>(atlases.size())) + Joined(atlases));
}
std::string AtlasFile(const std::vector<std::string>& packs) {
    return Chunk(1, 1, U32(static_cast<std::uint32_t>(packs.size())) + Joined(packs));
}
// One atlas "sheet" of 256x128 holding the given entries.
std::string OneAtlas(const std::vector<std::string>& entries) { return AtlasFile({Pack({Atlas("Sheet", 256, 128, entries)})}); }

// Members are built in the order they are declared, so the fakes exist before the manager that is
// given them. Tests fill them after construction and the manager sees the changes.
struct AtlasFixture {
    FakeConfig config;
    FakeLoadInfo loadInfo;
    FakeDataFiles files;
    CKyveAtlasManager manager{config, loadInfo, files};
};

TEST(KyveAtlasManager, PackagesAndLocalizedPackagesNameTheFiles) {
    AtlasFixture f;
    // With languages and packages filled in, file names are made from the package names, and a
    // localized package adds the language as a suffix: "main" with "de" gives "atlas_main_de".
    f.loadInfo.languages["de"] = {};
    f.loadInfo.packages = {"main", "extra"};
    f.loadInfo.localizedPackages = {"main"};
    f.files.language = "de";
    // Both files hold "b.png" and this one alone holds "a.png", so the atlas names below show
    // which file each entry came from.
    f.files.Add("atlas_main.veltoatlas", OneAtlas({Entry("a.png", 0, 10, 0, 10, false), Entry("b.png", 0, 10, 0, 10, false)}));
    f.files.Add("atlas_main_de.veltoatlas", AtlasFile({Pack({Atlas("SheetDe", 64, 64, {Entry("b.png", 0, 20, 0, 20, false)})})}));
    // Present, but only binary files are read with a load description.
    f.files.Add("atlas.xml", "<AtlasData/>");

    f.manager.ReloadAtlases();
    // All plain packages come before the localized ones. "extra" is asked for but was not added,
    // so it is missing from the list of opened files.
    EXPECT_EQ(f.files.existsAsked,
              (std::vector<std::string>{"atlas_main.veltoatlas", "atlas_extra.veltoatlas", "atlas_main_de.veltoatlas"}));
    EXPECT_EQ(f.files.openedWithMode,
              (std::vector<std::string>{"atlas_main.veltoatlas (memory)", "atlas_main_de.veltoatlas (memory)"}));
    EXPECT_EQ(f.manager.GetAtlasName("a.png"), "Sheet");
    // The localized file is read later and wins.
    EXPECT_EQ(f.manager.GetAtlasName("b.png"), "SheetDe");
}

TEST(KyveAtlasManager, WithoutLoadDescriptionBinaryThenXmlPerName) {
    AtlasFixture f;
    f.files.Add("atlas.veltoatlas", std::string("\x01\x02") + U32(10) + U32(0)); // wrong file version
    // The binary file of this name is refused at its header, so the XML form of the same name is
    // read in its place.
    f.files.Add("atlas.xml",
                "<AtlasData><AtlasPack><AtlasTexture filename=\"Sheet.PNG\">"
                "<Texture filename=\"X.png\" atlas_width=\"100\" atlas_height=\"100\" right=\"10\" bottom=\"10\"/>"
                "</AtlasTexture></AtlasPack></AtlasData>");
    // The second name has the language "en" in front. Its binary form is sound, so the XML file
    // beside it must stay unopened.
    f.files.Add("enatlas.veltoatlas", OneAtlas({Entry("y.png", 0, 10, 0, 10, false)}));
    f.files.Add("enatlas.xml", "<AtlasData/>");

    f.manager.ReloadAtlases();
    EXPECT_EQ(f.files.openedWithMode, (std::vector<std::string>{"atlas.veltoatlas (memory)", "atlas.xml",
                                                         "enatlas.veltoatlas (memory)"}));
    // Atlas names from XML are turned to lower case, while those from the binary form keep their
    // spelling, as "Sheet" on the next line shows.
    EXPECT_EQ(f.manager.GetAtlasName("x.png"), "sheet.png");
    EXPECT_EQ(f.manager.GetAtlasName("y.png"), "Sheet");

    // A reload starts from an empty table.
    AtlasFixture empty;
    empty.manager.ReloadAtlases();
    // With no files at all, both forms are tried for both names, and binary comes first each time.
    // A missing file is no error and leaves the table empty.
    EXPECT_EQ(empty.files.openedWithMode,
              (std::vector<std::string>{"atlas.veltoatlas (memory)", "atlas.xml", "enatlas.veltoatlas (memory)",
                                        "enatlas.xml"}));
    EXPECT_FALSE(empty.manager.IsInAtlas("x.png"));
}

TEST(KyveAtlasManager, LookUpsFoldOnlyAsciiLetters) {
    AtlasFixture f;
    ASSERT_TRUE(f.files.language == "en");
    f.files.Add("atlas.veltoatlas", OneAtlas({Entry("Images/Btn.png", 0, 10, 0, 10, false)}));
    f.manager.ReloadAtlases();

    // Case is ignored on both sides, as the entry was stored with capitals. Slashes are not
    // unified and the extension is not optional, so the last two spellings miss.
    EXPECT_TRUE(f.manager.IsInAtlas("images/btn.png"));
    EXPECT_TRUE(f.manager.IsInAtlas("IMAGES/BTN.PNG"));
    EXPECT_FALSE(f.manager.IsInAtlas("images\\btn.png"));
    EXPECT_FALSE(f.manager.IsInAtlas("images/btn"));
}

TEST(KyveAtlasManager, EntryGeometry) {
    AtlasFixture f;
    // Three entries cover the same area of 100 by 50 pixels. The last one has its opposite edges
    // exchanged and still has to give positive sizes. It is also version 2, with a source size of
    // its own.
    f.files.Add("atlas.veltoatlas",
                OneAtlas({Entry("flat.png", 10, 110, 20, 70, false), Entry("turned.png", 10, 110, 20, 70, true),
                          Entry("sized.png", 110, 10, 70, 20, true, 2, 400, 300)}));
    f.manager.ReloadAtlases();

    struct Case {
        const char* path;
        bool rotated;
        std::int32_t width, height, sourceWidth, sourceHeight;
    };
    // Rotation exchanges width and height, so 100 by 50 in the atlas becomes 50 by 100. A source
    // size from version 2 is reported as stored, here 400 by 300, and is not exchanged.
    const Case cases[] = {
        {"flat.png", false, 100, 50, 100, 50},
        // Version 1 source sizes are the sizes before the exchange.
        {"turned.png", true, 50, 100, 100, 50},
        {"sized.png", true, 50, 100, 400, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string atlasName;
        SAtlasRect uv;
        bool rotated = false;
        std::int32_t width = 0, height = 0, sourceWidth = 0, sourceHeight = 0;
        ASSERT_TRUE(f.manager.GetTextureInfo(c.path, atlasName, uv, rotated, width, height, sourceWidth, sourceHeight));
        EXPECT_EQ(atlasName, "Sheet");
        EXPECT_EQ(rotated, c.rotated);
        EXPECT_EQ(f.manager.IsRotated(c.path), c.rotated);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        EXPECT_EQ(sourceWidth, c.sourceWidth);
        EXPECT_EQ(sourceHeight, c.sourceHeight);
    }

    const SAtlasRect uv = f.manager.GetUVRect("flat.png");
    // Pixel edges are divided by the atlas size of 256 by 128: 10/256 is 0.0390625, 110/256 is
    // 0.4296875, 20/128 is 0.15625 and 70/128 is 0.546875.
    EXPECT_FLOAT_EQ(uv.left, 0.0390625f);
    EXPECT_FLOAT_EQ(uv.right, 0.4296875f);
    EXPECT_FLOAT_EQ(uv.top, 0.15625f);
    EXPECT_FLOAT_EQ(uv.bottom, 0.546875f);

    // The rectangle passed in is relative to the texture, with 0 to 1 spanning it, so the full
    // square must give exactly the entry's own rectangle.
    const SAtlasRect whole = f.manager.TransformRect("flat.png", {0, 0, 1, 1});
    EXPECT_FLOAT_EQ(whole.left, uv.left);
    EXPECT_FLOAT_EQ(whole.top, uv.top);
    EXPECT_FLOAT_EQ(whole.right, uv.right);
    EXPECT_FLOAT_EQ(whole.bottom, uv.bottom);
    // Rotated, the texture's x runs along the atlas's y.
    const SAtlasRect half = f.manager.TransformRect("turned.png", {0, 0, 0.5f, 1});
    // "turned.png" has the same edges as "flat.png", so uv serves for both. The left half of the
    // texture keeps the full atlas width and takes the upper half of the height, ending at 0.15625
    // + 0.390625 * 0.5 = 0.3515625.
    EXPECT_FLOAT_EQ(half.left, uv.left);
    EXPECT_FLOAT_EQ(half.top, uv.top);
    EXPECT_FLOAT_EQ(half.right, uv.right);
    EXPECT_FLOAT_EQ(half.bottom, uv.top + (uv.bottom - uv.top) * 0.5f);

    const auto transformer = f.manager.GetUVTransformer("turned.png");
    ASSERT_TRUE(transformer);
    EXPECT_TRUE(transformer->rotated);
    EXPECT_FLOAT_EQ(transformer->uvRight, uv.right);
}

TEST(KyveAtlasManager, UnknownPathsGiveTheDefaults) {
    // Nothing is loaded here, so these are also the answers a caller gets before the first load.
    AtlasFixture f;
    EXPECT_FALSE(f.manager.IsInAtlas("none.png"));
    EXPECT_EQ(f.manager.GetAtlasName("none.png"), "");
    // The default rectangle runs from 0 to 1, which covers a whole texture.
    const SAtlasRect rect = f.manager.GetUVRect("none.png");
    EXPECT_EQ(rect.left, 0.0f);
    EXPECT_EQ(rect.bottom, 1.0f);
    // The rectangle passed in is not handed back for an unknown path. Its right edge was 0.5 and
    // the answer is 1, as in the default rectangle.
    const SAtlasRect moved = f.manager.TransformRect("none.png", {0.25f, 0.25f, 0.5f, 0.5f});
    EXPECT_EQ(moved.right, 1.0f);
    EXPECT_FALSE(f.manager.GetUVTransformer("none.png"));
    EXPECT_FALSE(f.manager.IsRotated("none.png"));
    // The starting values differ from any default, so the checks below show that a failed
    // GetTextureInfo leaves these outputs as they were.
    std::string name = "kept";
    SAtlasRect uv{9, 9, 9, 9};
    bool rotated = true;
    std::int32_t width = 7, height = 7, sourceWidth = 7, sourceHeight = 7;
    EXPECT_FALSE(f.manager.GetTextureInfo("none.png", name, uv, rotated, width, height, sourceWidth, sourceHeight));
    EXPECT_EQ(name, "kept");
    EXPECT_EQ(uv.left, 9.0f);
    EXPECT_TRUE(rotated);
    EXPECT_EQ(width, 7);
}

TEST(KyveAtlasManager, UnexpectedChunksAreSkippedBySize) {
    AtlasFixture f;
    // One chunk is out of place at each level: an unknown kind among the packs, an unknown version
    // among the atlases and another among the entries. Each takes up one of the counted places,
    // and reading must go on at the chunk behind it.
    f.files.Add("atlas.veltoatlas",
                AtlasFile({Chunk(9, 1, "unknown pack"),
                           Pack({Chunk(3, 7, "odd atlas"),
                                 Atlas("Sheet", 256, 128,
                                       {Entry("before.png", 0, 10, 0, 10, false),
                                        Chunk(4, 3, Text("v3.png") + std::string(40, '\x55')),
                                        Entry("after.png", 0, 10, 0, 10, false)})})}));
    f.manager.ReloadAtlases();
    EXPECT_TRUE(f.manager.IsInAtlas("before.png"));
    // The body begins with a path just as in the known versions, but an entry of an unknown
    // version must not be read even in part.
    EXPECT_FALSE(f.manager.IsInAtlas("v3.png"));
    EXPECT_TRUE(f.manager.IsInAtlas("after.png"));
}

TEST(KyveAtlasManager, DamagedBinaryFilesStopWithoutHarm) {
    // Has one entry of each version, so the cuts below also fall inside the source size that
    // version 2 adds.
    const std::string good = OneAtlas({Entry("a.png", 0, 10, 0, 10, false), Entry("b.png", 0, 10, 0, 10, false, 2, 5, 5)});
    // Every truncation reads what is complete and stops.
    for (std::size_t length = 0; length <= good.size(); ++length) {
        // A new fixture for each length keeps entries of an earlier round out of the table. For
        // the shortened files, the test is that ReloadAtlases returns.
        AtlasFixture f;
        f.files.Add("atlas.veltoatlas", good.substr(0, length));
        f.manager.ReloadAtlases();
        if (length == good.size()) {
            EXPECT_TRUE(f.manager.IsInAtlas("b.png"));
        }
    }

    struct Case {
        const char* name;
        std::string bytes;
        bool aEntered;
    };
    // An entry that is complete is kept even if the counts around it promise far more. A chunk
    // size of 2 is less than the 6 header bytes, so reading ends there and the sound pack behind
    // it is not reached. An atlas whose width is 0 or whose height is NaN cannot give positions,
    // so its entries are left out.
    const Case cases[] = {
        {"counts far beyond the file", Chunk(1, 1, U32(0xFFFFFFFF) + Chunk(2, 1, U32(0xFFFFFFFF) +
                                          Chunk(3, 1, Text("S") + F32(8) + F32(8) + U32(0xFFFFFFFF) +
                                                           Entry("a.png", 0, 1, 0, 1, false)))),
         true},
        {"chunk smaller than its header", Chunk(1, 1, U32(3) + std::string{9, 1} + U32(2) + Pack({Atlas("S", 8, 8, {Entry("a.png", 0, 1, 0, 1, false)})})), false},
        {"chunk beyond the file", Chunk(1, 1, U32(2) + std::string{9, 1} + U32(0x7FFFFFF0)), false},
        {"atlas height no number", AtlasFile({Pack({Atlas("S", 256, std::nanf(""), {Entry("a.png", 0, 10, 0, 10, false)})})}), false},
        {"atlas without size", AtlasFile({Pack({Atlas("S", 0, 128, {Entry("a.png", 0, 10, 0, 10, false)})})}), false},
        {"string length beyond the file", Chunk(1, 1, U32(1) + Chunk(2, 1, U32(1) + Chunk(3, 1, U32(0x7FFFFFFF)))), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AtlasFixture f;
        f.files.Add("atlas.veltoatlas", c.bytes);
        f.manager.ReloadAtlases();
        EXPECT_EQ(f.manager.IsInAtlas("a.png"), c.aEntered);
        // The binary header was sound, so the XML form was not tried.
        EXPECT_EQ(f.files.openedWithMode.front(), "atlas.veltoatlas (memory)");
        // An attempt at "atlas.xml" would stand here in second place, so this entry shows that
        // damage behind a sound header does not lead to the XML form.
        EXPECT_EQ(f.files.openedWithMode.at(1), "enatlas.veltoatlas (memory)");
    }
}

TEST(KyveAtlasManager, XmlForm) {
    AtlasFixture f;
    // Only the direct path AtlasData, AtlasPack, AtlasTexture, Texture counts. Anything else is
    // skipped with all it contains, so the AtlasData inside Other and the textures inside Meta and
    // Skip are ignored. The entries stand in a deliberate order: the Texture with content comes
    // late, between good ones and one that must not be reached.
    f.files.Add("atlas.xml",
                "<?xml version=\"1.0\"?>\n"
                "<Other><AtlasData/></Other>\n"
                "<AtlasData>\n"
                "  <Meta><AtlasPack><AtlasTexture filename=\"hidden\"><Texture filename=\"hidden.png\"/>"
                "</AtlasTexture></AtlasPack></Meta>\n"
                "  <AtlasPack>\n"
                "    <Note>text</Note>\n"
                "    <AtlasTexture filename=\"Atlas/Main.PNG\">\n"
                "      <Texture filename=\"Images/Door.PNG\" atlas_width=\"256\" atlas_height=\"128\" left=\"10\""
                " right=\"110\" top=\"20\" bottom=\"70\" flipped=\"TRUE\" uni_width=\"120\" uni_height=\"60\"/>\n"
                "      <Skip><Texture filename=\"skipped.png\"/></Skip>\n"
                "      <Texture filename=\"plain.png\" atlas_width=\"100\" atlas_height=\"100\" right=\"5\""
                " bottom=\"5\" flipped=\"yes\"></Texture>\n"
                "      <Texture filename=\"nosize.png\" right=\"5\" bottom=\"5\"/>\n"
                "      <Texture filename=\"text.png\" atlas_width=\"100\" atlas_height=\"100\">oops</Texture>\n"
                "      <Texture filename=\"late.png\" atlas_width=\"100\" atlas_height=\"100\"/>\n"
                "    </AtlasTexture>\n"
                "  </AtlasPack>\n"
                "</AtlasData>\n");
    f.manager.ReloadAtlases();

    std::string atlasName;
    SAtlasRect uv;
    bool rotated = false;
    std::int32_t width = 0, height = 0, sourceWidth = 0, sourceHeight = 0;
    // The file spells the path "Images/Door.PNG", and the lower-case form finds it.
    ASSERT_TRUE(f.manager.GetTextureInfo("images/door.png", atlasName, uv, rotated, width, height, sourceWidth,
                                         sourceHeight));
    EXPECT_EQ(atlasName, "atlas/main.png");
    // flipped="TRUE" counts as true whatever its case, while the "yes" on "plain.png" does not
    // count as true.
    EXPECT_TRUE(rotated);
    EXPECT_FLOAT_EQ(uv.left, 0.0390625f);
    EXPECT_FLOAT_EQ(uv.bottom, 0.546875f);
    // The edges span 100 by 50 pixels, and rotation exchanges them. The source size comes from
    // uni_width and uni_height and keeps its order.
    EXPECT_EQ(width, 50);
    EXPECT_EQ(height, 100);
    EXPECT_EQ(sourceWidth, 120);
    EXPECT_EQ(sourceHeight, 60);

    // An opening and closing tag with nothing between them is as good as an empty element. This
    // entry also stands before the one that stops the read, so it is kept.
    EXPECT_TRUE(f.manager.IsInAtlas("plain.png"));
    EXPECT_FALSE(f.manager.IsRotated("plain.png"));
    EXPECT_FALSE(f.manager.IsInAtlas("hidden.png"));
    EXPECT_FALSE(f.manager.IsInAtlas("skipped.png"));
    // An atlas size of 0 cannot place a texture.
    EXPECT_FALSE(f.manager.IsInAtlas("nosize.png"));
    // A Texture with content stops the whole read.
    EXPECT_FALSE(f.manager.IsInAtlas("text.png"));
    // This element has nothing wrong with it and is missing only because reading had already
    // stopped at the one before it.
    EXPECT_FALSE(f.manager.IsInAtlas("late.png"));
}

TEST(KyveAtlasManager, PartsAndLayout) {
    AtlasFixture f;
    // "bar" and "thin" have no entries of their own and exist only through their _left, _center
    // and _right pieces. The two sets differ just in the left piece, which is 10 pixels wide in
    // one and 1 in the other.
    f.files.Add("atlas.veltoatlas",
                OneAtlas({Entry("bar_left", 0, 10, 0, 30, false), Entry("bar_center", 0, 20, 0, 30, false),
                          Entry("bar_right", 0, 12, 0, 30, false), Entry("thin_left", 0, 1, 0, 30, false),
                          Entry("thin_center", 0, 20, 0, 30, false), Entry("thin_right", 0, 12, 0, 30, false),
                          Entry("single", 0, 16, 0, 8, false)}));
    f.manager.ReloadAtlases();

    std::vector<std::string> names;
    std::vector<SAtlasRect> rects;
    std::int32_t width = 0, height = 0;
    ASSERT_TRUE(f.manager.GetParts("bar", 3, names, rects, width, height));
    // The centre comes last in the list, although it lies between the other two.
    EXPECT_EQ(names, (std::vector<std::string>{"bar_left", "bar_right", "bar_center"}));
    // The centre overlaps each side piece by 2 pixels, so the total is 10 + 20 + 12 - 4 = 38.
    EXPECT_EQ(width, 38);
    EXPECT_EQ(height, 30);
    ASSERT_EQ(rects.size(), 3u);
    // Each row is left, top, right, bottom. The centre starts at 10 - 2 = 8 and ends at 28, and
    // the right piece starts 2 before that, at 26, and ends at 38.
    const float expected[3][4] = {{0, 0, 10, 30}, {26, 0, 38, 30}, {8, 0, 28, 30}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(rects[i].left, expected[i][0]);
        EXPECT_EQ(rects[i].top, expected[i][1]);
        EXPECT_EQ(rects[i].right, expected[i][2]);
        EXPECT_EQ(rects[i].bottom, expected[i][3]);
    }

    // All three pieces exist, but the left one is 1 pixel wide and so narrower than the overlap of
    // 2. No parts are given.
    EXPECT_FALSE(f.manager.GetParts("thin", 3, names, rects, width, height));
    EXPECT_FALSE(f.manager.GetParts("missing", 3, names, rects, width, height));
    // A layout of 2 is refused before the list of names is touched, so the text put in here must
    // still be there.
    names = {"untouched"};
    EXPECT_FALSE(f.manager.GetParts("bar", 2, names, rects, width, height));
    EXPECT_EQ(names, std::vector<std::string>{"untouched"});
    ASSERT_TRUE(f.manager.GetParts("single", 1, names, rects, width, height));
    EXPECT_EQ(width, 16);
    EXPECT_EQ(height, 8);
    EXPECT_EQ(rects.at(0).right, 16.0f);

    // The answer is the number of parts to ask GetParts for: 1 for a plain entry, 3 for a set of
    // pieces and 0 if neither is found. Case is ignored here too.
    EXPECT_EQ(f.manager.GetLayout("single"), 1);
    EXPECT_EQ(f.manager.GetLayout("bar"), 3);
    EXPECT_EQ(f.manager.GetLayout("BAR"), 3);
    EXPECT_EQ(f.manager.GetLayout("missing"), 0);
}

TEST(KyveAtlasManager, InitAtlasesFollowsUseAtlas) {
    const std::string bytes = OneAtlas({Entry("a.png", 0, 10, 0, 10, false)});
    {
        AtlasFixture f;
        f.files.Add("atlas.veltoatlas", bytes);
        f.manager.InitAtlases();
        // With no setting present, InitAtlases stores "0" itself and opens no file, so atlases are
        // off until the setting is changed.
        EXPECT_EQ(f.config.values.at("UseAtlas"), "0");
        EXPECT_TRUE(f.files.openedWithMode.empty());
        EXPECT_FALSE(f.manager.IsInAtlas("a.png"));
    }
    {
        AtlasFixture f;
        // The atlas file is present and sound, so the missing entry is due to the setting alone.
        f.config.values["UseAtlas"] = "0";
        f.files.Add("atlas.veltoatlas", bytes);
        f.manager.InitAtlases();
        EXPECT_FALSE(f.manager.IsInAtlas("a.png"));
    }
    {
        AtlasFixture f;
        f.config.values["UseAtlas"] = "1";
        f.files.Add("atlas.veltoatlas", bytes);
        f.manager.InitAtlases();
        EXPECT_TRUE(f.manager.IsInAtlas("a.png"));
        // Clearing drops the loaded entries although the setting is still "1".
        f.manager.ClearAtlases();
        EXPECT_FALSE(f.manager.IsInAtlas("a.png"));
    }
}

} // namespace
} // namespace Velto
