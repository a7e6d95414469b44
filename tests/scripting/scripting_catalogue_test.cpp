// The catalogue of the scripting library's action and condition classes: every class is
// created by name with its registered base and class flags, the custom action and condition
// are neither actions nor conditions, the classes of the shared empty registration have
// only inherited members, live-instance counts come back after destruction, and a project
// file written by python3 with one object of every class loads, saves in the binary form
// and reloads with every field as written.
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "io/xml_node_ex.h"
#include "reflection/class_field.h"
#include "reflection/field_property.h"
#include "reflection/rtti_system.h"
#include "scripting/custom_action.h"
#include "scripting/custom_condition.h"
#include "scripting_test_support.h"
#include "support/item_v2_target_doubles.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// In registration order.
const char* const kActionCatalogue[] = {
    "CShowExtrasPageAction", "CDestroyItemV2Action", "CRedefineItemV2InstanceAction", "CCreateItemV2InstanceAction",
    "CActionLogic", "CSetStateAction", "CActivateAction", "CDeactivateAction", "CHideAction", "CShowAction",
    "CCollectAchievementAction", "CInvokeCutsceneAction", "CInvokeCommentAction", "CInvokeSubtitleCommentAction",
    "CPlayFXAction", "CStopFXAction", "CCollapseFXAction", "CDecZoomCounterAction", "CStopAnimAction",
    "CSetScenarioTimeAction", "CSwitchAction", "CAddItemAction", "CDelayAction", "CDestroyItemAction",
    "CDestroyKyveObjectAction", "CDropItemAction", "CDropItemV2Action", "CPlayAnimationAction",
    "CPlayCursorAnimationAction", "CStartMGAction", "CResetMGAction", "CStartNextMgStageAction",
    "CSetSwitchTargetAction", "CPlaySoundAction", "CPlayUniqueSoundAction", "CStopSoundAction", "CTriggerAction",
    "CCustomAction", "CRandomAction", "CInvokeHLAction", "CChangeAETypeAction", "CTriggerWaverAction",
    "CTriggerFaderAction", "CForcePlaylistAction", "CStopSongAction", "CStopSongForTimeAction", "CCloseHLAction",
    "CInvokeMajorCommentAction", "CInvokeLipsyncMajorCommentAction", "CInvokeLipsyncCommentAction",
    "CCallFunctionAction", "CUnlockDiaryEntryAction", "COpenCloseDiaryAction", "CUnlockDiaryObjectiveAction",
    "CCompleteDiaryObjectiveAction", "CShowDiaryTabAction", "CLogDebugInfoAction", "CSwitchDiaryPageAction",
    "CChangeDiaryPageAction", "CGroupAction", "CForceImpulseAction", "CResetRadioGroupAction", "CChangeClothParams",
    "CMoveObjectAction", "CSuddenZoomAction", "CInsertItemToBox", "CSetAmbientVolumeAction",
    "CSetMusicVolumeMultiplerAction", "CBlockInventoryAction", "CPushGameProgressAction", "CSetDifficultyAction",
    "CToggleButtonAction", "CSolveAction", "CHideTutorialAction", "CFastForwardAction", "CBlockZoomingAction",
    "CUnblockZoomingAction", "CUnzoomAction", "CZoomToPointAction", "CFinishMinigameAction", "CSendValueAction",
    "CRenderToTextureAction", "CSwapBackgroundAction", "CStopLocationAmbientsAction", "CStartLocationAmbientsAction",
    "CIfElseAction", "CActivateDiaryButtonAction", "COpenURLAction", "CSaveSoundtrackAction", "CSaveWallpaperAction",
    "CResetHoInstancesAction", "CSwapStaticAction", "CFreezeInventoryAction", "CJumpToAnimationTimeAction",
    "CStartSuddenZoomAction", "CUseItemAction", "CEnableMapElementsAction", "CRefreshMapAction",
    "CLockMapElementsAction", "CMarkAsVisitedAction", "CControlMapAction", "CForceCurrentMapLocationAction",
    "CToggleGlimmeringAction",
    "CSwapLocationPlaylistAction", "CRefreshLocationPlaylistAction", "CFinishIHOSInstanceAction",
    "CStartIHOSInstanceAction", "CSetInventoryAutoHidingAction", "CMoveHLSpotAction", "CHighlightObjectAction",
    "CPlayGameAction", "CCheckBonusChapterUnlockedAction", "CIncrementAEStateAction", "CDecrementAEStateAction",
    "CDecCounterAction", "CChangePropertyColorAction", "CChangePropertyPivotAction", "CChangePropertyPositionAction",
    "CChangePropertyRotationAction", "CChangePropertyScaleAction",
};

