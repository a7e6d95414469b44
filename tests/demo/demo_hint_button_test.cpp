// The demo's hint button, played through the real program's road (the shared demo fixture:
// headless on Mesa, SDL's dummy audio, clicks as SDL events through the window procedure).
// In the hall a click on the lamp under the caption chimes "Hint_Invoking"; the hint (the
// chest) recharges the button, so clicks during the 5 s of recharge are silent, and one after
// it chimes again. Then the project's fast-forward plays the hall by its hints: the chest
// opens, the key opens the door, the coin goes onto the pedestal, and the doorway leads into
// the garden. The saved game written at the end carries the hint seed.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/hud/hint_random.h"
#include "game/hud/hint_system.h"
#include "game/inventory/item.h"
#include "game/inventory/item_box.h"
#include "game/objects/active_element.h"
#include "game/profiles/profile_manager.h"
#include "game/project/project.h"
#include "io/package_file.h"
#include "reflection/class_registration.h"
#include "scene/scenario.h"
#include "scripting/condition.h"
#include "support/demo_game.h"
#include "support/playing_sounds.h"
#include "widgets/widget.h"

namespace Velto {

// "CTestDemoStopCondition": a stop condition that holds only once the test says so.
class CTestDemoStopCondition : public CCondition {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    bool Check() override { return holds; }
    static inline bool holds = false;
};
VELTO_RTTI_CLASS(CTestDemoStopCondition, CCondition, "CTestDemoStopCondition", 0);

namespace {

constexpr int kButtonX = 30;
constexpr int kButtonY = 60;

class DemoHintButtonTest : public Velto::Test::DemoGame {
protected:
    void RegisterTestClasses() override { CTestDemoStopCondition::StaticClassInfo(); }

    // The chime plays now.
    static bool Chiming() { return Velto::Test::IsSoundFilePlaying("hint_invoking"); }
    // A click on the lamp; true when the chime starts within the next frames.
    bool ClickChimes() {
        Click(kButtonX, kButtonY);
        return Chiming() || FramesUntil([] { return Chiming(); }, 3);
    }
    void UntilQuiet() { FramesUntil([] { return !Chiming(); }, 40); }
};

TEST_F(DemoHintButtonTest, TheLampChimesRechargesAndAutoPlayCarriesOutTheHall) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(IntoTheHall()) << Current();
    const auto button = Find<CWidget>("HUDScene.Game hints.Hint button");
    const auto recharge = Find<CScenario>("HUDScene.Hint recharge");
    const std::shared_ptr<CHintSystem> hints = CHintSystem::GetInstance();
    ASSERT_TRUE(button && recharge && hints);
    ASSERT_EQ(hints->GetHintButton(), button);
    EXPECT_FALSE(Chiming());

    ASSERT_TRUE(ClickChimes());
    ASSERT_FALSE(hints->GetHintPath().empty());
    EXPECT_EQ(hints->GetHintPath().back()->kind, SHintData::kActivate) << "the chest";
    EXPECT_TRUE(recharge->IsPlaying());
    EXPECT_FLOAT_EQ(recharge->GetDuration(), 5.0f);
    EXPECT_TRUE(button->IsNoInput());
    UntilQuiet();
    // During the recharge the lamp takes no click.
    EXPECT_FALSE(ClickChimes());
    Frames(20);
    EXPECT_FALSE(ClickChimes());
    ASSERT_TRUE(FramesUntil([&] { return !recharge->IsPlaying(); }, 120));
    EXPECT_FALSE(button->IsNoInput());
    UntilQuiet();
    EXPECT_TRUE(ClickChimes()) << "recharged";
    ASSERT_TRUE(FramesUntil([&] { return !recharge->IsPlaying(); }, 120));

