/*
 * Runs CJSONManager and ParseJSONDocument on settings texts and compares the answers with literal
 * tables or with what jq and python give for the same data. The Settings helper parses a text held
 * in memory, while two tests open files by path inside a scoped program folder. Parsing happens at
 * construction and the language is asked for at look-up, so one manager can give different answers
 * as a test switches language. The ParseJSONDocument tests walk the node tree itself, where values
 * hold texts, children hold named objects and arrays, and elements hold the objects of an array.
 * The comparison tests need python3 and jq to be installed.
 */
#include "io/json_manager.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/byte_streams.h"
#include "file_roots_fixture.h"
#include "support/test_support.h"

namespace Velto {
namespace {

namespace support = ::Velto::Test;

struct Settings {
    // The reader is a local that dies when the constructor returns, so the manager has to read the
    // whole document during its own construction.
    Settings(const std::string& json, std::string startLanguage = "en") : language(std::move(startLanguage)) {
        support::ByteStringReader reader(json, "game.json");
        // The callback captures this and returns the current language, so assigning to language
        // later changes the next look-up without a new parse. It also ties the manager to this
        // object's address, so a Settings must stay where it was built.
        manager = std::make_unique<CJSONManager>(&reader, [this] { return language; });
    }
    // Declared before manager, so it is destroyed after it and the callback has a live string for
    // the manager's whole life.
    std::string language;
    std::unique_ptr<CJSONManager> manager;
};

TEST(JsonManager, TextLookUps) {
    // The text opens with a UTF-8 byte order mark and a comment holding a lone quote, which must
    // not start a string. "Title" and "TITLE" fold to one key, and the later value wins. The root
    // ends at its closing brace, so the "ignored" member behind it is not read.
    Settings settings(
        "\xEF\xBB\xBF// header with a \" quote\n"
        "{\n"
        "  \"Title\": \"first\", \"TITLE\": \"second\",\n"
        "  \"quoted\": \"say \\\"hi\\\"\", \"newline\": \"a\\nb\", \"slashes\": \"a\\\\b\",\n"
        "  \"greet\": {\"en\": \"E\", \"de\": \"D\"},\n"
        "  \"plain\": \"P\",\n"
        "  \"brace\": {\"en\": \"a } b { c\"}, \"after\": \"still read\",\n"
        "  \"count\": 5, \"flag\": true, \"off\": false, \"nothing\": null, \"neg\": -1.5e3, \"s\": \"t\",\n"
        "  \"\": \"dropped\"\n"
        "}\n"
        "/* after */ \"ignored\": \"x\" }");
    struct Case {
        const char* language;
        const char* key;
        const char* expected;  // null: no answer
    };
    // With no text for the asked language, the alphabetically first one answers: "fr" and "" both
    // get "D" from "greet", because "de" sorts before "en", although "en" is written first. A null
    // value and an empty key both count as no answer.
    const Case cases[] = {
        {"en", "title", "second"},  {"en", "tItLe", "second"},
        {"en", "quoted", "say \"hi\""}, {"en", "newline", "a\nb"}, {"en", "slashes", "a\\b"},
        {"en", "greet", "E"},       {"fr", "greet", "D"}, {"", "greet", "D"},
        {"en", "plain", "P"},       {"de", "plain", "P"},
        {"en", "brace", "a } b { c"}, {"en", "after", "still read"},
        // Bare values are values of their own; they never take the next string.
        {"en", "count", "5"},       {"en", "flag", "true"}, {"en", "off", "false"}, {"en", "nothing", nullptr},
        {"en", "neg", "-1.5e3"},    {"en", "s", "t"},
        {"en", "ignored", nullptr}, {"en", "", nullptr}, {"en", "missing", nullptr},
    };
    for (const Case& c : cases) {
        settings.language = c.language;
        // The preset text shows whether a failed look-up wrote to out. TryGetString must leave it
        // alone, while GetString reports the same failure as an empty string.
        std::string out = "unchanged";
        const bool found = settings.manager->TryGetString(c.key, out);
        EXPECT_EQ(found, c.expected != nullptr) << c.key << " in " << c.language;
        EXPECT_EQ(out, c.expected ? c.expected : "unchanged") << c.key << " in " << c.language;
        EXPECT_EQ(settings.manager->GetString(c.key), c.expected ? c.expected : "") << c.key;
    }
}

TEST(JsonManager, ArraysSelectObjectsByLanguage) {
    // Only objects lying directly in an array count as its elements. In "list" the text, the
    // number and the nested array are passed over, so {"a": "2", "b": "x"} has index 1 and not 4.
    Settings settings(
        "{\"list\": [{\"a\": \"1\"}, \"text\", 7, [{\"in\": \"nested\"}], {\"a\": \"2\", \"b\": \"x\"}],"
        " \"splash\": {\"en\": [{\"image\": \"e\"}], \"de\": [{\"image\": \"d1\"}, {\"image\": \"d2\"}]},"
        " \"k\": {\"en\": \"obj\"}, \"k\": \"str\", \"k\" [{\"a\": \"1\"}],"
        " \"strings\": [\"a\", \"b\"], \"tricky\": [{\"t\": \"] }\"}, {\"t\": \"2\"}]}");
    CJSONManager& json = *settings.manager;
    EXPECT_EQ(json.GetArraySize("list"), 2);
    EXPECT_EQ(json.GetArrayElementField("list", 1, "a"), "2");
    // Element 0 exists but has no "b". A missing field, an index past the end and a negative index
    // all give an empty string.
    EXPECT_EQ(json.GetArrayElementField("list", 0, "b"), "");
    EXPECT_EQ(json.GetArrayElementField("list", 5, "a"), "");
    EXPECT_EQ(json.GetArrayElementField("list", -1, "a"), "");
    EXPECT_EQ(json.GetArraySize("splash"), 1);
    EXPECT_EQ(json.GetArrayElementField("splash", 0, "image"), "e");
    // The same manager now answers for "fr". "splash" has no such member, so the "de" array with
    // two elements is chosen instead of the "en" one with one.
    settings.language = "fr";
    EXPECT_EQ(json.GetArraySize("splash"), 2);
    EXPECT_EQ(json.GetArrayElementField("splash", 1, "image"), "d2");
    // An array without a colon replaces the object member with an empty array; the text member stays.
    EXPECT_EQ(json.GetArraySize("k"), 0);
    // Texts and nested members are kept apart, so the same key can answer GetString and still have
    // an array of its own.
    EXPECT_EQ(json.GetString("k"), "str");
    // Both elements are strings and none is an object, so the size is 0.
    EXPECT_EQ(json.GetArraySize("strings"), 0);
    // The first element's text holds a bracket and a brace. If they were taken as structure, the
    // array would end early and its second object would be lost.
    EXPECT_EQ(json.GetArraySize("tricky"), 2);
    EXPECT_EQ(json.GetArrayElementField("tricky", 0, "t"), "] }");
    EXPECT_EQ(json.GetArraySize("missing"), 0);
}

TEST(JsonManager, WithoutADocumentNothingAnswers) {
    // Sets up the program folder that bare file names are looked up in. "game.json" is not written
    // there, so the loop below covers a file that does not exist as well as one of zero bytes.
    support::FileRootsScope roots;
    support::WriteFileBytes(roots.Program() + "empty.json", "");
    for (const char* path : {"game.json", "empty.json"}) {
        CJSONManager json(std::string(path), nullptr);
        std::string out = "unchanged";
        EXPECT_FALSE(json.TryGetString("version", out)) << path;
        EXPECT_EQ(out, "unchanged");
        EXPECT_EQ(json.GetArraySize("splashscreen"), 0);
    }

    // The null entry stands for a manager built without a reader. The other entries have a reader
    // but no opening brace, so there is no root object to read.
    const char* documents[] = {nullptr, "", "no braces at all", "   ] } "};
    for (const char* document : documents) {
        std::unique_ptr<CJSONManager> json;
        if (document) {
            // This reader goes out of scope before the look-ups below, so they depend on nothing
            // but what the constructor kept.
            support::ByteStringReader reader(document);
            json = std::make_unique<CJSONManager>(&reader, nullptr);
        } else {
            json = std::make_unique<CJSONManager>(nullptr, nullptr);
        }
        std::string out = "unchanged";
        EXPECT_FALSE(json->TryGetString("version", out));
        EXPECT_EQ(out, "unchanged");
        EXPECT_EQ(json->GetString("version"), "");
        EXPECT_EQ(json->GetArraySize("splashscreen"), 0);
        EXPECT_EQ(json->GetArrayElementField("splashscreen", 0, "image"), "");
    }
}

TEST(JsonDocument, TruncatedDocumentKeepsWhatWasRead) {
    const std::string whole =
        "{\"a\": \"1\", \"o\": {\"b\": \"2\", \"arr\": [{\"c\": \"3\"}, {\"d\": \"4\"}]}, \"n\": 12, \"e\": \"5\"}";
    std::shared_ptr<CJSONNode> root;
    // The complete text must parse first. Without this, the failures expected of the shortened
    // texts would prove nothing.
    ASSERT_TRUE(ParseJSONDocument(whole, root));
    ASSERT_TRUE(root);
    EXPECT_EQ(root->values["e"], "5");
    EXPECT_EQ(root->children["o"]->children["arr"]->elements.size(), 2u);

    // The loop stops one short of the full length, so each cut lacks at least the final brace and
    // must be reported as incomplete. The root is checked all the same, because a failed parse
    // still hands back the members read so far.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        const std::string cut = whole.substr(0, length);
        EXPECT_FALSE(ParseJSONDocument(cut, root)) << cut;
        // Adding 3 steps over the quoted value. "1" with its quotes starts at offset 6, so the
        // check begins at length 10, where the closing quote and one character after it have been
        // read.
        if (length > whole.find("\"1\"") + 3) {
            ASSERT_TRUE(root) << cut;
            EXPECT_EQ(root->values["a"], "1") << cut;
        }
        // At the first of these cuts the object "o" is still open, so it must hang on the root
        // even if its own closing brace is never read.
        if (length > whole.find("\"2\"") + 3) {
            EXPECT_EQ(root->children["o"]->values["b"], "2") << cut;
        }
        if (length > whole.find("\"5\"") + 3) {
            EXPECT_EQ(root->values["e"], "5") << cut;
        }
    }
}

TEST(JsonDocument, DeepNestingIsCutOffSafely) {
    // A parser that calls itself for each level could exhaust the stack on 100000 nested objects.
    // The parse must give up at some depth, return false and keep the outer levels.
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "{\"a\":";
    deep += "\"leaf\"";
    for (int i = 0; i < 100000; ++i) deep += "}";
    std::shared_ptr<CJSONNode> root;
    EXPECT_FALSE(ParseJSONDocument(deep, root));
    ASSERT_TRUE(root);
    int depth = 0;
    // Counts the levels kept by following "a" downwards. The node pointer is const, so operator[]
    // cannot be used, and count is asked first because at throws on a missing key.
    for (const CJSONNode* node = root.get(); node && node->children.count("a"); node = node->children.at("a").get()) ++depth;
    // The bounds leave the exact limit open: ordinary nesting has to fit, and the parse has to
    // stop far below the 100000 levels given.
    EXPECT_GT(depth, 100);
    EXPECT_LT(depth, 1000);

    // Arrays need a depth limit of their own kind. These brackets are never closed, so false is
    // due in any case, and what matters is that the call returns.
    std::string deepArrays(200000, '[');
    EXPECT_FALSE(ParseJSONDocument("{\"k\":" + deepArrays, root));
}

TEST(JsonManager, ResolvesJsonTexts) {
    Settings settings("{\"version\": \"1.0\", \"title\": {\"en\": \"Game\"}}");
    // Here handled means that the text has the "json:" prefix, and found means that the key behind
    // it has an answer.
    struct Case {
        const char* text;
        bool handled;
        bool found;
        const char* out;
    };
    // The prefix must be in lower case, while the key after it ignores case, so "json:TITLE"
    // resolves and "JSON:version" is not handled. A handled text without an answer comes back
    // whole, prefix included. An unhandled text leaves out as it was.
    const Case cases[] = {
        {"json:version", true, true, "1.0"},   {"json:TITLE", true, true, "Game"},
        {"json:missing", true, false, "json:missing"}, {"json:", true, false, "json:"},
        {"JSON:version", false, false, "untouched"}, {"GAME_TITLE", false, false, "untouched"},
    };
    for (const Case& c : cases) {
        std::string out = "untouched";
        bool found = false;
        EXPECT_EQ(ResolveJsonText(settings.manager.get(), c.text, out, found), c.handled) << c.text;
        EXPECT_EQ(found, c.found) << c.text;
        EXPECT_EQ(out, c.out) << c.text;
    }
    std::string out;
    // Starts as true, so the check below shows that the call itself writes false when there is no
    // manager.
    bool found = true;
    EXPECT_TRUE(ResolveJsonText(nullptr, "json:version", out, found));
    EXPECT_FALSE(found);
    EXPECT_EQ(out, "json:version");
}

// A settings file made by python's json module; the expected answers come from jq.
TEST(JsonManager, AgreesWithJqOnAGeneratedFile) {
    support::TempDir dir;
    support::FileRootsScope roots;
    // The file goes into the program folder, because the managers below open it by its bare name.
    const std::string jsonPath = roots.Program() + "game.json";
    // The data covers numbers and booleans read as text, an empty text, and a list that is either
    // plain or chosen by language. The "//" in the url must not begin a comment. "only_de" has
    // neither "en" nor "fr", so both languages fall back to "de".
    const std::string script =
        "import json, sys\n"
        "data = {\n"
        "  'version': '1.2.3', 'max_profiles_count': 5, 'disable_profile_backups': True,\n"
        "  'title': {'en': 'The \"Game\"', 'de': 'Das Spiel', 'fr': 'Le jeu \\u00e9'},\n"
        "  'only_de': {'de': 'nur', 'it': 'solo'},\n"
        "  'url': 'https://example.org/path?a=1&b=2', 'empty_text': '',\n"
        "  'unicode': '\\u00dcn\\u00efc\\u00f8d\\u00e9 \\u2713 \\U0001F600',\n"
        "  'splashscreen': [{'image': 'logo1.png', 'in': '0.5', 'hold': 2, 'skippable': False},\n"
        "                   {'image': 'logo2.png', 'in': '1'}],\n"
        "  'localized_list': {'en': [{'image': 'en.png'}], 'de': [{'image': 'de1.png'}, {'image': 'de2.png'}]},\n"
        "}\n"
        "open(sys.argv[1], 'w', encoding='utf-8').write(json.dumps(data, ensure_ascii=False, indent=2))\n";
    support::WriteFileBytes(dir.File("make.py"), script);
    ASSERT_EQ(support::RunTool("/usr/bin/python3 '" + dir.File("make.py") + "' '" + jsonPath + "'"), 0);

    // The order must match the lists given to jq below, since its answers come back by position
    // and carry no key.
    const std::vector<std::string> textKeys = {"version", "max_profiles_count", "disable_profile_backups", "title",
                                               "only_de", "url", "empty_text", "unicode"};
    const std::vector<std::string> arrayKeys = {"splashscreen", "localized_list"};
    // pick repeats the language rule in jq: the asked language, or else the value of the
    // alphabetically first key. The output is one line for each text, then for each array a line
    // with its object count and one line for each image, which is empty if the object has none.
    const std::string jqProgram =
        "def pick(v): if (v|type) == \"object\" then (v[$lang] // (v|to_entries|sort_by(.key|ascii_downcase)|.[0].value))"
        " else v end;"
        " (($texts|split(\",\"))[] as $k | pick(.[$k]) | tostring),"
        " (($arrays|split(\",\"))[] as $k | pick(.[$k]) | map(select(type == \"object\")) |"
        " (length|tostring), (.[] | .image // \"\" | tostring))";
    support::WriteFileBytes(dir.File("query.jq"), jqProgram);

    for (const std::string language : {"en", "fr", "de"}) {
        const std::string expectedPath = dir.File("expected_" + language + ".txt");
        ASSERT_EQ(support::RunTool("jq -r --arg lang " + language +
                                   " --arg texts version,max_profiles_count,disable_profile_backups,title,only_de,url,"
                                   "empty_text,unicode --arg arrays splashscreen,localized_list -f '" +
                                   dir.File("query.jq") + "' '" + jsonPath + "' > '" + expectedPath + "'"),
                  0);
        std::istringstream expected(support::ReadFileBytes(expectedPath));
        // Read from the program folder, as the engine reads "game.json".
        CJSONManager json("game.json", [&language] { return language; });
        std::string line;
        for (const std::string& key : textKeys) {
            // An empty text gives an empty line, which still has to be read to keep the later
            // answers in step.
            std::getline(expected, line);
            EXPECT_EQ(json.GetString(key), line) << key << " in " << language;
        }
        for (const std::string& key : arrayKeys) {
            std::getline(expected, line);
            // The inner loop runs by the manager's own size. If it differs from jq's count, the
            // lines that follow are out of step too, so the first failure reported is the one to
            // look at.
            const int size = json.GetArraySize(key);
            EXPECT_EQ(std::to_string(size), line) << key << " in " << language;
            for (int i = 0; i < size; ++i) {
                std::getline(expected, line);
                EXPECT_EQ(json.GetArrayElementField(key, i, "image"), line) << key << i;
            }
        }
        // A line left over means that jq found more elements or texts than the loops above asked
        // for.
        EXPECT_FALSE(std::getline(expected, line)) << "unread expectation " << line;
    }
}

// Every escape of the format, read from the files two other writers made of one document:
// python's json.tool (all non-ASCII as \u escapes, surrogate pairs for the astral plane) and
// jq (controls escaped, the rest raw UTF-8). The expected texts are python's, in hex.
TEST(JsonManager, ReadsTheEscapesOfFilesWrittenByJqAndPython) {
    support::TempDir dir;
    // The expected texts are written as hex because they hold spaces and control characters, which
    // would split them when they are read back word by word. One key is not ASCII, so keys have to
    // be decoded as well as values.
    const std::string script =
        "import json, sys\n"
        "values = {\n"
        "  'quote': 'say \"hi\" \\\\ back / slash',\n"
        "  'controls': 'a\\bb\\fc\\nd\\re\\tf\\x01g\\x1fh\\x7f',\n"
        "  'letters': '\\u00e9t\\u00e9 \\u2713 \\u2028 \\U0001F600 \\U0001D11E',\n"
        "  'k\\u00e9y': 'keyed',\n"
        "}\n"
        "open(sys.argv[1], 'w', encoding='utf-8').write(json.dumps(values, ensure_ascii=False))\n"
        "with open(sys.argv[2], 'w') as out:\n"
        "  for key, value in values.items():\n"
        "    out.write(key.encode('utf-8').hex() + ' ' + value.encode('utf-8').hex() + '\\n')\n";
    support::WriteFileBytes(dir.File("make.py"), script);
    ASSERT_EQ(support::RunTool("/usr/bin/python3 '" + dir.File("make.py") + "' '" + dir.File("source.json") + "' '" +
                               dir.File("expected.txt") + "'"),
              0);
    ASSERT_EQ(support::RunTool("/usr/bin/python3 -m json.tool '" + dir.File("source.json") + "' > '" +
                               dir.File("python.json") + "'"),
              0);
    ASSERT_EQ(support::RunTool("jq . '" + dir.File("source.json") + "' > '" + dir.File("jq.json") + "'"), 0);
    // Turns each pair of hex digits into one byte, so "c3a9" becomes the two bytes 0xC3 and 0xA9.
    const auto unhex = [](const std::string& hex) {
        std::string bytes;
        for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
            bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
        return bytes;
    };
    std::vector<std::pair<std::string, std::string>> expected;
    std::istringstream lines(support::ReadFileBytes(dir.File("expected.txt")));
    for (std::string key, value; lines >> key >> value;)
        expected.emplace_back(unhex(key), unhex(value));
    // Guards against an empty or partly read list, with which the loop at the end would pass
    // without checking enough.
    ASSERT_EQ(expected.size(), 4u);
    const std::string pythonText = support::ReadFileBytes(dir.File("python.json"));
    // U+1F600 lies above 0xFFFF, so its escape needs two halves: 0xF600 remains after taking off
    // 0x10000, giving 0xD800 + 0x3D and 0xDC00 + 0x200. This makes sure that the file really
    // contains such a pair.
    ASSERT_NE(pythonText.find("\\ud83d\\ude00"), std::string::npos) << "python wrote a surrogate pair";
    for (const char* file : {"python.json", "jq.json"}) {
        SCOPED_TRACE(file);
        Settings settings(support::ReadFileBytes(dir.File(file)));
        for (const auto& [key, value] : expected)
            EXPECT_EQ(settings.manager->GetString(key), value) << key;
    }
}

TEST(JsonManager, MalformedEscapesStayAsWritten) {
    const struct {
        const char* name;
        const char* written;
        const char* read;
    } cases[] = {
        {"an escape JSON does not have", "a\\qb", "a\\qb"},
        {"too few hex digits at the end", "a\\u12", "a\\u12"},
        {"a digit that is not hex", "a\\u12g4b", "a\\u12g4b"},
        {"a high surrogate alone", "a\\ud83db", "a\xEF\xBF\xBD" "b"},
        {"a low surrogate alone", "a\\ude00b", "a\xEF\xBF\xBD" "b"},
        {"a high surrogate before a plain escape", "\\ud83d\\u0041", "\xEF\xBF\xBD" "A"},
        {"the smallest and largest three-byte forms", "\\u0800\\uffff", "\xE0\xA0\x80\xEF\xBF\xBF"},
        {"a trailing backslash", "a\\\\", "a\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The written form is put between the quotes as it is, so its backslashes reach the parser
        // as part of the JSON text.
        Settings settings(std::string("{\"v\": \"") + c.written + "\"}");
        EXPECT_EQ(settings.manager->GetString("v"), c.read);
    }
}

} // namespace
} // namespace Velto
