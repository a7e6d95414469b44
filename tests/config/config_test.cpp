/*
 * Exercises the configuration store: how it flattens an XML file into dotted, case-insensitive
 * keys, how typed getters and setters convert the text, and how defaults and the widescreen flag
 * behave. Most tests write a small file into a temporary folder, build a store from its path
 * without the extension, and compare keys with expected strings through one shared helper. Later
 * tests take files from Python's ElementTree and from the engine's own XML writer, so reading is
 * checked against writers other than the test's own literals. Those tests need python3 and xmllint
 * to be installed.
 */
#include "config/config.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/platform_helpers.h"
#include "core/utf8.h"
#include "io/file_stream_writer.h"
#include "io/xml_node_ex.h"
#include "support/test_support.h"

namespace Velto {
namespace {

using KeyValues = std::vector<std::pair<std::string, std::string>>;

// A store read from a file holding the text, in a folder of its own.
class ConfigFile {
public:
    // The store is given the path without its extension and finds "Game.kyve" by itself. The file
    // has to exist before the store is built, because the constructor is what reads it.
    explicit ConfigFile(const std::string& xml) {
        Velto::Test::WriteFileBytes(dir_.File("Game.kyve"), xml);
        config_ = std::make_unique<CConfig>(dir_.File("Game").c_str());
    }
    CConfig& operator*() { return *config_; }
    CConfig* operator->() { return config_.get(); }

private:
    // Declared before the store so that it is destroyed after it: the folder outlives the object
    // that was read from it.
    Velto::Test::TempDir dir_;
    std::unique_ptr<CConfig> config_;
};

// An empty expected value means that the key must be absent. The output then has to keep its
// earlier content, which the "untouched" marker proves: a failed lookup never clears the caller's
// variable, so callers can preload a default.
void ExpectStrings(CConfig& config, const KeyValues& expected, const char* what) {
    for (const auto& [key, value] : expected) {
        std::string read = "untouched";
        if (value.empty()) {
            EXPECT_FALSE(config.GetString(key, read)) << what << ": " << key;
            EXPECT_EQ(read, "untouched") << what << ": " << key;
        } else {
            EXPECT_TRUE(config.GetString(key, read)) << what << ": " << key;
            EXPECT_EQ(read, value) << what << ": " << key;
        }
    }
}

// An OPTION without text is a group, and its name joins those inside it with a dot: RootPaths
// within FileSystem becomes "FileSystem.RootPaths", and neither part is a key by itself. An OPTION
// with text is a setting, and options nested in it are dropped. Other elements add nothing to the
// key, while an OPTION with a missing or empty NAME takes its whole subtree with it. When a key
// occurs twice, in whatever case or layout, the first one stays.
TEST(ConfigTest, FileLayouts) {
    struct Case {
        const char* what;
        const char* xml;
        // In the decoding case, &#233; and &#xE9; both become the UTF-8 bytes C3 A9. References
        // that are unknown, unterminated or name no valid character, such as &#0; and the
        // surrogate &#xD800;, stay in the value as written.
        KeyValues expected; // an empty value: the key is absent
    } cases[] = {
        {"group and flat keys",
         "<CONFIGURATION><OPTION NAME=\"FileSystem\"><OPTION NAME=\"RootPaths\">Game</OPTION></OPTION>"
         "<OPTION NAME=\"FileSystem.NoPacks\">1</OPTION></CONFIGURATION>",
         {{"FileSystem.RootPaths", "Game"}, {"FileSystem.NoPacks", "1"}, {"FileSystem", ""}, {"RootPaths", ""}}},
        {"nested groups",
         "<C><OPTION NAME=\"A\"><OPTION NAME=\"B\"><OPTION NAME=\"C\">deep</OPTION></OPTION></OPTION></C>",
         {{"A.B.C", "deep"}, {"a.b.c", "deep"}, {"A.B", ""}}},
        {"first occurrence wins whatever the case",
         "<C><OPTION NAME=\"Fullscreen\">0</OPTION><OPTION NAME=\"FULLSCREEN\">1</OPTION>"
         "<OPTION NAME=\"G\"><OPTION NAME=\"k\">group</OPTION></OPTION><OPTION NAME=\"g.K\">flat</OPTION></C>",
         {{"fullscreen", "0"}, {"FULLSCREEN", "0"}, {"G.K", "group"}}},
        {"OPTION without NAME skipped with its subtree",
         "<C><OPTION><OPTION NAME=\"Hidden\">1</OPTION></OPTION><OPTION NAME=\"\">2"
         "</OPTION><OPTION NAME=\"Shown\">3</OPTION></C>",
         {{"Hidden", ""}, {"Shown", "3"}}},
        {"other elements are transparent",
         "<ROOT><SECTION><OPTION NAME=\"G\"><WRAP><OPTION NAME=\"K\">v</OPTION></WRAP></OPTION></SECTION>"
         "<OPTION NAME=\"Top\">t</OPTION></ROOT>",
         {{"G.K", "v"}, {"Top", "t"}, {"K", ""}}},
        {"OPTION with text and children is a setting",
         "<C><OPTION NAME=\"Both\">text<OPTION NAME=\"Child\">c</OPTION></OPTION>"
         "<OPTION NAME=\"After\">a</OPTION></C>",
         {{"Both", "text"}, {"Both.Child", ""}, {"Child", ""}, {"After", "a"}}},
        {"element names are exact",
         "<C><option NAME=\"Lower\">1</option><OPTION name=\"Attr\">2</OPTION></C>",
         {{"Lower", ""}, {"Attr", ""}}},
        {"values keep their blanks; references are decoded",
         "<C><OPTION NAME=\"Padded\">  two words </OPTION><OPTION NAME=\"Text\">caf\xc3\xa9 &amp; &lt;b&gt;"
         "&#233;&#xE9;&apos;&quot;</OPTION><OPTION NAME=\"Loose\">a & b &amp c &bogus; &#0; &#xD800;&</OPTION></C>",
         {{"Padded", "  two words "}, {"Text", "caf\xc3\xa9 & <b>\xc3\xa9\xc3\xa9'\""},
          {"Loose", "a & b &amp c &bogus; &#0; &#xD800;&"}}},
        {"root OPTION",
         "<OPTION NAME=\"Root\"><OPTION NAME=\"K\">1</OPTION></OPTION>",
         {{"Root.K", "1"}}},
    };
    for (const Case& c : cases) {
        ConfigFile config(c.xml);
        ExpectStrings(*config, c.expected, c.what);
    }
}

TEST(ConfigTest, MalformedXmlKeepsWhatWasReadBefore) {
    // The input breaks off inside a closing tag, has a broken attribute, or ends before the
    // element is closed. In each text the error comes after A is complete, so A must survive; what
    // happens to B is left open.
    const char* texts[] = {
        "<C><OPTION NAME=\"A\">1</OPTION><OPTION NAME=\"B\">2</OPT",
        "<C><OPTION NAME=\"A\">1</OPTION><OPTION NAME=\"B\" 2</OPTION></C>",
        "<C><OPTION NAME=\"A\">1</OPTION><OPTION NAME=\"B\">2",
    };
    for (const char* text : texts) {
        ConfigFile config(text);
        std::string value;
        EXPECT_TRUE(config->GetString("A", value)) << text;
        EXPECT_EQ(value, "1") << text;
    }
}

TEST(ConfigTest, NoFileOrEmptyFileMakesEveryGetterFalse) {
    Velto::Test::TempDir dir;
    Velto::Test::WriteFileBytes(dir.File("Empty.kyve"), "");
    // The length is given because the first byte is zero and would otherwise end the string at
    // once.
    Velto::Test::WriteFileBytes(dir.File("Junk.kyve"), std::string("\0\xff\x01<<", 5));
    const std::string bases[] = {dir.File("Missing"), dir.File("Empty"), dir.File("Junk")};
    for (const std::string& base : bases) {
        CConfig config(base.c_str());
        // Each variable starts with a value that a failed conversion would not produce, so a
        // getter that writes its output before it reports failure is caught by the checks after
        // the loop.
        std::string text = "x";
        bool flag = true;
        double number = 7.0;
        float single = 7.0f;
        std::int32_t integer = 7;
        // WIDESCREEN is included because a plain getter must not create it; only the widescreen
        // query stores a default.
        for (const char* key : {"FULLSCREEN", "FileSystem.RootPaths", "", "WIDESCREEN"}) {
            EXPECT_FALSE(config.GetString(key, text)) << base << " " << key;
            EXPECT_FALSE(config.GetBool(key, flag));
            EXPECT_FALSE(config.GetDouble(key, number));
            EXPECT_FALSE(config.GetFloat(key, single));
            EXPECT_FALSE(config.GetInt(key, integer));
        }
        EXPECT_EQ(text, "x");
        EXPECT_TRUE(flag);
        EXPECT_EQ(number, 7.0);
        EXPECT_EQ(single, 7.0f);
        EXPECT_EQ(integer, 7);
    }
}

TEST(ConfigTest, TypedReadsAndWrites) {
    ConfigFile config(
        "<C><OPTION NAME=\"FULLSCREEN\">0</OPTION><OPTION NAME=\"Word\">true</OPTION>"
        "<OPTION NAME=\"Two\">2</OPTION><OPTION NAME=\"Mixed\"> -12abc</OPTION>"
        "<OPTION NAME=\"Real\">2.5e1x</OPTION><OPTION NAME=\"Huge\">99999999999</OPTION></C>");

    // A bool is read as a number, not as a word: "true" has no leading digits and counts as 0,
    // hence false, while " -12abc" reads as -12 and any nonzero number is true.
    struct BoolCase {
        const char* key;
        bool value;
    } bools[] = {{"fullscreen", false}, {"Word", false}, {"Two", true}, {"Mixed", true}};
    for (const BoolCase& c : bools) {
        // Starts as the opposite of the expected value, so the check passes only if the getter
        // really wrote it.
        bool value = !c.value;
        EXPECT_TRUE(config->GetBool(c.key, value)) << c.key;
        EXPECT_EQ(value, c.value) << c.key;
    }

    // Conversion skips leading blanks and stops at the first character that does not fit. "2.5e1x"
    // therefore gives 2 as an integer, text without digits gives 0, and 99999999999 is clamped to
    // the largest 32-bit value. The getter still returns true, since that only tells that the key
    // exists.
    struct IntCase {
        const char* key;
        std::int32_t value;
    } ints[] = {{"Mixed", -12}, {"Word", 0}, {"Real", 2}, {"Huge", 2147483647}};
    for (const IntCase& c : ints) {
        std::int32_t value = 99;
        EXPECT_TRUE(config->GetInt(c.key, value)) << c.key;
        EXPECT_EQ(value, c.value) << c.key;
    }
    double real = 0;
    // Read as a double, the same text keeps its exponent: 2.5e1 is 25, and the trailing x is
    // ignored.
    EXPECT_TRUE(config->GetDouble("Real", real));
    EXPECT_EQ(real, 25.0);

    // The lambdas capture nothing, so they convert to plain function pointers, and they write
    // through the interface instead of the concrete store. A null stored value selects the length
    // check below: 1e120 prints as 121 digits plus ".000", 125 characters in all, which a short
    // fixed buffer would not hold.
    struct WriteCase {
        const char* what;
        void (*write)(IConfig&);
        const char* key;
        const char* stored;
    } writes[] = {
        {"double", [](IConfig& c) { c.SetDouble("D", 0.25); }, "D", "0.250"},
        {"double rounds", [](IConfig& c) { c.SetDouble("D", -1.0 / 3.0); }, "D", "-0.333"},
        {"large double", [](IConfig& c) { c.SetDouble("D", 1e120); }, "D", nullptr},
        {"int", [](IConfig& c) { c.SetInt("I", -2147483647 - 1); }, "I", "-2147483648"},
        {"bool true", [](IConfig& c) { c.SetBool("B", true); }, "B", "1"},
        {"bool false", [](IConfig& c) { c.SetBool("B", false); }, "B", "0"},
        {"overwrites the file", [](IConfig& c) { c.SetInt("FULLSCREEN", 1); }, "FullScreen", "1"},
        {"empty string ignored", [](IConfig& c) { c.SetString("Word", ""); }, "Word", "true"},
    };
    // All cases share one store and run in order, so a later write to the same key replaces an
    // earlier one. The FULLSCREEN case starts from the 0 in the file and is read back in another
    // case of letters.
    for (const WriteCase& c : writes) {
        c.write(*config);
        std::string stored;
        EXPECT_TRUE(config->GetString(c.key, stored)) << c.what;
        if (c.stored)
            EXPECT_EQ(stored, c.stored) << c.what;
        else // every digit, however long, and three decimals
            EXPECT_TRUE(stored.size() > 120 && stored.ends_with(".000")) << c.what << ": " << stored;
    }
    float single = 0;
    // Puts a small value back after the large one. 0.25 is exact in binary and survives three
    // decimals, so the float can be compared for equality.
    config->SetDouble("D", 0.25);
    EXPECT_TRUE(config->GetFloat("D", single));
    EXPECT_EQ(single, 0.25f);

    // Empty keys are never stored, whatever the setter.
    config->SetString("", "v");
    config->SetInt("", 1);
    config->SetDouble("", 1.0);
    config->SetBool("", true);
    std::string none;
    EXPECT_FALSE(config->GetString("", none));
    EXPECT_FALSE(config->GetString("Never", none));
    EXPECT_FALSE(config->ReservedHook(0));
    EXPECT_EQ(config->GetDesignHeight(), 768);
}

TEST(ConfigTest, StoredKeyKeepsTheCaseOfItsFirstInsertion) {
    // The order defines which keys are the same: two keys match when neither is less than the
    // other, which is why the first two checks try both directions.
    StringLessNoCase less;
    EXPECT_FALSE(less("Fullscreen", "FULLSCREEN"));
    EXPECT_FALSE(less("FULLSCREEN", "fullscreen"));
    EXPECT_TRUE(less("a", "B"));
    EXPECT_TRUE(less("ab", "ABC"));
    // Only A-Z fold: '_' (0x5F) lies between the upper and the lower letters.
    EXPECT_TRUE(less("_", "a"));
    // Tells the direction of folding. Folded to lower case, B is 0x62 and comes after '_' at 0x5F;
    // folded to upper case it would be 0x42 and come before.
    EXPECT_TRUE(less("_", "B"));
    EXPECT_FALSE(less("Z", "_"));
    // Bytes outside ASCII are compared as they stand. The UTF-8 forms of the small and capital
    // e-acute end in A9 and 89, so they remain two different keys, with the capital first.
    EXPECT_FALSE(less("\xc3\xa9", "\xc3\x89"));
    EXPECT_TRUE(less("\xc3\x89", "\xc3\xa9"));
}

TEST(ConfigTest, WidescreenIsCachedUntilRefreshed) {
    ConfigFile config("<C/>");
    std::string stored;
    EXPECT_FALSE(config->GetString("WIDESCREEN", stored));
    // The first query finds no setting, answers false and stores "0", so the key exists from here
    // on although the file never had it.
    EXPECT_FALSE(config->IsWidescreen(false));
    EXPECT_TRUE(config->GetString("WIDESCREEN", stored));
    EXPECT_EQ(stored, "0");
    EXPECT_EQ(config->GetDesignWidth(), 1024);
    // Changing the setting does not touch the cached answer. The flag and the design width keep
    // their old values until a query with true reads the store again, so code that changes
    // WIDESCREEN has to ask for that refresh.
    config->SetInt("WIDESCREEN", 1);
    EXPECT_FALSE(config->IsWidescreen(false));
    EXPECT_EQ(config->GetDesignWidth(), 1024);
    EXPECT_TRUE(config->IsWidescreen(true));
    EXPECT_EQ(config->GetDesignWidth(), 1280);
    config->SetInt("WIDESCREEN", 0);
    EXPECT_EQ(config->GetDesignWidth(), 1280);
    EXPECT_FALSE(config->IsWidescreen(true));

    // No query comes before the width here, so this covers the first use: the value in the file
    // decides, under a key in lower case.
    ConfigFile wide("<C><OPTION NAME=\"widescreen\">1</OPTION></C>");
    EXPECT_EQ(wide->GetDesignWidth(), 1280);
}

TEST(ConfigTest, DefaultsAreWrittenOverTheFile) {
    ConfigFile config(
        "<C><OPTION NAME=\"FULLSCREEN\">0</OPTION><OPTION NAME=\"FileSystem\"><OPTION NAME=\"RootPaths\">Data"
        "</OPTION></OPTION><OPTION NAME=\"Keep\">k</OPTION><OPTION NAME=\"font_file\">mine.kyvefont</OPTION></C>");
    // Defaults replace what the file says: RootPaths changes from Data to Game, and FULLSCREEN
    // from 0 to 1. Settings without a default, such as Keep, are left alone, and USE_DDLS and
    // STARTUP_PROJECT are not created. Values that must win over the defaults have to be set after
    // this call.
    ApplyConfigDefaults(*config);
    ExpectStrings(*config,
                  {{"FileSystem.RootPaths", "Game"}, {"FULLSCREEN", "1"}, {"Helpers.Enabled", "0"}, {"USE_SAVE", "1"},
                   {"UseAtlas", "1"}, {"NO_SOUND", "0"}, {"NO_MUSIC", "0"}, {"FONT_FILE", "fonts.kyvefont"},
                   {"PROFILES_IN_GAME_DIR", "0"}, {"Keep", "k"}, {"USE_DDLS", ""}, {"STARTUP_PROJECT", ""}},
                  "defaults");
}

TEST(ConfigTest, DefaultFileIsNamedAfterTheProgramBesideIt) {
    Velto::Test::TempDir dir;
    Velto::Test::WriteFileBytes(dir.File("Demo.kyve"), "<C><OPTION NAME=\"Which\">demo</OPTION></C>");
    Velto::Test::WriteFileBytes(dir.File("mygame.kyve"), "<C><OPTION NAME=\"Which\">mygame</OPTION></C>");
    // The program's extension is replaced, whatever it is, and a name without one simply gains
    // ".kyve". Two files with different contents show which of them was read.
    struct Case {
        const char* program;
        const char* file;
        const char* which;
    } cases[] = {{"Demo.exe", "Demo.kyve", "demo"}, {"mygame", "mygame.kyve", "mygame"},
                 {"mygame.bin", "mygame.kyve", "mygame"}};
    for (const Case& c : cases) {
        // Has to come before the default file name is asked for and before the store is built, as
        // both work from the module path.
        SetModulePathOverride(Utf8ToWide(dir.File(c.program)));
        EXPECT_EQ(CConfig::GetDefaultFileName(), dir.File(c.file));
        CConfig config;
        std::string which;
        EXPECT_TRUE(config.GetString("Which", which)) << c.program;
        EXPECT_EQ(which, c.which) << c.program;
    }
    // The override belongs to no object in this test and would carry over to later ones, so it is
    // set back here.
    SetModulePathOverride(u"");
}

// A file written by another program's XML library reads as that library meant it.
TEST(ConfigTest, ReadsAFileWrittenByElementTree) {
    Velto::Test::TempDir dir;
    const std::string script = dir.File("write.py");
    Velto::Test::WriteFileBytes(script, R"PY(
import sys
import xml.etree.ElementTree as ET
root = ET.Element("CONFIGURATION")
fs = ET.SubElement(root, "OPTION", NAME="FileSystem")
ET.SubElement(fs, "OPTION", NAME="RootPaths").text = "Game;Extra"
ET.SubElement(fs, "OPTION", NAME="OnlyPacks").text = "1"
ET.SubElement(root, "OPTION", NAME="CURRENT_LANGUAGE").text = "fr"
ET.SubElement(root, "OPTION", NAME="Title").text = "Caf\u00e9 & <Cr\u00e8me> \"quoted\""
ET.SubElement(root, "OPTION", NAME="Ampersand & \"Quote\"").text = "attr"
ET.SubElement(root, "OPTION", NAME="current_language").text = "de"
ET.SubElement(root, "OPTION", NAME="Ratio").text = "0.750"
ET.indent(root)
ET.ElementTree(root).write(sys.argv[1], encoding="utf-8", xml_declaration=True)
)PY");
    ASSERT_EQ(Velto::Test::RunTool("/usr/bin/python3 " + script + " " + dir.File("Game.kyve")), 0);
    CConfig config(dir.File("Game").c_str());
    ExpectStrings(config,
                  {{"FileSystem.RootPaths", "Game;Extra"}, {"FileSystem.OnlyPacks", "1"}, {"CURRENT_LANGUAGE", "fr"},
                   {"Title", "Caf\xc3\xa9 & <Cr\xc3\xa8me> \"quoted\""}, {"Ampersand & \"Quote\"", "attr"},
                   {"FileSystem", ""}},
                  "ElementTree");
    float ratio = 0;
    EXPECT_TRUE(config.GetFloat("Ratio", ratio));
    EXPECT_EQ(ratio, 0.75f);
}

// The node writer passes element text through as it stands, so its caller escapes it.
std::string EscapeText(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        if (c == '&')
            escaped += "&amp;";
        else if (c == '<')
            escaped += "&lt;";
        else if (c == '>')
            escaped += "&gt;";
        else
            escaped += c;
    }
    return escaped;
}

// A configuration file made with the engine's own XML writer is well-formed and reads back.
TEST(ConfigTest, FileWrittenByTheEngineIsWellFormed) {
    Velto::Test::TempDir dir;
    CXMLNodeEx root;
    root.SetName("CONFIGURATION");
    const KeyValues settings = {{"FULLSCREEN", "0"}, {"Name & \"Title\"", "caf\xc3\xa9 <&>"}};
    for (const auto& [name, value] : settings) {
        auto option = root.CreateChild();
        option->SetName("OPTION");
        // The name goes in unescaped although it holds an ampersand and quotes. Unlike element
        // text, attribute values are escaped on writing, and escaping here as well would change
        // the key that is read back.
        option->SetAttribute("NAME", name);
        option->SetText(EscapeText(value));
    }
    auto group = root.CreateChild();
    group->SetName("OPTION");
    group->SetAttribute("NAME", "FileSystem");
    auto inner = group->CreateChild();
    inner->SetName("OPTION");
    inner->SetAttribute("NAME", "RootPaths");
    inner->SetText("Game");
    {
        // The inner block destroys the writer before xmllint and the store open the file, so they
        // do not read it while it is still being written.
        CStreamWriter writer(dir.File("Game.kyve"));
        ASSERT_TRUE(writer.Open(FileHandle::kWrite));
        root.WriteXML(&writer);
    }
    EXPECT_EQ(Velto::Test::RunTool("xmllint --noout " + dir.File("Game.kyve")), 0);
    CConfig config(dir.File("Game").c_str());
    ExpectStrings(config, settings, "engine writer");
    ExpectStrings(config, {{"FileSystem.RootPaths", "Game"}}, "engine writer");

    // ElementTree reads the same values from it.
    const std::string check = dir.File("check.py");
    // The script exits with 0 only if both values match. It looks at every OPTION regardless of
    // depth, so the nested setting appears under its bare name RootPaths and not under the dotted
    // key.
    Velto::Test::WriteFileBytes(check, R"PY(
import sys
import xml.etree.ElementTree as ET
values = {o.get("NAME"): o.text for o in ET.parse(sys.argv[1]).getroot().iter("OPTION")}
sys.exit(0 if values["Name & \"Title\""] == "caf\u00e9 <&>" and values["RootPaths"] == "Game" else 1)
)PY");
    EXPECT_EQ(Velto::Test::RunTool("/usr/bin/python3 " + check + " " + dir.File("Game.kyve")), 0);

    // The same tree read without a file gives the same store.
    CConfig fromTree(root);
    ExpectStrings(fromTree, settings, "tree");
}

} // namespace
} // namespace Velto
