/*
 * Checks what happens when an object is asked for under a class name that is not registered: no
 * object comes back, and an installed editor listener receives one message whose text is built by
 * MakeMissingClassText. The failing path runs through NewObject and CreateChild, the succeeding
 * one through a direct call of ReportMissingClass. The listener double has no install call of its
 * own, so the place where a test declares it decides which messages it records.
 */
#include "hierarchy/missing_class.h"

#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object.h"
#include "hierarchy_test_support.h"
#include "reflection/guid_registry.h"
#include "support/hierarchy_doubles.h"

#include <gtest/gtest.h>

#include <string>

namespace Velto::Test {
namespace {

using MissingClassTest = HierarchyFixture;

TEST_F(MissingClassTest, MessageTextIsJoinedWithoutSeparators) {
    // The class name runs straight into "doesn't exist." and "Object:" follows the full stop
    // without a space; a tidied text fails here.
    EXPECT_EQ(MakeMissingClassText("CFoo", "Door"),
              "Class: CFoodoesn't exist.Object: Door would be deleted from map.\nProbably you have old program build.");
}

TEST_F(MissingClassTest, UnknownClassDropsTheObjectAndTellsTheListenerOnce) {
    const auto parent = Make("Hall");
    ASSERT_TRUE(parent);
    struct Case {
        const char* label;
        std::string className;
        std::string objectName;
    };
    // The third name differs from CHierarchyObject only in case, so it fails only while the class
    // look-up is case-sensitive.
    const Case cases[] = {
        {"unknown name", "CFoo", "Door"},
        {"empty class name", "", "Lamp"},
        {"case differs from a registered class", "chierarchyobject", "Chest"},
    };
    for (const Case& c : cases) {
        RecordingEditorModeListener listener;
        const std::size_t objects = hierarchy->GetObjectCount();
        const std::size_t guids = GetGuidRegistrySize();
        EXPECT_FALSE(hierarchy->NewObject(c.objectName, c.className, parent)) << c.label;
        ASSERT_EQ(listener.messages.size(), 1u) << c.label;
        EXPECT_EQ(listener.messages[0].kind, kMissingClassMessageKind) << c.label;
        EXPECT_EQ(listener.messages[0].caption, "Missing class") << c.label;
        EXPECT_EQ(listener.messages[0].text, MakeMissingClassText(c.className, c.objectName)) << c.label;
        // Nothing attached, owned or registered for the dropped object.
        EXPECT_EQ(parent->GetChildCount(), 0u) << c.label;
        EXPECT_EQ(hierarchy->GetObjectCount(), objects) << c.label;
        EXPECT_EQ(GetGuidRegistrySize(), guids) << c.label;
        // Comparing the whole list rules out any other report as well as a second message.
        EXPECT_EQ(listener.reports, std::vector<std::string>{"message Missing class"}) << c.label;
    }
}

TEST_F(MissingClassTest, KnownClassIsCreatedWithoutMessage) {
    const auto parent = Make("Hall");
    RecordingEditorModeListener listener;
    const KYVE_GUID guid = hierarchy->MakeObjectGuid();
    // A known class makes this call create the object, with the guid passed in and under the given
    // parent.
    const auto made = ReportMissingClass(*hierarchy, guid, "Door", "CHierarchyObject", parent, true);
    ASSERT_TRUE(made);
    EXPECT_TRUE(GuidEquals(made->GetGuid(), guid));
    EXPECT_EQ(made->GetParent(), parent);
    EXPECT_TRUE(listener.messages.empty());
    // A child made by class name goes the same way.
    EXPECT_FALSE(parent->CreateChild("CFoo", "Ghost"));
    ASSERT_EQ(listener.messages.size(), 1u);
    EXPECT_EQ(listener.messages[0].text, MakeMissingClassText("CFoo", "Ghost"));
}

TEST_F(MissingClassTest, WithoutListenerTheObjectIsDroppedSilently) {
    // Guards the premise: a listener left installed by another test would hide the silent path.
    ASSERT_EQ(GetEditorModeListener(), nullptr);
    EXPECT_FALSE(hierarchy->NewObject("Door", "CFoo", nullptr));
    EXPECT_TRUE(hierarchy->NewObject("Door", "CHierarchyObject", nullptr));
}

} // namespace
} // namespace Velto::Test
