/*
 * Copies objects between and within hierarchies and checks the names, references, triggers and
 * enter hooks of the copies. Where both ways of cloning must agree, one test body runs over a
 * table of member pointers, once for the raw copy and once for the copy through XML. The load
 * options are passed by reference and carry a GUID map back to the caller when it was asked for
 * beforehand. Templates take a path of their own: the hierarchy asks its owner for the source
 * object, clones it under the given parent and gives it the requested name.
 */
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_load_options.h"
#include "reflection/function.h"
#include "reflection/trigger.h"
#include "save_load_support.h"
#include "support/hierarchy_doubles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

class HierarchyCloneTest : public SaveLoadFixture {
protected:
    using Clone = std::shared_ptr<CHierarchyObject> (CHierarchy::*)(const std::shared_ptr<CHierarchyObject>&,
                                                                     const std::shared_ptr<CHierarchyObject>&,
                                                                     SHierarchyLoadOptions&);
    // The label marks failures and, in the naming test, also names the hierarchy made for that
    // way.
    struct Way {
        const char* label;
        Clone clone;
    };
    // Both functions must keep the signature of Clone, or this table no longer compiles.
    static constexpr Way kWays[] = {{"raw", &CHierarchy::CloneObject}, {"xml", &CHierarchy::CloneObjectViaXml}};

    // Answers the target of the first connection only. Without a trigger or a connection it gives
    // a default GUID, so the comparison with a real object's GUID fails instead of the test
    // crashing.
    static KYVE_GUID ClickTarget(const CHierarchyObject& object) {
        const std::shared_ptr<CTrigger> trigger = object.FindTrigger("OnClick");
        return trigger && trigger->GetConnectionCount() > 0 ? trigger->GetConnection(0)->GetTargetGuid()
                                                            : KYVE_GUID{};
    }
};

TEST_F(HierarchyCloneTest, CopiesUnderTheSameParentAreNamedClonedThenNumbered) {
    for (const Way& way : kWays) {
        // A fresh hierarchy for each way, since copies left by the first would change the names
        // given to the second.
        const auto target = MakeHierarchy(way.label);
        const auto door = MakeLinked("Door", nullptr, target);
        const auto root = target->GetRoot();
        SHierarchyLoadOptions options;
        const auto first = (target.get()->*way.clone)(door, root, options);
        ASSERT_TRUE(first) << way.label;
        EXPECT_EQ(first->GetName(), "Door_cloned") << way.label;
        EXPECT_EQ(door->GetName(), "Door") << way.label;
        // Door and Door_cloned are both taken by now, so the numbering starts, and it builds on
        // the source's name: Door_1, not Door_cloned_1.
        const auto second = (target.get()->*way.clone)(door, root, options);
        ASSERT_TRUE(second) << way.label;
        EXPECT_EQ(second->GetName(), "Door_1") << way.label;
        EXPECT_EQ(ChildNames(*root), (std::vector<std::string>{"Door", "Door_cloned", "Door_1"})) << way.label;
        // Under another parent the plain name is kept.
        const auto shelf = target->NewObject("Shelf", "CHierarchyObject", nullptr);
        // The shelf has no child called Door, so nothing clashes even though the root has one.
        const auto third = (target.get()->*way.clone)(door, shelf, options);
        ASSERT_TRUE(third) << way.label;
        EXPECT_EQ(third->GetName(), "Door") << way.label;
    }
}

TEST_F(HierarchyCloneTest, InnerReferencesAndTriggersFollowTheCopies) {
    const auto outside = MakeLinked("Outside");
    const auto door = MakeDoor(outside);
    for (const Way& way : kWays) {
        SHierarchyLoadOptions options;
        // The map has to be asked for before the clone runs, and it comes back in the same options
        // object.
        options.wantGuidMap = true;
        const auto copy = (hierarchy.get()->*way.clone)(door, hierarchy->GetRoot(), options);
        ASSERT_TRUE(copy) << way.label;
        const auto copyFrame = std::static_pointer_cast<CLinkedObject>(copy->FindChild("Frame"));
        const auto copyKnob = std::static_pointer_cast<CLinkedObject>(copy->FindChild("Knob"));
        ASSERT_TRUE(copyFrame && copyKnob && copyFrame->FindChild("Hinge")) << way.label;
        // References between objects inside the copied tree must lead to the copies. The knob's
        // partner lies outside the tree, so its copy still points at the original.
        EXPECT_EQ(copyFrame->partner.Lock(), copyKnob) << way.label;
        EXPECT_EQ(copyFrame->partners[1].Lock(), copy) << way.label;
        EXPECT_EQ(copyKnob->partner.Lock(), outside) << way.label;
        EXPECT_TRUE(GuidEquals(ClickTarget(*copy), copyKnob->GetGuid())) << way.label;
        // The source's own trigger must still lead to its own knob, so remapping may touch the
        // copy only.
        EXPECT_TRUE(GuidEquals(ClickTarget(*door), door->FindChild("Knob")->GetGuid())) << way.label;
        // One map entry per copied object, from the source to its copy.
        ASSERT_TRUE(options.guidMap) << way.label;
        const auto source = std::static_pointer_cast<CHierarchyObject>(door);
        std::vector<std::pair<std::shared_ptr<CHierarchyObject>, std::shared_ptr<CHierarchyObject>>> pairs;
        CHierarchyTreeWalk sources(source);
        CHierarchyTreeWalk copies(copy);
        // The two walks advance in step, which pairs each source with its copy as long as both
        // trees have the same shape and child order.
        for (; sources.Current(); sources.Next(), copies.Next()) {
            ASSERT_TRUE(copies.Current()) << way.label;
            EXPECT_TRUE(GuidEquals(options.guidMap->Map(sources.Current()->GetGuid()), copies.Current()->GetGuid()))
                << way.label << " " << sources.Current()->GetName();
        }
        // A GUID that was not copied maps to itself, which is what leaves references to outside
        // objects intact.
        EXPECT_TRUE(GuidEquals(options.guidMap->Map(outside->GetGuid()), outside->GetGuid())) << way.label;
    }
    // Through XML the copy may go to another hierarchy.
    const auto other = MakeHierarchy("other");
    const auto copy = hierarchy->CloneObjectViaXml(door, other->GetRoot());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetOwningHierarchy(), other.get());
    EXPECT_TRUE(other->FindObjectByPath("Door.Frame.Hinge"));
}

