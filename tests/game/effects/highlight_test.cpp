// The highlight overlay: its timeline at a fixed frame time, typing by characters, the
// flashlight's travel and events, the shade's mesh, the moves under the HUD and the
// inventory's lock, and the label settings of older files.
#include "game/effects/highlight.h"

#include "game/inventory/inventory.h"
#include "game/objects/game_services.h"
#include "input/gesture_event_info.h"
#include "io/memory_stream_reader.h"
#include "io/xml_node_ex.h"
#include "reflection/guid_replacer.h"
#include "scene/base_scene_2d.h"
#include "support/game_kit.h"
#include "support/gfx_doubles.h"
#include "widgets/label.h"
#include "widgets/panel.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// The HUD as the highlight asks for it: a parent to move under and the HUD's own object.
class HighlightTargetHud final : public InstalledService<IGameHud, &GetGameHud, &SetGameHud> {
public:
    using InstalledService::InstalledService;
    void ShowCursorTextEx(const std::string&, bool, const color&) override {}
    void HideCursorTextEx(bool) override {}
    void ShowCursorText(const std::string&, const color&, const std::string&) override {}
    void HideCursorText() override {}
    void SetContextObject(const std::shared_ptr<CHierarchyObject>&) override {}
    std::shared_ptr<CHierarchyObject> GetBadUseItemAction() override { return nullptr; }
    bool GetCursorLabelFont(std::string&) override { return false; }
    bool GetHelpLabelFont(std::string&) override { return false; }
    std::shared_ptr<CHierarchyObject> GetHudObject() override { return hudObject; }
    std::shared_ptr<CHierarchyObject> GetHighlightParent() override { return highlightParent; }

    // Both pointers start null and are handed out as they stand, so a test can change what the HUD
    // offers between two invokes.
    std::shared_ptr<CHierarchyObject> hudObject;
    std::shared_ptr<CHierarchyObject> highlightParent;
};

// Runs each highlight against a recording renderer, so that a test can read back the mesh, tint
// and textures the overlay asked for. Frames last 1/64 s, which a float holds exactly; that is why
// several tests can compare times and positions with plain equality.
class HighlightTest : public GameKit {
protected:
    void SetUp() override {
        GameKit::SetUp();
        installed_ = std::make_unique<RendererInstallation>(renderer);
    }
    void TearDown() override {
        // The base tears down first, while the recording renderer is still installed; SetUp does
        // the two steps in the opposite order.
        GameKit::TearDown();
        installed_.reset();
    }

    std::shared_ptr<CHighLight> MakeHighlight(const std::string& name = "Highlight") {
        auto highlight = Make<CHighLight>(name);
        // EXPECT and not ASSERT, because ASSERT returns without a value and so cannot stand in a
        // function that returns one.
        EXPECT_TRUE(highlight);
        return highlight;
    }
    // A label child typing the text.
    std::shared_ptr<CLabel> AddLabel(const std::shared_ptr<CHighLight>& highlight, const std::string& text) {
        // The label is both a child of the overlay and its `label` setting; the text is in place
        // before the overlay is given the label.
        auto added = Make<CLabel>("Text", highlight);
        added->SetText(text);
        highlight->label = added;
        return added;
    }
    static RecordingGfxObject& Shade(const CHighLight& highlight) {
        // The shade must exist. A cast to a reference throws when the object is of another type,
        // so a wrong renderer fails here and not in a later comparison.
        return dynamic_cast<RecordingGfxObject&>(*highlight.GetShade());
    }
    int Count(const std::string& entry) const { return static_cast<int>(std::count(log.begin(), log.end(), entry)); }

    std::shared_ptr<RecordingGfxRenderer> renderer = std::make_shared<RecordingGfxRenderer>();

private:
    std::unique_ptr<RendererInstallation> installed_;
};

