/*
 * Checks the HTML and spreadsheet reports that the resource manager writes into the dumps folder,
 * both byte for byte and as outside programs read them. A fixture test puts its project files and
 * texts in place, calls Start(), and only then asks manager_ for reports, whose results it reads
 * back through Report() or a tool. Python's ElementTree, xmllint and gnumeric's ssconvert act as
 * independent readers, so a page that matches its expected string but is malformed still fails.
 * The UsedTextsSheet tests need no project: they call the functions that build and search the
 * sheet text directly.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "resource_information_kit.h"

namespace Velto::Test {
namespace {

// Only the opening of the item page: a test appends its rows and the closing
// "</table></body></html>" to get the full expected text. The mixed upper and lower case of the
// attributes is part of the comparison.
const char kHoHeader[] = "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"></head>"
                         "<body><table border=\"1\" CELLPADDING=\"1\" CELLSPACING=\"0\">\n";

class ResourceReportsTest : public ResourceProjectFixture {
protected:
    // The CSV cells gnumeric reads from the file with the importer named.
    Strings Gnumeric(const std::string& file, const std::string& importer) const {
        // One fixed output name serves all calls within a test, which is why the old file goes
        // first.
        const std::string csv = dir_.File("out.csv");
        // Without this a failed conversion could leave an earlier CSV behind and its cells would
        // be taken for the new ones. Removing a file that does not exist is no error here.
        std::filesystem::remove(csv);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and so
        // cannot stand in a function that returns Strings.
        EXPECT_EQ(RunTool("ssconvert --import-type=" + importer + " --export-type=Gnumeric_stf:stf_csv '" + file +
                          "' '" + csv + "' > /dev/null 2>&1"),
                  0);
        // The csv module undoes the quoting, so a cell with quotes or commas comes back as plain
        // text. Joining with '|' keeps empty cells visible: a row of "EMPTY" and two empty cells
        // prints as "EMPTY||".
        return Python("import csv, sys\n"
                      "for row in csv.reader(open(sys.argv[1], newline='', encoding='utf-8')):\n"
                      "    print('|'.join(row))\n",
                      csv);
    }
    // Gives the paths below images, relative to it. Subfolders would be listed too, so a picture
    // copied into an unexpected folder shows up in the comparison.
    std::vector<std::string> Pictures() const {
        std::vector<std::string> names;
        // The directory iterator throws on a folder that does not exist; a run that copied nothing
        // gives an empty list instead.
        if (std::filesystem::exists(Dumps("images")))
            for (const auto& entry : std::filesystem::recursive_directory_iterator(Dumps("images")))
                names.push_back(std::filesystem::relative(entry.path(), Dumps("images")).string());
        // Directory iteration has no defined order, so the names are sorted before they are
        // compared with a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(ResourceReportsTest, ItemRowsAreDistinctEscapedAndTheirPicturesCopied) {
    PutTexts({{"HO_KEY", "Golden key"}, {"A&B", "Tom & <Jerry>"}});
    std::string picture;
    // Every byte value from 0 to 255 once, so a copy that stops at a zero byte or translates line
    // ends differs from its source.
    for (int i = 0; i < 256; ++i)
        picture += static_cast<char>(i);
    Put("key.png", picture);
    Put("empty.png", "");
    Put("x.png", "outside");
    ASSERT_TRUE(Start());
    // Keys and pictures are paired by position. The first two pairs are equal and give one row,
    // while HO_KEY with other.png is a different pair and keeps its own: seven pairs, six rows.
    // EMPTY, LOST and EVIL have no text, which leaves their middle cell empty.
    manager_->WriteHoItemsReport("ignored", {"HO_KEY", "HO_KEY", "HO_KEY", "A&B", "EMPTY", "LOST", "EVIL"},
                                 {"key.png", "key.png", "other.png", "a\"b.png", "empty.png", "lost.png", "../../x.png"},
                                 true);
    // Rows keep the order of the pairs, and a picture that does not exist still gets its img tag.
    // In the src attribute the double quote is escaped as well, or it would end the attribute
    // early.
    EXPECT_EQ(Report("hoItems.html"),
              std::string(kHoHeader) +
                  "<tr><td>HO_KEY</td><td>Golden key</td><td><img src=\"images/_key.png\" /></td></tr>\n"
                  "<tr><td>HO_KEY</td><td>Golden key</td><td><img src=\"images/_other.png\" /></td></tr>\n"
                  "<tr><td>A&amp;B</td><td>Tom &amp; &lt;Jerry&gt;</td><td><img src=\"images/_a&quot;b.png\" /></td></tr>\n"
                  "<tr><td>EMPTY</td><td></td><td><img src=\"images/_empty.png\" /></td></tr>\n"
                  "<tr><td>LOST</td><td></td><td><img src=\"images/_lost.png\" /></td></tr>\n"
                  "<tr><td>EVIL</td><td></td><td><img src=\"images/_../../x.png\" /></td></tr>\n"
                  "</table></body></html>");
    EXPECT_EQ(RunTool("cmp -s '" + dir_.File("Game/key.png") + "' '" + Dumps("images/_key.png") + "'"), 0);
    // Missing and unsafe pictures get no copy; an empty one gets an empty copy.
    EXPECT_EQ(Pictures(), (Strings{"_empty.png", "_key.png"}));
    EXPECT_EQ(ReadFileBytes(Dumps("images/_empty.png")), "");
    EXPECT_FALSE(std::filesystem::exists(dir_.File("x.png")));
    EXPECT_FALSE(std::filesystem::exists(dir_.File("dumps/_x.png")));
    // Only the name that climbs out of the folder is reported; other.png and lost.png are absent
    // without a message. The ASSERT guards the index in the next check.
    ASSERT_EQ(manager_->GetMessages().size(), 1u);
    EXPECT_NE(manager_->GetMessages()[0].find("../../x.png"), std::string::npos);

    ASSERT_EQ(RunTool("xmllint --html --noout '" + Dumps("hoItems.html") + "' 2>/dev/null"), 0);
    // The third cell holds only an image, so its text is empty and each row ends in '|'. The
    // entities come back as plain characters: "A&amp;B" reads as "A&B".
    EXPECT_EQ(Gnumeric(Dumps("hoItems.html"), "Gnumeric_html:html"),
              (Strings{"HO_KEY|Golden key|", "HO_KEY|Golden key|", "A&B|Tom & <Jerry>|", "EMPTY||", "LOST||",
                       "EVIL||"}));
}

TEST_F(ResourceReportsTest, TheCollectionWritesTheFourReports) {
    PutStandardProject(false);
    Put("key.png", "key picture");
    Put("intro.veltomovie", "<movie source=\"intro.webm\"/>");
    Put("intro.webm", "webm bytes");
    // The dump names only the movie description, yet the sound and music report below lists
    // intro.webm too, the file named in that description's source attribute.
    Put("usedtextures.dump", "<used_textures><texture name=\"intro.veltomovie\"/></used_textures>");
    ASSERT_TRUE(Start());
    manager_->LoadUsedTextures("none.kyveres");
    manager_->CollectProjectResourcesWithReports("fixture.kyveproject");
    EXPECT_TRUE(manager_->GetMessages().empty());

    // The attic's keys all exist and the lost scene has none: neither keeps its header.
    EXPECT_EQ(Report("missingTexts.html"),
              "<h3>Missing texts</h3><h4>File: hall.kyvemap</h4><b>NO_&lt;SUCH&gt;_KEY</b> (hall.Note)</br>");
    // Names come in alphabetical order, and a sound definition stands beside its wave file, as
    // with door.snd and door.wav.
    EXPECT_EQ(Report("usedSoundsAndMusic.html"),
              "<h3>Used sounds and music</h3>creak.wav</br>door.snd</br>door.wav</br>intro.veltomovie</br>"
              "intro.webm</br>music.ogg</br>wind.snd</br>wind.wav</br>");
    EXPECT_EQ(Report("hoItems.html"), std::string(kHoHeader) +
                                          "<tr><td>HO_KEY</td><td>Golden key</td><td><img src=\"images/_key.png\" /></td></tr>\n"
                                          "</table></body></html>");
    EXPECT_EQ(ReadFileBytes(Dumps("images/_key.png")), "key picture");
    // The hall's keys (the item's name is one) in the order of the spreadsheet, and the title
    // that no scene uses.
    EXPECT_EQ(Python("import sys, xml.etree.ElementTree as ET\n"
                     "ns = {'ss': 'urn:schemas-microsoft-com:office:spreadsheet'}\n"
                     "for row in ET.parse(sys.argv[1]).getroot().iterfind('.//ss:Row', ns):\n"
                     "    print('|'.join(d.text or '' for d in row.iterfind('ss:Cell/ss:Data', ns)))\n",
                     Dumps("usedTexts.xml")),
              (Strings{"HALL_SIGN|The hall", "HO_KEY|Golden key", "door|A door", "GAME_TITLE|Fixture"}));
}

TEST_F(ResourceReportsTest, UsedTextsFollowTheSpreadsheetAndReadBackInOutsideReaders) {
    // The order given here is the order of the spreadsheet, which the report must follow.
    PutTexts({{"INTRO", ""},
              {"A_KEY", "first"},
              {"B_KEY", "second"},
              {"AMP_KEY", "Tom & <Jerry> \"quoted\""},
              {"GAME_TITLE", "Title"},
              {"UNUSED", "never asked"}});
    ASSERT_TRUE(Start());
    // Unsorted on purpose of the check: B_KEY comes twice, one key is empty and one is not in the
    // spreadsheet.
    Strings keys = {"B_KEY", "A_KEY", "", "NOT_IN_SHEET", "B_KEY", "AMP_KEY", "INTRO"};
    // The key list is extended in place: seven entries go in and eleven come out, with duplicates
    // and the empty key still counted.
    manager_->WriteTextReports("ignored", keys, {});
    EXPECT_EQ(keys.size(), 11u) << "the game's own keys are added";
    EXPECT_EQ(keys.back(), "CORRUPTED_DATA");

    const std::string file = Dumps("usedTexts.xml");
    ASSERT_EQ(RunTool("xmllint --noout '" + file + "'"), 0);
    // B_KEY appears once and after A_KEY, as in the spreadsheet. The empty and the unknown key
    // give no row, nor does UNUSED, which nobody asked for. GAME_TITLE was not passed in, so it
    // comes from the added keys.
    const Strings expected = {"INTRO|", "A_KEY|first", "B_KEY|second", "AMP_KEY|Tom & <Jerry> \"quoted\"",
                              "GAME_TITLE|Title"};
    // ElementTree gives None for an element without text, hence "or ''": INTRO prints as "INTRO|".
    // A wrong sheet name stops the script before it prints a row, so the comparison fails too.
    EXPECT_EQ(Python("import sys, xml.etree.ElementTree as ET\n"
                     "ns = {'ss': 'urn:schemas-microsoft-com:office:spreadsheet'}\n"
                     "root = ET.parse(sys.argv[1]).getroot()\n"
                     "assert root.find('ss:Worksheet', ns).get('{urn:schemas-microsoft-com:office:spreadsheet}Name')"
                     " == 'Arkusz1'\n"
                     "for row in root.iterfind('.//ss:Row', ns):\n"
                     "    print('|'.join(d.text or '' for d in row.iterfind('ss:Cell/ss:Data', ns)))\n",
                     file),
              expected);
    EXPECT_EQ(Gnumeric(file, "Gnumeric_Excel:excel_xml"), expected);
    // The file must not contain a UTF-8 byte order mark, at its start or elsewhere.
    EXPECT_EQ(Report("usedTexts.xml").find("\xEF\xBB\xBF"), std::string::npos);
}

TEST(UsedTextsSheet, TheTextIsExact) {
    const std::string declaration = "<?xml version=\"1.0\"?>\n<?mso-application progid=\"Excel.Sheet\"?>\n";
    const std::string open =
        "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
        "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\" xmlns:x=\"urn:schemas-microsoft-com:office:excel\">\n"
        "\t<Worksheet ss:Name=\"Arkusz1\">\n"
        "\t\t<Table ss:ExpandedColumnCount=\"2\" x:FullColumns=\"1\" x:FullRows=\"1\">\n"
        "\t\t\t<Column ss:AutoFitWidth=\"0\" ss:Width=\"200\"/>\n"
        "\t\t\t<Column ss:AutoFitWidth=\"0\" ss:Width=\"500\"/>\n";
    const std::string close = "\t\t</Table>\n\t</Worksheet>\n</Workbook>\n";
    // Without texts the sheet is still a complete workbook with its two columns, only without
    // rows.
    EXPECT_EQ(MakeUsedTextsSheet({}), declaration + open + close);
    // An empty text keeps its cell but writes a self-closed Data element, so each row has two
    // cells.
    EXPECT_EQ(MakeUsedTextsSheet({{"K&1", "a<b"}, {"EMPTY", ""}}),
              declaration + open +
                  "\t\t\t<Row>\n"
                  "\t\t\t\t<Cell>\n\t\t\t\t\t<Data ss:Type=\"String\">K&amp;1</Data>\n\t\t\t\t</Cell>\n"
                  "\t\t\t\t<Cell>\n\t\t\t\t\t<Data ss:Type=\"String\">a&lt;b</Data>\n\t\t\t\t</Cell>\n"
                  "\t\t\t</Row>\n"
                  "\t\t\t<Row>\n"
                  "\t\t\t\t<Cell>\n\t\t\t\t\t<Data ss:Type=\"String\">EMPTY</Data>\n\t\t\t\t</Cell>\n"
                  "\t\t\t\t<Cell>\n\t\t\t\t\t<Data ss:Type=\"String\"/>\n\t\t\t\t</Cell>\n"
                  "\t\t\t</Row>\n" +
                  close);
}

TEST(UsedTextsSheet, KeysAreFoundOnceInTheOrderOfTheirCells) {
    const std::string sheet = "<Data ss:Type=\"String\">A_KEY</Data><Data ss:Type=\"String\">B_KEY</Data>"
                              "<Data ss:Type=\"String\">A_KEY_LONG</Data><Data ss:Type=\"String\"> C</Data>"
                              "<Data ss:Type=\"String\">A_KEY</Data>";
    // Only a whole cell counts: A_KE is just a prefix, and the cell " C" has a leading space that
    // "C" lacks. A_KEY fills two cells but is returned once, at its first place, and asking twice
    // for B_KEY changes nothing.
    EXPECT_EQ(FindTextKeysInSheet(sheet, {"B_KEY", "A_KEY_LONG", "C", "A_KEY", "B_KEY", "A_KE"}),
              (Strings{"A_KEY", "B_KEY", "A_KEY_LONG"}));
    EXPECT_TRUE(FindTextKeysInSheet("", {"A_KEY"}).empty());
}

TEST_F(ResourceReportsTest, WithoutTheSpreadsheetOnlyTheHtmlReportsAreWritten) {
    ASSERT_TRUE(Start());
    Strings keys = {"A_KEY"};
    // No texts were put and the name is empty, so no sheet is written and the key list stays at
    // its one entry. The missing-text entry is already HTML and goes into the page as it stands.
    manager_->WriteTextReports("", keys, {"<h4>File: a</h4>"});
    EXPECT_EQ(Report("missingTexts.html"), "<h3>Missing texts</h3><h4>File: a</h4>");
    EXPECT_EQ(Report("usedSoundsAndMusic.html"), "<h3>Used sounds and music</h3>");
    EXPECT_FALSE(std::filesystem::exists(Dumps("usedTexts.xml")));
    EXPECT_EQ(keys, (Strings{"A_KEY"}));
    for (const char* page : {"missingTexts.html", "usedSoundsAndMusic.html"})
        EXPECT_EQ(RunTool("xmllint --html --noout '" + Dumps(page) + "' 2>/dev/null"), 0) << page;
}

TEST_F(ResourceReportsTest, AReportFolderThatCannotBeWrittenGivesMessages) {
    PutStandardProject(false);
    Put("key.png", "key picture");
    // A plain file where the folder should be: nothing can be opened under it.
    WriteFileBytes(dir_.File("dumps"), "not a folder");
    ASSERT_TRUE(Start());
    manager_->CollectProjectResourcesWithReports("fixture.kyveproject");
    // The message order shows the order in which the reports are tried. One that cannot be opened
    // does not stop those after it, so all four are named.
    EXPECT_EQ(manager_->GetMessages(),
              (Strings{"Cannot write \"hoItems.html\"", "Cannot write \"missingTexts.html\"",
                       "Cannot write \"usedSoundsAndMusic.html\"", "Cannot write \"usedTexts.xml\""}));
    EXPECT_FALSE(Used().empty()) << "the collection itself went on";
}

} // namespace
} // namespace Velto::Test
