// The minigame actions on minigame stand-ins: start, reset (with its fallback to the owner),
// finish and the next stage, their answers and what a probe counts as progress; and the
// saved form of each class.
#include "game/objects/game_object.h"
#include "scripting/minigame_actions.h"
#include "support/action_surface.h"
#include "support/game_kit.h"
#include "support/minigame_target_doubles.h"
#include "support/script_target_doubles.h"
#include "widgets/panel.h"

#include <string>
#include <vector>

namespace Velto::Test {
namespace {

using Names = std::vector<std::string>;

class MinigameActionsTest : public GameKit {
protected:
    void SetUp() override {
        RegisterScriptTargetDoubles();
        GameKit::SetUp();
    }

    // The action's one reference, whatever its name.
    static bool Aim(CActionLogic& action, const std::shared_ptr<CHierarchyObject>& target) {
        // The names are tried in this order and the first one the action has is written. A null
        // target writes an empty GUID, which clears the reference. An action class with a
        // differently named reference needs its name added here.
        for (const char* name : {"Minigame", "Target", "Stage minigame"}) {
            if (const std::shared_ptr<IProperty> property = action.FindProperty(name, ""))
                return property->SetGuid(target ? target->GetGuid() : KYVE_GUID{});
        }
        // No known name was found; the callers assert on the result, so the test stops instead of
        // running an unaimed action.
        return false;
    }
};

enum class Kind { Start, Reset, Finish, NextStage };

const char* ClassOf(Kind kind) {
    // There is no default branch. A new Kind needs its own case, or it falls through to the empty
    // class name below.
    switch (kind) {
    case Kind::Start:
        return "CStartMGAction";
    case Kind::Reset:
        return "CResetMGAction";
    case Kind::Finish:
        return "CFinishMinigameAction";
    case Kind::NextStage:
        return "CStartNextMgStageAction";
    }
    return "";
}

// Each case runs two separate actions of the same class on one target: the first inside a probe,
// where the target must stay untouched, the second for real.
TEST_F(MinigameActionsTest, DriveTheNamedMinigame) {
    enum class Target { Minigame, FinishedMinigame, StagedWithStage, StagedWithoutStage, GameObject, Nothing };
    struct Case {
        const char* label;
        Kind kind;
        Target target;
        // What Run returns outside the probe; inside it, each case expects true.
        bool answer;
        Names calls;
        bool progress;
    };
    // Finish differs from the others: it answers true even with no minigame to finish. Progress
    // follows the kind of target, not the outcome: "no further stage" answers false and still
    // counts as progress, and so does finishing a finished minigame.
    const Case cases[] = {
        {"start", Kind::Start, Target::Minigame, true, {"start"}, false},
        {"start a staged minigame", Kind::Start, Target::StagedWithStage, true, {"start"}, false},
        {"start no minigame", Kind::Start, Target::GameObject, false, {}, false},
        {"start nothing", Kind::Start, Target::Nothing, false, {}, false},
        {"reset", Kind::Reset, Target::Minigame, true, {"reset"}, false},
        {"reset no minigame", Kind::Reset, Target::GameObject, false, {}, false},
        {"finish", Kind::Finish, Target::Minigame, true, {"finish"}, true},
        {"finish a finished minigame", Kind::Finish, Target::FinishedMinigame, true, {"finish"}, true},
        {"finish no minigame", Kind::Finish, Target::GameObject, true, {}, false},
        {"finish nothing", Kind::Finish, Target::Nothing, true, {}, false},
        {"next stage", Kind::NextStage, Target::StagedWithStage, true, {"next stage"}, true},
        {"no further stage", Kind::NextStage, Target::StagedWithoutStage, false, {"next stage"}, true},
        {"next stage of a minigame without stages", Kind::NextStage, Target::Minigame, false, {}, false},
        {"next stage of no minigame", Kind::NextStage, Target::GameObject, false, {}, false},
        {"next stage of nothing", Kind::NextStage, Target::Nothing, false, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::shared_ptr<CHierarchyObject> target;
        Names* calls = nullptr;
        bool* finished = nullptr;
        if (c.target == Target::StagedWithStage || c.target == Target::StagedWithoutStage) {
            const auto staged = Make<CStageMinigameDouble>("Staged");
            staged->active = true;
            // One stage left lets the next-stage call succeed; with none left the call is still
            // recorded but answers false.
            staged->stagesLeft = c.target == Target::StagedWithStage ? 1 : 0;
            calls = &staged->calls;
            finished = &staged->finished;
            target = staged;
        } else if (c.target == Target::Minigame || c.target == Target::FinishedMinigame) {
            const auto minigame = Make<CBaseMinigameDouble>("Minigame");
            // A finished minigame is set up as inactive, an unfinished one as active.
            minigame->active = c.target == Target::Minigame;
            minigame->finished = c.target == Target::FinishedMinigame;
            calls = &minigame->calls;
            finished = &minigame->finished;
            target = minigame;
        } else if (c.target == Target::GameObject) {
            target = Make<CGameObject>("Plain game object");
        }

        // A probe first: it only reports, and only finish and next stage count.
        const auto probed = std::static_pointer_cast<CActionLogic>(
            hierarchy->NewObject("Probed", ClassOf(c.kind), nullptr));
        ASSERT_TRUE(probed);
        ASSERT_TRUE(Aim(*probed, target));
        {
            // The probe lasts only for this block, so the second action below runs outside it.
            ActionProbeScope probe;
            EXPECT_TRUE(probed->Run());
            EXPECT_EQ(probe.ProgressFound(), c.progress);
        }
        // A recorded call here would mean that the probe run had acted on the minigame.
        if (calls != nullptr) {
            EXPECT_TRUE(calls->empty());
        }

        const auto action = std::static_pointer_cast<CActionLogic>(
            hierarchy->NewObject("Action", ClassOf(c.kind), nullptr));
        ASSERT_TRUE(Aim(*action, target));
        EXPECT_EQ(action->Run(), c.answer);
        if (calls != nullptr) {
            EXPECT_EQ(*calls, c.calls);
        }
        if (finished != nullptr) {
            // The flag ends true if this action finished the minigame or if it was finished
            // beforehand. Starting the plain minigame, for instance, must leave it false.
            EXPECT_EQ(*finished, c.kind == Kind::Finish || c.target == Target::FinishedMinigame);
        }
    }
}

// Reset uses the named minigame if the reference gives one, otherwise the owner if that is a
// minigame, and answers false if neither is.
TEST_F(MinigameActionsTest, ResetFallsBackToTheOwnerMinigame) {
    struct Case {
        const char* label;
        // The owner the action sits under: a minigame, a plain game object or a plain widget.
        const char* ownerClass;
        // "Minigame": empty, a deleted object, a non-minigame or another minigame.
        enum { Empty, Deleted, NotAMinigame, Other } named;
        bool answer;
        int ownerResets;
        int otherResets;
    };
    const Case cases[] = {
        {"empty under a minigame resets the owner", "CBaseMinigame", Case::Empty, true, 1, 0},
        {"a missing minigame falls back to the owner", "CBaseMinigame", Case::Deleted, true, 1, 0},
        {"a non-minigame falls back to the owner", "CBaseMinigame", Case::NotAMinigame, true, 1, 0},
        {"a named minigame wins over the owner", "CBaseMinigame", Case::Other, true, 0, 1},
        {"empty under a plain widget answers false", "CPanel", Case::Empty, false, 0, 0},
        {"empty under a game object that is no minigame answers false", "CGameObject", Case::Empty, false, 0, 0},
        {"a missing minigame under a plain widget answers false", "CPanel", Case::Deleted, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto owner = hierarchy->NewObject("Owner", c.ownerClass, nullptr);
        ASSERT_TRUE(owner);
        // Present in every case, so a reset that reaches the wrong minigame shows up in its calls.
        const auto other = Make<CBaseMinigameDouble>("Other minigame");
        const auto action = Make<CResetMGAction>("Reset", owner);
        switch (c.named) {
        case Case::Empty:
            break;
        case Case::Deleted: {
            const auto gone = Make<CBaseMinigameDouble>("Gone");
            action->minigame = gone;
            // The reference is set first and the object deleted afterwards, so the action keeps a
            // reference whose object is gone. The local pointer ends with this block, before Run.
            hierarchy->DeleteObjectByGuid(gone->GetGuid());
            break;
        }
        case Case::NotAMinigame:
            action->minigame = Make<CPanel>("Not a minigame");
            break;
        case Case::Other:
            action->minigame = other;
            break;
        }
        EXPECT_EQ(action->Run(), c.answer);
        // The cast gives null for the panel and the plain game object, which have no calls to
        // compare.
        if (const auto ownerMinigame = std::dynamic_pointer_cast<CBaseMinigameDouble>(owner)) {
            // This is the vector's count constructor: 1 gives one "reset", 0 gives an empty list.
            EXPECT_EQ(ownerMinigame->calls, Names(c.ownerResets, "reset"));
        }
        EXPECT_EQ(other->calls, Names(c.otherResets, "reset"));
        EXPECT_FALSE(action->IsGameProgress());
    }
}

// The property names are the ones Aim tries. Renaming one in an action means changing both places.
const ActionSurface kSurfaces[] = {
    {"CStartMGAction", "CActionLogic", {{"Minigame", "Select a Minigame to be started by this action.", 0, 0, "", ""}}},
    {"CResetMGAction", "CActionLogic", {{"Minigame", "", 0, 0, "", ""}}},
    {"CFinishMinigameAction", "CActionLogic", {{"Target", "", 0, 0, "", ""}}},
    {"CStartNextMgStageAction", "CActionLogic", {{"Stage minigame", "", 0, 0, "", ""}}},
};

TEST_F(MinigameActionsTest, EachClassRoundTripsThroughBothObjectForms) {
    for (const ActionSurface& surface : kSurfaces)
        ExpectActionSurface(surface);
}

} // namespace
} // namespace Velto::Test
