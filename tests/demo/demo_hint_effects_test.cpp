// The demo's hint effects, played through the real program's road (the shared demo fixture:
// headless on Mesa, SDL's dummy audio, clicks and drags as SDL events through the window
// procedure), with the engine's generator and the hint seed fixed. A click on the lamp sends
// the gold ring from the lamp to the next thing to do: in the garden to the loose hose and on
// to the bucket; with the bucket full to the arrow "To hall", whose arrow then blinks while a
// comment names the chest; in the hall onto the chest; and with the key in the bar, the bar
// rises and the ring flies to the key's slot and then to the door. Opening the drawer's
// close-up cancels a running hint. Two frames, at the ring's arrival on the arrow and on the
// door, equal reviewed goldens, and the ring's pixels in them equal its picture as ImageMagick
// decodes it, blended over the same frame drawn without the ring.
// The compass beside the lamp turns towards the hint, holds still and trembles; between hints a
// sparkle twinkles beside something that can be used.
// The game's comment bubble is not built yet: the comment is recorded where the presenter
// asks for the live "Minor" comment.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/kyve_interface.h"
#include "core/random.h"
#include "game/charcoal/charcoal_target.h"
#include "game/hud/hint_compass.h"
#include "game/hud/hint_random.h"
#include "game/hud/hint_system.h"
#include "game/hud/hud.h"
#include "game/inventory/inventory.h"
#include "game/inventory/item.h"
#include "game/items2/item_v2_pickup.h"
#include "game/objects/active_element.h"
#include "game/objects/game_object.h"
#include "game/objects/game_services.h"
#include "game/objects/hint_logic_object_hook.h"
#include "game/rope/rope_object.h"
#include "game/zoom/hierarchy_switcher.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "io/locale_system.h"
#include "reflection/rtti_cast.h"
#include "scene/scenario.h"
#include "scene/track.h"
#include "scene/typed_keys.h"
#include "scene/zoom_peers.h"
#include "scripting/targets/hud_targets.h"
#include "support/demo_game.h"
#include "support/golden_checks.h"
#include "support/test_support.h"
#include "widgets/panel.h"
#include "widgets/widget.h"

