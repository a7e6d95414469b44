// The minigame actions on the real minigame base and stage minigame:
// start, reset (with its fallback to the owner), finish and the next stage, their answers and
// what a probe counts as progress; and the saved form of each class.
#include "game/objects/game_object.h"
#include "minigames/framework/stage_minigame.h"
#include "scripting/minigame_actions.h"
#include "support/action_surface.h"
#include "support/game_kit.h"
#include "support/hud_target_doubles.h"
#include "support/script_target_doubles.h"
#include "widgets/panel.h"

#include <string>
#include <vector>

namespace Velto::Test {
namespace {

using Names = std::vector<std::string>;

// The "Minor" comment, where a minigame without its own reset says so.
class MinorComment final : public InstalledService<ICommentService, &GetCommentService, &SetCommentService> {
public:
    using InstalledService::InstalledService;
    void HideAllComments() override {}
    void SetVoiceOversEnabled(bool) override {}
    bool GetMinorCommentFont(std::string&) override { return false; }
    std::shared_ptr<CHierarchyObject> FindLiveComment(const std::string& name) override {
        return name == "Minor" ? comment : nullptr;
    }
    std::shared_ptr<CRecordingComment> comment;
};

// Reads what happened from two sources: a start or finish from the change in the minigame's own
// flags, a reset from the lines the recorded comment has collected.
class MinigameActionsTest : public GameKit {
protected:
    void SetUp() override {
        RegisterScriptTargetDoubles();
        RegisterHudTargetDoubles();
        GameKit::SetUp();
        comments.comment = Make<CRecordingComment>("Minor comment");
    }

    // What the minigame's state and the reset comment say happened.
    Names CallsOf(const CBaseMinigame& minigame, bool wasActive, bool wasFinished) const {
        // The names come out in a fixed order, start, finish, reset, whatever order the events
        // had, and the case tables compare against that order.
        Names calls;
        if (!wasActive && minigame.IsActive())
            calls.push_back("start");
        if (!wasFinished && minigame.IsFinished())
            calls.push_back("finish");
        // The shown lines pile up over a whole test, so those counted in resetsSeen_ are skipped:
        // with 2 seen and 3 shown, one "reset" is added.
        for (std::size_t i = resetsSeen_; i < comments.comment->shown.size(); ++i)
            calls.push_back("reset");
        return calls;
    }
    std::size_t Resets() const { return comments.comment->shown.size(); }

    MinorComment comments{log};
    // Set it to Resets() after the preparation and just before the action runs, or earlier resets
    // are counted as the action's.
    std::size_t resetsSeen_ = 0;