TEST_F(HierarchyCloneTest, CopiesMadeWhileEnteredAreEntered) {
    const auto door = MakeLinked("Door");
    MakeLinked("Knob", door);
    // The run that is not entered must come first, because nothing in the loop leaves the
    // hierarchy again.
    for (const bool entered : {false, true}) {
        if (entered)
            hierarchy->Enter();
        // Cleared after Enter, so the hooks of the objects already there are not counted with
        // those of the copy.
        CLinkedObject::HookLog().clear();
        const auto copy = hierarchy->CloneObject(door, hierarchy->GetRoot());
        ASSERT_TRUE(copy);
        std::vector<std::string> enters;
        for (const auto& line : CLinkedObject::HookLog()) {
            // Searching backwards from position 0 can match only at the start, so this tests for
            // the prefix.
            if (line.rfind("enter ", 0) == 0)
                enters.push_back(line);
        }
        const std::vector<std::string> expected =
            entered ? std::vector<std::string>{"enter " + copy->GetName(), "enter Knob"} : std::vector<std::string>{};
        EXPECT_EQ(enters, expected) << entered;
    }
}

TEST_F(HierarchyCloneTest, WhatCannotBeCopiedGivesEmpty) {
    const auto door = MakeLinked("Door");
    MakeLinked("Window");
    EXPECT_FALSE(hierarchy->CloneObject(nullptr, hierarchy->GetRoot()));
    EXPECT_FALSE(hierarchy->CloneObject(door, nullptr));
    // A root poured through XML adds its children, not one copy.
    const auto other = MakeHierarchy("other");
    const auto shelf = other->NewObject("Shelf", "CHierarchyObject", nullptr);
    // The result is empty although the call does add objects: both children of the root arrive on
    // the shelf, in their order. An empty result therefore does not mean that nothing changed.
    EXPECT_FALSE(hierarchy->CloneObjectViaXml(hierarchy->GetRoot(), shelf));
    EXPECT_EQ(ChildNames(*shelf), (std::vector<std::string>{"Door", "Window"}));
}

TEST_F(HierarchyCloneTest, TemplatesAreClonedFromTheOwnerAndRenamed) {
    const auto templates = MakeHierarchy("templates");
    const auto lamp = MakeLinked("LampTemplate", nullptr, templates);
    MakeLinked("Bulb", lamp);
    const auto room = MakeLinked("Room");
    // Templates come from the owner, so without one there is nowhere to look.
    EXPECT_FALSE(hierarchy->InstantiateTemplate("Lamp", "LampTemplate", room)) << "no owner";

    const auto owner = MakeFakeOwner();
    owner->templates["LampTemplate"] = lamp;
    hierarchy->SetOwner(owner);
    EXPECT_FALSE(hierarchy->InstantiateTemplate("Lamp", "LampTemplate", nullptr)) << "no parent";
    EXPECT_FALSE(hierarchy->InstantiateTemplate("Lamp", "Missing", room));
    const auto current = hierarchy->InstantiateTemplate("Lamp", "LampTemplate", room);
    ASSERT_TRUE(current);
    EXPECT_EQ(current->GetName(), "Lamp");
    EXPECT_EQ(current->GetParent(), room);
    EXPECT_TRUE(current->FindChild("Bulb"));
    // The template lives in a hierarchy of its own, and the instance must belong to the one that
    // was asked for it.
    EXPECT_EQ(current->GetOwningHierarchy(), hierarchy.get());
    const auto extras = hierarchy->InstantiateTemplateOfEdition("Lamp2", "LampTemplate", room, 2);
    ASSERT_TRUE(extras);
    EXPECT_EQ(extras->GetName(), "Lamp2");
    // The call without a parent left no query, so the parent is checked before the owner is asked.
    // The plain call asks for edition 1, and the other passes on the edition it was given.
    EXPECT_EQ(owner->templateQueries,
              (std::vector<std::string>{"Missing/1", "LampTemplate/1", "LampTemplate/2"}));
}

} // namespace
} // namespace Velto::Test