// CCondition itself is a row here, as CActionLogic is in the action table, and CCustomCondition is
// listed although it does not derive from CCondition. Being in this table therefore says nothing
// certain about the base class; Exceptions() settles that.
const char* const kConditionCatalogue[] = {
    "CIsItemPickedV2Condition", "CCondition", "CIsActiveCondition", "CItemInInvCondition", "CItemPickedCondition",
    "CItemUsedUpCondition", "CMinigamePassedCondition", "CHOPassedCondition", "CCutscenePlayedCondition",
    "CZoomFinishedCondition", "CZoomShownCondition", "CZoomCurrentlyOpenCondition", "CIsAEInStateCondition",
    "CItemOnMapCondition", "CItemIsCompletedCondition", "CObjectiveStateCondition", "CIsLocationVisitedCondition",
    "CIsExpertModeOn", "CCompareStatesCondition", "CGameProgressCondition", "CCEContentEnabledCondition",
    "CExtrasEnabledCondition", "CFirstRunCondition", "CSaveExistsCondition", "CIsCECondition",
    "CIsTutorialActiveCondition", "CIsTutorialFinishedCondition", "CIsToggledCondition",
    "CIsCheckboxCheckedCondition", "CIsInMainMenuCondition", "CIsOpenedFromMainMenuCondition", "CItemInBoxCondition",
    "CSliderPositionCondition", "CIsDifficultyAboveCondition", "CIsDifficultyBelowCondition", "CCustomCondition",
    "CCheckCustomCondition", "CGroupCondition", "CVarCondition",
};

// The rows that differ from "CActionLogic" or "CCondition" as base and flags 0.
struct Registered {
    const char* base;
    // Compared with the class's own flags, not merged with those of its base: CActionLogic is
    // expected to report 32, while a plain action derived from it, such as CHideAction, is
    // expected to report 0.
    std::uint32_t flags;
};
const std::map<std::string, Registered>& Exceptions() {
    // A class that gets another base or a nonzero flag needs a row here, or the lookup falls back
    // to the default and the test fails. CMoveHLSpotAction names CFlyToAction as its base, which
    // is in neither catalogue and so is checked only through this row.
    static const std::map<std::string, Registered> rows = {
        {"CActionLogic", {"CHierarchyObject", 32}},
        {"CInvokeSubtitleCommentAction", {"CInvokeCommentAction", 0}},
        {"CPlayUniqueSoundAction", {"CPlaySoundAction", 0}},
        {"CCustomAction", {"CHierarchyObject", 0}},
        {"CChangeAETypeAction", {"CActionLogic", 8}},
        {"CInvokeLipsyncMajorCommentAction", {"CInvokeMajorCommentAction", 0}},
        {"CInvokeLipsyncCommentAction", {"CInvokeCommentAction", 0}},
        {"CMoveHLSpotAction", {"CFlyToAction", 0}},
        {"CCondition", {"CHierarchyObject", 64}},
        {"CCustomCondition", {"CHierarchyObject", 0}},
    };
    return rows;
}

std::vector<std::string> AllCatalogued() {
    // Actions come first and conditions after them. The creation test relies on this order, since
    // it tells the two apart by index alone.
    std::vector<std::string> names(std::begin(kActionCatalogue), std::end(kActionCatalogue));
    names.insert(names.end(), std::begin(kConditionCatalogue), std::end(kConditionCatalogue));
    return names;
}

class ScriptingCatalogueTest : public ScriptingFixture {
protected:
    void SetUp() override {
        // The item and hidden-object classes the actions name, until they land.
        RegisterItemV2TargetDoubles();
        ScriptingFixture::SetUp();
    }
};