    // Auto-play by the hints, with a fast-forward whose stop condition holds only when told. The
    // torn letter is left where it lies: its find would make the notice board a step of the hall.
    const auto letter = Find<CWidget>("Scene.Torn letter");
    ASSERT_TRUE(letter);
    letter->SetEnabled(false);
    const auto chest = Find<CActiveElement>("Scene.Chest");
    const auto door = Find<CActiveElement>("Scene.Door");
    const auto pedestal = Find<CItemBox>("Scene.Pedestal");
    const auto coin = Find<CItem>("HUDScene.Coin");
    const auto key = Find<CItem>("HUDScene.Key");
    ASSERT_TRUE(chest && door && pedestal && coin && key);
    const std::shared_ptr<CHierarchy> hall = project_->GetCurrentScene();
    const auto action = hall->NewObject("Fast forward", "CFastForwardAction", hall->GetRoot());
    const auto stop = hall->NewObject("Stop Conditions", "CHierarchyObject", action);
    CTestDemoStopCondition::holds = false;
    ASSERT_TRUE(hall->NewObject("Not yet", "CTestDemoStopCondition", stop));
    ASSERT_TRUE(project_->StartFastForward(action, true));
    // The hall's steps, then up the hatch into the attic, whose hidden-object game is the next
    // thing to do; the stop condition ends auto-play there.
    ASSERT_TRUE(FramesUntil([&] { return pedestal->GetInsertedItem() == coin && Current() == "Attic"; }, 600))
        << Current();
    EXPECT_EQ(chest->GetStateName(), "Open");
    EXPECT_EQ(key->GetObjectState(), CItem::kGone) << "the key opened the door";
    EXPECT_TRUE(project_->IsAutoPlaying());
    CTestDemoStopCondition::holds = true;
    EXPECT_TRUE(FramesUntil([&] { return !project_->IsAutoPlaying(); }, 4));
    CTestDemoStopCondition::holds = false;

    // The saved game written at the end holds the seed.
    const int seed = GetHintSeed();
    const std::shared_ptr<CProfileManager> profiles = GetProfileManager();
    ASSERT_TRUE(profiles);
    const std::string save = profiles->GetProfileFolder() + project_->GetSaveFileName(0, false);
    Stop();
    SPackageFileContents contents;
    ASSERT_TRUE(ReadPackageFileContents(save, contents)) << save;
    std::string values;
    for (const SPackageFileEntry& entry : contents.entries)
        if (entry.name.ends_with("_values.txt"))
            values.assign(entry.bytes.begin(), entry.bytes.end());
    EXPECT_EQ(values.substr(0, values.find('\n') + 1), FormatHintSeedText(seed) + "\n") << values;
}

// The ring under the lamp fills from faint (alpha 0.15) to full over the five seconds of
// recharge, linearly between its scenario's two keys; a click in the meantime is ignored.
TEST_F(DemoHintButtonTest, TheRingFillsOverTheRechargeAndTheLampIgnoresClicksMeanwhile) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(IntoTheHall()) << Current();
    const auto ring = Find<CWidget>("HUDScene.Game hints.Hint ring");
    const auto recharge = Find<CScenario>("HUDScene.Hint recharge");
    const std::shared_ptr<CHintSystem> hints = CHintSystem::GetInstance();
    ASSERT_TRUE(ring && recharge && hints);
    ASSERT_TRUE(ClickChimes());
    ASSERT_TRUE(recharge->IsPlaying());
    ASSERT_FLOAT_EQ(recharge->GetDuration(), 5.0f);
    const std::shared_ptr<SHintData> shown = hints->GetHintPath().back();
    // Sampled each second: the alpha the keys give at the scenario's own time.
    float previous = ring->GetColor().a;
    EXPECT_NEAR(previous, 0.15f, 0.05f) << "faint at the start";
    for (int second = 1; second <= 4; ++second) {
        Frames(20);
        const float fraction = recharge->GetTime() / 5.0f;
        const float alpha = ring->GetColor().a;
        EXPECT_NEAR(alpha, 0.15f + 0.85f * fraction, 0.02f) << second << " s";
        EXPECT_GT(alpha, previous) << second << " s";
        previous = alpha;
        if (second == 2) {
            UntilQuiet();
            EXPECT_FALSE(ClickChimes()) << "ignored while the ring fills";
            EXPECT_EQ(hints->GetHintPath().back(), shown) << "no new search";
        }
    }
    ASSERT_TRUE(FramesUntil([&] { return !recharge->IsPlaying(); }, 40));
    EXPECT_NEAR(ring->GetColor().a, 1.0f, 0.01f) << "full at the end";
    UntilQuiet();
    EXPECT_TRUE(ClickChimes()) << "recharged";
}

} // namespace
} // namespace Velto