TEST_F(HighlightTest, TheTimelineRunsThroughItsPhases) {
    // "Delay time" 0 shows at once; "Fade time" 0 is fully opaque then and its fade-out ends
    // in the next update.
    {
        const auto highlight = MakeHighlight("At once");
        highlight->fadeTime = 0.0f;
        LogEvent(highlight, "OnShow");
        LogEvent(highlight, "OnHLFinished");
        highlight->InvokeHighlight();
        // No frame has run yet: with no delay the event comes from the invoke itself.
        EXPECT_EQ(TakeLog(), GameKitLog{"OnShow"});
        EXPECT_FALSE(highlight->IsFadingIn());
        EXPECT_FLOAT_EQ(highlight->GetFadeAlpha(), 200.0f / 255.0f);
        highlight->CloseHighlight();
        // Closing only starts the fade-out, even one of no length; the end and its event wait for
        // the next update.
        EXPECT_TRUE(highlight->IsFadingOut());
        RunFrames(1);
        EXPECT_EQ(TakeLog(), GameKitLog{"OnHLFinished"});
        EXPECT_FALSE(highlight->IsActive());
        EXPECT_FALSE(highlight->IsVisible());
    }
    // Full opacity: 1 with a background texture whatever "Max alpha" says.
    for (const bool background : {false, true}) {
        SCOPED_TRACE(background);
        const auto highlight = MakeHighlight(background ? "Textured" : "Plain");
        highlight->fadeTime = 0.25f;
        if (background)
            highlight->backgroundTexture = "room.png";
        highlight->InvokeHighlight();
        // Eight frames are 0.125 s, half of the fade time, hence half of the full opacity.
        RunFrames(8);
        EXPECT_FLOAT_EQ(highlight->GetFadeAlpha(), highlight->GetFullAlpha() / 2.0f);
        // Nine frames and not eight: sixteenths of 200/255 are rounded as they add up, so the sum
        // may need one more frame to reach the full value. It must then stop there and not
        // overshoot.
        RunFrames(9);
        const float full = background ? 1.0f : 200.0f / 255.0f;
        EXPECT_FLOAT_EQ(highlight->GetFadeAlpha(), full);
        // The fade goes into the shade's tint; the overlay's own colour keeps its alpha of 1.
        EXPECT_FLOAT_EQ(Shade(*highlight).tint.a, full);
        EXPECT_FLOAT_EQ(highlight->GetColor().a, 1.0f);
    }

    // "Hello" at 50 characters a second after a fade of 16 frames: complete 0.1 s later (the
    // seventh frame), then 7 s (448 frames) of show time, then 16 frames of fade. With a
    // background the full opacity is 1, so the fade's sums are exact.
    const auto highlight = MakeHighlight();
    highlight->fadeTime = 0.25f;
    highlight->backgroundTexture = "room.png";
    const auto text = AddLabel(highlight, "Hello");
    LogEvent(highlight, "OnHLFinished");
    highlight->InvokeHighlight();
    // During the fade-in the whole text must not be on show: the label is either hidden or does
    // not hold all of it yet.
    EXPECT_FALSE(text->IsVisibleLocal() && text->GetText() == "Hello");
    RunFrames(16);
    EXPECT_FALSE(highlight->IsFadingIn());
    // 3/64 s at 50 characters a second is 2.34, and only whole characters are shown. After six
    // frames it is 4.69, so four; after seven it is 5.47, past the five there are.
    RunFrames(3);
    EXPECT_EQ(text->GetText(), "He");
    RunFrames(3);
    EXPECT_EQ(text->GetText(), "Hell");
    RunFrames(1);
    EXPECT_EQ(text->GetText(), "Hello");
    // The show time starts whole in the frame that completes the text; what is left of that frame
    // is not taken off it.
    EXPECT_EQ(highlight->GetShowTimeLeft(), 7.0f);
    // One frame short of 448, so that exactly 1/64 s is left and the next frame must start the
    // fade-out.
    RunFrames(447);
    EXPECT_FALSE(highlight->IsFadingOut());
    EXPECT_EQ(highlight->GetShowTimeLeft(), 1.0f / 64.0f);
    RunFrames(1);
    EXPECT_TRUE(highlight->IsFadingOut());
    // Fifteen of the sixteen fade-out frames: the overlay stays active until the last one.
    RunFrames(15);
    EXPECT_TRUE(highlight->IsActive());
    RunFrames(1);
    EXPECT_FALSE(highlight->IsActive());
    EXPECT_EQ(TakeLog(), GameKitLog{"OnHLFinished"});
}

