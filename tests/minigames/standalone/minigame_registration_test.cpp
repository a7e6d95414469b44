// The start-up registration of the first puzzle family's classes, one table in its order:
// each name finds its class record with its base, objects made by name carry their GUID and
// name and leave the live count as it was; the classes without members of their own carry
// their bases' only; and the members that carry the shared name texts.
#include <gtest/gtest.h>

#include "minigames/first_puzzles/first_puzzles_classes.h"
#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigame_object.h"
#include "minigames/framework/minigames_objects_library.h"
#include "minigames/framework/multi_minigame.h"
#include "minigames/framework/stage_minigame.h"
#include "minigames/standalone/standalone_classes.h"
#include "reflection/class_field.h"
#include "reflection/class_type_info.h"
#include "reflection/rtti_system.h"
#include "reflection/trigger_def.h"
#include "hierarchy/hierarchy_object.h"

#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// Checks the class registry as it stands after the start-up registration. A table pairs each class
// name with the base it should report, and the suite set-up fills the registry once, so the tests
// here look up the same class infos. The first test walks the table and makes, then drops, one
// instance of each creatable class. The others compare inherited member lists, shared name
// constants and editor kinds with what the class infos report.
struct SRegistrationRow {
    const char* name;
    // The direct base, compared with what GetBaseClass reports; a more distant ancestor would
    // fail.
    const char* base;
    // Not built yet: the issue that builds the class takes the mark away.
    bool pending;
};

// A row's position matters beyond reading order, because the creation test derives each object's
// GUID from it. Adding or removing a row also means changing the count asserted at the top of that
// test.
const SRegistrationRow kRows[] = {
    {"CBaseMinigame", "CGameObject", false},
    {"CMinigameObject", "CLogicObject", false},
    {"CStageMinigame", "CBaseMinigame", false},
    {"CMultiMinigame", "CBaseMinigame", false},
    {"CSwitchTrianglesPiece", "CMinigameObject", false},
    {"CSwitchTrianglesMinigame", "CBaseMinigame", false},
    {"CLockButton", "CButton", false},
    {"CRotatingField", "CWidget", false},
    {"CRotatingFieldsMinigame", "CBaseMinigame", false},
    {"CShootingArea", "CPanel", false},
    {"CCowboyRow", "CWidget", false},
    {"CCowboy", "CPanel", false},
    {"CShootingRangeMinigame", "CBaseMinigame", false},
    {"CMoveTokensMGSlot", "CPanel", false},
    {"CMoveTokensMGToken", "CPanel", false},
    {"CMoveTokensMinigame", "CBaseMinigame", false},
    {"CLinkedSlider", "CPanel", false},
    {"CLinkedSlidersMinigame", "CBaseMinigame", false},
    {"CLetterItemBox", "CItemBox", false},
    {"CLetterItem", "CItem", false},
    {"CLettersMinigame", "CBaseMinigame", false},
    {"CGearsLabyrinthGear", "CPanel", false},
    {"CGearsLabyrinthMinigame", "CBaseMinigame", false},
    {"CGearsLabyrinthHandle", "CMinigameObject", false},
    {"CGLPathpoint", "CPanel", false},
    {"CCheckConditionsMinigame", "CBaseMinigame", false},
    {"CSwitchableField", "CGameObject", false},
    {"CToggleLinkedButtonsMinigame", "CBaseMinigame", false},
    {"CLinkedToggleButton", "CButton", false},
    {"CRotatingPart", "CPanel", false},
    {"CRotateTwoPartsMinigame", "CBaseMinigame", false},
};

class MinigameRegistrationTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, not before each one. The class rows are added
    // before RegisterMinigameClasses is called, and InitAllTypes comes last, when the registration
    // calls are done.
    static void SetUpTestSuite() {
        RegisterMinigameFrameworkClasses();
        AddFirstPuzzleClassRows();
        AddStandaloneClassRows();
        RegisterMinigameClasses();
        InitAllTypes();
    }
};

