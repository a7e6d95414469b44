// The conditions on one scene object: items in each place against the item conditions, the
// carried item's completeness, item boxes and their fitting items, the progress opinions of
// the item-picked condition, activity inside closed zooms, and active-element states with
// the editor's refresh of "State name".
#include "game/inventory/inventory.h"
#include "game/inventory/item.h"
#include "game/inventory/item_box.h"
#include "game/objects/active_element.h"
#include "game/objects/game_object.h"
#include "game/objects/logic_object.h"
#include "game/zoom/zoom_content.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "io/xml_node_ex.h"
#include "reflection/class_registration.h"
#include "reflection/field_property.h"
#include "scripting/object_conditions.h"
#include "support/game_kit.h"
#include "support/hierarchy_doubles.h"
#include "support/script_target_doubles.h"
#include "widgets/panel.h"

#include <string>
#include <vector>

namespace Velto::Test {
namespace object_conditions {
namespace {

// The bar takes an item out to be carried, as the player's pick does.
class CCarryingInventory : public CInventory {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    // Sets the selection and the item's state together, as both matter to the conditions. Passing
    // null clears only the selection; the item carried before keeps its state until the caller
    // changes it.
    void Carry(const std::shared_ptr<CItem>& item) {
        selectedItem_ = item;
        if (item)
            item->SetObjectState(CItem::kCarried);
    }
};
VELTO_RTTI_CLASS(CCarryingInventory, CInventory, "CTestCarryingInventory", 0);

// The result of one condition asked normally and reversed. Comparing both at once separates a
// false answer, which reversing turns into true, from a condition that cannot judge and is false
// either way.
struct Answers {
    bool plain;
    bool reversed;
    bool operator==(const Answers& other) const { return plain == other.plain && reversed == other.reversed; }
};

// Lets a failed EXPECT_EQ print both answers in readable form instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Answers& answers) {
    return out << "{" << answers.plain << ", reversed " << answers.reversed << "}";
}

// Overrides whatever reversal the caller had set and leaves the condition not reversed.
Answers EvaluateBothWays(CCondition& condition) {
    condition.SetReversed(false);
    const bool plain = condition.Evaluate();
    condition.SetReversed(true);
    const bool reversed = condition.Evaluate();
    condition.SetReversed(false);
    return {plain, reversed};
}

// A condition that can judge gives opposite answers. kNever below is the exception: reversing does
// not turn a missing target into success.
constexpr Answers kHolds{true, false};
constexpr Answers kFails{false, true};
// Fails in both senses.
constexpr Answers kNever{false, false};

class ObjectConditionsTest : public GameKit {
protected:
    void SetUp() override {
        RegisterScriptTargetDoubles();
        // Called only for its effect: the class information exists before the kit is set up and
        // the tests create the inventory.
        CCarryingInventory::StaticClassInfo();
        GameKit::SetUp();
    }

