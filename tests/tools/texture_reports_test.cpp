/*
 * Checks what is written out from the manager's tables: the XML list of used textures and the HTML
 * page of missing, unused and used ones. The tables are filled by LoadUsedTextures, from a
 * resources file or a dump, or by a full analysis. Dump returns the list and, as a side effect,
 * has the page written to the dumps folder, so a test calls it before reading PagePath. Besides
 * exact text comparison, xmllint and Python's parsers read the results back, so the escaping is
 * judged by readers that share no code with the writer.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "texture_info_kit.h"
#include "tools/resourceinfo/texture_reports.h"

namespace Velto::Test {
namespace {

using Strings = std::vector<std::string>;

class TextureReportsTest : public TextureProjectFixture {
protected:
    // A resources file whose "used" group holds nodes of the names.
    void PutResources(const std::string& file, const Strings& used) {
        // The nesting is root, "textures", "used", then one node per name in the order given, so
        // any sorting seen later was done by the manager.
        auto tree = NewTree();
        auto root = tree->NewObject("resources", "CProject_ResourcesRoot", nullptr);
        auto textures = tree->NewObject("textures", "CProject_TextureResources", root);
        auto group = tree->NewObject("used", "CProject_TextureResources", textures);
        for (const std::string& name : used)
            tree->NewObject(name, "CProject_TextureResource", group);
        CMemoryStreamWriter writer;
        ASSERT_TRUE(tree->SaveToXmlStream(writer));
        Put(file, std::string(writer.GetBytes().begin(), writer.GetBytes().end()));
        tree->Clear();
        // Makes the new file known to the file system before a test asks the manager to load it.
        mini_->RefreshFiles();
    }
    std::string Dump() {
        auto writer = std::make_shared<CMemoryStreamWriter>();
        manager_->WriteUsedTextures(writer);
        return std::string(writer->GetBytes().begin(), writer->GetBytes().end());
    }
    std::string PagePath() const { return mini_->Folder().Program() + "dumps/texturesDump.html"; }
    // What a python3 script prints for the file, one line per item.
    static Strings PythonLines(const std::string& script, const std::string& file) {
        // The folder belongs to this call, so the output is read into memory before returning. The
        // script goes into a file of its own, which spares its quotes from the shell.
        TempDir dir;
        const std::string scriptFile = dir.File("read.py");
        const std::string out = dir.File("out.txt");
        WriteFileBytes(scriptFile, script);
        EXPECT_EQ(RunTool("/usr/bin/python3 '" + scriptFile + "' '" + file + "' > '" + out + "'"), 0);
        Strings lines;
        std::istringstream text(ReadFileBytes(out));
        for (std::string line; std::getline(text, line);)
            lines.push_back(line);
        return lines;
    }
};

// An empty table gives a single closed element. The names go in as b.png, A.png and come out as
// a.png, b.png, so loading a resources file puts them in lower case and the list is sorted.
TEST_F(TextureReportsTest, TheUsedListIsExactAndInNameOrder) {
    EXPECT_EQ(Dump(), "<used_textures/>\n");
    PutResources("res.kyveres", {"b.png", "A.png"});
    manager_->LoadUsedTextures("res.kyveres");
    EXPECT_EQ(Dump(), "<used_textures>\n\t<texture name=\"a.png\"/>\n\t<texture name=\"b.png\"/>\n</used_textures>\n");
}

TEST_F(TextureReportsTest, OutsideReadersGetEveryNameBack) {
    const Strings names = {"<x>.png", "a&b.png", "it's.png", "plain.png", "\"q\".png"};
    PutResources("res.kyveres", names);
    manager_->LoadUsedTextures("res.kyveres");
    const std::string dump = mini_->Folder().Program() + "usedtextures.xml";
    WriteFileBytes(dump, Dump());
    EXPECT_EQ(RunTool("xmllint --noout '" + dump + "'"), 0);
    const Strings read = PythonLines("import sys, xml.etree.ElementTree as ET\n"
                                     "for t in ET.parse(sys.argv[1]).getroot(): print(t.get('name'))\n",
                                     dump);
    // The order is that of the character codes: the quotation mark is 34, the less-than sign 60,
    // and the letters a, i and p are 97, 105 and 112.
    EXPECT_EQ(read, (Strings{"\"q\".png", "<x>.png", "a&b.png", "it's.png", "plain.png"}));

    // The manager reads its own dump back, as a build does.
    Put("usedtextures.dump", ReadFileBytes(dump));
    mini_->RefreshFiles();
    auto reader = std::make_shared<CTextureInformationManager>();
    // A fresh manager with empty tables takes over, so the names checked below can only come from
    // the load. The old manager lives on in reader until the test ends.
    std::swap(reader, manager_);
    manager_->LoadUsedTextures("res.kyveres");
    EXPECT_EQ(Names(manager_->GetUsedMap()), read);
}

TEST_F(TextureReportsTest, TheDumpFormWinsOverTheResourcesFile) {
    PutResources("res.kyveres", {"from_tree.png"});
    Put("usedtextures.dump", "<used_textures>\n<texture name=\"One.png\"/><other name=\"two.png\"/><texture/>"
                             "</used_textures>");
    mini_->RefreshFiles();
    manager_->LoadUsedTextures("res.kyveres");
    // The element's tag does not matter, as "other" counts too, and an element without a name
    // attribute gives an empty name. One.png keeps its capital here, unlike names taken from a
    // resources file.
    EXPECT_EQ(Names(manager_->GetUsedMap()), (Strings{"", "One.png", "two.png"}));
}

TEST_F(TextureReportsTest, AResourcesFileWithoutUsedChangesNothing) {
    PutResources("res.kyveres", {"kept.png"});
    manager_->LoadUsedTextures("res.kyveres");
    // A resources root with no children at all. A load that finds no "used" group must leave the
    // earlier table alone rather than empty it.
    Put("other.kyveres", "<HIERARCHY><OBJECT NAME=\"r\" CLASSNAME=\"CProject_ResourcesRoot\" "
                         "GUID=\"7:9:2:0:0:0:0:0:0:0:1\"/></HIERARCHY>");
    mini_->RefreshFiles();
    manager_->LoadUsedTextures("other.kyveres");
    EXPECT_EQ(Names(manager_->GetUsedMap()), (Strings{"kept.png"}));
}

TEST_F(TextureReportsTest, ThePageListsMissingUnusedAndUsed) {
    MakeProject();
    manager_->Analyze(project_);
    // Removed after the analysis: left out.
    std::filesystem::remove(RootFile("Textures/spare.png"));
    mini_->RefreshFiles();
    // The tables still come from the analysis, but the page follows the present state of the disk.
    // Without the removal, spare.png would stand in the unused list next to door.ogv.
    Dump();
    const std::string page = ReadFileBytes(PagePath());
    // The used names are taken from the manager's own table, so this part checks the page's layout
    // and order, not which textures count as used.
    std::string used;
    for (const std::string& name : Names(manager_->GetUsedMap()))
        used += "<li>" + name + "</li>";
    // atlas_0.png lies in the atlas folder.
    EXPECT_EQ(page, "<h3>Texture raport</h3></br><br><h4>Missing textures</h4><ul><li>x.png</li></ul>"
                    "<h4 color=\"darkorange\">Unused textures</h4><ul><li>door.ogv</li></ul>"
                    "<h4 color=\"green\">Used textures</h4><ul>" +
                        used + "</ul>");
}

TEST(TexturePage, NamesAreEscapedAndReadBackByAnHtmlParser) {
    // Empty lists still get their headings and an empty ul, so a reader can count on three lists
    // in a fixed order.
    EXPECT_EQ(MakeTexturesPage({}, {}, {}), "<h3>Texture raport</h3></br><br><h4>Missing textures</h4><ul></ul>"
                                            "<h4 color=\"darkorange\">Unused textures</h4><ul></ul>"
                                            "<h4 color=\"green\">Used textures</h4><ul></ul>");
    const std::string page = MakeTexturesPage({"<b>.png"}, {"a&b.png", "\"q\".png"}, {"plain.png"});
    EXPECT_NE(page.find("<li>&lt;b&gt;.png</li>"), std::string::npos);
    TempDir dir;
    const std::string file = dir.File("page.html");
    WriteFileBytes(file, page);
    const std::string script = dir.File("read.py");
    // The parser decodes the escapes and may hand over one name in several pieces, so item gathers
    // them until the li closes. One line is printed per ul, names joined by a bar: the second list
    // gives a&b.png|"q".png, in the order passed in and not sorted.
    WriteFileBytes(script, "import sys\nfrom html.parser import HTMLParser\n"
                           "class P(HTMLParser):\n"
                           "    def __init__(self):\n"
                           "        super().__init__(convert_charrefs=True); self.lists = []; self.item = None\n"
                           "    def handle_starttag(self, tag, attrs):\n"
                           "        if tag == 'ul': self.lists.append([])\n"
                           "        if tag == 'li': self.item = ''\n"
                           "    def handle_endtag(self, tag):\n"
                           "        if tag == 'li': self.lists[-1].append(self.item); self.item = None\n"
                           "    def handle_data(self, data):\n"
                           "        if self.item is not None: self.item += data\n"
                           "p = P(); p.feed(open(sys.argv[1]).read()); p.close()\n"
                           "for l in p.lists: print('|'.join(l))\n");
    const std::string out = dir.File("out.txt");
    ASSERT_EQ(RunTool("/usr/bin/python3 '" + script + "' '" + file + "' > '" + out + "'"), 0);
    EXPECT_EQ(ReadFileBytes(out), "<b>.png\na&b.png|\"q\".png\nplain.png\n");
}

TEST_F(TextureReportsTest, AnUnwritablePageIsSkippedWithAMessage) {
    // A plain file where the folder should be: nothing can be opened under it.
    WriteFileBytes(mini_->Folder().Program() + "dumps", "not a folder");
    RecordingTextureListener listener;
    manager_->AddListener(&listener);
    // The list has to come out complete although the page could not be opened; the failure shows
    // only in the single message, which names the page.
    EXPECT_EQ(Dump(), "<used_textures/>\n");
    ASSERT_EQ(listener.messages.size(), 1u);
    EXPECT_NE(listener.messages[0].find("texturesDump.html"), std::string::npos);
}

} // namespace
} // namespace Velto::Test