namespace Velto {
namespace {

constexpr int kHintLampX = 30;
constexpr int kHintLampY = 60;
constexpr int kRingSize = 64;

// The comments the presenter asks the live "Minor" comment to show.
class RecordedComment final : public CHierarchyObject, public ICommentTarget {
public:
    const std::string& GetCommentType() const override { return type; }
    void ShowCommentText(const std::string& presetName, const std::string& textKey, float seconds) override {
        shown.push_back(presetName + " " + textKey + " " + std::to_string(static_cast<int>(seconds)));
    }
    bool GetPresetFont(const std::string&, std::string&) override { return false; }
    std::string type = "Minor";
    std::vector<std::string> shown;
};

class RecordedComments final : public ICommentService {
public:
    RecordedComments() : previous_(GetCommentService()) { SetCommentService(this); }
    ~RecordedComments() override { SetCommentService(previous_); }
    RecordedComments(const RecordedComments&) = delete;
    RecordedComments& operator=(const RecordedComments&) = delete;
    void HideAllComments() override {}
    void SetVoiceOversEnabled(bool) override {}
    bool GetMinorCommentFont(std::string&) override { return false; }
    std::shared_ptr<CHierarchyObject> FindLiveComment(const std::string& name) override {
        return name == "Minor" ? comment : nullptr;
    }
    std::shared_ptr<RecordedComment> comment = std::make_shared<RecordedComment>();

private:
    ICommentService* previous_;
};

bool RingNear(const vec2& a, const vec2& b, float within = 0.5f) {
    return std::fabs(a.x - b.x) <= within && std::fabs(a.y - b.y) <= within;
}

class DemoHintEffectsTest : public Velto::Test::DemoGame {
protected:
    static std::shared_ptr<CHierarchyObject> TempParent() {
        const std::shared_ptr<CHUD> hud = CHUD::GetInstance();
        const std::shared_ptr<CHierarchyObject> under = hud ? hud->GetParent() : nullptr;
        return under ? under->FindChild("HintTempObjectsParent") : nullptr;
    }
    // The running hint's effects, in the order they were made.
    static std::vector<std::shared_ptr<CScenario>> Effects() {
        std::vector<std::shared_ptr<CScenario>> found;
        if (const std::shared_ptr<CHierarchyObject> parent = TempParent())
            for (std::size_t i = 0; i < parent->GetChildCount(); ++i)
                if (auto scenario = DynamicCast<CScenario>(parent->GetChild(i)))
                    found.push_back(scenario);
        return found;
    }
    // What the effect's track 0 moves.
    static std::shared_ptr<CPanel> Moved(const std::shared_ptr<CScenario>& effect) {
        const std::shared_ptr<CTrack> track = effect ? effect->GetTrack(0) : nullptr;
        return track ? DynamicCast<CPanel>(track->GetTargetObject()) : nullptr;
    }
    static vec2 At(const std::shared_ptr<CScenario>& effect) {
        const std::shared_ptr<CPanel> panel = Moved(effect);
        return panel ? panel->GetPositionAbsolute() : vec2{-1000.0f, -1000.0f};
    }
    static vec2 PointOf(const std::shared_ptr<CHierarchyObject>& object) {
        const auto object2D = DynamicCast<CHierarchyObject2D>(object);
        return object2D ? object2D->GetPositionAbsolute() : vec2{-2000.0f, -2000.0f};
    }
    static std::string Text(const std::string& key) {
        IKyve* core = GetEngineCore();
        const std::shared_ptr<ILocaleSystem> locale = core ? core->GetLocaleSystem() : nullptr;
        return locale ? locale->GetText(key.c_str()) : std::string();
    }
    static std::string Steps(const HintPath& path) {
        std::string text;
        for (const std::shared_ptr<SHintData>& step : path) {
            text += " " + std::to_string(step->kind);
            for (const auto* object : {&step->item, &step->pickupObject, &step->object, &step->zoomSwitcher,
                                       &step->hierarchySwitcher, &step->hook})
                if (*object)
                    text += " " + (*object)->GetName();
        }
        return text;
    }
    void ClickTheLamp() { Click(kHintLampX, kHintLampY); }
    // Until the hint system takes a click again.
    bool Recharged() {
        const std::shared_ptr<CHintSystem> hints = CHintSystem::GetInstance();
        return hints && FramesUntil([&] { return !hints->IsRecharging(); }, 140);
    }
    // A left-button drag in steps of at most 24 pixels, one frame each.
    void Drag(int fromX, int fromY, int toX, int toY) {
        MoveTo(fromX, fromY);
        Button(fromX, fromY, true);
        const int steps = std::max(1, std::max(std::abs(toX - fromX), std::abs(toY - fromY)) / 24);
        for (int step = 1; step <= steps; ++step)
            MoveTo(fromX + (toX - fromX) * step / steps, fromY + (toY - fromY) * step / steps);
        Button(toX, toY, false);
    }
    // The frame with the ring on its target equals the golden, and the ring's pixels above the
    // clip line are its picture blended by its colour over the frame drawn without it.
    void ExpectRingFrame(const std::shared_ptr<CScenario>& ring, const std::string& golden, const Velto::Test::SBox& clip) {
        const std::shared_ptr<CPanel> panel = Moved(ring);
        ASSERT_TRUE(panel);
        panel->SetVisible(false);
        project_->Render();
        const Velto::Test::SFrame background = ReadBack();
        panel->SetVisible(true);
        project_->Render();
        const Velto::Test::SFrame frame = ReadBack();
        // The compass's arrow trembles by the engine's rand(), which other threads draw from too.
        Velto::Test::ExpectGoldenFrame(frame, Velto::Test::DataFile("demo/" + golden), dir_.File("ring.rgba"), golden, 2,
                                       Velto::Test::SBox{54, 34, 106, 86});
        const Velto::Test::SPicture picture = Velto::Test::ReadPicture(
            std::string(VELTO_DEMO_DIR) + "/Game/pictures/hint_gold_ring.png", dir_.File("ring_picture.rgba"));
        ASSERT_EQ(picture.width, kRingSize);
        const vec2 centre = panel->GetPositionAbsolute();
        Velto::Test::SPicturePlacement placement;
        placement.left = centre.x - kRingSize / 2.0;
        placement.top = centre.y - kRingSize / 2.0;
        placement.right = placement.left + kRingSize;
        placement.bottom = placement.top + kRingSize;
        placement.clip = clip;
        const int alpha = static_cast<int>(std::lround(panel->GetColor().a * 255.0f));
        const int checked = Velto::Test::ExpectPictureBlended(
            frame, background, picture, placement, Velto::Test::Blended(Velto::Test::EBlend::Normal, {255, 255, 255, alpha}),
            3, golden);
        EXPECT_GT(checked, 200) << golden;
    }
};

TEST_F(DemoHintEffectsTest, TheRingFliesFromTheLampToTheNextStepAndACloseUpCancelsIt) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    RecordedComments comments;
    EngineSeedRand(127);
    SetHintSeed(127);
    ASSERT_TRUE(IntoTheGarden()) << Current();
    const std::shared_ptr<CHintSystem> hints = CHintSystem::GetInstance();
    ASSERT_TRUE(hints);
    // The shed's unfinished search would be a hint's next step: its door is shut for this
    // walk towards the hall.
    const auto shedDoor = Find<CWidget>("Scene.To shed");
    ASSERT_TRUE(shedDoor);
    shedDoor->SetEnabled(false);
    // Nor is the footprint by the hedge, whose find would make the notice board the next step.
    const auto footprint = Find<CWidget>("Scene.Footprint by the hedge");
    ASSERT_TRUE(footprint);
    footprint->SetEnabled(false);