    std::shared_ptr<CCarryingInventory> MakeInventory() {
        auto inventory = Make<CCarryingInventory>("Inventory");
        // Making the inventory is enough to make it the current instance. EXPECT is used because
        // ASSERT cannot return from a function that has a result.
        EXPECT_EQ(CInventory::GetInstance(), inventory);
        return inventory;
    }
    template <class T>
    std::shared_ptr<T> MakeCondition(const std::string& name = "Condition") {
        return Make<T>(name);
    }
    // A reference whose object is gone.
    reference_ptr<CHierarchyObject> DeadReference() {
        const auto gone = Make<CItem>("Gone");
        reference_ptr<CHierarchyObject> reference(gone);
        // The reference is taken while the item is alive. After the deletion, and the end of the
        // local pointer, it names an object that no longer exists, which is a different case from
        // an empty reference.
        hierarchy->DeleteObjectByGuid(gone->GetGuid());
        return reference;
    }
};

// Moves one item through the four places and asks all four conditions each time, then repeats the
// questions with references that give no item.
TEST_F(ObjectConditionsTest, AnItemInEachPlaceAgainstTheItemConditions) {
    const auto inventory = MakeInventory();
    const auto item = Make<CItem>("Key");
    const auto inInv = MakeCondition<CItemInInvCondition>("InInv");
    const auto usedUp = MakeCondition<CItemUsedUpCondition>("UsedUp");
    const auto onMap = MakeCondition<CItemOnMapCondition>("OnMap");
    const auto picked = MakeCondition<CItemPickedCondition>("Picked");
    // Inside this test kCarried means this enumerator; the item's own state is written
    // CItem::kCarried.
    enum Place { kOnMap, kInSlot, kCarried, kUsedUp };
    struct Case {
        const char* label;
        Place place;
        Answers inInv;
        Answers usedUp;
        Answers onMap;
        Answers picked;
    };
    // A carried item still counts as in the inventory, so it is the one place where two conditions
    // hold at once. In the other places exactly one of the four holds.
    const Case cases[] = {
        {"on the map", kOnMap, kFails, kFails, kHolds, kFails},
        {"in a slot", kInSlot, kHolds, kFails, kFails, kFails},
        {"carried out of the bar", kCarried, kHolds, kFails, kFails, kHolds},
        {"used up", kUsedUp, kFails, kHolds, kFails, kFails},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Clears the selection left by the case before. Without it the item would still be
        // selected in the "used up" case, which follows the carried one.
        inventory->Carry(nullptr);
        if (c.place == kCarried)
            inventory->Carry(item);
        else
            item->SetObjectState(c.place == kOnMap ? 0 : c.place == kInSlot ? 1 : -1);
        // The casts give the braced list a single pointer type. The picked condition is not in
        // this list and gets its item separately.
        for (auto* condition : {static_cast<CItemStateCondition*>(inInv.get()), static_cast<CItemStateCondition*>(usedUp.get()),
                                static_cast<CItemStateCondition*>(onMap.get())})
            condition->item = item;
        picked->item = item;
        EXPECT_EQ(EvaluateBothWays(*inInv), c.inInv);
        EXPECT_EQ(EvaluateBothWays(*usedUp), c.usedUp);
        EXPECT_EQ(EvaluateBothWays(*onMap), c.onMap);
        EXPECT_EQ(EvaluateBothWays(*picked), c.picked);
    }

    // An item that gives nothing fails all four in both senses.
    const auto notAnItem = Make<CGameObject>("Lamp");
    // An empty reference, one whose object was deleted, and one to an object that is no item.
    for (const reference_ptr<CHierarchyObject>& reference :
         {reference_ptr<CHierarchyObject>(), DeadReference(), reference_ptr<CHierarchyObject>(notAnItem)}) {
        inInv->item = usedUp->item = onMap->item = picked->item = reference;
        for (CCondition* condition : {static_cast<CCondition*>(inInv.get()), static_cast<CCondition*>(usedUp.get()),
                                      static_cast<CCondition*>(onMap.get()), static_cast<CCondition*>(picked.get())}) {
            // The conditions were given different names above so that this trace tells which one
            // failed.
            SCOPED_TRACE(condition->GetName());
            EXPECT_EQ(EvaluateBothWays(*condition), kNever);
        }
    }
}

// The item's state alone is not enough: it is already marked as carried, but without an inventory
// there is no selection to compare it with, and both senses fail.
TEST_F(ObjectConditionsTest, ThePickedItemNeedsAnInventory) {
    const auto item = Make<CItem>("Key");
    item->SetObjectState(CItem::kCarried);
    const auto picked = MakeCondition<CItemPickedCondition>();
    picked->item = item;
    ASSERT_FALSE(CInventory::GetInstance());
    EXPECT_EQ(EvaluateBothWays(*picked), kNever);
    MakeInventory()->Carry(item);
    EXPECT_EQ(EvaluateBothWays(*picked), kHolds);
}

// Asks only for the opinion and does not evaluate, so no inventory is needed.
TEST_F(ObjectConditionsTest, ThePickedItemsProgressOpinion) {
    const auto item = Make<CItem>("Key");
    const auto picked = MakeCondition<CItemPickedCondition>();
    struct Case {
        const char* label;
        bool hasItem;
        bool bad;
        bool reverse;
        std::int32_t opinion;
    };
    // The bad-item flag decides first, whatever the item and the reversal. Without it the
    // condition counts as progress only if it has an item and is not reversed.
    const Case cases[] = {
        {"an item", true, false, false, CCondition::kIsProgress},
        {"an item, reversed", true, false, true, CCondition::kNoOpinion},
        {"no item", false, false, false, CCondition::kNoOpinion},
        {"bad item condition", true, true, false, CCondition::kIsNoProgress},
        {"bad item condition, reversed, no item", false, true, true, CCondition::kIsNoProgress},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Both branches spell out the same reference type, because the conditional operator needs
        // a common one.
        picked->item = c.hasItem ? reference_ptr<CHierarchyObject>(item) : reference_ptr<CHierarchyObject>();
        picked->isBadItemCondition = c.bad;
        picked->SetReversed(c.reverse);
        EXPECT_EQ(picked->GetProgressOverride(), c.opinion);
    }
}

TEST_F(ObjectConditionsTest, CompletenessOfTheTargetOrOfTheCarriedItem) {
    const auto plain = Make<CItem>("Key");
    const auto parts = Make<CItem>("Map");
    ASSERT_TRUE(parts->FindProperty("Type", "")->SetInt(CItem::kMultiPart));
    // Three parts are needed, so two collected is the last count that fails and three the first
    // that holds. The plain item needs only one.
    ASSERT_TRUE(parts->FindProperty("Parts Needed", "")->SetInt(3));
    const auto condition = MakeCondition<CItemIsCompletedCondition>();
    const auto collected = [](CItem& item, int count) {
        ASSERT_TRUE(item.FindProperty("instances Collected", "")->SetInt(count));
    };
    condition->target = plain;
    EXPECT_EQ(EvaluateBothWays(*condition), kFails);
    collected(*plain, 1);
    EXPECT_EQ(EvaluateBothWays(*condition), kHolds);
    condition->target = parts;
    collected(*parts, 2);
    EXPECT_EQ(EvaluateBothWays(*condition), kFails);
    collected(*parts, 3);
    EXPECT_EQ(EvaluateBothWays(*condition), kHolds);

    // An empty "Target" asks about the carried item.
    condition->target = reference_ptr<CHierarchyObject>();
    EXPECT_EQ(EvaluateBothWays(*condition), kNever) << "no inventory";
    const auto inventory = MakeInventory();
    EXPECT_EQ(EvaluateBothWays(*condition), kNever) << "nothing carried";
    // Set back to two, so that the carried items differ: the map is incomplete and the key
    // complete. The answer then shows which item was asked about.
    collected(*parts, 2);
    inventory->Carry(parts);
    EXPECT_EQ(EvaluateBothWays(*condition), kFails);
    inventory->Carry(plain);
    EXPECT_EQ(EvaluateBothWays(*condition), kHolds);
}

TEST_F(ObjectConditionsTest, ItemBoxesAndTheirFittingItems) {
    const auto box = Make<CItemBox>("Box");
    const auto key = Make<CItem>("Key");
    const auto coin = Make<CItem>("Coin");
    const auto condition = MakeCondition<CItemInBoxCondition>();
    // A box that gives nothing answers a plain false.
    condition->item = key;
    // Unlike the item conditions, a missing box is an ordinary false, so the reversed condition
    // holds.
    EXPECT_EQ(EvaluateBothWays(*condition), kFails);
    condition->itemBox = coin;
    EXPECT_EQ(EvaluateBothWays(*condition), kFails) << "an item in place of the box";

    condition->itemBox = box;
    EXPECT_EQ(EvaluateBothWays(*condition), kFails) << "empty box";
    box->insertedItem = key;
    EXPECT_EQ(EvaluateBothWays(*condition), kHolds);
    // The key is still in the box, so asking for another item must fail although the box is not
    // empty.
    condition->item = coin;
    EXPECT_EQ(EvaluateBothWays(*condition), kFails);

    // No item asked: the box holds an item whose name fits its pattern.
    condition->item = reference_ptr<CHierarchyObject>();
    struct Case {
        const char* label;
        const char* itemName;
        const char* pattern;
        bool fits;
    };
    // Only as many characters are compared as the shorter of the two has. "Key_gold" against "Key"
    // compares three and fits, "Ke" against "Key" compares two and fits, "Kex_gold" differs at the
    // third. An empty pattern fits nothing, although there would be no character to differ.
    const Case cases[] = {
        {"name begins with the whole pattern", "Key_gold", "Key", true},
        {"name is the beginning of the pattern", "Ke", "Key", true},
        {"equal names", "Key", "Key", true},
        {"they differ before the shorter ends", "Kex_gold", "Key", false},
        {"letter case differs", "key", "Key", false},
        {"empty pattern", "Key", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The box refers to the same item, so renaming it is enough to change the name that is
        // compared.
        key->SetName(c.itemName);
        box->goodItemPattern = c.pattern;
        // The parentheses keep the macro from splitting its argument at the comma inside the
        // braces.
        EXPECT_EQ(EvaluateBothWays(*condition), (Answers{c.fits, !c.fits}));
    }
    // A matching pair again, so that the failure below can come only from the empty box.
    box->goodItemPattern = "Key";
    key->SetName("Key");
    box->insertedItem = reference_ptr<CItem>();
    EXPECT_EQ(EvaluateBothWays(*condition), kFails) << "nothing inserted";
}

// The lamp itself is not active while its zoom is hidden, yet the condition holds.
TEST_F(ObjectConditionsTest, AGameObjectInAClosedZoomIsJudgedAsIfTheZoomWereOpen) {
    const auto zoom = Make<CZoomContent>("Zoom");
    zoom->SetVisible(false);
    const auto lamp = Make<CGameObject>("Lamp", zoom);
    ASSERT_FALSE(lamp->IsActive());
    const auto condition = MakeCondition<CIsActiveCondition>();
    condition->target = lamp;
    // Both starting values are tried because the evaluation must leave the zoom's forced flag as
    // it found it, whether that was off or on.
    for (const bool forced : {false, true}) {
        SCOPED_TRACE(forced ? "forced shown before" : "not forced before");
        zoom->SetForcedShown(forced);
        EXPECT_EQ(EvaluateBothWays(*condition), kHolds);
        EXPECT_EQ(zoom->IsForcedShown(), forced);
    }
    // The loop ended with the zoom forced; this returns it to merely closed before the lamp's own
    // input is switched off.
    zoom->SetForcedShown(false);
    lamp->SetNoInput(true);
    EXPECT_EQ(EvaluateBothWays(*condition), kFails) << "its input is off";
}

// The condition judges by the kind of target: a game object, a logic object and a plain widget are
// each asked differently. Only a missing target fails in both senses.
TEST_F(ObjectConditionsTest, ActivityOfEachKindOfTarget) {
    const auto condition = MakeCondition<CIsActiveCondition>();
    EXPECT_EQ(EvaluateBothWays(*condition), kNever) << "empty target";

    const auto hidden = Make<CGameObject>("Hidden");
    // No zoom surrounds this object, so nothing makes up for its being hidden.
    hidden->SetVisible(false);
    condition->target = hidden;
    EXPECT_EQ(EvaluateBothWays(*condition), kFails) << "a hidden game object outside any zoom";
    // The logic object's own answer.
    condition->target = Make<CLogicObject>("Logic");
    EXPECT_EQ(EvaluateBothWays(*condition), kFails);
    // Any other widget: its input.
    const auto panel = Make<CPanel>("Panel");
    condition->target = panel;
    EXPECT_EQ(EvaluateBothWays(*condition), kHolds);
    panel->SetNoInput(true);
    EXPECT_EQ(EvaluateBothWays(*condition), kFails);
    // The local pointer still holds the panel, so it is the removal from the hierarchy, not the
    // end of the object's memory, that makes the reference give nothing.
    hierarchy->DeleteObjectByGuid(panel->GetGuid());
    EXPECT_EQ(EvaluateBothWays(*condition), kNever) << "target gone";
}

// State names are compared exactly: a different letter case or a trailing space is another state.
TEST_F(ObjectConditionsTest, ActiveElementStates) {
    const auto door = Make<CActiveElement>("Door");
    for (const char* name : {"Open", "Broken"})
        Make<CActiveElementState>(std::string("States_") + name, door)->stateName = name;
    const auto lid = Make<CActiveElement>("Lid");
    Make<CActiveElementState>("States_Open", lid)->stateName = "Open";
    const auto inState = MakeCondition<CIsAEInStateCondition>("InState");
    EXPECT_EQ(EvaluateBothWays(*inState), kNever) << "no element";
    inState->activeElement = door;
    // Neither name was set here: a new condition asks for "Default", and a new element is in it.
    EXPECT_EQ(EvaluateBothWays(*inState), kHolds) << "Default in the default state";
    inState->stateName = "default";
    EXPECT_EQ(EvaluateBothWays(*inState), kFails) << "letter case differs";
    door->SetState("Open", false);
    inState->stateName = "Open";
    EXPECT_EQ(EvaluateBothWays(*inState), kHolds);
    inState->stateName = "Open ";
    EXPECT_EQ(EvaluateBothWays(*inState), kFails);
    // The reference accepts any object of the hierarchy, so the condition has to find out itself
    // that this one has no states.
    inState->activeElement = Make<CGameObject>("Lamp");
    EXPECT_EQ(EvaluateBothWays(*inState), kNever) << "not an active element";

    const auto compare = MakeCondition<CCompareStatesCondition>("Compare");
    struct Case {
        const char* label;
        const char* doorState;
        const char* lidState;
        bool equal;
        Answers expected;
    };
    // Switching "Equal" off swaps the answers, as reversing does, but only while both elements are
    // there.
    const Case cases[] = {
        {"same state, Equal", "Open", "Open", true, kHolds},
        {"same state, not Equal", "Open", "Open", false, kFails},
        {"different states, Equal", "Broken", "Default", true, kFails},
        {"different states, not Equal", "Broken", "Default", false, kHolds},
    };
    compare->targetA = door;
    compare->targetB = lid;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        door->SetState(c.doorState, false);
        lid->SetState(c.lidState, false);
        compare->equal = c.equal;
        EXPECT_EQ(EvaluateBothWays(*compare), c.expected);
    }
    // Without one of the elements even "not Equal" fails. Only one side is missing at a time, and
    // each is put back before the next check.
    for (const bool equal : {true, false}) {
        compare->equal = equal;
        compare->targetB = reference_ptr<CHierarchyObject>();
        EXPECT_EQ(EvaluateBothWays(*compare), kNever) << "B missing";
        compare->targetB = lid;
        compare->targetA = DeadReference();
        EXPECT_EQ(EvaluateBothWays(*compare), kNever) << "A gone";
        compare->targetA = door;
    }
}

TEST_F(ObjectConditionsTest, TheEditorHearsOfStateNameAfterALoadAndANewElement) {
    const auto door = Make<CActiveElement>("Door");
    const auto lid = Make<CActiveElement>("Lid");
    const auto condition = MakeCondition<CIsAEInStateCondition>("InState");
    condition->activeElement = door;
    CXMLNodeEx document;
    // Saved with the element already set, so the loaded condition has a reference to restore.
    ASSERT_TRUE(hierarchy->SaveToXml(document));
    CMemoryStreamWriter xmlText;
    document.WriteXML(&xmlText);

    // Keeps only reports that begin with "property"; searching backwards from position 0 can match
    // only at the start. Other reports made during the load do not count.
    const auto propertyReports = [](const RecordingEditorModeListener& listener) {
        std::vector<std::string> reports;
        for (const std::string& report : listener.reports)
            if (report.rfind("property", 0) == 0)
                reports.push_back(report);
        return reports;
    };
    // Exactly one report is expected, so both a missing refresh and a repeated one fail the
    // comparison.
    const std::vector<std::string> once{"property InState"};
    {
        // This listener lives only for the block and collects the reports of the load; the second
        // one below starts with an empty list.
        RecordingEditorModeListener listener;
        const auto loaded = CreateHierarchy(false, false);
        CMemoryStreamReader reader(xmlText.GetBytes());
        const std::shared_ptr<IXMLNode> node = LoadXML(&reader);
        ASSERT_TRUE(node);
        ASSERT_TRUE(loaded->LoadFromXml(*node));
        EXPECT_EQ(propertyReports(listener), once) << "after the load";
        // The second hierarchy is emptied here, after its reports have been compared.
        loaded->Clear();
    }
    RecordingEditorModeListener listener;
    ASSERT_TRUE(condition->FindProperty("Active Element", "")->SetGuid(lid->GetGuid()));
    EXPECT_EQ(propertyReports(listener), once) << "a new element";
    ASSERT_TRUE(condition->FindProperty("State name", "")->SetText("Open"));
    // The listener is still the same, so its list holds the report from the new element; a report
    // for the state name would make it two.
    EXPECT_EQ(propertyReports(listener), once) << "the state name itself";
}

} // namespace
} // namespace object_conditions
} // namespace Velto::Test
