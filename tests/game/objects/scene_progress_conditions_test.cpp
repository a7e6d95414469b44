// The scene-progress conditions on the game's own classes: zoom contents (expired, shown,
// open now) and locations of a real project, visited or not.
#include "game/objects/logic_object.h"
#include "game/project/project.h"
#include "game/project/project_nodes.h"
#include "game/zoom/zoom_content.h"
#include "reflection/field_property.h"
#include "scripting/scene_progress_conditions.h"
#include "support/game_kit.h"

#include <string>

namespace Velto::Test {
namespace {

// Each condition is asked twice, once plain and once reversed, and the two answers are compared as
// a pair. The pair tells a condition that is merely false from one that cannot be judged: the
// first turns true when reversed, the second stays false both ways. The tests walk one set of
// conditions through a series of changes to the zoom or location, so the steps build on each other
// and their order matters.
struct Answers {
    bool plain;
    bool reversed;
    bool operator==(const Answers& other) const { return plain == other.plain && reversed == other.reversed; }
};

// Lets a failed comparison print both answers, as 1 or 0, in place of raw bytes.
std::ostream& operator<<(std::ostream& out, const Answers& answers) {
    return out << "{" << answers.plain << ", reversed " << answers.reversed << "}";
}

// Leaves the condition unreversed, so calls can follow one another on the same object.
Answers EvaluateBothWays(CCondition& condition) {
    condition.SetReversed(false);
    const bool plain = condition.Evaluate();
    condition.SetReversed(true);
    const bool reversed = condition.Evaluate();
    condition.SetReversed(false);
    return {plain, reversed};
}

constexpr Answers kHolds{true, false};
constexpr Answers kFails{false, true};
// Reversing does not rescue a reference that is empty or of the wrong kind: both answers are
// false, where a plain negation would give true.
constexpr Answers kNever{false, false};

using SceneProgressConditionsTest = GameKit;

TEST_F(SceneProgressConditionsTest, ZoomContentsExpiredShownAndOpen) {
    const auto zoom = Make<CZoomContent>("Zoom");
    // Hidden from the start, so that the open condition fails until the test forces or shows the
    // zoom.
    zoom->SetVisible(false);
    const auto finished = Make<CZoomFinishedCondition>("Finished");
    const auto shown = Make<CZoomShownCondition>("Shown");
    const auto open = Make<CZoomCurrentlyOpenCondition>("Open");
    // The casts give the list one element type, which lets the loop set the reference through the
    // common base.
    for (CZoomCondition* condition : {static_cast<CZoomCondition*>(finished.get()),
                                      static_cast<CZoomCondition*>(shown.get()), static_cast<CZoomCondition*>(open.get())}) {
        SCOPED_TRACE(condition->GetName());
        EXPECT_EQ(EvaluateBothWays(*condition), kNever) << "empty reference";
        condition->zoom = Make<CLogicObject>("Not a zoom");
        EXPECT_EQ(EvaluateBothWays(*condition), kNever) << "not a zoom content";
        // Each condition leaves the loop pointing at the real zoom, which the checks below rely
        // on.
        condition->zoom = zoom;
    }

    // A zoom never opened.
    EXPECT_EQ(EvaluateBothWays(*finished), kFails) << "no counter";
    ASSERT_TRUE(zoom->FindProperty("Expired Counter", "")->SetInt(1));
    EXPECT_EQ(EvaluateBothWays(*finished), kFails);
    // A counter of 0 holds while a missing counter failed above, so having no counter is not the
    // same as having run down to 0.
    ASSERT_TRUE(zoom->FindProperty("Expired Counter", "")->SetInt(0));
    EXPECT_EQ(EvaluateBothWays(*finished), kHolds) << "counter at 0, never opened";
    EXPECT_EQ(EvaluateBothWays(*shown), kFails);
    EXPECT_EQ(EvaluateBothWays(*open), kFails);

    ASSERT_TRUE(zoom->FindProperty("Shown", "")->SetBool(true));
    EXPECT_EQ(EvaluateBothWays(*shown), kHolds);
    EXPECT_EQ(EvaluateBothWays(*open), kFails) << "shown once, closed now";
    zoom->SetForcedShown(true);
    EXPECT_EQ(EvaluateBothWays(*open), kHolds) << "forced shown while hidden";
    // Taken back before the zoom is made visible, so that visibility alone accounts for the last
    // answer.
    zoom->SetForcedShown(false);
    zoom->SetVisible(true);
    EXPECT_EQ(EvaluateBothWays(*open), kHolds);
}

TEST_F(SceneProgressConditionsTest, ALocationIsVisitedOnceALogicObjectOfItsHierarchyIsEntered) {
    const auto tree = CreateHierarchy(false, false);
    const auto project = DynamicCast<CProject>(tree->NewObject("project", "CProject", nullptr));
    ASSERT_TRUE(project);
    const auto entered = DynamicCast<CProject_Location>(tree->NewObject("Entered", "CProject_Location", project));
    const auto unloaded = DynamicCast<CProject_Location>(tree->NewObject("Unloaded", "CProject_Location", project));
    ASSERT_TRUE(entered && unloaded);
    const auto scene = CreateHierarchy(false, false);
    scene->SetOwner(project);
    // Only the first location gets a hierarchy; the second stays without an entry for the "no
    // hierarchy kept" check.
    project->AddNodeEntry(entered, scene);
    const auto door = DynamicCast<CLogicObject>(scene->NewObject("Door", "CLogicObject", nullptr));
    ASSERT_TRUE(door);

    const auto condition = Make<CIsLocationVisitedCondition>("Visited");
    EXPECT_EQ(EvaluateBothWays(*condition), kNever) << "empty reference";
    condition->location = project;
    EXPECT_EQ(EvaluateBothWays(*condition), kNever) << "not a location";
    condition->location = unloaded;
    EXPECT_EQ(EvaluateBothWays(*condition), kNever) << "no hierarchy kept for it";

    condition->location = entered;
    EXPECT_EQ(EvaluateBothWays(*condition), kFails) << "its hierarchy exists, never entered";
    // Entering a single logic object is enough to turn the answer for the whole location.
    door->OnEnter();
    EXPECT_EQ(EvaluateBothWays(*condition), kHolds);

    // A location node outside any project.
    const auto loose = Make<CProject_Location>("Loose");
    condition->location = loose;
    EXPECT_EQ(EvaluateBothWays(*condition), kNever);
    // The scene is emptied before the tree that contains its owner.
    scene->Clear();
    tree->Clear();
}

} // namespace
} // namespace Velto::Test
