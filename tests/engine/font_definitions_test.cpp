/*
 * Checks how font definitions are read from XML scripts, held in a store, changed and written
 * back. The first tests call the free functions on single elements; the others go through a
 * fixture that puts scripts in a temporary folder, builds one store on first use and looks
 * definitions up by name. A path load reads kyve.kyvefont first and the requested script after it.
 * Each load replaces the definitions but keeps the characters gathered so far, so results can
 * depend on earlier steps in the same test. Two tests need xmllint and one needs python3 on the
 * machine.
 */
#include "engine/font_definitions.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/config.h"
#include "io/locale_editor.h"
#include "io/locale_system.h"
#include "io/xml_node_ex.h"
#include "support/byte_streams.h"
#include "support/fake_data_files.h"
#include "support/test_support.h"

namespace Velto {
namespace {

namespace support = ::Velto::Test;

// Characters only the locale's texts hold, to tell their contribution apart: U+4E2D, U+6587.
constexpr std::uint32_t kTextCharacter = 0x4E2D;
// Enters the locale only after a script has been loaded, so finding it in a set shows that the
// store read the texts a second time.
constexpr std::uint32_t kLaterTextCharacter = 0x6587;

std::shared_ptr<IXMLNode> ParseXml(const std::string& text) {
    support::ByteStringReader reader(text);
    return LoadXML(&reader);
}

// The root name is a parameter so that tests can vary its letter case or use one the store
// refuses.
std::string Script(const std::string& body, const char* root = "fontscript") {
    return std::string("<") + root + ">\n" + body + "\n</" + root + ">\n";
}

// Each test gets its own folder, locale and store. Tests change language, device or config
// directly and then call the store through the helpers.
class FontStore : public ::testing::Test {
protected:
    // The file source is built from the folder's path, so dir has to be constructed before files;
    // the member order below sees to that.
    FontStore() : files(dir.Path()), config(std::make_shared<CConfig>(*CreateXMLNode())) {
        SLocaleServices localeServices;
        localeServices.files = &localeFiles;
        locale = CreateLocaleSystem(localeServices);
        // The text yields three characters: 'A', a space and U+4E2D. The first two also lie in the
        // store's built-in range, so only U+4E2D adds to the size of a set.
        locale->GetLocaleEditor()->ReplaceTexts({{"TEXT", "A \xE4\xB8\xAD"}});
    }

    // Builds the store on the first call and returns that same object afterwards. Definitions and
    // characters therefore carry over between the cases of a loop within one test.
    CFontDefinitions& Store() {
        if (!store) {
            SFontServices services;
            services.files = &files;
            services.locale = locale.get();
            // Language and device are handed over as callbacks that read the fixture's members, so
            // a test can change either one after the store exists and the next call of the
            // callback sees the new value.
            services.currentLanguage = [this] { return language; };
            services.deviceName = [this] { return device; };
            services.config = config.get();
            store = std::make_unique<CFontDefinitions>(std::move(services));
        }
        return *store;
    }

    // Names may contain folders, as in "scripts/game.kyvefont", so the parent folders are made
    // before the file is written.
    void Write(const std::string& name, const std::string& bytes) {
        std::filesystem::create_directories((dir.Path() / name).parent_path());
        support::WriteFileBytes(dir.File(name), bytes);
    }

    std::vector<std::string> Names() {
        // The list starts with an entry no script defines. GetFontNames has to replace the
        // contents; if it appended instead, "stale" would show up in the comparisons.
        std::vector<std::string> names{"stale"};
        Store().GetFontNames(names);
        return names;
    }

    SFontDefinition Find(const std::string& name) {
        SFontDefinition found;
        // A miss is recorded but does not stop the test: ASSERT_TRUE cannot be used in a function
        // that returns a value. The caller then goes on with a default definition.
        EXPECT_TRUE(Store().GetFontDefinition(name, found)) << name;
        return found;
    }