TEST_F(MinigameRegistrationTest, EachNameFindsItsClassWithItsBaseAndMakesObjectsByName) {
    // Pins the table's size, so a row that gets lost or added unnoticed fails here instead of
    // silently changing what the loop covers.
    ASSERT_EQ(std::size(kRows), 31u);
    std::string pending;
    for (const SRegistrationRow& row : kRows) {
        // Names the row in every failure below, since the same assertions run for each class.
        SCOPED_TRACE(row.name);
        const std::shared_ptr<CClassTypeInfo> info = FindClass(row.name);
        // A pending row asserts the opposite: the class must not be found. The test therefore
        // fails as soon as the class is registered, which forces the mark to be cleared and the
        // full checks to apply.
        if (row.pending) {
            EXPECT_FALSE(info) << "built now: take the pending mark off its row";
            pending += (pending.empty() ? "" : ", ") + std::string(row.name);
            continue;
        }
        // Fatal, because info is dereferenced next; a missing class ends the whole test, so the
        // rows after it stay unchecked.
        ASSERT_TRUE(info);
        EXPECT_EQ(info->GetName(), row.name);
        ASSERT_TRUE(info->GetBaseClass());
        EXPECT_EQ(info->GetBaseClass()->GetName(), row.base);
        // Classes that cannot be created are checked for their name and base only.
        if (!info->IsCreatable())
            continue;
        // Taken just before the creation, so the checks compare differences and do not depend on
        // objects that were alive already.
        const std::int32_t live = info->GetLiveCount();
        // The row index goes into the first word, which keeps the GUIDs distinct: row 0 gives
        // 0x5EED0000 and row 30 gives 0x5EED001E.
        const KYVE_GUID guid{{0x5EED0000u + static_cast<std::uint32_t>(&row - kRows), 24, 204, {1, 2, 3, 4, 5, 6, 7, 8}}, 0};
        {
            // The enclosing block limits the life of this pointer. The live count is compared
            // again after the block, so the pointer must be gone by then.
            const std::shared_ptr<CRttiClass> made = info->CreateInstance(guid, std::string("Made ") + row.name);
            ASSERT_TRUE(made);
            EXPECT_EQ(info->GetLiveCount(), live + 1);
            EXPECT_TRUE(made->GetGuid() == guid);
            // The name is read through CHierarchyObject, so every creatable class in the table has
            // to derive from it.
            const auto* object = dynamic_cast<const CHierarchyObject*>(made.get());
            ASSERT_TRUE(object);
            EXPECT_EQ(object->GetName(), std::string("Made ") + row.name);
        }
        // Something that still held a reference to the object would leave the count at live + 1
        // here.
        EXPECT_EQ(info->GetLiveCount(), live) << "created, then deleted";
    }
    std::printf("Registration rows still to be built: %s\n", pending.c_str());
    // "CCheckConditionsMinigame" by exactly that spelling, and by no other.
    EXPECT_FALSE(FindClass("CCheckConditionMinigame"));
    // The lookup is case-sensitive.
    EXPECT_FALSE(FindClass("ccheckconditionsminigame"));
}

TEST_F(MinigameRegistrationTest, ClassesWithoutMembersOfTheirOwnListOnlyTheirBasesMembers) {
    for (const char* name : {"CToggleLinkedButtonsMinigame", "CLockButton", "CSwitchTrianglesPiece"}) {
        SCOPED_TRACE(name);
        const std::shared_ptr<CClassTypeInfo> info = FindClass(name);
        ASSERT_TRUE(info);
        const std::shared_ptr<CClassTypeInfo> base = info->GetBaseClass();
        ASSERT_TRUE(base);
        EXPECT_EQ(info->GetOwnFieldCount(), 0u);
        // Fatal, because the loop below uses one index for both classes. The total includes
        // inherited fields, so with no fields of its own a class has exactly as many as its base.
        ASSERT_EQ(info->GetFieldCount(), base->GetFieldCount());
        for (std::size_t i = 0; i < info->GetFieldCount(); ++i)
            EXPECT_EQ(info->GetField(i)->GetName(), base->GetField(i)->GetName()) << i;
        // Functions and triggers are compared by number only, not by name.
        EXPECT_EQ(info->GetFunctionCount(), base->GetFunctionCount());
        EXPECT_EQ(info->GetTriggerCount(), base->GetTriggerCount());
    }
}

