// Diary objectives: the states the generator gives them and the events that go with each,
// the font names their texts are drawn in for every edition, their registered fields and
// events, the state kept through both object forms without replaying an event, the page
// they name, and the objective style, a label with nothing of its own.
#include "diary_test_support.h"

#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "io/xml_node_ex.h"
#include "reflection/class_field.h"
#include "reflection/class_type_info.h"

#include <functional>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

using Names = std::vector<std::string>;

class DiaryObjectiveTest : public DiaryFixture {};

TEST_F(DiaryObjectiveTest, StatesFollowUnlockAndCompleteWithEachEventOnce) {
    // The two calls a case can make, in the order its list gives them.
    enum Step { kUnlock, kComplete };
    struct Case {
        const char* label;
        std::int32_t start;
        std::vector<Step> steps;
        std::int32_t state;
        Names events;
    };
    // State 0 is locked, 1 unlocked and 2 completed. Completing from 0 passes through the unlock,
    // so it ends in 2 with both events in order. From 1 it adds only "OnCompleted", and from 2
    // nothing. Unlocking a completed objective brings it back to 1 without an event, since it was
    // unlocked before.
    const Case cases[] = {
        {"a new objective unlocked", 0, {kUnlock}, 1, {"OnUnlocked"}},
        {"unlocked twice", 0, {kUnlock, kUnlock}, 1, {"OnUnlocked"}},
        {"completed while locked", 0, {kComplete}, 2, {"OnUnlocked", "OnCompleted"}},
        {"unlocked, then completed twice", 0, {kUnlock, kComplete, kComplete}, 2, {"OnUnlocked", "OnCompleted"}},
        {"unlocked in a saved game", 1, {kUnlock}, 1, {}},
        {"completed from unlocked", 1, {kComplete}, 2, {"OnCompleted"}},
        {"completed in a saved game, shown again", 2, {kUnlock}, 1, {}},
        {"completed again", 2, {kComplete}, 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto objective = MakeObjective(c.label);
        ASSERT_TRUE(objective);
        EXPECT_EQ(objective->GetState(), 0) << "a new objective is locked";
        // Both events are logged in each case, so one that should not run shows up as an extra
        // name in the list.
        LogEvent(objective, "OnUnlocked");
        LogEvent(objective, "OnCompleted");
        // The start state is written through the property, as a load would set it, and not through
        // the Become methods. This raises no event, so the log holds only what the steps cause.
        ASSERT_TRUE(objective->FindProperty("Stan zadania", "")->SetInt(c.start));
        for (const Step step : c.steps) {
            if (step == kUnlock)
                objective->BecomeUnlocked();
            else
                objective->BecomeCompleted();
        }
        EXPECT_EQ(objective->GetState(), c.state);
        // The log is taken once per case and compared whole, so a repeated event or a wrong order
        // fails as well as a missing one.
        EXPECT_EQ(TakeLog(), c.events);
    }
}

TEST_F(DiaryObjectiveTest, TextsAreDrawnInTheStyleFontsOfTheEdition) {
    // The edition picks the suffix of the font names, and answered is the expected return value of
    // the call.
    struct Case {
        const char* property;
        std::int32_t edition;
        bool answered;
        Names fonts;
    };
    // Editions 0, 1 and 2 add "_SE", "_CE" and "_Extras". A number outside the known ones, such as
    // 7 or -1, gives the plain names and still counts as answered. Each text yields two fonts, the
    // active one first, because the same objective is drawn in either style.
    const Case cases[] = {
        {"Title", 1, true, {"DiaryObjectiveTitleActive_CE", "DiaryObjectiveTitleInactive_CE"}},
        {"Title", 0, true, {"DiaryObjectiveTitleActive_SE", "DiaryObjectiveTitleInactive_SE"}},
        {"Title", 7, true, {"DiaryObjectiveTitleActive", "DiaryObjectiveTitleInactive"}},
        {"Title", -1, true, {"DiaryObjectiveTitleActive", "DiaryObjectiveTitleInactive"}},
        {"Description",
         2,
         true,
         {"DiaryObjectiveDescriptionActive_Extras", "DiaryObjectiveDescriptionInactive_Extras"}},
        {"Description", 7, true, {"DiaryObjectiveDescriptionActive", "DiaryObjectiveDescriptionInactive"}},
        // The base's answer: an objective has no "Font Name".
        {"Associated live tile graphic", 1, false, {}},
    };
    const auto objective = MakeObjective("Objective", "OBJ_TITLE", "OBJ_DESC");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.property) + " " + std::to_string(c.edition));
        // The first entry stands for names already collected: the call has to append to the list
        // and not replace it. It is taken off again before the comparison.
        Names fonts{"kept"};
        EXPECT_EQ(objective->CollectPropertyValues(c.property, c.edition, fonts, ""), c.answered);
        fonts.erase(fonts.begin());
        EXPECT_EQ(fonts, c.fonts);
    }
}

