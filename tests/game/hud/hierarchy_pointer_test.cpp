// The hierarchy pointer: empty when made, and its project entry kept through both object forms.
#include "game/hud/hierarchy_pointer.h"

#include "game/project/project_nodes.h"
#include "io/xml_node_ex.h"
#include "support/game_kit.h"
#include "support/object_round_trip.h"

namespace Velto::Test {
namespace {

class HierarchyPointerTest : public GameKit {};

TEST_F(HierarchyPointerTest, ItKeepsItsProjectEntryThroughBothObjectForms) {
    const auto pointer = Make<CHierarchyPointer>("Pointer");
    ASSERT_TRUE(pointer);
    EXPECT_FALSE(pointer->GetTarget());
    const auto entry = Make<CProject_Hierarchy>("Garden entry");
    ASSERT_TRUE(entry);
    pointer->SetTarget(entry);
    EXPECT_EQ(pointer->GetTarget(), entry);
    core.createXml = [] { return std::shared_ptr<IXMLNode>(std::make_shared<CXMLNodeEx>()); };
    ExpectObjectFormsRoundTrip(*hierarchy, "Pointer", {"Target"}, [this] { return MakeSecondHierarchy(); });
    // A reference to an entry that is gone answers empty.
    hierarchy->DeleteObject(entry);
    EXPECT_FALSE(pointer->GetTarget());
}

} // namespace
} // namespace Velto::Test