    // The action's one reference, whatever its name.
    static bool Aim(CActionLogic& action, const std::shared_ptr<CHierarchyObject>& target) {
        // Tries the property names in turn and sets the first one the action has. A null target
        // writes a default GUID, which leaves the reference empty, and an action with none of the
        // names answers false.
        for (const char* name : {"Minigame", "Target", "Stage minigame"}) {
            if (const std::shared_ptr<IProperty> property = action.FindProperty(name, ""))
                return property->SetGuid(target ? target->GetGuid() : KYVE_GUID{});
        }
        return false;
    }
};

enum class Kind { Start, Reset, Finish, NextStage };

// Gives the name the hierarchy creates the action by, so the test also depends on each class being
// registered under exactly this name. The empty string after the switch is for a value outside the
// enum.
const char* ClassOf(Kind kind) {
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

TEST_F(MinigameActionsTest, DriveTheNamedMinigame) {
    enum class Target { Minigame, FinishedMinigame, StagedWithStage, StagedWithoutStage, GameObject, Nothing };
    struct Case {
        const char* label;
        Kind kind;
        Target target;
        // The result of a real run, which is separate from progress: finishing nothing answers
        // true without being progress, while asking for a further stage that does not exist
        // answers false and still counts.
        bool answer;
        Names calls;
        bool progress;
    };
    const Case cases[] = {
        {"start", Kind::Start, Target::Minigame, true, {"start"}, false},
        {"start a staged minigame", Kind::Start, Target::StagedWithStage, true, {"start"}, false},
        {"start no minigame", Kind::Start, Target::GameObject, false, {}, false},
        {"start nothing", Kind::Start, Target::Nothing, false, {}, false},
        {"reset", Kind::Reset, Target::Minigame, true, {"reset"}, false},
        {"reset no minigame", Kind::Reset, Target::GameObject, false, {}, false},
        {"finish", Kind::Finish, Target::Minigame, true, {"finish"}, true},
        {"finish a finished minigame", Kind::Finish, Target::FinishedMinigame, true, {}, true},
        {"finish no minigame", Kind::Finish, Target::GameObject, true, {}, false},
        {"finish nothing", Kind::Finish, Target::Nothing, true, {}, false},
        {"next stage", Kind::NextStage, Target::StagedWithStage, true, {"next stage"}, true},
        {"no further stage", Kind::NextStage, Target::StagedWithoutStage, false, {}, true},
        {"next stage of a minigame without stages", Kind::NextStage, Target::Minigame, false, {}, false},
        {"next stage of no minigame", Kind::NextStage, Target::GameObject, false, {}, false},
        {"next stage of nothing", Kind::NextStage, Target::Nothing, false, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::shared_ptr<CHierarchyObject> target;
        // Stays null for a plain game object and for nothing; the checks on its flags are then
        // skipped, and the answer and the progress are still compared.
        std::shared_ptr<CBaseMinigame> minigame;
        // The stage left waiting: its start is the "next stage" call.
        std::shared_ptr<CBaseMinigame> firstStage;
        std::shared_ptr<CBaseMinigame> waitingStage;
        // Captures by reference because the waiting stage is filled in further down; each call
        // reads its state at that moment, and without a waiting stage the list is empty.
        const auto stageCalls = [&] {
            return waitingStage && waitingStage->IsActive() ? Names{"next stage"} : Names{};
        };
        if (c.target == Target::StagedWithStage || c.target == Target::StagedWithoutStage) {
            const auto staged = Make<CStageMinigame>("Staged");
            // With the automatic start left on, finishing the first stage could start the second
            // by itself, and the action would have nothing left to do.
            staged->SetAutostartNextStage(false);
            firstStage = Make<CBaseMinigame>("Stage 1", staged);
            staged->Stages().emplace_back(firstStage);
            if (c.target == Target::StagedWithStage) {
                waitingStage = Make<CBaseMinigame>("Stage 2", staged);
                staged->Stages().emplace_back(waitingStage);
            }
            minigame = staged;
        } else if (c.target == Target::Minigame || c.target == Target::FinishedMinigame) {
            minigame = Make<CBaseMinigame>("Minigame");
        } else if (c.target == Target::GameObject) {
            target = Make<CGameObject>("Plain game object");
        }
        // A started minigame, unless only a start is tried; a finished one is finished.
        if (minigame) {
            // A start is seen as a change from inactive to active, so the start rows must leave
            // the minigame inactive here.
            if (c.kind != Kind::Start)
                minigame->Activate();
            if (c.target == Target::FinishedMinigame)
                minigame->Finish();
            // The first stage done, the second waits; a lone first stage stays active.
            if (waitingStage)
                firstStage->Finish();
            target = minigame;
        }
        // Taken after the preparation, so an activation or finish made by the test itself is not
        // counted as a call of the action.
        const bool wasActive = minigame && minigame->IsActive();
        const bool wasFinished = minigame && minigame->IsFinished();
        resetsSeen_ = Resets();

        // A probe first: it only reports, and only finish and next stage count.
        const auto probed = std::static_pointer_cast<CActionLogic>(
            hierarchy->NewObject("Probed", ClassOf(c.kind), nullptr));
        ASSERT_TRUE(probed);
        ASSERT_TRUE(Aim(*probed, target));
        {
            // The scope lasts for the inner block; the run after it is a real one.
            ActionProbeScope probe;
            // Under a probe the run answers true even in rows whose real answer is false, such as
            // starting nothing; what matters there is ProgressFound.
            EXPECT_TRUE(probed->Run());
            EXPECT_EQ(probe.ProgressFound(), c.progress);
        }
        if (minigame) {
            EXPECT_TRUE(CallsOf(*minigame, wasActive, wasFinished).empty());
        }
        EXPECT_TRUE(stageCalls().empty());

        const auto action = std::static_pointer_cast<CActionLogic>(
            hierarchy->NewObject("Action", ClassOf(c.kind), nullptr));
        ASSERT_TRUE(Aim(*action, target));
        EXPECT_EQ(action->Run(), c.answer);
        if (minigame) {
            Names calls = CallsOf(*minigame, wasActive, wasFinished);
            const Names staged = stageCalls();
            // The two lists are joined for one comparison. In the "next stage" row the staged
            // minigame was active already and adds nothing, so the result is just the waiting
            // stage's entry.
            calls.insert(calls.end(), staged.begin(), staged.end());
            EXPECT_EQ(calls, c.calls);
            // Also guards the stage rows: moving on to the next stage, or finding none, must not
            // finish the staged minigame itself.
            EXPECT_EQ(minigame->IsFinished(), c.kind == Kind::Finish || c.target == Target::FinishedMinigame);
        }
    }
}

// The choice has three steps: a live minigame in the reference is taken, otherwise the owner if it
// is a minigame, otherwise the action answers false and resets nothing.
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
        const auto other = Make<CBaseMinigame>("Other minigame");
        resetsSeen_ = Resets();
        const auto action = Make<CResetMGAction>("Reset", owner);
        switch (c.named) {
        case Case::Empty:
            break;
        case Case::Deleted: {
            const auto gone = Make<CBaseMinigame>("Gone");
            action->minigame = gone;
            // The reference is set while the object still exists and the deletion follows, so it
            // points at something that is gone when the action runs. The local pointer ends with
            // this block, before the run.
            hierarchy->DeleteObjectByGuid(gone->GetGuid());
            break;
        }
        case Case::NotAMinigame:
            // The field accepts an object of another class, so the action has to check the class
            // itself when it runs.
            action->minigame = Make<CPanel>("Not a minigame");
            break;
        case Case::Other:
            action->minigame = other;
            break;
        }
        // Each reset of a minigame without a board of its own says so on the comment.
        EXPECT_EQ(action->Run(), c.answer);
        EXPECT_EQ(Resets() - resetsSeen_, static_cast<std::size_t>(c.ownerResets + c.otherResets));
        EXPECT_FALSE(action->IsGameProgress());
    }
}

// Names a class, its base and its one reference property. The property names differ between
// classes, which is why Aim tries three of them.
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