TEST_F(MinigameRegistrationTest, TheSharedNameTextsAreTheNamesOfTheirMembers) {
    // The piece flags, in their registration order.
    const std::shared_ptr<CClassTypeInfo> piece = CMinigameObject::StaticClassInfo();
    std::vector<std::string> flags;
    // Walks the fields by index instead of looking each one up, so the collected list also proves
    // their order and that none appears twice.
    for (std::size_t i = 0; i < piece->GetFieldCount(); ++i) {
        const std::string& name = piece->GetField(i)->GetName();
        for (const char* flag : {CMinigameObject::kAllowTapName, CMinigameObject::kAllowDragName,
                                 CMinigameObject::kAllowGrabName, CMinigameObject::kHideCursorOnGrabName})
            if (name == flag)
                flags.push_back(name);
    }
    EXPECT_EQ(flags, (std::vector<std::string>{"Allow Tap", "Allow Drag", "Allow Grab", "Hide cursor on grab"}));

    struct Member {
        // A function pointer, so the class info is fetched when the loop reaches the entry and not
        // while the table is built.
        const std::shared_ptr<CClassTypeInfo>& (*owner)();
        std::string name;
        bool trigger;
    };
    const Member members[] = {
        {&CBaseMinigame::StaticClassInfo, CBaseMinigame::kStartedTrigger, true},
        {&CBaseMinigame::StaticClassInfo, CBaseMinigame::kStoppedTrigger, true},
        {&CBaseMinigame::StaticClassInfo, CBaseMinigame::kFinishedTrigger, true},
        {&CBaseMinigame::StaticClassInfo, CBaseMinigame::kSkippedTrigger, true},
        {&CStageMinigame::StaticClassInfo, std::string(CStageMinigame::kStageFinishedPrefix) + "2", false},
        {&CMultiMinigame::StaticClassInfo, std::string(CMultiMinigame::kSlotPrefix) + "1", false},
        {&CMultiMinigame::StaticClassInfo, std::string(CMultiMinigame::kSlotPrefix) + "5", false},
    };
    EXPECT_EQ(std::string(CBaseMinigame::kFinishedTrigger), "Minigame finished");
    // Index 4 is the first entry after the four triggers; a row inserted before it would shift
    // this check to another name.
    EXPECT_EQ(members[4].name, "OnStageFinished_2");
    for (const Member& member : members) {
        const std::shared_ptr<CClassTypeInfo>& info = member.owner();
        // Triggers have a lookup of their own. Other members may be registered plainly or under
        // the "Events." group, so "OnStageFinished_2" also passes as "Events.OnStageFinished_2".
        if (member.trigger)
            EXPECT_TRUE(info->FindTrigger(member.name)) << member.name;
        else
            EXPECT_TRUE(info->FindField(member.name) || info->FindField("Events." + member.name)) << member.name;
    }
    // The slots count from 1, and the check after the loop fixes 5 as the last one.
    for (int slot = 1; slot <= 5; ++slot)
        EXPECT_TRUE(CMultiMinigame::StaticClassInfo()->FindField("Minigame " + std::to_string(slot))) << slot;
    EXPECT_FALSE(CMultiMinigame::StaticClassInfo()->FindField("Minigame 6"));
}

// Text fields registered with the file-name flag get the file-name editor (a list keeps its list
// bit), also where the flag and the second text are set around the add; the minigames' help
// text is marked as a shown text key while its editor stays the plain one.
TEST_F(MinigameRegistrationTest, FileFieldsGetTheFileEditorAndTheHelpTextIsAShownKey) {
    const struct {
        const char* owner;
        const char* field;
        std::int32_t editorKind;
    } cases[] = {
        {"CCowboy", "Custom Cursor", kEditorKindFileName},
        {"CShootingArea", "Custom Cursor", kEditorKindFileName},
        {"CShootingRangeMinigame", "Counter Textures", kEditorKindFileName | kEditorKindVectorBit},
        {"CRotatingField", "Textures", kEditorKindFileName | kEditorKindVectorBit},
    };
    for (const auto& entry : cases) {
        const std::shared_ptr<CClassTypeInfo> owner = FindClass(entry.owner);
        // An unknown class gives a null field, so the assertion below reports the class and field
        // names instead of dereferencing null.
        const std::shared_ptr<CClassField> field = owner ? owner->FindField(entry.field) : nullptr;
        ASSERT_TRUE(field) << entry.owner << " " << entry.field;
        // Compares the whole value, so a list field must carry both the file-name kind and the
        // list bit.
        EXPECT_EQ(field->GetEditorKind(), entry.editorKind) << entry.owner << " " << entry.field;
    }
    const std::shared_ptr<CClassField> help = CBaseMinigame::StaticClassInfo()->FindField("Help Text");
    ASSERT_TRUE(help);
    // Being a text key is a mark separate from the editor kind, hence the two checks.
    EXPECT_TRUE(help->NamesTextKey());
    EXPECT_NE(help->GetEditorKind(), kEditorKindString14);
    EXPECT_TRUE(FindClass("CRotatingFieldsMinigame")->FindField("Help Text")->NamesTextKey()) << "inherited";
}

} // namespace
} // namespace Velto::Test