TEST_F(ScriptingCatalogueTest, EveryClassIsCreatedByNameWithItsBaseAndFlags) {
    // The literal sizes catch a row dropped from a table, which the loop below could not notice
    // because it walks only what is listed. Adding or removing a class means changing the number
    // here too.
    EXPECT_EQ(std::size(kActionCatalogue), 120u);
    EXPECT_EQ(std::size(kConditionCatalogue), 39u);
    const std::vector<std::string> names = AllCatalogued();
    // A set keeps one copy of a repeated name, so a single duplicate among the 159 names would
    // leave 158 in the set and fail the comparison.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << "a name listed twice";

    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        SCOPED_TRACE(name);
        // Indices 0 to 119 are actions and 120 to 158 are conditions.
        const bool isAction = i < std::size(kActionCatalogue);
        const auto exception = Exceptions().find(name);
        // CHideAction has no exception row, so it is expected under CActionLogic with flags 0.
        // CPlayUniqueSoundAction has one and is expected under CPlaySoundAction instead.
        const Registered expected = exception != Exceptions().end()
                                        ? exception->second
                                        : Registered{isAction ? "CActionLogic" : "CCondition", 0};
        const std::shared_ptr<CClassTypeInfo> classInfo = FindClass(name);
        // Fatal checks guard the pointers used next, so the first unregistered class ends the
        // test. The plain mismatches after them are only recorded and the loop goes on to the next
        // class.
        ASSERT_TRUE(classInfo);
        ASSERT_TRUE(classInfo->GetBaseClass());
        EXPECT_EQ(classInfo->GetBaseClass()->GetName(), expected.base);
        EXPECT_EQ(classInfo->GetClassFlags(), expected.flags);
        EXPECT_TRUE(classInfo->IsCreatable());
        // The first argument is the object's name and the second its class. Using one string for
        // both lets the two checks below confirm that each was stored in its own place.
        const std::shared_ptr<CHierarchyObject> object = hierarchy->NewObject(name, name, nullptr);
        ASSERT_TRUE(object);
        EXPECT_EQ(object->GetClassName(), name);
        EXPECT_EQ(object->GetName(), name);
    }
}

TEST_F(ScriptingCatalogueTest, TheCustomActionAndConditionAreNeitherActionsNorConditions) {
    const auto customAction = hierarchy->NewObject("Custom action", "CCustomAction", nullptr);
    const auto customCondition = hierarchy->NewObject("Custom condition", "CCustomCondition", nullptr);
    ASSERT_TRUE(customAction);
    ASSERT_TRUE(customCondition);
    // Both casts are tried on both objects, so a custom action that had become a condition would
    // be caught as well as one that had become an action.
    for (const auto& object : {customAction, customCondition}) {
        SCOPED_TRACE(object->GetName());
        EXPECT_FALSE(DynamicCast<CActionLogic>(object));
        EXPECT_FALSE(DynamicCast<CCondition>(object));
    }
    // The casts to their own classes must succeed. This shows that the failures above come from
    // the class tree and not from objects that no cast would accept.
    EXPECT_TRUE(DynamicCast<CCustomAction>(customAction));
    EXPECT_TRUE(DynamicCast<CCustomCondition>(customCondition));

    // The bare action base is creatable and does nothing.
    const auto bare = DynamicCast<CActionLogic>(hierarchy->NewObject("Bare", "CActionLogic", nullptr));
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->Execute());
}