    // The plate rubbed and the gardener asked about the fountain: the loose hose is next.
    const auto plate = Find<CCharcoalTarget>("Scene.Stone plate");
    ASSERT_TRUE(plate);
    MoveTo(364, 173);
    Button(364, 173, true);
    MoveTo(300, 174);
    for (int y = 74, row = 0; y <= 200 && !plate->IsFinished(); y += 8, ++row) {
        MoveTo(row % 2 == 0 ? 64 : 304, y);
        MoveTo(row % 2 == 0 ? 304 : 64, y);
    }
    Button(300, 200, false);
    ASSERT_TRUE(plate->IsFinished());
    Click(80, 618);
    Click(380, 96);
    Click(380, 192);
    const auto hose = Find<CRopeObject>("Scene.Hose");
    const auto bucket = Find<CActiveElement>("Scene.Bucket");
    const auto toHall = Find<CHierarchySwitcher>("Scene.To hall");
    const auto marker = Find<CHierarchyObject2D>("HUDScene.Hint start marker");
    ASSERT_TRUE(hose && bucket && toHall && marker);
    EXPECT_TRUE(RingNear(marker->GetPositionAbsolute(), {kHintLampX, kHintLampY}));

    // Two rings: the first from the lamp to the hose, the second, once the first is there,
    // from the hose to the bucket.
    ClickTheLamp();
    ASSERT_FALSE(hints->GetHintPath().empty());
    const SHintData& hook = *hints->GetHintPath().back();
    ASSERT_EQ(hook.kind, SHintData::kHook);
    ASSERT_TRUE(DynamicCast<CHintLogicObjectHook>(hook.hook));
    EXPECT_EQ(DynamicCast<CHintLogicObjectHook>(hook.hook)->GetTargetName(), "Hose");
    std::vector<std::shared_ptr<CScenario>> rings = Effects();
    ASSERT_EQ(rings.size(), 2u);
    EXPECT_TRUE(rings[0]->IsPlaying());
    EXPECT_FALSE(rings[1]->IsPlaying()) << "waits for the first";
    EXPECT_TRUE(hints->IsAnimating());
    EXPECT_NE(Moved(rings[0]), Moved(rings[1])) << "each effect moves its own copy";
    ASSERT_TRUE(FramesUntil([&] { return RingNear(At(rings[0]), PointOf(hose)); }, 60));
    EXPECT_TRUE(rings[1]->IsPlaying() || FramesUntil([&] { return rings[1]->IsPlaying(); }, 2));
    EXPECT_FALSE(hints->IsAnimating());
    ASSERT_TRUE(FramesUntil([&] { return RingNear(At(rings[1]), PointOf(bucket)); }, 60));
    // Each deletes itself at its end.
    EXPECT_TRUE(FramesUntil([&] { return Effects().empty(); }, 60));

