/*
 * Checks the locale editor in both directions: workbook bytes are read into a key-to-text map, and
 * maps are written out and their bytes compared or read again. Editor joins one locale system, its
 * editor and an in-memory file set, and its Read turns raw bytes into texts or a refusal. Some
 * workbooks also go through a Python script, whose hex output has to match HexCells. The last test
 * edits the live table and then keeps using the editor after the system is gone.
 */
#include "io/locale_editor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "locale_test_helpers.h"
#include "support/byte_streams.h"
#include "support/fake_data_files.h"
#include "support/test_support.h"

namespace Velto {
namespace {

namespace support = ::Velto::Test;
using LocaleTest::Dictionary;
using LocaleTest::Row;
using LocaleTest::Workbook;

struct Editor {
    // Members are built in declaration order, so files exists before Services() hands out its
    // address, and system exists before the editor is fetched from it. Moving files below system
    // would pass on a pointer to an object not yet constructed.
    Editor() : system(CreateLocaleSystem(Services())), editor(system->GetLocaleEditor()) {}
    SLocaleServices Services() {
        SLocaleServices services;
        services.files = &files;
        return services;
    }
    // The texts of the file, or nothing when it does not read.
    std::optional<LocaleTextMap> Read(const std::string& bytes) {
        // The one name is reused, so each call replaces the bytes of the call before.
        files.files["sheet.xml"] = bytes;
        LocaleTextMap texts;
        // The returned flag decides, not the map: a sheet with no rows gives an empty map, a
        // refused one gives nullopt.
        if (!editor->ReadDictionary("sheet.xml", texts)) return std::nullopt;
        return texts;
    }