TEST_F(ScriptingCatalogueTest, TheSharedEmptyRegistrationAddsNothing) {
    // Each group pairs a base with classes expected to expose exactly its members. A class that
    // gains a field, function or trigger of its own has to leave this list.
    const struct {
        const char* base;
        std::vector<const char*> classes;
    } groups[] = {
        {"CActionLogic",
         {"CDestroyItemV2Action", "CDropItemV2Action", "CStopSongAction", "CPushGameProgressAction",
          "CResetHoInstancesAction", "CCheckBonusChapterUnlockedAction"}},
        {"CCondition",
         {"CIsExpertModeOn", "CCEContentEnabledCondition", "CExtrasEnabledCondition", "CFirstRunCondition",
          "CIsCECondition", "CIsInMainMenuCondition", "CIsOpenedFromMainMenuCondition"}},
    };
    for (const auto& group : groups) {
        const std::shared_ptr<CClassTypeInfo> base = FindClass(group.base);
        ASSERT_TRUE(base);
        // With a base that had no fields, the field comparison below would pass without comparing
        // anything.
        ASSERT_GT(base->GetFieldCount(), 0u);
        for (const char* name : group.classes) {
            SCOPED_TRACE(name);
            const std::shared_ptr<CClassTypeInfo> classInfo = FindClass(name);
            ASSERT_TRUE(classInfo);
            // Zero own fields, together with a total equal to the base's, means that all the
            // fields this class reports are inherited.
            EXPECT_EQ(classInfo->GetOwnFieldCount(), 0u);
            // Fatal, because the loop after it indexes both classes up to the base's count and
            // must not run past the end of the shorter one. The function and trigger checks follow
            // the same pattern.
            ASSERT_EQ(classInfo->GetFieldCount(), base->GetFieldCount());
            for (std::size_t i = 0; i < base->GetFieldCount(); ++i)
                EXPECT_EQ(classInfo->GetField(i), base->GetField(i));
            // No own count is asked for here. An equal total and an equal entry at every index
            // already rule out an added, replaced or reordered function.
            ASSERT_EQ(classInfo->GetFunctionCount(), base->GetFunctionCount());
            for (std::size_t i = 0; i < base->GetFunctionCount(); ++i)
                EXPECT_EQ(classInfo->GetFunction(i), base->GetFunction(i));
            ASSERT_EQ(classInfo->GetTriggerCount(), base->GetTriggerCount());
            for (std::size_t i = 0; i < base->GetTriggerCount(); ++i)
                EXPECT_EQ(classInfo->GetTriggerDef(i), base->GetTriggerDef(i));
        }
    }
}

TEST_F(ScriptingCatalogueTest, LiveCountsComeBackOnceEveryObjectIsDestroyed) {
    const std::vector<std::string> names = AllCatalogued();
    // The three vectors run parallel to `names`: entry i of each belongs to names[i].
    std::vector<std::shared_ptr<CClassTypeInfo>> classes;
    std::vector<std::int32_t> live;
    std::vector<std::int32_t> created;
    for (const std::string& name : names) {
        classes.push_back(FindClass(name));
        ASSERT_TRUE(classes.back()) << name;
        // Baselines are taken before anything is created, because the counters belong to the class
        // and may already be above zero from objects made elsewhere. Every later check is relative
        // to them.
        live.push_back(classes.back()->GetLiveCount());
        created.push_back(classes.back()->GetCreatedCount());
    }
    // A hierarchy of the test's own, so that clearing it removes just these objects and leaves the
    // fixture's hierarchy alone.
    const std::shared_ptr<CHierarchy> made = CreateHierarchy(false, false);
    // The returned pointers are not kept. A pointer held here would keep its object alive through
    // Clear and spoil the live counts checked afterwards.
    for (const std::string& name : names)
        ASSERT_TRUE(made->NewObject(name, name, nullptr)) << name;
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        // A class's count includes the objects of the classes derived from it.
        EXPECT_GE(classes[i]->GetLiveCount(), live[i] + 1);
        EXPECT_GE(classes[i]->GetCreatedCount(), created[i] + 1);
    }
    made->Clear();
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        // Exact this time: once the derived objects are gone too, nothing made above may still be
        // counted.
        EXPECT_EQ(classes[i]->GetLiveCount(), live[i]);
        EXPECT_GE(classes[i]->GetCreatedCount(), created[i] + 1) << "the count of all ever made stays";
    }
}

// Writes, from a manifest of the classes and their saved fields, a hierarchy file with one
// object of every class, each field set to a value other than its default, and the texts
// each field must then read.
constexpr const char* kMakeProject = R"PY(
import sys
import xml.etree.ElementTree as ET

manifest, project, expected = sys.argv[1:4]
classes = []
for line in open(manifest, encoding="utf-8"):
    parts = line.rstrip("\n").split("\t")
    if parts[0] == "C":
        classes.append((parts[1], []))
    else:
        classes[-1][1].append((parts[1], parts[2], parts[3]))