TEST_F(HighlightTest, ClicksCompleteTheTextThenCloseAndRepeatsOrStillFramesChangeNothing) {
    const auto highlight = MakeHighlight();
    highlight->fadeTime = 0.25f;
    const auto text = AddLabel(highlight, "Hello");
    highlight->InvokeHighlight();
    RunFrames(8);
    // Kept to show that neither the repeated invoke nor the still frame moves the fade.
    const float halfway = highlight->GetFadeAlpha();
    // Invoking while fading in does nothing; a frame of 0 s changes nothing.
    highlight->InvokeHighlight();
    hierarchy->Update(0.0f);
    EXPECT_TRUE(highlight->IsFadingIn());
    EXPECT_EQ(highlight->GetFadeAlpha(), halfway);
    RunFrames(9);
    // The fade has only just ended: at most one frame of typing has passed, less than one
    // character at 50 a second.
    EXPECT_EQ(text->GetText(), "");

    // The first click spends itself on completing the text and does not close; only a left click
    // after that starts the fade-out.
    highlight->MouseClick(0, {10.0f, 10.0f});
    EXPECT_EQ(text->GetText(), "Hello");
    EXPECT_FALSE(highlight->IsFadingOut());
    // The right button does not close.
    highlight->MouseClick(1, {10.0f, 10.0f});
    EXPECT_FALSE(highlight->IsFadingOut());
    highlight->MouseClick(0, {10.0f, 10.0f});
    EXPECT_TRUE(highlight->IsFadingOut());
    float seconds = 0.0f;
    EXPECT_TRUE(highlight->IsAnimating(seconds));
    EXPECT_EQ(seconds, 1000.0f);
    // Carries the fade-out to its end within the call, with no frame run by the test.
    highlight->StopAnimations();
    EXPECT_FALSE(highlight->IsActive());
}