TEST_F(DiaryObjectiveTest, FieldsAndEventsAreRegisteredInOrder) {
    // The expected registration of one field; the position in the table is part of the
    // expectation.
    struct Field {
        const char* group;
        const char* name;
        std::uint32_t flags;
        const char* description;
    };
    const Field fields[] = {
        {"", "Title", kFieldFlagStringEditor14, "Localized title of the objective."},
        {"", "Description", kFieldFlagStringEditor14, "Localized brief description of the objective."},
        {"", "Stan zadania", kFieldFlagReported, ""},
        {"", "Associated page", 0, ""},
        {"", "Use in live tile", 0,
         "Whether objective can be used in live tiles notifications. Currently used on Metro platform"},
        {"", "Associated live tile graphic", 0,
         "Graphic file which is associated with objective. Max size is 2KB, 1024x1024. Currently used in live tile "
         "notifications on Metro platform"},
        // Event groups, as every class here registers them.
        {"Events", "OnUnlocked", kFieldFlagEditorKind1 | kFieldFlagMarked, ""},
        {"Events", "OnCompleted", kFieldFlagEditorKind1 | kFieldFlagMarked, ""},
    };
    const auto objective = CDiaryObjective::StaticClassInfo();
    EXPECT_EQ(objective->GetBaseType(), CHierarchyObject::StaticClassInfo());
    // The class's own fields follow those of its base, so table row i is field base + i: "Title"
    // sits at base and "Description" at base + 1. The count is asserted first, which keeps the
    // indexes in range and catches a field added without a row here.
    const std::size_t base = CHierarchyObject::StaticClassInfo()->GetFieldCount();
    ASSERT_EQ(objective->GetFieldCount(), base + std::size(fields));
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        SCOPED_TRACE(fields[i].name);
        const auto field = objective->GetField(base + i);
        EXPECT_EQ(field->GetGroupPrefix(), fields[i].group);
        EXPECT_EQ(field->GetName(), fields[i].name);
        // Bits under the not-storable mask are left out of the comparison, so the table lists only
        // the remaining flags.
        EXPECT_EQ(field->GetFlags() & ~kFieldFlagsNotStorable, fields[i].flags);
        EXPECT_EQ(field->GetDescription(), fields[i].description);
    }
    // The style is a label and nothing more.
    const auto style = CDiaryObjectiveStyle::StaticClassInfo();
    EXPECT_EQ(style->GetName(), "CDiaryObjectiveStyle");
    EXPECT_EQ(style->GetBaseType(), CBaseLabel::StaticClassInfo());
    // An equal field count means that the style registers no field beyond those of the label.
    EXPECT_EQ(style->GetFieldCount(), CBaseLabel::StaticClassInfo()->GetFieldCount());
}