def guid(n):
    return "314159:2653:5897:93:23:84:62:64:33:%d:%d" % (n // 256, n % 256)

root = ET.Element("HIERARCHY")
top = ET.SubElement(root, "OBJECT", NAME="Catalogue", CLASSNAME="CHierarchyRoot", GUID=guid(0))
lines = []
for index, (name, fields) in enumerate(classes):
    item = ET.SubElement(top, "OBJECT", NAME=name, CLASSNAME=name, GUID=guid(index + 1))
    schema = ET.SubElement(item, "SCHEMA")
    following = guid((index + 1) % len(classes) + 1)
    for number, (field, kind, default) in enumerate(fields):
        if kind == "bool":
            value = "0" if default == "1" else "1"
        elif kind == "int":
            value = str(40 + number) if default != str(40 + number) else "41"
        elif kind == "float":
            value = "2.5" if default != "2.5" else "3.25"
        elif kind == "string":
            value = "%s <&> %d" % (name, number)
        elif kind == "strings":
            value = "de|fr %d" % number
        elif kind == "vec2":
            value = "3.5:-2"
        elif kind == "color":
            value = "0.25:0.5:0.75:1"
        elif kind == "reference":
            value = following
        elif kind == "references":
            value = following + "|" + guid(index + 1)
        else:
            continue
        ET.SubElement(schema, "PROPERTY", NAME=field).text = value
        lines.append("%s\t%s\t%s\n" % (name, field, value))

ET.indent(root, space="\t")
ET.ElementTree(root).write(project, encoding="utf-8", xml_declaration=True)
with open(expected, "w", encoding="utf-8") as out:
    out.writelines(lines)
)PY";

// Turns a field's value kind into the word on which the Python script branches, so the words here
// and there must match. A field reported as "other" gets no PROPERTY and no expected line, which
// leaves it out of the round-trip check. Of the vector fields only kinds 11 and 13 have a word of
// their own; a vector of ints, for instance, is "other".
const char* KindOf(const CClassField& field) {
    const bool vector = field.IsVector();
    switch (field.GetValueKind()) {
    case 2: return vector ? "other" : "bool";
    case 7: return vector ? "other" : "int";
    case 9: return vector ? "other" : "float";
    case 11: return vector ? "strings" : "string";
    case 13: return vector ? "references" : "reference";
    case 14: return vector ? "other" : "vec2";
    case 16: return vector ? "other" : "color";
    default: return "other";
    }
}