    // Declaration order matters here. Members are destroyed in reverse, so the store goes first,
    // while the files, config and locale it was given as plain pointers still exist, and the
    // folder goes last.
    support::TempDir dir;
    support::DiskDataFiles files;
    std::shared_ptr<CConfig> config;
    support::FakeDataFiles localeFiles;
    std::shared_ptr<CLocaleSystem> locale;
    std::string language = "en";
    std::optional<std::string> device = std::string("windows");
    std::unique_ptr<CFontDefinitions> store;
};

// Without a usable gensize the value is size times scale, cut to a whole number: 20 * 0.46875 =
// 9.375 gives 9. A missing or non-numeric size counts as 12, so scale 1.5 gives 18. A given
// gensize is taken unscaled, except that 0 means "compute it". Products beyond the 32-bit range
// stop at INT_MAX or INT_MIN.
TEST(FontDefinition, SizesFromAttributesAndScale) {
    struct Case {
        const char* name;
        const char* attributes;
        float scale;
        std::int32_t size;
        std::int32_t gensize;
    };
    const Case cases[] = {
        {"scaled up", R"(size="20")", 1.5f, 20, 30},
        {"scaled down, cut after rounding", R"(size="20")", 0.46875f, 20, 9},
        {"no size", "", 1.0f, 12, 12},
        {"no size, scaled", "", 1.5f, 12, 18},
        {"size that is no number", R"(size="big")", 1.0f, 12, 12},
        {"gensize given", R"(size="20" gensize="16")", 1.5f, 20, 16},
        {"gensize 0 is computed", R"(size="20" gensize="0")", 1.5f, 20, 30},
        {"huge size stays in range", R"(size="2147483647")", 1.5f, INT_MAX, INT_MAX},
        {"huge negative size stays in range", R"(size="-2147483648")", 1.5f, INT_MIN, INT_MIN},
    };
    for (const Case& c : cases) {
        auto element = ParseXml(std::string("<font name=\"a\" ") + c.attributes + "/>");
        SFontDefinition d;
        EXPECT_TRUE(ReadFontDefinition(element.get(), c.scale, d)) << c.name;
        EXPECT_EQ(d.size, c.size) << c.name;
        EXPECT_EQ(d.gensize, c.gensize) << c.name;
    }
    SFontDefinition untouched;
    // A null element is refused with false.
    EXPECT_FALSE(ReadFontDefinition(nullptr, 1.0f, untouched));
}

TEST(FontDefinition, OptionalAttributes) {
    auto full = ParseXml(R"(<font name="a" source="fonts/a.ttf" lineheight="24" ascender="18" descender="-6"
        baselineyoffset="2" shadowoffset="1.5:-2" shadowcolor="0.5:0.25:1:0.75" dynamic="T"/>)");
    // One definition starts from its defaults, so each value checked below must have come from the
    // element.
    SFontDefinition d;
    ReadFontDefinition(full.get(), 1.0f, d);
    EXPECT_EQ(d.source, "fonts/a.ttf");
    // The has... flags record that an attribute was there, which a value alone cannot tell: a line
    // height of 0 may be given or missing.
    EXPECT_TRUE(d.hasLineHeight && d.hasAscender && d.hasDescender && d.hasShadow && d.dynamic);
    EXPECT_EQ(d.lineheight, 24);
    EXPECT_EQ(d.ascender, 18);
    EXPECT_EQ(d.descender, -6);
    EXPECT_EQ(d.baselineyoffset, 2);
    EXPECT_FLOAT_EQ(d.shadowoffset.x, 1.5f);
    EXPECT_FLOAT_EQ(d.shadowoffset.y, -2.0f);
    EXPECT_FLOAT_EQ(d.shadowcolor.g, 0.25f);
    EXPECT_FLOAT_EQ(d.shadowcolor.a, 0.75f);

    // Present but empty or malformed values: the flags say present, the values are the defaults.
    auto odd = ParseXml(R"(<font name="a" lineheight="x" shadowoffset="3" shadowcolor="bad" dynamic="0"/>)");
    // The shadow does not follow the line height's pattern: both shadow attributes are present but
    // malformed, and hasShadow is still false. The colour's alpha becomes 0, whereas a definition
    // that was never read has alpha 1, as checked at the end.
    SFontDefinition e;
    ReadFontDefinition(odd.get(), 1.0f, e);
    EXPECT_TRUE(e.hasLineHeight);
    EXPECT_EQ(e.lineheight, 0);
    EXPECT_FALSE(e.hasAscender);
    EXPECT_FALSE(e.hasShadow);
    EXPECT_FLOAT_EQ(e.shadowcolor.a, 0.0f);
    EXPECT_FALSE(e.dynamic);

    SFontDefinition fresh;
    EXPECT_FLOAT_EQ(fresh.shadowcolor.a, 1.0f);
    EXPECT_TRUE(fresh.source.empty());
}

// The key is the source with ASCII letters in upper case and each dot turned into an underscore,
// then an underscore and gensize. Slashes stay, and so do bytes outside ASCII: the two bytes of
// the umlaut pass through unchanged. An empty source leaves just "_12", and a negative gensize
// keeps its sign.
TEST(FontDefinition, FontKey) {
    struct Case {
        const char* source;
        std::int32_t gensize;
        const char* key;
    };
    const Case cases[] = {
        {"fonts/Arial.ttf", 24, "FONTS/ARIAL_TTF_24"},
        {"Fonts/my.font.v2.otf", 9, "FONTS/MY_FONT_V2_OTF_9"},
        {"", 12, "_12"},
        {"fonts/\xC3\xA4.ttf", -3, "FONTS/\xC3\xA4_TTF_-3"},
    };
    for (const Case& c : cases) {
        SFontDefinition d;
        d.source = c.source;
        d.gensize = c.gensize;
        EXPECT_EQ(GetFontKey(d), c.key) << c.source;
    }
}

// Names are compared without regard to case and the later definition wins, so "Title" and "TITLE"
// end as one entry with size 30. Element names ignore case too, as <FONT> shows. Fonts with a
// missing or empty name and elements of another name add nothing.
TEST_F(FontStore, NamesFoldToOneDefinitionHoldingTheLast) {
    Write("game.kyvefont", Script(R"(<font name="Title" source="a.ttf" size="20"/>
        <font name="TITLE" source="b.ttf" size="30"/>
        <FONT name="Body" source="c.ttf"/>
        <font source="nameless.ttf"/>
        <font name="" source="empty.ttf"/>
        <other name="Other"/>)"));
    EXPECT_TRUE(Store().LoadFontFile("game.kyvefont", "en", 1.0f));
    // Names read from a script come back in lower case and sorted, not in script order.
    EXPECT_EQ(Names(), (std::vector<std::string>{"body", "title"}));
    for (const char* name : {"Title", "title", "TITLE"}) {
        SFontDefinition d = Find(name);
        EXPECT_EQ(d.source, "b.ttf") << name;
        EXPECT_EQ(d.size, 30) << name;
    }
    SFontDefinition untouched;
    // A failed lookup must leave the caller's definition as it was, so a marker value is set
    // beforehand.
    untouched.source = "kept";
    EXPECT_FALSE(Store().GetFontDefinition("Other", untouched));
    EXPECT_EQ(untouched.source, "kept");
}

// A section is applied where it stands in the script, as if its fonts were written there. For
// "de", Body goes from general.ttf to de.ttf, while Late goes from general-early.ttf to
// de-late.ttf and ends at general-late.ttf. The section's name is matched without regard to case,
// and an empty language selects no section.
TEST_F(FontStore, LanguageSectionsApplyForTheirLanguage) {
    Write("game.kyvefont", Script(R"(<font name="Body" source="general.ttf"/>
        <font name="Late" source="general-early.ttf"/>
        <Language name="DE">
            <font name="Body" source="de.ttf"/>
            <font name="Late" source="de-late.ttf"/>
            <font name="Umlaut" source="umlaut.ttf"/>
        </Language>
        <language name="fr"><font name="Body" source="fr.ttf"/><font name="Accent" source="fr.ttf"/></language>
        <font name="Late" source="general-late.ttf"/>)"));
    struct Case {
        const char* language;
        const char* body;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"de", "de.ttf", {"body", "late", "umlaut"}},
        {"DE", "de.ttf", {"body", "late", "umlaut"}},
        {"fr", "fr.ttf", {"accent", "body", "late"}},
        {"en", "general.ttf", {"body", "late"}},
        {"", "general.ttf", {"body", "late"}},
    };
    for (const Case& c : cases) {
        // The same store loads the script again for each language. "umlaut" must vanish when "fr"
        // follows "DE", which shows that a load does not build on the table of the one before.
        EXPECT_TRUE(Store().LoadFontFile("game.kyvefont", c.language, 1.0f)) << c.language;
        EXPECT_EQ(Names(), c.names) << c.language;
        EXPECT_EQ(Find("Body").source, c.body) << c.language;
        // A general definition after the section replaces the section's.
        EXPECT_EQ(Find("Late").source, "general-late.ttf") << c.language;
    }
}

TEST_F(FontStore, RootNamesAndUnreadableScripts) {
    Write("kyve.kyvefont", Script(R"(<font name="Engine" source="engine.ttf"/>)", "FontScript"));
    Write("fonts.xml", Script(R"(<font name="Game" source="game.ttf"/>)", "fonts"));
    Write("broken.kyvefont", "this is no XML");
    Write("empty.kyvefont", "");
    Write("good.kyvefont", Script(R"(<font name="Game" source="game.ttf"/>)", "FONTSCRIPT"));
    struct Case {
        const char* path;
        bool result;
        std::vector<std::string> names;
    };
    // The good script comes first, so a "game" entry surviving from it would be noticed in the
    // failing cases that follow.
    const Case cases[] = {
        {"good.kyvefont", true, {"engine", "game"}},
        {"fonts.xml", false, {"engine"}},
        {"broken.kyvefont", false, {"engine"}},
        {"empty.kyvefont", false, {"engine"}},
        {"missing.kyvefont", false, {"engine"}},
    };
    for (const Case& c : cases) {
        // The log is cleared for each case because it grows with every open. It names the
        // requested path even when that file does not exist.
        files.opened.clear();
        EXPECT_EQ(Store().LoadFontFile(c.path, "en", 1.0f), c.result) << c.path;
        EXPECT_EQ(Names(), c.names) << c.path;
        EXPECT_EQ(files.opened, (std::vector<std::string>{"kyve.kyvefont", c.path})) << c.path;
    }
}

// With an empty path the store picks the script itself: "FONT_FILE" gives the name, and a file
// with the device's name and an underscore in front is preferred if there is one. The language and
// scale arguments are then not used; they come from the language callback and the device.
TEST_F(FontStore, DeviceScriptPreferredWhenPresent) {
    config->SetString("FONT_FILE", "fonts.kyvefont");
    Write("kyve.kyvefont",
          Script(R"(<font name="Engine" size="32"/><language name="de"><font name="Deutsch"/></language>)"));
    Write("fonts.kyvefont", Script(R"(<font name="Game" source="plain.ttf" size="32"/>)"));
    Write("iphone4_fonts.kyvefont", Script(R"(<font name="Game" source="iphone4.ttf" size="32"/>)"));
    language = "de";
    struct Case {
        const char* device;
        const char* source;
        std::int32_t gensize;
        const char* read;
    };
    // All sizes are 32, so gensize shows the device's scale: 30 / 32 = 0.9375 for "iphone4", 15 /
    // 32 = 0.46875 for "iphone" and 1 for "windows". The passed scale of 3 would give 96. "iphone"
    // has no script of its own and falls back to the plain one.
    const Case cases[] = {
        {"iphone4", "iphone4.ttf", 30, "iphone4_fonts.kyvefont"},
        {"iphone", "plain.ttf", 15, "fonts.kyvefont"},
        {"windows", "plain.ttf", 32, "fonts.kyvefont"},
    };
    for (const Case& c : cases) {
        device = c.device;
        files.opened.clear();
        EXPECT_TRUE(Store().LoadFontFile("", "ignored", 3.0f)) << c.device;
        // The device's script is not in the log for "iphone" and "windows", so its absence is
        // found out without an attempt to open it.
        EXPECT_EQ(files.opened, (std::vector<std::string>{"kyve.kyvefont", c.read})) << c.device;
        EXPECT_EQ(Find("game").source, c.source) << c.device;
        EXPECT_EQ(Find("game").gensize, c.gensize) << c.device;
        EXPECT_EQ(Find("engine").gensize, c.gensize) << c.device;
        // "deutsch" sits in the German section, so its presence proves that the callback's "de"
        // was used and not the argument "ignored".
        EXPECT_EQ(Names(), (std::vector<std::string>{"deutsch", "engine", "game"})) << c.device;
    }

    // Without "FONT_FILE" only the engine's script is read.
    SFontServices services;
    services.files = &files;
    CConfig emptyConfig(*CreateXMLNode());
    services.config = &emptyConfig;
    // This store has no locale and no language or device callback, so the load must also work with
    // those left unset.
    CFontDefinitions bare(services);
    files.opened.clear();
    EXPECT_TRUE(bare.LoadFontFile("", "", 1.0f));
    EXPECT_EQ(files.opened, (std::vector<std::string>{"kyve.kyvefont"}));
}

// Follows one store through load, lookup, removal, update, addition and a second load. Characters
// are kept in three places: the default set, the set in each definition, and a set for each pair
// of source and gensize. The steps build on each other, so their order cannot be changed freely.
TEST_F(FontStore, CharacterSets) {
    Write("game.kyvefont", Script(R"(<font name="A" source="a.ttf" size="20"/>
        <font name="B" source="a.ttf" size="20"/>
        <font name="C" source="a.ttf" size="24"/>)"));
    ASSERT_TRUE(Store().LoadFontFile("game.kyvefont", "en", 1.0f));
    // Texts that change later only reach the default set through an added definition.
    locale->GetLocaleEditor()->ReplaceTexts({{"TEXT", "\xE6\x96\x87"}});

    // This is a reference, not a copy. The checks after the addition read it again and expect it
    // to have grown.
    const FontCharacterSet& defaults = Store().GetDefaultCharacterSet();
    // Code points 32 to 687 are 656 characters, and U+4E2D from the text makes 657.
    EXPECT_EQ(defaults.size(), 687u - 32u + 1u + 1u);
    for (std::uint32_t codePoint = 32; codePoint <= 687; ++codePoint)
        ASSERT_EQ(defaults.count(codePoint), 1u) << codePoint;
    EXPECT_EQ(defaults.count(31), 0u);
    EXPECT_EQ(defaults.count(688), 0u);
    EXPECT_EQ(defaults.count(kTextCharacter), 1u);
    EXPECT_EQ(defaults.count(kLaterTextCharacter), 0u);
    EXPECT_EQ(Find("a").characterSet.size(), defaults.size());

    FontCharacterSet pair = MakeFontCharacterSet();
    // 7 lies outside the default range. The size check then shows that the lookup adds to the
    // caller's set instead of replacing it.
    pair.insert(7);
    EXPECT_TRUE(Store().GetFontCharacterSet("a.ttf", 20, pair));
    EXPECT_EQ(pair.size(), defaults.size() + 1);
    FontCharacterSet none = MakeFontCharacterSet();
    // A pair must match exactly: another gensize or another letter case in the source is a
    // different pair, unlike font names, where case does not count. A failed lookup adds nothing
    // to the set.
    EXPECT_FALSE(Store().GetFontCharacterSet("a.ttf", 21, none));
    EXPECT_FALSE(Store().GetFontCharacterSet("A.TTF", 20, none));
    EXPECT_TRUE(none.empty());

    // Removing a definition leaves its pair's characters; an unknown name is refused.
    EXPECT_TRUE(Store().RemoveFontDefinition("A"));
    EXPECT_FALSE(Store().RemoveFontDefinition("A"));
    EXPECT_FALSE(Store().RemoveFontDefinition("unknown"));
    FontCharacterSet afterRemove = MakeFontCharacterSet();
    EXPECT_TRUE(Store().GetFontCharacterSet("a.ttf", 20, afterRemove));
    EXPECT_EQ(afterRemove.size(), defaults.size());

    // An update keeps the stored characters and brings them to its new pair.
    SFontDefinition moved = Find("b");
    moved.source = "b.ttf";
    moved.characterSet = MakeFontCharacterSet();
    // A character that is in neither the defaults nor the texts. If it turned up later, the store
    // would have taken the caller's set.
    moved.characterSet.insert(0x1F600);
    EXPECT_TRUE(Store().UpdateFontDefinition("B", moved));
    EXPECT_FALSE(Store().UpdateFontDefinition("unknown", moved));
    EXPECT_EQ(Find("b").source, "b.ttf");
    EXPECT_EQ(Find("b").characterSet.count(0x1F600), 0u);
    FontCharacterSet updated = MakeFontCharacterSet();
    EXPECT_TRUE(Store().GetFontCharacterSet("b.ttf", 20, updated));
    EXPECT_EQ(updated.size(), defaults.size());

    // An added definition takes the default characters, not its own, and leaves the pairs alone.
    SFontDefinition added;
    added.source = "new.ttf";
    added.characterSet.insert(0x1F600);
    EXPECT_TRUE(Store().AddFontDefinition("Added", added));
    EXPECT_FALSE(Store().AddFontDefinition("ADDED", added));
    // The addition read the texts again and added U+6587. U+4E2D stays although no text holds it
    // any more, so the set now has 658 characters.
    EXPECT_EQ(defaults.size(), 687u - 32u + 1u + 2u);
    EXPECT_EQ(defaults.count(kLaterTextCharacter), 1u);
    EXPECT_EQ(Find("added").characterSet.size(), defaults.size());
    EXPECT_EQ(Find("added").characterSet.count(0x1F600), 0u);
    // An added definition has gensize 12 by default, yet there is no pair for it: adding does not
    // register one, while loading and updating do.
    EXPECT_FALSE(Store().GetFontCharacterSet("new.ttf", 12, none));
    // Unlike names from a script, an added name keeps its spelling in the list, and upper case
    // sorts before lower case. Lookups and the check for duplicates still ignore case.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Added", "b", "c"}));

    // A new load starts from an empty table but keeps the characters gathered so far.
    Write("other.kyvefont", Script(R"(<font name="D" source="d.ttf"/>)"));
    EXPECT_TRUE(Store().LoadFontFile("other.kyvefont", "en", 1.0f));
    EXPECT_EQ(Names(), (std::vector<std::string>{"d"}));
    EXPECT_EQ(Find("d").characterSet.size(), defaults.size());
    FontCharacterSet kept = MakeFontCharacterSet();
    // "C" brought this pair in with the first script. Its characters are still there although no
    // current definition uses it.
    EXPECT_TRUE(Store().GetFontCharacterSet("a.ttf", 24, kept));
}

// No script is loaded here, so the default set is still empty when the definition is added. It is
// then filled with 32 to 126, not with the wider range up to 687 that a load uses.
TEST_F(FontStore, AddedDefinitionOnAnEmptyDefaultSetGetsPrintableAscii) {
    SFontDefinition added;
    EXPECT_TRUE(Store().AddFontDefinition("Added", added));
    const FontCharacterSet& characters = Find("Added").characterSet;
    // Printable ASCII and the texts' characters ('A', ' ' and U+4E2D).
    EXPECT_EQ(characters.size(), 126u - 32u + 1u + 1u);
    EXPECT_EQ(characters.count(kTextCharacter), 1u);
    EXPECT_EQ(characters.count(126), 1u);
    EXPECT_EQ(characters.count(127), 0u);
}

// Writes three definitions, checks the XML with an outside tool, then loads them at scale 1 and
// compares field by field. The names are in lower case and hold characters that XML has to escape.
TEST_F(FontStore, WrittenDefinitionsReadBack) {
    std::vector<std::pair<std::string, SFontDefinition>> definitions(3);
    {
        auto& [name, d] = definitions[0];
        name = "plain";
        d.source = "fonts/plain.ttf";
    }
    {
        auto& [name, d] = definitions[1];
        name = "full & \"quoted\" <name>";
        d.source = "fonts/a<b>&c.ttf";
        d.size = 20;
        // Differs from what size 20 gives at scale 1. Reading back 30 thus proves that the
        // attribute was written and not computed again.
        d.gensize = 30;
        d.lineheight = 24;
        d.hasLineHeight = true;
        d.ascender = 18;
        d.hasAscender = true;
        d.descender = -6;
        d.hasDescender = true;
        d.baselineyoffset = 2;
        d.shadowoffset = {1.5f, -2.0f};
        d.shadowcolor = {0.5f, 0.25f, 1.0f, 0.75f};
        d.hasShadow = true;
        d.dynamic = true;
    }
    {
        // A line height without its flag is still written, and comes back flagged.
        auto& [name, d] = definitions[2];
        name = "unflagged";
        d.source = "fonts/u.ttf";
        d.lineheight = 5;
    }

    auto root = CreateXMLNode();
    root->SetName("fontscript");
    // Without a parent to add to, writing is refused.
    EXPECT_FALSE(WriteFontDefinition(nullptr, "x", SFontDefinition{}));
    for (const auto& [name, d] : definitions) EXPECT_TRUE(WriteFontDefinition(root.get(), name, d));

    const IXMLNode& plain = *root->GetChild(0);
    EXPECT_STREQ(plain.GetName(), "font");
    // Attributes that hold their default are left out, so a plain font stays short. The size is
    // written even when it is the default 12.
    for (const char* absent : {"gensize", "lineheight", "ascender", "descender", "baselineyoffset",
                               "shadowoffset", "shadowcolor", "dynamic"})
        EXPECT_FALSE(plain.HasAttribute(absent)) << absent;
    EXPECT_STREQ(plain.GetAttribute("size"), "12");
    EXPECT_STREQ(root->GetChild(1)->GetAttribute("dynamic"), "true");

    support::ByteStringWriter out;
    root->WriteXML(&out);
    Write("written.kyvefont", out.Bytes());
    EXPECT_EQ(support::RunTool("xmllint --noout '" + dir.File("written.kyvefont") + "'"), 0);

    ASSERT_TRUE(Store().LoadFontFile("written.kyvefont", "en", 1.0f));
    // The written lineheight attribute sets the flag on reading, so the expected value is adjusted
    // before the comparison.
    definitions[2].second.hasLineHeight = true;
    for (const auto& [name, expected] : definitions) {
        SFontDefinition d = Find(name);
        EXPECT_EQ(d.source, expected.source) << name;
        EXPECT_EQ(d.size, expected.size) << name;
        EXPECT_EQ(d.gensize, expected.gensize) << name;
        EXPECT_EQ(d.lineheight, expected.lineheight) << name;
        EXPECT_EQ(d.ascender, expected.ascender) << name;
        EXPECT_EQ(d.descender, expected.descender) << name;
        EXPECT_EQ(d.baselineyoffset, expected.baselineyoffset) << name;
        EXPECT_EQ(d.hasLineHeight, expected.hasLineHeight) << name;
        EXPECT_EQ(d.hasAscender, expected.hasAscender) << name;
        EXPECT_EQ(d.hasDescender, expected.hasDescender) << name;
        EXPECT_EQ(d.hasShadow, expected.hasShadow) << name;
        EXPECT_EQ(d.dynamic, expected.dynamic) << name;
        EXPECT_FLOAT_EQ(d.shadowoffset.x, expected.shadowoffset.x) << name;
        EXPECT_FLOAT_EQ(d.shadowoffset.y, expected.shadowoffset.y) << name;
        EXPECT_FLOAT_EQ(d.shadowcolor.r, expected.shadowcolor.r) << name;
        EXPECT_FLOAT_EQ(d.shadowcolor.g, expected.shadowcolor.g) << name;
        EXPECT_FLOAT_EQ(d.shadowcolor.b, expected.shadowcolor.b) << name;
        EXPECT_FLOAT_EQ(d.shadowcolor.a, expected.shadowcolor.a) << name;
    }
}

// Reads a script from a writer independent of this code, with an XML declaration, an escaped
// ampersand and no line breaks between elements.
TEST_F(FontStore, ReadsAScriptWrittenByElementTree) {
    const std::string script = dir.File("tree.kyvefont");
    const std::string python =
        "import sys, xml.etree.ElementTree as ET\n"
        "root = ET.Element('FontScript')\n"
        "ET.SubElement(root, 'font', name='Menu & More', source='fonts/m\\u00e4nu.ttf', size='20',"
        " shadowoffset='2:2', shadowcolor='1:0:0:1')\n"
        "lang = ET.SubElement(root, 'language', name='De')\n"
        "ET.SubElement(lang, 'font', name='menu & more', source='fonts/de.ttf', size='18', gensize='40')\n"
        "ET.ElementTree(root).write(sys.argv[1], encoding='utf-8', xml_declaration=True)\n";
    Write("tree.py", python);
    ASSERT_EQ(support::RunTool("python3 '" + dir.File("tree.py") + "' '" + script + "'"), 0);

    ASSERT_TRUE(Store().LoadFontFile("tree.kyvefont", "en", 1.5f));
    SFontDefinition menu = Find("MENU & MORE");
    EXPECT_EQ(menu.source, "fonts/m\xC3\xA4nu.ttf");
    EXPECT_EQ(menu.gensize, 30);
    EXPECT_TRUE(menu.hasShadow);
    EXPECT_FLOAT_EQ(menu.shadowcolor.r, 1.0f);

    ASSERT_TRUE(Store().LoadFontFile("tree.kyvefont", "de", 1.5f));
    EXPECT_EQ(Find("menu & more").source, "fonts/de.ttf");
    // The given gensize wins over the computed one, which would be 18 * 1.5 = 27.
    EXPECT_EQ(Find("menu & more").gensize, 40);
}

// Export copies a script into the output folder under its relative path and fills in missing
// gensize values. It goes through all language sections, not just the current one, and leaves
// elements other than fonts alone.
TEST_F(FontStore, ExportCompletesGensizeUnderTheFolder) {
    Write("scripts/game.kyvefont", Script(R"(<font name="A" size="20"/>
        <font name="B" size="20" gensize="7"/>
        <font name="NoSize"/>
        <Language name="de"><FONT name="C" size="10"/><other size="10"/></Language>
        <language name="fr"><font name="D" size="-3"/></language>
        <other name="E" size="20"/>)"));
    support::TempDir output;
    ASSERT_TRUE(Store().ExportFontScript("scripts/game.kyvefont", output.Path().string(), 1.5f));
    // A single write shows that the engine's own script is not exported along with the requested
    // one.
    ASSERT_EQ(files.writes.size(), 1u);
    EXPECT_EQ(files.writes[0].name, "scripts/game.kyvefont");
    EXPECT_EQ(files.writes[0].flags, 24);
    const std::string written = output.File("scripts/game.kyvefont");
    EXPECT_EQ(support::RunTool("xmllint --noout '" + written + "'"), 0);

    auto root = ParseXml(support::ReadFileBytes(written));
    ASSERT_STREQ(root->GetName(), "fontscript");
    EXPECT_STREQ(root->GetChild(0)->GetAttribute("gensize"), "30");
    EXPECT_STREQ(root->GetChild(1)->GetAttribute("gensize"), "7");
    // A font without a size gets 0 here, not a value based on 12 as in reading. A reader treats 0
    // as missing and computes it then.
    EXPECT_STREQ(root->GetChild(2)->GetAttribute("gensize"), "0");
    EXPECT_STREQ(root->GetChild(3)->GetChild(0)->GetAttribute("gensize"), "15");
    EXPECT_FALSE(root->GetChild(3)->GetChild(1)->HasAttribute("gensize"));
    // -3 * 1.5 = -4.5 is cut towards zero and gives -4.
    EXPECT_STREQ(root->GetChild(4)->GetChild(0)->GetAttribute("gensize"), "-4");
    EXPECT_FALSE(root->GetChild(5)->HasAttribute("gensize"));
}

TEST_F(FontStore, ExportRefusesUnsafePathsAndOtherRoots) {
    Write("fonts.xml", Script(R"(<font name="A" size="20"/>)", "fonts"));
    Write("game.kyvefont", Script(R"(<font name="A" size="20"/>)"));
    support::TempDir output;
    // The first two fail for their content: a wrong root and a missing file. The others are
    // refused for how the path is spelled, even "./game.kyvefont", which would name the script
    // written above. The empty path is refused as well, although LoadFontFile accepts one.
    const char* refused[] = {
        "fonts.xml", "missing.kyvefont", "../game.kyvefont", "a/../../game.kyvefont", "/game.kyvefont",
        "C:game.kyvefont", "a//game.kyvefont", "a\\..\\game.kyvefont", "", "./game.kyvefont",
    };
    for (const char* path : refused)
        EXPECT_FALSE(Store().ExportFontScript(path, output.Path().string(), 1.0f)) << path;
    EXPECT_FALSE(Store().ExportFontScript("game.kyvefont", "", 1.0f));
    // Nothing may have been opened for writing, so a refusal has to come before the output is
    // touched.
    EXPECT_TRUE(files.writes.empty());
    EXPECT_TRUE(std::filesystem::is_empty(output.Path()));

    // An output that cannot be opened is a failure.
    EXPECT_FALSE(Store().ExportFontScript("game.kyvefont", dir.File("game.kyvefont"), 1.0f));
}

} // namespace
} // namespace Velto
