// The demo's HUD as the game loads it: its diary objectives (a page generator with two
// generation areas, four styles and three objectives) come with every field the file gives
// them and no "Missing class", and the dictionary (read by xmllint) holds their texts.
#include "diary_test_support.h"

#include "core/value_text.h"
#include "hierarchy/hierarchy.h"
#include "io/memory_stream_reader.h"
#include "io/xml_node_ex.h"
#include "support/hierarchy_doubles.h"
#include "support/test_support.h"

#include <string>
#include <vector>

namespace Velto::Test {
namespace {

using Names = std::vector<std::string>;

class DiaryDemoContentTest : public GameKit {
protected:
    void TearDown() override {
        // A test that stops at an early ASSERT leaves the pointer null, hence the check. A
        // hierarchy that was made is cleared before the base fixture takes down its own objects.
        if (hud)
            hud->Clear();
        GameKit::TearDown();
    }
    std::shared_ptr<CHierarchyObject> Find(const std::string& path) const {
        return hud->FindObjectByPath(path);
    }

    std::shared_ptr<CHierarchy> hud;
};

// Reads a property by its registered name. One that is not found gives "(none)", so a comparison
// fails with a readable value instead of through a null pointer.
std::string Text(CRttiClass& object, const char* property) {
    const std::shared_ptr<IProperty> found = object.FindProperty(property, "");
    return found ? found->GetText() : std::string("(none)");
}

TEST_F(DiaryDemoContentTest, TheHudHoldsTheDiaryObjectivesWithTheirFields) {
    // Made before the load so that it records the messages the load raises; the count is checked
    // once loading is done.
    RecordingEditorModeListener listener;
    const std::string bytes = ReadFileBytes(VELTO_DEMO_DIR "/Game/scenes/hud.kyvemap");
    ASSERT_FALSE(bytes.empty());
    // The reader works on unsigned bytes, so the file is copied into a vector that outlives it.
    const std::vector<std::uint8_t> file(bytes.begin(), bytes.end());
    CMemoryStreamReader reader(file);
    const std::shared_ptr<IXMLNode> document = LoadXML(&reader);
    ASSERT_TRUE(document);
    hud = CreateHierarchy(false, false);
    hud->SetOwner(owner);
    ASSERT_TRUE(hud->LoadFromXml(*document));
    EXPECT_EQ(listener.messages.size(), 0u) << (listener.messages.empty() ? "" : listener.messages[0].text);

    // The styles and objectives are direct children of the generator, so each path below is this
    // one plus a dot and the child's name. Names may hold spaces; only the dot separates levels.
    const std::string base = "HUDScene.Diary.Objectives.Diary objectives";
    const auto generator = DynamicCast<CDiaryPageGenerator>(Find(base));
    ASSERT_TRUE(generator);
    EXPECT_FALSE(generator->IsVisible()) << "hidden until the diary shows it";
    EXPECT_EQ(generator->GetEntryExtraSpace(), 10.0f);
    EXPECT_TRUE(generator->IsSortingObjectives());
    const struct {
        const char* property;
        const char* style;
        const char* font;
    } styles[] = {
        {"Active title font style", "Active title", "Default Font"},
        {"Inactive title font style", "Inactive title", "Default Font"},
        {"Active desc font style", "Active description", "Small"},
        {"Inactive desc font style", "Inactive description", "Small"},
    };
    // Each style property stores a GUID. Comparing it with the style found by path proves that the
    // property names that very child: "Active title font style" must hold the GUID of "Active
    // title", not that of one of the other three.
    for (const auto& s : styles) {
        SCOPED_TRACE(s.property);
        const auto style = DynamicCast<CDiaryObjectiveStyle>(Find(base + "." + s.style));
        ASSERT_TRUE(style);
        EXPECT_EQ(style->GetFontName(), s.font);
        KYVE_GUID guid{};
        ASSERT_TRUE(generator->FindProperty(s.property, "")->GetGuid(guid));
        EXPECT_TRUE(GuidEquals(guid, style->GetGuid()));
    }

    // Listed by the generator's load.
    Names areas;
    // The generator holds its areas by references that must be locked, and one that no longer
    // resolves stops the test. The names are gathered in list order, so the comparison below also
    // fixes that the left page comes before the right one.
    for (const auto& reference : generator->GetAreas()) {
        const auto area = reference.Lock();
        ASSERT_TRUE(area);
        areas.push_back(area->GetName());
        EXPECT_EQ(area->GetWidth(), 300.0f);
        EXPECT_EQ(area->GetHeight(), 460.0f);
    }
    EXPECT_EQ(areas, (Names{"Left page", "Right page"}));

    const char* const objectives[] = {"Garden door", "Key", "Stone plate"};
    // The text table alternates title and description, so objective i owns entries 2 * i and 2 * i
    // + 1: "Key", at index 1, is checked against entries 2 and 3. The objective holds the
    // dictionary keys, not the translated texts.
    for (std::size_t i = 0; i < std::size(objectives); ++i) {
        SCOPED_TRACE(objectives[i]);
        const auto objective = DynamicCast<CDiaryObjective>(Find(base + "." + objectives[i]));
        ASSERT_TRUE(objective);
        EXPECT_EQ(objective->GetTitle(), kDemoObjectiveTexts[2 * i].key);
        EXPECT_EQ(objective->GetDescription(), kDemoObjectiveTexts[2 * i + 1].key);
        EXPECT_EQ(objective->GetState(), CDiaryObjective::kLocked);
        // The same state read through its registered property: locked is stored as the number 0.
        EXPECT_EQ(Text(*objective, "Stan zadania"), "0");
    }

    // The dictionary gives each key the text the layout test measured.
    for (const SDiaryText& entry : kDemoObjectiveTexts) {
        SCOPED_TRACE(entry.key);
        TempDir dir;
        // Finds the row whose first cell holds the key and takes the text of its second cell.
        // Matching on local-name() makes the query independent of the document's XML namespace.
        // The key stands in single quotes inside the query because the shell command puts the
        // whole query in double quotes.
        const std::string query = "string(//*[local-name()='Row'][*[local-name()='Cell'][1]/*='" +
                                  std::string(entry.key) + "']/*[local-name()='Cell'][2]/*)";
        ASSERT_EQ(RunTool("xmllint --xpath \"" + query + "\" '" VELTO_DEMO_DIR "/Game/text.xml' > '" +
                          dir.File("text") + "'"),
                  0);
        // The tool ends its output with a newline, which the expected text has to include. A key
        // without a row gives an empty string and fails here.
        EXPECT_EQ(ReadFileBytes(dir.File("text")), std::string(entry.text) + "\n");
    }
}

} // namespace
} // namespace Velto::Test