    // The hose on the bucket: the hall is next, through "To hall". The ring flies to the
    // arrow, the arrow's picture blinks over it from then on, and the comment names the chest.
    Drag(704, 660, 796, 664);
    ASSERT_EQ(bucket->GetStateName(), "Full");
    // The torn note's half on the path would be the garden's last step: it is picked up first,
    // and the bar it rose into has sunk again.
    const auto note = Find<CItem>("HUDScene.Torn note");
    const auto noteBar = Find<CInventory>("HUDScene.Inventory");
    ASSERT_TRUE(note && noteBar);
    Click(512, 716);
    ASSERT_TRUE(FramesUntil([&] { return note->GetInstancesCollected() == 1 && !note->IsFlying(); }, 200));
    MoveTo(kHintLampX, kHintLampY);
    ASSERT_TRUE(FramesUntil([&] { return noteBar->GetOpenProgress() <= 0.0f; }, 200));
    ASSERT_TRUE(Recharged());
    ClickTheLamp();
    ASSERT_EQ(hints->GetHintPath().size(), 2u) << Steps(hints->GetHintPath());
    EXPECT_EQ(hints->GetHintPath().front()->kind, SHintData::kActivate);
    EXPECT_EQ(hints->GetHintPath().back()->kind, SHintData::kHierarchySwitcher);
    EXPECT_EQ(hints->GetHintPath().back()->hierarchySwitcher, toHall);
    ASSERT_EQ(comments.comment->shown, (std::vector<std::string>{"Default HINT_SWITCHER_CHEST 4"}));
    EXPECT_EQ(Text("HINT_SWITCHER_CHEST"), "Something in the hall can be opened.");
    rings = Effects();
    ASSERT_EQ(rings.size(), 2u);
    const std::shared_ptr<CPanel> arrow = Moved(rings[1]);
    ASSERT_TRUE(arrow);
    EXPECT_EQ(arrow->GetTextureName(), "arrow_right.png");
    EXPECT_FALSE(rings[1]->IsPlaying()) << "blinks once the ring is there";
    EXPECT_FALSE(hints->IsRecharging()) << "a way to go is no charged hint";
    ASSERT_TRUE(FramesUntil([&] { return RingNear(At(rings[0]), PointOf(toHall)); }, 60));
    ExpectRingFrame(rings[0], "garden_hint_to_hall_1024x768.png",
                    {0, 0, 1024, static_cast<int>(PointOf(toHall).y)});
    EXPECT_TRUE(rings[1]->IsPlaying() || FramesUntil([&] { return rings[1]->IsPlaying(); }, 2));
    // The arrow's copy stays over the arrow while it blinks.
    Frames(4);
    EXPECT_TRUE(RingNear(arrow->GetPositionAbsolute(), PointOf(toHall)));
    EXPECT_TRUE(FramesUntil([&] { return Effects().empty(); }, 60));

    // A close-up opened while a hint runs cancels it: the waiting blink never starts, the ring
    // stops and both fade out.
    ClickTheLamp();
    rings = Effects();
    ASSERT_EQ(rings.size(), 2u);
    Frames(3);
    Click(920, 680);
    ASSERT_TRUE(FramesUntil([] { return GetOpenZoomContent() != nullptr; }, 20));
    EXPECT_FALSE(hints->IsAnimating()) << "nothing waits to start";
    EXPECT_FALSE(rings[0]->IsPlaying());
    const std::shared_ptr<CPanel> cancelled = Moved(rings[0]);
    ASSERT_TRUE(cancelled);
    EXPECT_TRUE(cancelled->IsForceColor());
    EXPECT_TRUE(cancelled->IsFading());
    // The blink that waited was played to its end at once, and so deleted itself.
    EXPECT_EQ(Effects().size(), 1u);
    Frames(8);
    EXPECT_LT(cancelled->GetColor().a, 0.7f) << "fading out over 0.7 s";
    EXPECT_FALSE(rings[0]->IsPlaying());
    // Faded out, the stopped ring is deleted too.
    EXPECT_TRUE(FramesUntil([] { return Effects().empty(); }, 8));
    Click(720, 232);
    ASSERT_TRUE(FramesUntil([] { return GetOpenZoomContent() == nullptr; }, 40));