TEST_F(ScriptingCatalogueTest, AProjectWithOneObjectOfEveryClassLoadsSavesAndReloads) {
    TempDir work;
    const std::vector<std::string> names = AllCatalogued();
    std::ostringstream manifest;
    for (const std::string& name : names) {
        const std::shared_ptr<CClassTypeInfo> classInfo = FindClass(name);
        ASSERT_TRUE(classInfo) << name;
        // A newly made object, read below for the default text of each field. The script needs
        // that default to choose a different value: a bool that reads "1" is written as "0", and a
        // float that reads "2.5" as "3.25".
        const auto prototype = hierarchy->NewObject(name, name, nullptr);
        ASSERT_TRUE(prototype) << name;
        // A "C" line opens a class, and the "F" lines after it belong to that class until the next
        // "C". The script adds each field to the last class it has seen, so this line must come
        // before the fields.
        manifest << "C\t" << name << "\n";
        for (std::size_t i = 0; i < classInfo->GetSavedFieldCount(); ++i) {
            const std::shared_ptr<CClassField> field = classInfo->GetSavedField(i);
            const std::shared_ptr<IProperty> property = prototype->FindProperty(field->GetName(), field->GetGroupPrefix());
            ASSERT_TRUE(property) << name << "." << field->GetQualifiedName();
            // Four cells split by tabs: the mark, the qualified name, the kind and the default.
            // The script reads one field per line, so the format relies on default texts without
            // line breaks.
            manifest << "F\t" << field->GetQualifiedName() << "\t" << KindOf(*field) << "\t" << property->GetText()
                     << "\n";
        }
    }
    WriteFileBytes(work.File("manifest.tsv"), manifest.str());
    WriteFileBytes(work.File("make_project.py"), kMakeProject);
    // The arguments follow the order in which the script unpacks them: manifest, project,
    // expected. An uncaught Python exception gives a nonzero exit status and stops the test here.
    // A reference is set to the GUID of the next class's object, which stands later in the file,
    // and the last one wraps round: index 0 points to number 2, index 158 to number 1.
    ASSERT_EQ(RunTool("/usr/bin/python3 '" + work.File("make_project.py") + "' '" + work.File("manifest.tsv") + "' '" +
                      work.File("catalogue.kyvemap") + "' '" + work.File("expected.tsv") + "'"),
              0);

    // What each field must read: object name, qualified field name, text.
    std::vector<std::vector<std::string>> expected;
    std::istringstream lines(ReadFileBytes(work.File("expected.tsv")));
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> parts;
        std::istringstream cells(line);
        // std::getline yields no last cell for a line that ends in a tab, so an empty value would
        // give two parts and fail the check below. The script writes no empty values.
        for (std::string cell; std::getline(cells, cell, '\t');)
            parts.push_back(cell);
        ASSERT_EQ(parts.size(), 3u) << line;
        expected.push_back(parts);
    }
    // Guards against an almost empty list, for instance if most kinds had become "other" and the
    // script had skipped their fields. The comparison would then pass while checking very little.
    ASSERT_GT(expected.size(), names.size()) << "most classes have fields";

    // Shared by both loads, so each is held against what the script wrote and not against the
    // other load. A fatal check in here leaves only the lambda; the test body carries on after the
    // call.
    const auto expectAsWritten = [&](CHierarchy& loaded) {
        // Covers the classes without any expected row as well, which the loop over the fields
        // would never visit. The objects sit directly under the root, so the bare name serves as
        // the path.
        for (const std::string& name : names) {
            const std::shared_ptr<CHierarchyObject> object = loaded.FindObjectByPath(name);
            ASSERT_TRUE(object) << name << " is missing";
            EXPECT_EQ(object->GetClassName(), name);
        }
        for (const auto& row : expected) {
            const std::shared_ptr<CHierarchyObject> object = loaded.FindObjectByPath(row[0]);
            ASSERT_TRUE(object) << row[0];
            const std::string qualified = row[1];
            // Splits the qualified name at its last dot, since FindProperty takes field and group
            // separately. "a.b.c" becomes group "a.b" and field "c"; a name without a dot has an
            // empty group.
            const std::size_t dot = qualified.rfind('.');
            const std::string group = dot == std::string::npos ? "" : qualified.substr(0, dot);
            const std::string field = dot == std::string::npos ? qualified : qualified.substr(dot + 1);
            const std::shared_ptr<IProperty> property = object->FindProperty(field, group);
            ASSERT_TRUE(property) << row[0] << "." << qualified;
            // Compared as text, so the spelling has to survive too: a vec2 written as "3.5:-2"
            // must read back exactly so. String values contain "<&>", which ElementTree escapes in
            // the file and the loader must turn back.
            EXPECT_EQ(property->GetText(), row[2]) << row[0] << "." << qualified;
        }
    };

    const std::string text = ReadFileBytes(work.File("catalogue.kyvemap"));
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    CMemoryStreamReader reader(bytes);
    const std::shared_ptr<IXMLNode> document = LoadXML(&reader);
    ASSERT_TRUE(document);
    const std::shared_ptr<CHierarchy> fromXml = CreateHierarchy(false, false);
    ASSERT_TRUE(fromXml->LoadFromXml(*document));
    {
        // Both passes fail at the same lines inside the lambda, and this label tells them apart.
        // The braces end it before the next pass.
        SCOPED_TRACE("XML form");
        expectAsWritten(*fromXml);
    }

    CMemoryStreamWriter binary;
    // Saved from the hierarchy that came out of the XML, so the second comparison covers the XML
    // load, the binary save and the binary load in one chain. The bytes stay in `binary`, which
    // lets the source hierarchy be cleared next.
    ASSERT_GT(fromXml->SaveRaw(binary, *fromXml->GetRoot()), 0u);
    // Gone first: a load into a second hierarchy while these GUIDs live would give new ones.
    fromXml->Clear();
    const std::shared_ptr<CHierarchy> fromBinary = CreateHierarchy(false, false);
    CMemoryStreamReader binaryReader(binary.GetBytes());
    ASSERT_TRUE(fromBinary->LoadRaw(binaryReader));
    {
        SCOPED_TRACE("binary form");
        // The source hierarchy is already empty at this point, so every object found here was
        // built from the binary data.
        expectAsWritten(*fromBinary);
    }
    fromBinary->Clear();
}

} // namespace
} // namespace Velto::Test