// Counts are characters, not bytes: the expected texts are python3's s[:n] of the same UTF-8.
TEST_F(HighlightTest, TypingAdvancesByCharactersAndATrailingBackslashStillCompletes) {
    struct Case {
        const char* full;
        int frames;
        const char* shown;
    };
    // The speed set below shows one character a frame, so `frames` is also the number of
    // characters expected. "Zaż" is three characters but four bytes, so counting bytes would cut
    // the last letter in half. The last text ends in a single backslash.
    const Case cases[] = {
        {"Zażółć gęślą", 3, "Zaż"},
        {"Zażółć gęślą", 6, "Zażółć"},
        {"Καλημέρα", 5, "Καλημ"},
        {"Καλημέρα", 8, "Καλημέρα"},
        {"Done\\", 5, "Done\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.full) + " after " + std::to_string(c.frames));
        const auto highlight = MakeHighlight();
        // With no fade the typing starts in the first frame, which keeps frames and characters in
        // step.
        highlight->fadeTime = 0.0f;
        highlight->showSpeed = 64.0f;
        highlight->showTime = 0.5f;
        const auto text = AddLabel(highlight, c.full);
        highlight->InvokeHighlight();
        RunFrames(c.frames);
        EXPECT_EQ(text->GetText(), c.shown);
        // Every text completes, and then its show time runs out.
        RunFrames(16 + 33);
        EXPECT_EQ(text->GetText(), c.full);
        // The longest text has 12 characters. After its first 3 frames it needs 9 more, then 32
        // for the half second of show time and one for the fade-out: 42 of the 49 frames run.
        EXPECT_FALSE(highlight->IsActive());
        hierarchy->DeleteObject(highlight);
    }
    // A speed of 0 or less shows everything at once.
    for (const float speed : {0.0f, -5.0f}) {
        const auto highlight = MakeHighlight("At once");
        highlight->fadeTime = 0.0f;
        highlight->showSpeed = speed;
        const auto text = AddLabel(highlight, "Hello");
        highlight->InvokeHighlight();
        // Complete straight from the invoke, before any frame. Typing then has nothing to advance
        // and returns false, even for a whole second.
        EXPECT_EQ(text->GetText(), "Hello");
        EXPECT_FALSE(highlight->AdvanceTextTyping(1.0f));
        hierarchy->DeleteObject(highlight);
    }
}

// The point to travel to is set through a free function that names no overlay, and here it is set
// after the invoke. The flashlight moves towards it by at most its speed times the frame time.
TEST_F(HighlightTest, TheFlashlightTravelsAtItsSpeedAndReachesItsTargetOncePerInvoke) {
    const auto highlight = MakeHighlight();
    highlight->followTheCursor_ = true;
    highlight->fadeTime = 0.0f;
    // 640 units a second is 10 units a frame, which keeps every position below a whole number.
    highlight->followSpeed = 640.0f;
    highlight->offset = {0.0f, 0.0f};
    const auto spot = Make<CPanel>("Spot");
    highlight->flashlightSpot = spot;
    const auto lamp = Make<CWidget>("Lamp");
    // The lamp spans 200 to 300 across and 50 to 150 down, so the run along y = 100 passes through
    // it and goes beyond.
    lamp->SetPosition({200.0f, 50.0f});
    lamp->SetWidth(100.0f);
    lamp->SetHeight(100.0f);
    highlight->target = lamp;
    LogEvent(highlight, "OnFlashlightReachTarget");
    highlight->OnEnter();
    highlight->InvokeHighlight();
    EXPECT_TRUE(highlight->IsNoInput());

    // 100 units down, then 320 to the right at 10 a frame: there after 32 frames, passing
    // the lamp on the way.
    SetPendingFlashlightPoint({0.0f, 100.0f});
    RunFrames(10);
    EXPECT_EQ(highlight->GetFlashlightPoint().y, 100.0f);
    EXPECT_TRUE(TakeLog().empty());
    SetPendingFlashlightPoint({320.0f, 100.0f});
    RunFrames(31);
    EXPECT_EQ(highlight->GetFlashlightPoint().x, 310.0f);
    // The spot widget is carried along with the flashlight's point.
    EXPECT_EQ(spot->GetPositionAbsolute().x, 310.0f);
    RunFrames(1);
    // The last step lands on the point exactly, without overshoot.
    EXPECT_EQ(highlight->GetFlashlightPoint().x, 320.0f);
    EXPECT_EQ(highlight->GetFlashlightPoint().y, 100.0f);
    // One entry, although the flashlight was over the lamp for many frames.
    EXPECT_EQ(TakeLog(), GameKitLog{"OnFlashlightReachTarget"});
    // Back over the lamp: no second report.
    SetPendingFlashlightPoint({250.0f, 100.0f});
    // The way back is 70 units, seven frames; the other three must leave the point where it is.
    RunFrames(10);
    EXPECT_EQ(highlight->GetFlashlightPoint().x, 250.0f);
    EXPECT_TRUE(TakeLog().empty());
    // A flashlight never ends by itself; a new invoke reports again.
    EXPECT_TRUE(highlight->IsActive());
    highlight->InvokeHighlight();
    SetPendingFlashlightPoint({250.0f, 100.0f});
    // Thirty frames cover 300 units, enough even from the corner: (0, 0) to (250, 100) is about
    // 269.
    RunFrames(30);
    EXPECT_EQ(TakeLog(), GameKitLog{"OnFlashlightReachTarget"});
    float seconds = 0.0f;
    // Not animating although still active: a flashlight has no end that could be waited for.
    EXPECT_FALSE(highlight->IsAnimating(seconds));
}

TEST_F(HighlightTest, TheFlashlightAnswersTheRightButtonTouchesAndItemPickUps) {
    const auto inventory = Make<CInventory>("Inventory");
    ASSERT_EQ(CInventory::GetInstance(), inventory);
    HighlightTargetHud hud(log);
    const auto hudScene = Make<CBaseScene2D>("HUD scene");
    const auto hudObject = Make<CPanel>("HUD", hudScene);
    const auto hudButton = Make<CWidget>("HUD button", hudObject);
    // The button spans 900 to 1000 across and 700 to 760 down; the first touch further on falls
    // inside it.
    hudButton->SetPosition({900.0f, 700.0f});
    hudButton->SetWidth(100.0f);
    hudButton->SetHeight(60.0f);
    hud.hudObject = hudObject;
    const auto roomScene = Make<CBaseScene2D>("Room");
    const auto chair = Make<CWidget>("Chair", roomScene);
    chair->SetPosition({100.0f, 100.0f});
    chair->SetWidth(100.0f);
    chair->SetHeight(100.0f);

    // The same steps run on a plain highlight and on a flashlight: the plain one must let the key
    // through and log nothing.
    for (const bool flashlight : {false, true}) {
        SCOPED_TRACE(flashlight);
        const auto highlight = MakeHighlight();
        highlight->followTheCursor_ = flashlight;
        highlight->moveToHud = false;
        highlight->fadeTime = 0.0f;
        highlight->followSpeed = 640.0f;
        for (const char* event : {"OnDropFlashlight", "DoFlashlightDrop"})
            LogEvent(highlight, event);
        highlight->OnEnter();
        highlight->InvokeHighlight();
        EXPECT_EQ(highlight->KeyDown(2), flashlight);
        EXPECT_FALSE(highlight->KeyDown(1));
        inventory->FireTrigger("OnItemPickFromInv");
        const GameKitLog expected = flashlight ? GameKitLog{"OnDropFlashlight", "DoFlashlightDrop"} : GameKitLog{};
        // The log is read once, after the keys and the pick-up together, so this also fixes the
        // order of the two events.
        EXPECT_EQ(TakeLog(), expected);
        highlight->StopAnimations();
        // Deleted so that the inventory's trigger in the next pass finds no overlay from this one,
        // whose events would go to the same log.
        hierarchy->DeleteObject(highlight);
    }

    const auto highlight = MakeHighlight();
    highlight->followTheCursor_ = true;
    highlight->moveToHud = false;
    highlight->fadeTime = 0.0f;
    highlight->followSpeed = 640.0f;
    highlight->InvokeHighlight();
    SGestureEventInfo touch;
    touch.kind = kGestureFirstTouch;
    touch.position = {950.0f, 730.0f};
    highlight->OnGestureRecognized(nullptr, touch);
    RunFrames(4);
    // The touch was on the HUD's button, so it sets no goal: four frames would otherwise have
    // moved the point.
    EXPECT_EQ(highlight->GetFlashlightPoint().x, 0.0f);
    // On the chair, and on nothing at all: it travels there.
    touch.position = {150.0f, 0.0f};
    highlight->OnGestureRecognized(nullptr, touch);
    // 150 units at 10 a frame. Each touch changes one axis only, so fifteen frames are exact both
    // times.
    RunFrames(15);
    EXPECT_EQ(highlight->GetFlashlightPoint().x, 150.0f);
    touch.position = {150.0f, 150.0f};
    highlight->OnGestureRecognized(nullptr, touch);
    RunFrames(15);
    EXPECT_EQ(highlight->GetFlashlightPoint().y, 150.0f);
    // Another kind of gesture is no first touch.
    touch.kind = kGestureTap;
    touch.position = {500.0f, 150.0f};
    highlight->OnGestureRecognized(nullptr, touch);
    RunFrames(10);
    // Had the tap counted, ten frames would have brought the point to 250.
    EXPECT_EQ(highlight->GetFlashlightPoint().x, 150.0f);
}

TEST_F(HighlightTest, TheShadeIsEightVerticesAndFiveQuadsOverTheRemappedBackground) {
    const auto spotWidget = Make<CPanel>("Drawer");
    spotWidget->SetPosition({300.0f, 200.0f});
    const auto highlight = MakeHighlight();
    highlight->target = spotWidget;
    highlight->radius = 50.0f;
    highlight->backgroundTexture = "room.png";
    highlight->spotTexture = "spot.png";
    highlight->fadeTime = 0.0f;
    // The textures are set before this call, which hands them to the shade: the spot's image
    // first, the background as the second layer.
    highlight->OnLoaded();
    RecordingGfxObject& shade = Shade(*highlight);
    EXPECT_EQ(shade.imageName, "spot.png");
    EXPECT_EQ(shade.secondImageName, "room.png");
    EXPECT_TRUE(shade.secondEnabled);
    EXPECT_EQ(shade.secondAlphaOp, 0);
    EXPECT_EQ(shade.secondColorOp, 3);
    EXPECT_EQ(shade.shapeType, kGfxShapeTriangles);

    // The overlay stood at (-256, -192), 512 x 384: the background spreads from 0.5 to 2.5.
    highlight->SetPosition({-256.0f, -192.0f});
    highlight->SetWidth(512.0f);
    highlight->SetHeight(384.0f);
    highlight->InvokeHighlight();
    const SHighlightBackgroundRect& b = highlight->GetBackgroundRect();
    // The screen's edges measured in the overlay's own size: 256 / 512 = 0.5 on the left and (1024
    // + 256) / 512 = 2.5 on the right. Down the screen it is 192 / 384 and (768 + 192) / 384.
    EXPECT_EQ(b.ua, 0.5f);
    EXPECT_EQ(b.va, 0.5f);
    EXPECT_EQ(b.ub, 2.5f);
    EXPECT_EQ(b.vb, 2.5f);
    const int builds = shade.builds;
    RunFrames(1);
    // A frame rewrites the vertices of the existing shape and does not build it anew.
    EXPECT_EQ(shade.builds, builds);
    EXPECT_GE(shade.shapeUpdates, 1);
    EXPECT_EQ(shade.outOfMode, 0);

    struct Vertex {
        vec2 position;
        vec2 first;
        vec2 second;
    };
    // Screen position to background coordinate, spread evenly from 0.5 to 2.5: x = 256 gives 0.5 +
    // 0.25 * 2 = 1.
    const auto u = [](float x) { return 0.5f + x / 1024.0f * 2.0f; };
    const auto v = [](float y) { return 0.5f + y / 768.0f * 2.0f; };
    // The screen's top corners, the spot's four corners at (300, 200) plus and minus 50, then the
    // screen's bottom corners. The quads below refer to them by index, so the two tables must
    // change together.
    const Vertex expected[8] = {
        {{0.0f, 0.0f}, {0.05f, 0.05f}, {0.5f, 0.5f}},
        {{1024.0f, 0.0f}, {0.95f, 0.05f}, {2.5f, 0.5f}},
        {{250.0f, 150.0f}, {0.1f, 0.1f}, {u(250.0f), v(150.0f)}},
        {{350.0f, 150.0f}, {0.9f, 0.1f}, {u(350.0f), v(150.0f)}},
        {{250.0f, 250.0f}, {0.1f, 0.9f}, {u(250.0f), v(250.0f)}},
        {{350.0f, 250.0f}, {0.9f, 0.9f}, {u(350.0f), v(250.0f)}},
        {{0.0f, 768.0f}, {0.05f, 0.95f}, {0.5f, 2.5f}},
        {{1024.0f, 768.0f}, {0.95f, 0.95f}, {2.5f, 2.5f}},
    };
    ASSERT_EQ(shade.positions.size(), 8u);
    ASSERT_EQ(shade.texCoords.size(), 8u);
    ASSERT_EQ(shade.secondTexCoords.size(), 8u);
    for (int index = 0; index < 8; ++index) {
        SCOPED_TRACE(index);
        EXPECT_FLOAT_EQ(shade.positions[index].x, expected[index].position.x);
        EXPECT_FLOAT_EQ(shade.positions[index].y, expected[index].position.y);
        EXPECT_FLOAT_EQ(shade.texCoords[index].x, expected[index].first.x);
        EXPECT_FLOAT_EQ(shade.texCoords[index].y, expected[index].first.y);
        EXPECT_FLOAT_EQ(shade.secondTexCoords[index].x, expected[index].second.x);
        EXPECT_FLOAT_EQ(shade.secondTexCoords[index].y, expected[index].second.y);
    }
    // Top, right, bottom and left of the spot, then the spot itself. Each quad names its corners
    // in turn around its edge.
    const std::vector<std::array<std::uint16_t, 4>> quads = {
        {0, 1, 3, 2}, {3, 1, 7, 5}, {4, 5, 7, 6}, {0, 2, 4, 6}, {2, 3, 5, 4}};
    EXPECT_EQ(shade.quads, quads);

    // Without a target the spot sits at (512, 384) less the offset.
    highlight->target = std::shared_ptr<CWidget>();
    highlight->offset = {12.0f, -8.0f};
    // The new target and offset reach the mesh only with a frame. The offset is taken away here,
    // 512 - 12 and 384 + 8, whereas CHighLightSpot adds its own.
    RunFrames(1);
    EXPECT_FLOAT_EQ(shade.positions[2].x, 500.0f - 50.0f);
    EXPECT_FLOAT_EQ(shade.positions[2].y, 392.0f - 50.0f);

    // An overlay of no size keeps the whole background.
    const auto empty = MakeHighlight("Empty");
    empty->SetWidth(0.0f);
    empty->SetHeight(0.0f);
    empty->InvokeHighlight();
    // Dividing by a size of 0 would give no usable range, so the coordinates stay at 0 to 1.
    const SHighlightBackgroundRect& whole = empty->GetBackgroundRect();
    EXPECT_EQ(whole.ua, 0.0f);
    EXPECT_EQ(whole.va, 0.0f);
    EXPECT_EQ(whole.ub, 1.0f);
    EXPECT_EQ(whole.vb, 1.0f);
}

TEST_F(HighlightTest, TheOverlayMovesUnderTheHudAndLocksTheInventoryWhileItRuns) {
    const auto inventory = Make<CInventory>("Inventory");
    HighlightTargetHud hud(log);
    const auto hudParent = Make<CPanel>("Highlight parent");
    hud.highlightParent = hudParent;
    const auto room = Make<CPanel>("Room");
    const auto highlight = Make<CHighLight>("Highlight", room);
    highlight->fadeTime = 0.0f;
    EXPECT_FALSE(inventory->IsHiddenOrBlocked());
    highlight->InvokeHighlight();
    EXPECT_EQ(highlight->GetParent(), hudParent);
    // The parent it left is remembered through a weak reference, so that the overlay can go back.
    EXPECT_EQ(highlight->parentObject.Lock(), room);
    EXPECT_TRUE(inventory->IsHiddenOrBlocked());
    highlight->CloseHighlight();
    // The fade-out ends in this frame; by then the overlay is back in the room and the inventory
    // is free again.
    RunFrames(1);
    EXPECT_FALSE(highlight->IsActive());
    EXPECT_EQ(highlight->GetParent(), room);
    EXPECT_FALSE(inventory->IsHiddenOrBlocked());

    // Without a parent from the HUD the overlay stays where it is.
    hud.highlightParent = nullptr;
    highlight->InvokeHighlight();
    EXPECT_EQ(highlight->GetParent(), room);
}

TEST_F(HighlightTest, OlderFilesGiveTheirLabelSettingsToAChildLabel) {
    const std::string xml =
        "<SCHEMA><PROPERTY NAME=\"Text\">HL_KEY</PROPERTY><PROPERTY NAME=\"HL font\">Serif</PROPERTY>"
        "<PROPERTY NAME=\"Line spacing\">4.5</PROPERTY><PROPERTY NAME=\"Text position\">120:64</PROPERTY>"
        "<PROPERTY NAME=\"Text width\">300</PROPERTY><PROPERTY NAME=\"Radius\">80</PROPERTY></SCHEMA>";
    const std::vector<std::uint8_t> bytes(xml.begin(), xml.end());
    CMemoryStreamReader reader(bytes);
    const std::shared_ptr<IXMLNode> schema = LoadXML(&reader);
    ASSERT_TRUE(schema);
    const auto highlight = MakeHighlight();
    // Reading comes first and OnLoaded second; the label is looked at only after both.
    highlight->ReadXml(*schema, CGuidReplacer());
    highlight->OnLoaded();
    // Not a label setting: the radius stays with the overlay itself.
    EXPECT_EQ(highlight->radius, 80.0f);
    const std::shared_ptr<CLabel> text = highlight->GetLabel();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->GetName(), "HighlightLabel");
    // The file names no label, so the overlay has made one as its own child.
    EXPECT_EQ(text->GetParent(), highlight);
    EXPECT_EQ(text->GetText(), "HL_KEY");
    EXPECT_EQ(text->GetFontName(), "Serif");
    EXPECT_EQ(text->GetLineSpacing(), 4.5f);
    EXPECT_EQ(text->GetWidth(), 300.0f);
    // "120:64" is read as x, then y, and holds as an absolute position.
    EXPECT_EQ(text->GetPositionAbsolute().x, 120.0f);
    EXPECT_EQ(text->GetPositionAbsolute().y, 64.0f);
}

} // namespace
} // namespace Velto::Test
