// A tutorial step's skip: what a check box and any other sender do to the profile's
// "Tutorial_enabled" and to the step, and the "skiptutorial" report.
#include "game/effects/tutorial_skip.h"

#include "support/event_reporter_double.h"
#include "game/profiles/profile.h"
#include "game/profiles/profile_manager.h"
#include "scripting/targets/hud_targets.h"
#include "support/game_kit.h"
#include "widgets/button.h"
#include "widgets/checkbox.h"

#include <string>
#include <vector>

namespace Velto::Test {
namespace {

class SkipReports final : public Test::NullEventReporter {
public:
    // The path is kept as a string of its own, so the list can be compared after the call without
    // relying on the caller's pointer.
    void ReportSkipTutorial(const char* path) override { reports.push_back(Test::PathText(path)); }
    std::vector<std::string> reports;
};

class StepRecord final : public ITutorialObjectTarget {
public:
    bool IsTutorialShown() const override { return true; }
    bool IsTutorialFinished() const override { return false; }
    void ShowTutorial() override {}
    // Closing is recorded too, so a skip that closed the step instead of ending it would fail the
    // comparison of calls.
    void CloseTutorial(bool) override { calls.push_back("close"); }
    void EndStep(bool skipped) override { calls.push_back(skipped ? "end skipped" : "end"); }
    std::vector<std::string> calls;
};

class TutorialSkipTest : public GameKit {
protected:
    // The test puts its own manager and reporter into core, so both are dropped here before the
    // base class tears down the rest.
    void TearDown() override {
        core.profiles.reset();
        core.eventReporter.reset();
        GameKit::TearDown();
    }
};

TEST_F(TutorialSkipTest, ACheckBoxSwitchesTheTutorialAndAnyOtherSenderEndsTheStep) {
    struct Case {
        const char* label;
        bool checkBox;
        bool checked;
        bool withProfile;
        bool enabledAfter;
        std::vector<std::string> calls;
    };
    // A check box writes the opposite of its tick and leaves the step alone: checked gives false,
    // unchecked gives true. A button writes false and ends the step as skipped.
    const Case cases[] = {
        {"a checked box", true, true, true, false, {}},
        {"an unchecked box", true, false, true, true, {}},
        {"a button", false, false, true, false, {"end skipped"}},
        {"a button without a profile", false, false, false, true, {"end skipped"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto profiles = std::make_shared<CProfileManager>();
        const auto reporter = std::make_shared<SkipReports>();
        core.profiles = profiles;
        core.eventReporter = reporter;
        const auto profile = CreateProfileObject(profiles);
        profile->SetName("Ann");
        // The profile starts at the opposite of the expected value, so the check passes only if
        // the skip really wrote to it.
        profile->SetTutorialEnabled(!c.enabledAfter);
        // In the row without a profile, the object exists but is never made active. It is set to
        // true and must still be true afterwards, while the step ends all the same.
        if (c.withProfile)
            profiles->SetActiveProfile(profile);
        else
            profile->SetTutorialEnabled(true);
        std::shared_ptr<CHierarchyObject> sender;
        if (c.checkBox) {
            const auto box = Make<CCheckbox>("Skip box");
            box->SetChecked(c.checked);
            sender = box;
        } else {
            sender = Make<CButton>("Skip button");
        }
        StepRecord step;
        SkipTutorial(step, "Scene.HUD.Tutorial", sender);
        EXPECT_EQ(profile->IsTutorialEnabled(), c.enabledAfter);
        EXPECT_EQ(step.calls, c.calls);
        // Exactly one report is expected in every row, whatever the sender and with or without an
        // active profile.
        EXPECT_EQ(reporter->reports, std::vector<std::string>{"Scene.HUD.Tutorial"});
    }
    // Without a reporter nothing is reported, and nothing breaks.
    core.eventReporter.reset();
    StepRecord step;
    // A null sender is not a check box, so it takes the same way as a button and ends the step.
    SkipTutorial(step, "Scene.HUD.Tutorial", nullptr);
    EXPECT_EQ(step.calls, std::vector<std::string>{"end skipped"});
}

} // namespace
} // namespace Velto::Test