    // In the hall the ring lands on the chest.
    Click(512, 444);
    ASSERT_TRUE(FramesUntil([&] { return Current() == "Hall"; }));
    Settle();
    const auto chest = Find<CActiveElement>("Scene.Chest");
    const auto door = Find<CActiveElement>("Scene.Door");
    const auto bar = Find<CInventory>("HUDScene.Inventory");
    const auto key = Find<CItem>("HUDScene.Key");
    ASSERT_TRUE(chest && door && bar && key);
    ClickTheLamp();
    ASSERT_EQ(hints->GetHintPath().back()->kind, SHintData::kActivate);
    rings = Effects();
    ASSERT_FALSE(rings.empty());
    const std::shared_ptr<CScenario> onChest = rings.back();
    ASSERT_TRUE(FramesUntil([&] { return RingNear(At(onChest), PointOf(chest)); }, 60));

    // With the key in the bar: the bar rises, the ring flies to the key's slot and then to the
    // door.
    Click(200, 610);
    ASSERT_TRUE(FramesUntil([&] { return key->GetObjectState() == CItem::kInBar && !key->IsFlying(); }, 200));
    MoveTo(kHintLampX, kHintLampY);
    ASSERT_TRUE(FramesUntil([&] { return bar->GetOpenProgress() <= 0.0f && Effects().empty(); }, 80));
    ASSERT_TRUE(Recharged());
    ClickTheLamp();
    ASSERT_EQ(hints->GetHintPath().back()->kind, SHintData::kItemOnObject);
    ASSERT_EQ(hints->GetHintPath().back()->object, door);
    const std::shared_ptr<CHierarchyObject> slot = key->GetOwnerSlot();
    ASSERT_TRUE(slot);
    rings = Effects();
    ASSERT_EQ(rings.size(), 2u);
    EXPECT_TRUE(FramesUntil([&] { return bar->GetOpenProgress() >= 1.0f; }, 30)) << "the bar rises";
    ASSERT_TRUE(FramesUntil([&] { return RingNear(At(rings[0]), PointOf(slot)); }, 60));
    EXPECT_TRUE(rings[1]->IsPlaying() || FramesUntil([&] { return rings[1]->IsPlaying(); }, 2));
    ASSERT_TRUE(FramesUntil([&] { return RingNear(At(rings[1]), PointOf(door)); }, 60));
    ExpectRingFrame(rings[1], "hall_hint_door_1024x768.png", {0, 0, 1024, 768});
}

// The compass beside the lamp turns towards the hint's target (the angle worked out by
// python3) in its turn time, holds still for two seconds and then trembles; between hints the
// sparkle twinkles beside one object of the hall that can be used, and goes at its end.
TEST_F(DemoHintEffectsTest, TheCompassTurnsToTheChestAndASparkleTwinklesBetweenHints) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    EngineSeedRand(128);
    ASSERT_TRUE(IntoTheHall()) << Current();
    const std::shared_ptr<CHintSystem> hints = CHintSystem::GetInstance();
    const auto compass = Find<CHintCompass>("HUDScene.Game compass.Hint compass");
    const auto chest = Find<CActiveElement>("Scene.Chest");
    ASSERT_TRUE(hints && compass && chest);
    const std::shared_ptr<CPanel> arrow = compass->GetArrow();
    ASSERT_TRUE(arrow);
    ClickTheLamp();
    ASSERT_EQ(hints->GetHintPath().back()->object, chest);
    const vec2 from = arrow->GetPositionAbsolute();
    const vec2 to = PointOf(chest);
    const std::string answer = dir_.File("angle.txt");
    ASSERT_EQ(Velto::Test::RunTool("python3 -c 'import math; dx, dy = " + std::to_string(to.x - from.x) + ", " +
                                   std::to_string(to.y - from.y) +
                                   "; a = math.acos(-dy / math.hypot(dx, dy)); print(repr(-a if dx < 0 else a))' > '" +
                                   answer + "'"),
              0);
    const double angle = std::stod(Velto::Test::ReadFileBytes(answer));
    const float turnTime = compass->GetTurnDuration();
    EXPECT_NEAR(turnTime, std::fabs(compass->GetTurnAngle()) / (0.5f * 2.0f * 3.14159265f), 1e-3f);
    const int turnFrames = static_cast<int>(std::ceil(turnTime / 0.05f)) + 1;
    ASSERT_TRUE(FramesUntil([&] { return !compass->IsTurning(); }, turnFrames));
    // The same direction, whichever way round the arrow went.
    const auto off = [&] { return std::fabs(std::remainder(arrow->GetRotationAbsolute() - angle, 2.0 * 3.141592653589793)); };
    EXPECT_NEAR(off(), 0.0, 1e-3);
    // Still for two seconds, then trembling.
    Frames(38);
    EXPECT_NEAR(off(), 0.0, 1e-3) << "holds still";
    Frames(6);
    EXPECT_GT(off(), 1e-4) << "trembles";