TEST_F(DiaryObjectiveTest, TheStateAndTextsSurviveBothObjectFormsWithoutReplayingAnEvent) {
    const auto objective = Make<CDiaryObjective>("Objective");
    ASSERT_TRUE(objective);
    // The page lives in the same hierarchy as the objective, so it is saved with it and the stored
    // reference can resolve again after a load.
    const auto page = Make<CLoggingDiaryPage>("Notes page");
    for (const auto& [name, text] : std::vector<std::pair<const char*, std::string>>{
             {"Title", "OBJ_TITLE"},
             {"Description", "OBJ_DESC"},
             {"Use in live tile", "1"},
             {"Associated live tile graphic", "tile.png"}})
        ASSERT_TRUE(objective->FindProperty(name, "")->SetText(text)) << name;
    // A reference is set by GUID, unlike the plain values above, which are set from text.
    ASSERT_TRUE(objective->FindProperty("Associated page", "")->SetGuid(page->GetGuid()));
    LogEvent(objective, "OnUnlocked");
    LogEvent(objective, "OnCompleted");
    // Completing a locked objective runs both events, which proves that the logging works. Taking
    // the log also empties it, so a name found after a load could only come from that load.
    objective->BecomeCompleted();
    EXPECT_EQ(TakeLog(), (Names{"OnUnlocked", "OnCompleted"}));

    CMemoryStreamWriter binary;
    // Both forms are written from the same live objects before these are cleared, so the two
    // passes below expect identical values.
    hierarchy->SaveRaw(binary, *hierarchy->GetRoot());
    CXMLNodeEx document;
    ASSERT_TRUE(hierarchy->SaveToXml(document));
    CMemoryStreamWriter xmlText;
    document.WriteXML(&xmlText);
    // The originals leave first, so the copies keep the saved GUIDs and the page resolves.
    hierarchy->Clear();
    // Each pass loads one form into a fresh hierarchy and runs the same checks, so a field missing
    // from just one of the forms is named by the trace.
    for (const bool xml : {false, true}) {
        SCOPED_TRACE(xml ? "XML form" : "binary form");
        const auto target = CreateHierarchy(false, false);
        if (xml) {
            CMemoryStreamReader reader(xmlText.GetBytes());
            const std::shared_ptr<IXMLNode> node = LoadXML(&reader);
            ASSERT_TRUE(node);
            ASSERT_TRUE(target->LoadFromXml(*node));
        } else {
            CMemoryStreamReader reader(binary.GetBytes());
            ASSERT_TRUE(target->LoadRaw(reader));
        }
        const auto copy = DynamicCast<CDiaryObjective>(target->FindObjectByPath("Objective"));
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->GetState(), CDiaryObjective::kCompleted);
        EXPECT_EQ(copy->GetTitle(), "OBJ_TITLE");
        EXPECT_EQ(copy->GetDescription(), "OBJ_DESC");
        EXPECT_TRUE(copy->IsUsedInLiveTile());
        EXPECT_EQ(copy->GetLiveTileGraphic(), "tile.png");
        // The reference must resolve inside the loaded hierarchy. The name is compared rather than
        // the pointer, as the page is a new object.
        const auto associated = copy->GetAssociatedPage();
        ASSERT_TRUE(associated);
        EXPECT_EQ(associated->GetName(), "Notes page");
        EXPECT_EQ(TakeLog(), Names{}) << "loading runs no event";
        // The first copy has to leave before the second form loads, because both carry the same
        // saved GUIDs.
        target->Clear();
    }
}

TEST_F(DiaryObjectiveTest, TheAssociatedPageIsADiaryPageOrNothing) {
    const auto objective = MakeObjective("Objective");
    EXPECT_FALSE(objective->GetAssociatedPage()) << "none set";
    // The editor offers diary pages only.
    const auto field = objective->FindProperty("Associated page", "");
    ASSERT_TRUE(field);
    EXPECT_EQ(field->GetReferencedType(), CDiaryPage::StaticClassInfo());
    // A class derived from the diary page is accepted, while the plain widget is refused.
    EXPECT_TRUE(field->AcceptsType(CLoggingDiaryPage::StaticClassInfo()));
    EXPECT_FALSE(field->AcceptsType(CWidget::StaticClassInfo()));
    // The property takes the widget's GUID although its type would not be offered, so the getter
    // has to check the class itself and answer with nothing.
    const auto widget = Make<CWidget>("Not a page");
    ASSERT_TRUE(objective->FindProperty("Associated page", "")->SetGuid(widget->GetGuid()));
    EXPECT_FALSE(objective->GetAssociatedPage()) << "another class";
    const auto page = Make<CLoggingDiaryPage>("Page");
    ASSERT_TRUE(objective->FindProperty("Associated page", "")->SetGuid(page->GetGuid()));
    EXPECT_EQ(objective->GetAssociatedPage(), page);
    // The local pointer still keeps the page object in memory, so the empty answer must come from
    // its removal from the hierarchy and not from its destruction.
    hierarchy->DeleteObjectByGuid(page->GetGuid());
    EXPECT_FALSE(objective->GetAssociatedPage()) << "deleted";
}

} // namespace
} // namespace Velto::Test
