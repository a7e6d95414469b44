/*
 * Checks the three ways to fill a load info object: from a binary stream, from an XML tree and
 * from build settings. Helpers assemble the binary form in layers, from lists and zoom bytes to a
 * device block to a whole file, so tests can cut or damage it at a known place. The two readers
 * get the device name from a source passed at construction, the build settings path takes it as an
 * argument, and an unmatched name falls back to the last entry. A read can answer false and still
 * leave some fields filled.
 */
#include "io/load_info.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/file_stream_reader.h"
#include "io/xml_node_ex.h"
#include "support/byte_streams.h"
#include "support/fake_build_settings.h"
#include "support/test_support.h"

namespace Velto {
namespace {

namespace support = ::Velto::Test;
using support::LeF32;
using support::LeText;
using support::LeU32;
using Texts = std::vector<std::string>;

// The name is captured by value, so the returned source stays valid after the argument is gone.
CLoadInfo::DeviceNameSource RunAs(std::string device) {
    return [device] { return std::optional<std::string>(device); };
}

std::string List(const Texts& texts) {
    std::string bytes = LeU32(static_cast<std::uint32_t>(texts.size()));
    for (const std::string& text : texts) bytes += LeText(text);
    return bytes;
}

// The prefix counts bytes, not factors: two factors give 8, ten factors with 8 extra bytes give
// 48. The filler lets a test supply more data than there are scene slots.
std::string Zoom(const std::vector<float>& factors, std::size_t extraBytes = 0) {
    std::string bytes;
    for (float factor : factors) bytes += LeF32(factor);
    bytes += std::string(extraBytes, '\x7F');
    return LeU32(static_cast<std::uint32_t>(bytes.size())) + bytes;
}

// Nothing in a block marks its fields, so their order is the format, and a piece added or moved
// here shifts all that follows. The tag is part of the texts so that a test can tell which block
// was read.
std::string Block(const std::string& tag, const std::string& zoom, bool clamp) {
    // The closing flag is built as a string of length 1 because a plain literal holding a zero
    // byte would append nothing.
    return List({tag + "_pkg", "shared"}) + List({tag + "_loc"}) + List({tag + ".xml"}) + LeText(tag + ".kyvefont") +
           LeText(tag == "windows" ? "webm" : "ogv") + LeU32(tag == "windows" ? 5 : 0) + zoom +
           std::string(1, clamp ? '\x01' : '\x00');
}

// Each block is preceded by its size, which lets a reader step over the entries of other devices.
// The single byte between languages and devices is the one reported by IsHD.
std::string Binary(const std::vector<std::pair<std::string, std::string>>& devices) {
    std::string bytes = LeU32(0x1234) + LeU32(2) + LeText("de") + List({"Game_de"}) + LeText("en") + List({}) + "\x01";
    bytes += LeU32(static_cast<std::uint32_t>(devices.size()));
    for (const auto& [name, block] : devices) bytes += LeText(name) + LeU32(static_cast<std::uint32_t>(block.size())) + block;
    return bytes;
}

// The tests compare these floats exactly. That works because the factors they use, such as 2.25 or
// 0.75, have an exact binary form; a value like 0.1 parsed from text would be riskier.
std::vector<float> Factors(const CLoadInfo& info) {
    std::vector<float> factors;
    for (int i = 0; i < kSceneTypeCount; ++i) factors.push_back(info.GetZoomFactor(i));
    return factors;
}

TEST(LoadInfoBinary, ChoosesTheDeviceOrFallsBackToTheLast) {
    // The order matters: windows_1080p is last, so windows_900p, which no entry names, gets its
    // package and its factor 3. Names must match as a whole, since windows finds the second entry
    // although the third begins with the same word.
    const std::string file = Binary({{"other", Block("other", Zoom({}), false)},
                                     {"windows", Block("windows", Zoom({2.0f}), true)},
                                     {"windows_1080p", Block("windows_1080p", Zoom({3.0f}), false)}});
    struct Case {
        const char* device;
        const char* package;
        float locationZoom;
    };
    const Case cases[] = {{"windows", "windows_pkg", 2.0f}, {"windows_900p", "windows_1080p_pkg", 3.0f},
                          {"windows_1080p", "windows_1080p_pkg", 3.0f}, {"other", "other_pkg", 1.0f}};
    for (const Case& c : cases) {
        CLoadInfo info(RunAs(c.device));
        support::ByteStringReader reader(file);
        ASSERT_TRUE(info.ReadBinary(reader)) << c.device;
        EXPECT_TRUE(info.IsLoaded());
        EXPECT_EQ(info.GetPackages(), (Texts{std::string(c.package), "shared"})) << c.device;
        EXPECT_EQ(info.GetZoomFactor(0), c.locationZoom) << c.device;
        EXPECT_TRUE(info.IsHD());
        EXPECT_EQ(info.GetLanguages().at("de"), Texts{"Game_de"});
        EXPECT_TRUE(info.GetLanguages().at("en").empty());
        EXPECT_TRUE(info.GetAtlases().empty());
    }
    CLoadInfo windows(RunAs("windows"));
    support::ByteStringReader reader(file);
    ASSERT_TRUE(windows.ReadBinary(reader));
    EXPECT_EQ(windows.GetLocalizedPackages(), Texts{"windows_loc"});
    EXPECT_EQ(windows.GetTextFiles(), Texts{"windows.xml"});
    EXPECT_EQ(windows.GetFontDescription(), "windows.kyvefont");
    EXPECT_EQ(windows.GetVideoExtension(), "webm");
    EXPECT_EQ(windows.GetAtlasFormat(), 5);
    EXPECT_TRUE(windows.IsClamp43V());

    // The same bytes from a file on disk.
    support::TempDir dir;
    support::WriteFileBytes(dir.File("loadinfo.binldinfo"), file);
    CStreamReader disk(dir.File("loadinfo.binldinfo"));
    ASSERT_TRUE(disk.Open());
    CLoadInfo fromDisk(RunAs("windows_900p"));
    ASSERT_TRUE(fromDisk.ReadBinary(disk));
    EXPECT_EQ(fromDisk.GetPackages(), (Texts{"windows_1080p_pkg", "shared"}));
    // The entry taken is the last block, so a full read has to end exactly at the end of the file.
    EXPECT_EQ(disk.Tell(), disk.GetSize());
}

TEST(LoadInfoBinary, ZoomByteCounts) {
    const std::vector<float> ten = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    struct Case {
        const char* name;
        std::string zoom;
        std::vector<float> expected;
    };
    // Slots without a supplied factor stay at 1. Of the 48 bytes, 40 fill the ten slots and the
    // other 8 must be consumed without being stored.
    const Case cases[] = {
        {"8 bytes set the first two", Zoom({2, 3}), {2, 3, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"48 bytes set all ten and drop the rest", Zoom(ten, 8), ten},
        {"none keeps every factor", Zoom({}), {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        CLoadInfo info(RunAs("windows"));
        support::ByteStringReader reader(Binary({{"windows", Block("windows", c.zoom, true)}}));
        ASSERT_TRUE(info.ReadBinary(reader)) << c.name;
        EXPECT_EQ(Factors(info), c.expected) << c.name;
        // The byte after the zoom bytes is still the clamp flag.
        EXPECT_TRUE(info.IsClamp43V()) << c.name;
        EXPECT_TRUE(reader.IsEof()) << c.name;
    }
}

TEST(LoadInfoBinary, FailuresKeepWhatWasRead) {
    CLoadInfo noDevice(nullptr);
    support::ByteStringReader untouched(Binary({{"windows", Block("windows", Zoom({}), false)}}));
    // Without a name source the read stops before it takes a byte, so the same reader can be used
    // again below.
    EXPECT_FALSE(noDevice.ReadBinary(untouched));
    EXPECT_EQ(untouched.Tell(), 0u);
    CLoadInfo emptyDevice([] { return std::optional<std::string>(); });
    EXPECT_FALSE(emptyDevice.ReadBinary(untouched));

    CLoadInfo noDevices(RunAs("windows"));
    support::ByteStringReader zeroDevices(Binary({}));
    EXPECT_FALSE(noDevices.ReadBinary(zeroDevices));
    // The languages were read, so both flags are set although the call answered false. Callers
    // have to check the return value and not IsLoaded alone.
    EXPECT_TRUE(noDevices.IsLoaded());
    EXPECT_TRUE(noDevices.IsHD());
    EXPECT_TRUE(noDevices.GetPackages().empty());

    const std::string whole = Binary({{"windows", Block("windows", Zoom({2, 3}), true)}});
    // Cuts the file at each length, from nothing up to all but the closing clamp byte. Each prefix
    // must fail, so no field may be treated as optional when the data runs out.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        CLoadInfo info(RunAs("windows"));
        support::ByteStringReader reader(whole.substr(0, length));
        EXPECT_FALSE(info.ReadBinary(reader)) << length;
    }

    // Counts and sizes far beyond the file stop the reading.
    const std::string languages = LeU32(1) + LeText("de") + List({"Game_de"});
    // In order: a language count with data for one name, a name length with two bytes behind it, a
    // package count with no packages, a device count and block size beyond the data, and a zoom
    // size beyond the data. Such numbers must be checked against the stream before they drive a
    // loop or an allocation.
    const std::string damaged[] = {
        LeU32(1) + LeU32(0xFFFFFFFF) + LeText("de"),
        LeU32(1) + LeU32(1) + LeU32(0x7FFFFFFF) + "de",
        LeU32(1) + LeU32(1) + LeText("de") + LeU32(0xFFFFFFF0),
        LeU32(1) + languages + "\x01" + LeU32(0xFFFFFFFF) + LeText("a") + LeU32(0xFFFFFFFF),
        LeU32(1) + languages + "\x01" + LeU32(1) + LeText("w") + LeU32(100) + List({}) + List({}) + List({}) +
            LeText("") + LeText("") + LeU32(0) + LeU32(0xFFFFFFFF),
    };
    for (const std::string& bytes : damaged) {
        CLoadInfo info(RunAs("windows"));
        support::ByteStringReader reader(bytes);
        EXPECT_FALSE(info.ReadBinary(reader));
        EXPECT_EQ(Factors(info), std::vector<float>(10, 1.0f));
    }
}

// The reader is destroyed on return while the tree is used afterwards, so the tree must not depend
// on it.
std::shared_ptr<IXMLNode> Xml(const std::string& text) {
    support::ByteStringReader reader(text);
    return LoadXML(&reader);
}

// The tests rely on positions: under the root, languages is child 0, device a is 1, b is 2 and
// windows is 3. Inserting an element changes what RemoveChild(3) takes out.
constexpr const char* kDescription =
    "<loadinfo hd=\"True\">\n"
    "  <languages>\n"
    "    <lang name=\"en\" packs=\"main, extra\"/>\n"
    "    <lang name=\"de\" packs=\"main,,de\"/>\n"
    "  </languages>\n"
    "  <device name=\"a\" packages=\"a1\" atlas_fmt=\"DXT5\"/>\n"
    "  <device name=\"b\" packages=\" main, extra \" loc_packages=\"loc\" atlases=\"at1,at2\" texts=\"t.xml\"\n"
    "          fontdesc=\"fonts.kyvefont\" video_ext=\"ogv\" atlas_fmt=\"ETC1\" clamp43v=\"1\">\n"
    "    <zoom scene=\"HO\" factor=\"1.5\"/>\n"
    "    <zoom scene=\"HO\" factor=\"2.25\"/>\n"
    "    <zoom scene=\"Nowhere\" factor=\" +0.75\"/>\n"
    "    <zoom scene=\"HUD\"/>\n"
    "  </device>\n"
    "  <device name=\"windows\" packages=\"w\" atlas_fmt=\"etc1\"/>\n"
    "</loadinfo>\n";

TEST(LoadInfoXml, ReadsTheMatchingOrTheLastOtherDevice) {
    auto root = Xml(kDescription);
    CLoadInfo info(RunAs("c"));
    ASSERT_TRUE(info.ReadXml(*root));
    EXPECT_TRUE(info.IsLoaded());
    EXPECT_TRUE(info.IsHD());
    EXPECT_EQ(info.GetLanguages().at("en"), (Texts{"main", "extra"}));
    // Spaces around a name are trimmed, but an empty name between two commas is kept as an entry.
    EXPECT_EQ(info.GetLanguages().at("de"), (Texts{"main", "", "de"}));
    EXPECT_EQ(info.GetPackages(), (Texts{"w"}));
    EXPECT_EQ(info.GetAtlasFormat(), 7);  // "etc1" is not "ETC1"

    // With "windows" gone, the last other device is "b".
    root->RemoveChild(3);
    CLoadInfo b(RunAs("c"));
    ASSERT_TRUE(b.ReadXml(*root));
    EXPECT_EQ(b.GetPackages(), (Texts{"main", "extra"}));
    EXPECT_EQ(b.GetLocalizedPackages(), Texts{"loc"});
    EXPECT_EQ(b.GetAtlases(), (Texts{"at1", "at2"}));
    EXPECT_EQ(b.GetTextFiles(), Texts{"t.xml"});
    EXPECT_EQ(b.GetFontDescription(), "fonts.kyvefont");
    EXPECT_EQ(b.GetVideoExtension(), "ogv");
    EXPECT_EQ(b.GetAtlasFormat(), 5);
    EXPECT_TRUE(b.IsClamp43V());
    // For HO the later factor wins, so slot 1 holds 2.25 and not 1.5. The Nowhere factor lands in
    // slot 8, with its leading space and plus sign accepted. HUD has no factor, which sets slot 9
    // to 0 instead of leaving it at 1.
    EXPECT_EQ(Factors(b), (std::vector<float>{1, 2.25f, 1, 1, 1, 1, 1, 1, 0.75f, 0}));
    // Valid indexes are 0 to 9; just outside them the getter answers the neutral factor 1.
    EXPECT_EQ(b.GetZoomFactor(10), 1.0f);
    EXPECT_EQ(b.GetZoomFactor(-1), 1.0f);

    CLoadInfo a(RunAs("a"));
    ASSERT_TRUE(a.ReadXml(*root));
    EXPECT_EQ(a.GetPackages(), Texts{"a1"});
    EXPECT_EQ(a.GetAtlasFormat(), 0);
    EXPECT_FALSE(a.IsClamp43V());
}

TEST(LoadInfoXml, MissingPartsAnswerFalse) {
    CLoadInfo noDevice(RunAs("windows"));
    // The temporary tree lives until the end of this statement, so the object may read it during
    // the call but must not hold on to its nodes.
    EXPECT_FALSE(noDevice.ReadXml(*Xml("<li hd=\"0\"><languages><lang name=\"en\" packs=\"m\"/></languages></li>")));
    EXPECT_TRUE(noDevice.IsLoaded());
    EXPECT_FALSE(noDevice.IsHD());

    CLoadInfo noLanguages(RunAs("windows"));
    EXPECT_FALSE(noLanguages.ReadXml(*Xml("<li hd=\"t\"><device name=\"windows\" packages=\"p\"/></li>")));
    // With XML the loaded flag follows the languages, not the device. The case above has languages
    // but no device and counts as loaded; this one is the reverse and does not, though its
    // packages were read.
    EXPECT_FALSE(noLanguages.IsLoaded());
    EXPECT_TRUE(noLanguages.IsHD());
    EXPECT_EQ(noLanguages.GetPackages(), Texts{"p"});

    // Without a device description only the zoom reset and "hd" happen.
    CLoadInfo noDescription(nullptr);
    EXPECT_FALSE(noDescription.ReadXml(*Xml(kDescription)));
    EXPECT_FALSE(noDescription.IsLoaded());
    EXPECT_TRUE(noDescription.IsHD());

    CLoadInfo empty(RunAs("windows"));
    EXPECT_FALSE(empty.ReadXml(*Xml("")));
    EXPECT_FALSE(empty.IsLoaded());
}

TEST(LoadInfoBuildSettings, FillsFromTheChosenDeviceEntry) {
    support::FakeBuildSettings settings;
    settings.defaultGroups = {"default"};
    settings.devices.resize(3);
    settings.devices[0].platformNames = {"ios"};
    settings.devices[0].textFiles = {"ios.xml"};
    settings.devices[1].platformNames = {"windows", "macosx"};
    settings.devices[1].textFiles = {"texts.xml", "more.xml"};
    settings.devices[1].fontsFile = "fonts.kyvefont";
    settings.devices[1].zoomFactors = {1.5f, 2.0f};
    settings.devices[1].movieFormat = 1;
    settings.devices[1].genSizeFactor = 0.5f;
    settings.devices[2].platformNames = {"windows_1080p"};
    settings.devices[2].customGroups = true;
    settings.devices[2].groups = {"custom"};
    settings.devices[2].movieFormat = 9;
    settings.devices[2].highDefinition = true;

    // A null name source is enough here, because the device name is an argument of the call.
    CLoadInfo info(nullptr);
    ASSERT_TRUE(info.FillFromBuildSettings(&settings, "", ""));
    EXPECT_TRUE(info.IsLoaded());
    EXPECT_TRUE(info.GetLanguages().at("en").empty());
    EXPECT_EQ(info.GetPackages(), Texts{"Game"});
    EXPECT_EQ(info.GetLocalizedPackages(), Texts{"Game_en"});
    EXPECT_EQ(info.GetTextFiles(), (Texts{"texts.xml", "more.xml"}));
    // The default groups apply unless an entry sets customGroups; the last entry does, and later
    // yields its own list instead.
    EXPECT_EQ(info.GetListMember(), Texts{"default"});
    EXPECT_EQ(info.GetFontDescription(), "fonts.kyvefont");
    EXPECT_EQ(info.GetVideoExtension(), "webm");
    // Two factors were supplied, so slots 0 and 1 change and the other eight stay at 1.
    EXPECT_EQ(Factors(info), (std::vector<float>{1.5f, 2, 1, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(info.GetAtlasFormat(), 7);
    EXPECT_EQ(info.GetFontSizeFactor(), 0.5f);
    EXPECT_FALSE(info.IsHD());

    // No entry names the device: the last entry is used.
    ASSERT_TRUE(info.FillFromBuildSettings(&settings, "android", "de"));
    // A second fill of the same object appends to the package lists and adds a language, while the
    // groups, video extension and HD flag are replaced. Use a fresh object where leftovers are not
    // wanted.
    EXPECT_EQ(info.GetPackages(), (Texts{"Game", "Game"}));
    EXPECT_EQ(info.GetLocalizedPackages(), (Texts{"Game_en", "Game_de"}));
    EXPECT_EQ(info.GetListMember(), Texts{"custom"});
    // Movie format 1 gave webm above; 9 has no extension of its own and yields this text without
    // failing the call.
    EXPECT_EQ(info.GetVideoExtension(), "Unknown");
    EXPECT_TRUE(info.IsHD());
    EXPECT_EQ(info.GetLanguages().size(), 2u);

    CLoadInfo unchanged(nullptr);
    EXPECT_FALSE(unchanged.FillFromBuildSettings(nullptr, "windows", "en"));
    support::FakeBuildSettings none;
    // Null settings and settings without devices both fail before a field is filled, so one object
    // can serve both checks.
    EXPECT_FALSE(unchanged.FillFromBuildSettings(&none, "windows", "en"));
    EXPECT_FALSE(unchanged.IsLoaded());
    EXPECT_TRUE(unchanged.GetPackages().empty());
}

} // namespace
} // namespace Velto