    // Within six seconds a sparkle twinkles beside something of the hall that can be used.
    const std::shared_ptr<CHierarchyObject> scene = project_->GetCurrentScene()->FindObjectByPath("Scene");
    ASSERT_TRUE(scene);
    const auto sparkle = [&]() -> std::shared_ptr<CScenario> {
        for (std::size_t i = 0; i < scene->GetChildCount(); ++i)
            if (auto scenario = DynamicCast<CScenario>(scene->GetChild(i));
                scenario && scenario->GetName() == "Hint sparkle" && scenario->IsPlaying())
                return scenario;
        return nullptr;
    };
    ASSERT_TRUE(FramesUntil([&] { return sparkle() != nullptr; }, 130));
    const std::shared_ptr<CScenario> twinkle = sparkle();
    Frame();
    const vec2 at = At(twinkle);
    std::shared_ptr<CGameObject> beside;
    for (std::size_t i = 0; i < scene->GetChildCount(); ++i)
        if (auto object = DynamicCast<CGameObject>(scene->GetChild(i)); object && RingNear(object->GetPositionAbsolute(), at))
            beside = object;
    ASSERT_TRUE(beside) << at.x << "," << at.y;
    EXPECT_TRUE(beside->CanGlimmer()) << beside->GetName();
    // It ends and stays, kept out of saves, for the next glimmer.
    EXPECT_TRUE(FramesUntil([&] { return !twinkle->IsPlaying(); }, 16)) << "ends";
    EXPECT_EQ(twinkle->GetParent(), scene);
    EXPECT_TRUE(twinkle->IsKeptOutOfSaves());
}

// The matches on the hall's table, a pick-up of the second item system, take their turn among
// the things that glimmer between hints.
TEST_F(DemoHintEffectsTest, TheMatchesOnTheHallsTableGlimmerInTheirTurn) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    EngineSeedRand(129);
    ASSERT_TRUE(IntoTheHall()) << Current();
    const std::shared_ptr<CHintSystem> hints = CHintSystem::GetInstance();
    const auto matches = Find<CItemV2Pickup>("Scene.Matches pickup");
    ASSERT_TRUE(hints && matches);
    ASSERT_TRUE(matches->CanGlimmer());
    const std::shared_ptr<CHierarchyObject> scene = matches->GetParent();
    const auto sparkleOnTheMatches = [&]() -> bool {
        for (std::size_t i = 0; i < scene->GetChildCount(); ++i)
            if (auto scenario = DynamicCast<CScenario>(scene->GetChild(i));
                scenario && scenario->GetName() == "Hint sparkle" && scenario->IsPlaying() &&
                RingNear(At(scenario), matches->GetPositionAbsolute()))
                return true;
        return false;
    };
    // Each pass glimmers one candidate and drops it, so every one has its turn within the list.
    bool glimmered = false;
    for (int pass = 0; pass < 40 && !glimmered; ++pass) {
        hints->GlimmerPass();
        Frame();
        glimmered = sparkleOnTheMatches();
    }
    EXPECT_TRUE(glimmered);
}

} // namespace
} // namespace Velto