    support::FakeDataFiles files;
    std::shared_ptr<CLocaleSystem> system;
    std::shared_ptr<ILocaleEditor> editor;
};

TEST(LocaleEditor, WorksheetWithAndWithoutPrefix) {
    Editor e;
    const std::string rows = Row("KEY", "value");
    EXPECT_EQ(e.Read(Workbook(rows, "Worksheet")), (LocaleTextMap{{"KEY", "value"}}));
    EXPECT_EQ(e.Read(Workbook(rows, "ss:Worksheet")), (LocaleTextMap{{"KEY", "value"}}));
    // Elements before the worksheet are passed over; only the first worksheet counts.
    EXPECT_EQ(e.Read("<Workbook><Styles><Style ss:ID=\"s1\"/></Styles><Worksheet><Table>" + rows +
                     "</Table></Worksheet><Worksheet><Table>" + Row("OTHER", "x") + "</Table></Worksheet></Workbook>"),
              (LocaleTextMap{{"KEY", "value"}}));

    // These have to be refused as a whole. The cut at 150 bytes falls inside the opening Worksheet
    // tag, as the XML declaration and the Workbook tag already take 142.
    const struct {
        const char* name;
        std::string bytes;
    } refused[] = {
        {"other worksheet name", Workbook(rows, "x:Worksheet")},
        {"no Workbook root", "<Book><Worksheet><Table>" + rows + "</Table></Worksheet></Book>"},
        {"no Table", "<Workbook><Worksheet>" + rows + "</Worksheet></Workbook>"},
        {"cut off", Workbook(rows).substr(0, 150)},
        {"empty file", ""},
        {"not XML", "GAME_TITLE;The Game\n"},
    };
    for (const auto& c : refused) EXPECT_EQ(e.Read(c.bytes), std::nullopt) << c.name;
    LocaleTextMap texts;
    EXPECT_FALSE(e.editor->ReadDictionary("missing.xml", texts));
}

// A row counts when its first two cells both hold a Data element, the first giving the key and the
// second the text. Other rows are passed over without ending the read, which is why the first
// three tables close with a good row B.
TEST(LocaleEditor, RowRules) {
    const std::string cell = "<Cell><Data ss:Type=\"String\">";
    const std::string end = "</Data></Cell>";
    // A nullopt marks a table that is refused outright: an unknown element is skipped when a row
    // follows it but not when it comes last. The text "bare & value" loses its ampersand and keeps
    // both blanks, while the key "bare & key" stays whole.
    const struct {
        const char* name;
        std::string table;
        std::optional<LocaleTextMap> expected;
    } cases[] = {
        {"one cell", "<Row>" + cell + "A" + end + "</Row>" + Row("B", "b"), LocaleTextMap{{"B", "b"}}},
        {"first cell without Data", "<Row><Cell ss:Index=\"1\"/>" + cell + "v" + end + "</Row>" + Row("B", "b"),
         LocaleTextMap{{"B", "b"}}},
        {"text outside Data", "<Row><Cell>A</Cell>" + cell + "a" + end + "</Row>" + Row("B", "b"),
         LocaleTextMap{{"B", "b"}}},
        {"three cells", "<Row>" + cell + "A" + end + cell + "a" + end + cell + "extra" + end + "</Row>",
         LocaleTextMap{{"A", "a"}}},
        {"duplicate key", Row("A", "first") + Row("A", "second"), LocaleTextMap{{"A", "first"}}},
        {"empty and self-closing Data", Row("A", "") + "<Row>" + cell + "B" + end + "<Cell><Data/></Cell></Row>",
         LocaleTextMap{{"A", ""}, {"B", ""}}},
        {"blanks kept", Row("A", "  two  words "), LocaleTextMap{{"A", "  two  words "}}},
        {"columns then rows", "<Column ss:Width=\"200\"/><Column ss:Width=\"500\"/>" + Row("A", "a"),
         LocaleTextMap{{"A", "a"}}},
        {"element between rows", Row("A", "a") + "<Note>n</Note>" + Row("B", "b"),
         LocaleTextMap{{"A", "a"}, {"B", "b"}}},
        {"element after the last row", Row("A", "a") + "<Note/>", std::nullopt},
        {"no rows", "", LocaleTextMap{}},
        {"only columns", "<Column ss:Width=\"200\"/>", LocaleTextMap{}},
        {"values decoded, keys only in the standard forms",
         Row("R&amp;D", "a&amp;b") + Row("x&nbsp;", "&nbsp;") + Row("bare & key", "bare & value"),
         LocaleTextMap{{"R&D", "a&b"}, {"x&nbsp;", " "}, {"bare & key", "bare  value"}}},
    };
    Editor e;
    for (const auto& c : cases) EXPECT_EQ(e.Read(Workbook(c.table)), c.expected) << c.name;
}

TEST(LocaleEditor, TextEntities) {
    // The three spellings of hex give 0x41, 0x42 and 0x43, so ABC. A blank before the digits is
    // skipped and letters after them are swallowed up to the semicolon, so both forms of 65 give
    // A. The cr entity becomes two characters, a backslash and an n, not a line break.
    const struct {
        const char* value;
        const char* decoded;
    } cases[] = {
        {"a&#10;b", "a\nb"},
        {"&#x41;&#X42;&#0x43;", "ABC"},
        {"&#233; &#x1F600;", "é 😀"},
        {"a&nbsp;b", "a b"},
        {"&cr;", "\\n"},
        {"Tom & Jerry", "Tom  Jerry"},
        {"&", ""},
        {"&quot;&apos;&amp;&lt;&gt;", "\"'&<>"},
        // Decoding runs once.
        {"&amp;lt;", "&lt;"},
        // The character after a name is consumed unchecked.
        {"&ltx&gt", "<>"},
        {"&# 65;&#65abc;", "AA"},
        // Not a character: the '&' goes, the rest stays.
        {"&#abc;", "#abc;"},
        {"&#;", "#;"},
        {"&#1114112;", "#1114112;"},
        {"&#xD800;", "#xD800;"},
        {"&#99999999999999999999;", "#99999999999999999999;"},
        {"&#65", "#65"},
        {"&#x;", "#x;"},
    };
    // 1114112 is 0x110000, one past the last Unicode code point, D800 is a surrogate and twenty
    // nines do not fit in 64 bits, so these stay as text without their ampersand. A number also
    // needs digits and a closing semicolon.
    for (const auto& c : cases) EXPECT_EQ(DecodeTextEntities(c.value), c.decoded) << c.value;
    EXPECT_EQ(EncodeTextEntities("a\"b&c<d>e'f"), "a&quot;b&amp;c&lt;d&gt;e'f");
}

TEST(LocaleEditor, WritesTheWorkbook) {
    Editor e;
    // The map orders its keys, so B comes out after A although it is given first. An empty text is
    // written as a self-closing Data element, which reads back as an empty text.
    ASSERT_TRUE(e.editor->WriteDictionary("out.xml", "texts", {{"B", "x<y"}, {"A", ""}}));
    ASSERT_EQ(e.files.written.size(), 1u);
    EXPECT_EQ(e.files.written[0].name, "out.xml");
    EXPECT_EQ(e.files.written[0].folder, "texts");
    EXPECT_EQ(e.files.written[0].flags, 0);
    EXPECT_EQ(e.files.written[0].writer->Bytes(),
              "<?xml version=\"1.0\"?>\n"
              "<?mso-application progid=\"Excel.Sheet\"?>\n"
              "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
              "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\" xmlns:x=\"urn:schemas-microsoft-com:office:excel\">\n"
              "\t<Worksheet ss:Name=\"Arkusz1\">\n"
              "\t\t<Table ss:ExpandedColumnCount=\"2\" x:FullColumns=\"1\" x:FullRows=\"1\">\n"
              "\t\t\t<Column ss:AutoFitWidth=\"0\" ss:Width=\"200\"/>\n"
              "\t\t\t<Column ss:AutoFitWidth=\"0\" ss:Width=\"500\"/>\n"
              "\t\t\t<Row>\n"
              "\t\t\t\t<Cell>\n\t\t\t\t\t<Data ss:Type=\"String\">A</Data>\n\t\t\t\t</Cell>\n"
              "\t\t\t\t<Cell>\n\t\t\t\t\t<Data ss:Type=\"String\"/>\n\t\t\t\t</Cell>\n"
              "\t\t\t</Row>\n"
              "\t\t\t<Row>\n"
              "\t\t\t\t<Cell>\n\t\t\t\t\t<Data ss:Type=\"String\">B</Data>\n\t\t\t\t</Cell>\n"
              "\t\t\t\t<Cell>\n\t\t\t\t\t<Data ss:Type=\"String\">x&lt;y</Data>\n\t\t\t\t</Cell>\n"
              "\t\t\t</Row>\n"
              "\t\t</Table>\n"
              "\t</Worksheet>\n"
              "</Workbook>\n");

    // The flags follow the folder text: 8 when it contains "dumps/", 0 otherwise. So "dumps" gives
    // 0 for want of the slash and "Dumps/" gives 0 because case counts.
    const struct {
        const char* folder;
        int flags;
    } folders[] = {{"program_data:dumps/texts", 8}, {"a/dumps/", 8}, {"dumps", 0}, {"Dumps/", 0}, {"", 0}};
    for (const auto& c : folders) {
        ASSERT_TRUE(e.editor->WriteDictionary("f.xml", c.folder, {}));
        EXPECT_EQ(e.files.written.back().flags, c.flags) << c.folder;
    }
    e.files.refuseWrites = true;
    EXPECT_FALSE(e.editor->WriteDictionary("f.xml", "texts", {{"A", "a"}}));
}

// Hex of each cell of each row, as locale_check.py prints them.
std::string HexCells(const LocaleTextMap& texts) {
    // Hex keeps a row on one line whatever its text holds: a line break becomes 0a instead of
    // splitting the row.
    std::string out;
    auto hex = [](const std::string& text) {
        static const char digits[] = "0123456789abcdef";
        std::string result;
        // The byte is unsigned, so values from 0x80 up index 8 to 15 and not a negative place. 'Z'
        // is 0x5a and appends "5a".
        for (unsigned char c : text) result += {digits[c >> 4], digits[c & 15]};
        return result;
    };
    for (const auto& [key, text] : texts) out += hex(key) + " " + hex(text) + "\n";
    return out;
}

std::string PythonCells(const support::TempDir& dir, const std::string& workbook) {
    const std::string output = dir.File("cells.txt");
    // A failed run returns a message in place of the cells, so the caller's comparison fails and
    // shows it.
    if (support::RunTool("/usr/bin/python3 " + support::DataFile("io/locale_check.py") + " cells '" + workbook +
                         "' '" + output + "'") != 0)
        return "python3 could not read the workbook";
    return support::ReadFileBytes(output);
}

TEST(LocaleEditor, WrittenWorkbookReadsBackHereAndElsewhere) {
    // Each text strains the escaping in its own way. The ampersands of ENTITY_LOOKALIKE are
    // escaped on writing and must be decoded exactly once to come back, and the last key needs
    // escaping just as a text does.
    const LocaleTextMap texts = {
        {"GAME_TITLE", "The Clock"},
        {"QUOTES", "say \"hi\" & <b>bye</b> 'ok'"},
        {"ENTITY_LOOKALIKE", "&amp; &lt;"},
        {"LINES", "one\ntwo"},
        {"UNICODE", "Zoë 日本 😀"},
        {"EMPTY", ""},
        {"KEY&<\">", "key with the delimiters"},
    };
    Editor e;
    ASSERT_TRUE(e.editor->WriteDictionary("out.xml", "texts", texts));
    const std::string bytes = e.files.written.back().writer->Bytes();
    // An error made alike in writing and reading would pass this comparison, so the bytes then
    // also go through a separate parser and a well-formedness check.
    EXPECT_EQ(e.Read(bytes), texts);

    support::TempDir dir;
    support::WriteFileBytes(dir.File("out.xml"), bytes);
    EXPECT_EQ(PythonCells(dir, dir.File("out.xml")), HexCells(texts));
    EXPECT_EQ(support::RunTool("xmllint --noout '" + dir.File("out.xml") + "'"), 0);

    // No texts: the table holds only its columns and still reads.
    ASSERT_TRUE(e.editor->WriteDictionary("empty.xml", "texts", {}));
    EXPECT_EQ(e.Read(e.files.written.back().writer->Bytes()), LocaleTextMap{});
}

// A sheet in the form a spreadsheet program exports as "XML Spreadsheet 2003", with its
// "ss:" worksheet, styles, options and entities.
TEST(LocaleEditor, ReadsASpreadsheetProgramsSheet) {
    const std::string fixture = support::DataFile("io/libreoffice_sheet.xml");
    const LocaleTextMap expected = {
        {"GAME_TITLE", "Die Uhr des Königs"},
        {"MENU_PLAY", "Spielen & Gewinnen"},
        {"HINT_LINES", "Erste Zeile\nzweite <Zeile> \"zitiert\""},
        {"R&D", "日本語 😀"},
    };
    Editor e;
    const auto texts = e.Read(support::ReadFileBytes(fixture));
    ASSERT_TRUE(texts);
    EXPECT_EQ(*texts, expected);
    support::TempDir dir;
    // python3 lists the rows in file order, ours in key order.
    std::istringstream pythonLines(PythonCells(dir, fixture));
    std::vector<std::string> lines;
    // The line break that getline strips is put back to match HexCells. Sorting hex lines gives
    // the map's key order: hex digits rise with the byte values, and the blank after a key sorts
    // before them, so a key that begins another comes first.
    for (std::string line; std::getline(pythonLines, line);) lines.push_back(line + "\n");
    std::sort(lines.begin(), lines.end());
    std::string sorted;
    for (const auto& line : lines) sorted += line;
    EXPECT_EQ(sorted, HexCells(*texts));

    // Loaded as a dictionary, its texts are the locale system's.
    e.files.files["sheet.xml"] = support::ReadFileBytes(fixture);
    e.system->LoadTextFiles("sheet.xml");
    EXPECT_EQ(e.system->GetText("GAME_TITLE"), "Die Uhr des Königs");
    EXPECT_EQ(e.editor->GetDictionaryName(), "sheet.xml");
}

TEST(LocaleEditor, EditsTheTable) {
    Editor e;
    e.editor->ReplaceTexts({{"A", "$(B)!"}, {"B", "b"}});
    EXPECT_TRUE(e.editor->TextExists("A"));
    // This lookup also stores the expansion, which is why A still answers "b!" after B has
    // changed.
    EXPECT_EQ(e.editor->GetText("A"), "b!");
    // A changed text is expanded again; texts that used it keep their expansion.
    e.editor->SetText("B", "new");
    std::string out;
    EXPECT_TRUE(e.editor->GetText("B", out));
    EXPECT_EQ(out, "new");
    EXPECT_EQ(e.editor->GetText("A"), "b!");
    // C has not been looked up when GetAllTexts runs, so its expansion there uses the new B twice.
    e.editor->SetText("C", "$(B)$(B)");
    LocaleTextMap all;
    e.editor->GetAllTexts(all);
    EXPECT_EQ(all, (LocaleTextMap{{"A", "b!"}, {"B", "new"}, {"C", "newnew"}}));
    e.editor->UnusedHook("x");
    e.editor->UnusedHook("x", "y");
    e.editor->ClearTexts();
    EXPECT_FALSE(e.editor->TextExists("A"));

    // Once the locale system is gone the editor answers as if every table were empty.
    e.editor->SetText("A", "a");
    // A was set just before, so an editor that still reached the old table would be noticed.
    e.system.reset();
    EXPECT_EQ(e.editor->GetText("A"), "A");
    EXPECT_FALSE(e.editor->GetText("A", out));
    EXPECT_EQ(out, "A");
    EXPECT_FALSE(e.editor->TextExists("A"));
    EXPECT_EQ(e.editor->GetDictionaryName(), "");
    // Edits without a system have to be dropped without failing; the empty result below shows that
    // nothing was kept.
    e.editor->SetText("A", "a");
    e.editor->ReplaceTexts({{"A", "a"}});
    all.clear();
    e.editor->GetAllTexts(all);
    EXPECT_TRUE(all.empty());
    // Reading and writing files needs no locale system.
    e.files.files["d.xml"] = Dictionary({{"K", "v"}});
    EXPECT_TRUE(e.editor->ReadDictionary("d.xml", all));
    EXPECT_TRUE(e.editor->WriteDictionary("d.xml", "texts", all));
}

} // namespace
} // namespace Velto
