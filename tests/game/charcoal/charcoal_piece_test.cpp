// The charcoal piece: switched on and off by its target, passing its drags to the target, its
// cursor layer and cursor text, its drop inside or outside the valid area, its render group,
// and the effect and sound that run while it is rubbed over the target, on a fixed clock.
#include "game/charcoal/charcoal_fixture.h"
#include "game/effects/effect_instance.h"
#include "game/effects/effect_manager.h"
#include "game/effects/particle_effect_2d.h"

#include <set>

namespace Velto::Test {
namespace {

using Log = std::vector<std::string>;

// Hands each test a loaded target that already has its piece but has not started, so that the
// state before the start can be checked too.
class CharcoalPieceTest : public CharcoalKit {
protected:
    void SetUp() override {
        CharcoalKit::SetUp();
        piece = MakePiece();
        // The piece is assigned before the target loads, since the load is what writes the target
        // into the piece.
        target = MakeTarget("Plate", piece);
        ASSERT_TRUE(piece && target);
        target->OnLoaded();
        piece->SetPosition({50.0f, 50.0f});
    }
    std::set<std::int32_t> Expected() const {
        std::set<std::int32_t> kinds;
        piece->GetExpectedGestures(kinds);
        return kinds;
    }

    std::shared_ptr<CCharcoal> piece;
    std::shared_ptr<CCharcoalTarget> target;
};

// The target owns the on and off state: starting it activates the piece and lets it take drags,
// and finishing it takes both away. The piece has no say in this itself.
TEST_F(CharcoalPieceTest, TheTargetSwitchesThePieceOnAndOff) {
    EXPECT_EQ(piece->GetMinigame(), target) << "written at the target's load";
    EXPECT_TRUE(piece->IsPivotInCenter());
    EXPECT_TRUE(Expected().empty()) << "no drag before the target starts";
    std::set<std::int32_t> own;
    target->Start();
    // Checked after the start, when somebody must take the drags: with a piece attached it is the
    // piece and not the target.
    target->GetExpectedGestures(own);
    EXPECT_TRUE(own.empty()) << "a target with a piece takes no drag itself";
    EXPECT_TRUE(piece->IsActive());
    EXPECT_FALSE(piece->IsNoInput());
    EXPECT_EQ(Expected(), std::set<std::int32_t>{kGestureDrag});
    target->RevealAll();
    EXPECT_FALSE(piece->IsActive());
    EXPECT_TRUE(piece->IsNoInput());
    EXPECT_TRUE(Expected().empty());
}

TEST_F(CharcoalPieceTest, StartMovesThePieceUnderThePointerWhenAsked) {
    auto input = std::make_shared<CNewInput>();
    // The input service has to be in place before Start, which reads the pointer's position from
    // it.
    core.input = input;
    target->moveCharcoalAtStart = true;
    target->Start();
    // Compared with whatever the service reports, as no mouse event was sent. The set-up had left
    // the piece at 50, 50.
    EXPECT_FLOAT_EQ(piece->GetPositionAbsolute().x, input->GetPointerPosition().x);
    EXPECT_FLOAT_EQ(piece->GetPositionAbsolute().y, input->GetPointerPosition().y);
    core.input.reset();
}

// Cells are 10 units wide, so a drag along y 50 from x 50 to 250 runs through row 5 from column 5
// to column 25.
TEST_F(CharcoalPieceTest, DragsRubTheTargetAlongThePiecesPath) {
    target->Start();
    SDragGestureEventInfo drag = DragAt({50.0f, 50.0f});
    piece->HandleDragStart(drag);
    // The event is passed in and changed: the piece writes its render group into it, one while
    // dragged and another after the drop.
    EXPECT_EQ(drag.renderGroup, CCharcoal::kDragRenderGroup);
    // The steps of 20 are exact in a float, so the last update really lands on 250.
    for (float x = 70.0f; x <= 250.0f; x += 20.0f) {
        drag.position = {x, 50.0f};
        piece->HandleDragUpdate(drag);
        EXPECT_FLOAT_EQ(piece->GetPositionAbsolute().x, x) << "the piece follows the drag";
    }
    // A row holds 33 vertices for its 32 cells, so row 5, column 5 is entry 170. The odd columns
    // lie on the drag's points and the even ones between them, and both must be rubbed.
    for (int column = 5; column <= 25; ++column)
        EXPECT_GT(target->GetGridData()[5 * 33 + column], 0) << column;
    // Column 30 is x 300, past the end of the drag, and row 14 below is y 140, far under it.
    // Neither may be touched.
    EXPECT_EQ(target->GetGridData()[5 * 33 + 30], 0);
    EXPECT_EQ(target->GetGridData()[14 * 33 + 15], 0);
    piece->HandleDragEnd(drag);
    EXPECT_EQ(drag.renderGroup, CCharcoal::kRestRenderGroup);
}

// The valid area counts its borders: 0 and 100 are inside, -1 and 101 outside. Cancelling a drag
// is judged by the same test as ending it.
TEST_F(CharcoalPieceTest, ADropOutsideTheValidAreaReturnsHome) {
    auto area = Make<CWidget>("Area");
    area->SetPosition({0.0f, 0.0f});
    area->SetWidth(100.0f);
    area->SetHeight(100.0f);
    ASSERT_TRUE(piece->FindProperty("Valid Area", ""));
    // The area is referred to by its GUID, so the widget needs no tie to the piece in the
    // hierarchy.
    piece->FindProperty("Valid Area", "")->SetGuid(area->GetGuid());
    target->Start();
    struct SDrop {
        const char* name;
        vec2 point;
        bool cancelled;
        bool home;
    };
    const SDrop drops[] = {
        {"on the border", {100.0f, 100.0f}, false, false},
        {"on the first corner", {0.0f, 0.0f}, false, false},
        {"one unit outside", {101.0f, 50.0f}, false, true},
        {"one unit above", {50.0f, -1.0f}, false, true},
        {"cancelled outside", {101.0f, 50.0f}, true, true},
        {"cancelled inside", {80.0f, 20.0f}, true, false},
    };
    for (const SDrop& drop : drops) {
        SCOPED_TRACE(drop.name);
        // A drop inside the area leaves the piece where it was dropped, at 100, 100 after the
        // first row, so each row has to put it back.
        piece->SetPositionAbsolute({50.0f, 50.0f});
        SDragGestureEventInfo drag = DragAt({50.0f, 50.0f});
        piece->HandleDragStart(drag);
        // Home is the place where the drag began, recorded at its start.
        EXPECT_FLOAT_EQ(piece->GetHomePosition().x, 50.0f);
        drag.position = drop.point;
        piece->HandleDragUpdate(drag);
        if (drop.cancelled)
            piece->HandleDragCancel(drag);
        else
            piece->HandleDragEnd(drag);
        const vec2 expected = drop.home ? vec2{50.0f, 50.0f} : drop.point;
        EXPECT_FLOAT_EQ(piece->GetPositionAbsolute().x, expected.x);
        EXPECT_FLOAT_EQ(piece->GetPositionAbsolute().y, expected.y);
    }
}

TEST_F(CharcoalPieceTest, TheCursorLayerAndTheCursorText) {
    // Writes its calls into the kit's shared log, where TakeLog picks them up.
    RecordingGameHud hud(log);
    piece->overContext = "Rub the plate";
    piece->MouseEnter(nullptr, {50.0f, 50.0f});
    EXPECT_EQ(cursor->layers.count(CCharcoal::kCursorLayer), 0u) << "inactive: no cursor of its own";
    piece->MouseLeave(nullptr);
    EXPECT_EQ(TakeLog(), Log{"hud hide cursor text"}) << "no text while inactive";

    // From here on the piece is active, and hovering it brings up both the cursor layer and the
    // text.
    target->Start();
    for (const bool hide : {true, false}) {
        SCOPED_TRACE(hide ? "Hide Cursor" : "cursor kept");
        piece->hideCursor = hide;
        piece->MouseEnter(nullptr, {50.0f, 50.0f});
        EXPECT_EQ(cursor->NameOnLayer(CCharcoal::kCursorLayer), "type 2");
        EXPECT_TRUE(cursor->IsLayerVisible(CCharcoal::kCursorLayer));
        SDragGestureEventInfo drag = DragAt({50.0f, 50.0f});
        piece->HandleDragStart(drag);
        // Hiding the cursor makes the layer invisible for the length of the drag but does not
        // remove it.
        EXPECT_EQ(cursor->IsLayerVisible(CCharcoal::kCursorLayer), !hide);
        drag.position = {60.0f, 50.0f};
        piece->HandleDragUpdate(drag);
        EXPECT_EQ(cursor->IsLayerVisible(CCharcoal::kCursorLayer), !hide);
        piece->HandleDragEnd(drag);
        EXPECT_TRUE(cursor->IsLayerVisible(CCharcoal::kCursorLayer)) << "hovered: shown again";
        piece->MouseLeave(nullptr);
        EXPECT_EQ(cursor->layers.count(CCharcoal::kCursorLayer), 0u);
        // Entering shows the text, the drag hides it, its end over the piece shows it again and
        // leaving hides it. Whether the cursor itself is hidden makes no difference to the text.
        EXPECT_EQ(TakeLog(), (Log{"hud show cursor text Rub the plate", "hud hide cursor text",
                                  "hud show cursor text Rub the plate", "hud hide cursor text"}));
    }
    // A drag that ends away from the piece removes the layer.
    SDragGestureEventInfo drag = DragAt({50.0f, 50.0f});
    // No MouseEnter comes before this drag, and the last MouseLeave ended the hovering, so the end
    // of the drag has no reason to keep the layer.
    piece->HandleDragStart(drag);
    piece->HandleDragEnd(drag);
    EXPECT_EQ(cursor->layers.count(CCharcoal::kCursorLayer), 0u);
}

TEST_F(CharcoalPieceTest, RenderRenewsTheDrawOrder) {
    piece->SetTexture("stick.png");
    // A plain pointer into the piece's image, good only while the piece keeps that image.
    const auto* image = dynamic_cast<RecordingGfxObject*>(piece->GetImage().get());
    ASSERT_TRUE(image);
    piece->Render();
    const std::int32_t first = image->order;
    piece->Render();
    EXPECT_GT(image->order, first);
    // The order is the last number the renderer gave out, so each Render takes a fresh one and a
    // piece rendered later sorts after what was drawn before.
    EXPECT_EQ(image->order, renderer->nextId - 1);
}

// On real effects: the stick's template names an effect of one endless emitter.
class CharcoalEffectsTest : public CharcoalPieceTest {
protected:
    void SetUp() override {
        // The base comes first because it makes the piece and target used below.
        CharcoalPieceTest::SetUp();
        core.effectManager = CreateEffectManager();
        SEmitterData record;
        record.duration = -1.0f;
        record.particleFrequency = 100.0f;
        // The emitter is added to the manager's effect under the name without its extension. The
        // template's file name below, with the extension, leads to the same effect.
        core.effectManager->GetEffect("fx/dust", false)->GetEmitters().push_back(record);
        effectTemplate = Make<CParticleEffect2D>("FX");
        effectTemplate->FindProperty("Effect File", "")->SetString("fx/dust.veltoeffect");
        // Logged on the template, not on a clone, as no clone exists yet. The clone brings these
        // actions along, so its events land in the same log.
        LogEvent(effectTemplate, "OnPlay");
        LogEvent(effectTemplate, "OnStop");
        piece->FindProperty("Drag FX Ref", "")->SetGuid(effectTemplate->GetGuid());
        piece->dragSound = "scrape.wav";
        target->Start();
    }
    // One drag update at the point, with the frame's clock.
    void DragTo(SDragGestureEventInfo& drag, const vec2& point) {
        drag.position = point;
        piece->HandleDragUpdate(drag);
    }
    // The clone made for the current drag, or null while the piece has none.
    std::shared_ptr<CParticleEffect2D> Dust() const { return DynamicCast<CParticleEffect2D>(piece->GetLiveEffect()); }

    std::shared_ptr<CParticleEffect2D> effectTemplate;
};

TEST_F(CharcoalEffectsTest, TheFirstOverlappingUpdateClonesOnceAndAPauseStopsThem) {
    SDragGestureEventInfo drag = DragAt({50.0f, 50.0f});
    piece->HandleDragStart(drag);
    // Starting a drag is not enough. Effect and sound wait for the first update that overlaps the
    // target.
    EXPECT_EQ(TakeLog(), Log{});
    DragTo(drag, {60.0f, 50.0f});
    // The clone carries the template's event actions with it.
    EXPECT_EQ(TakeLog(), (Log{"OnPlay"}));
    const std::shared_ptr<CParticleEffect2D> dust = Dust();
    ASSERT_TRUE(dust);
    EXPECT_NE(dust, effectTemplate);
    EXPECT_EQ(dust->GetParent(), piece);
    // The position is local to the piece, so zero puts the clone on it and lets it move along with
    // the drag.
    EXPECT_FLOAT_EQ(dust->GetPosition().x, 0.0f);
    EXPECT_TRUE(dust->IsEmitting());
    // The template only serves as the pattern and never plays itself.
    EXPECT_FALSE(effectTemplate->IsPlaying());
    EXPECT_EQ(sounds.played, std::vector<std::string>{"scrape.wav"});
    EXPECT_TRUE(piece->AreEffectsRunning());
    DragTo(drag, {70.0f, 50.0f});
    EXPECT_EQ(TakeLog(), Log{}) << "running: nothing new";

    // 12 frames of 1/64 s: 0.1875 s, still running; the 13th passes 0.2 s.
    RunFrames(12);
    EXPECT_TRUE(piece->AreEffectsRunning());
    EXPECT_TRUE(dust->IsEmitting());
    EXPECT_FALSE(dust->GetState().containers.at(0).render.empty()) << "the rub raised dust";
    EXPECT_EQ(sounds.instances.back()->stops, 0);
    // 13 / 64 = 0.203 s without a drag update, just past the limit.
    RunFrames(1);
    EXPECT_FALSE(piece->AreEffectsRunning());
    EXPECT_FALSE(dust->IsEmitting());
    // Stopping ends the emission only, so particles already in the air can live out their time.
    EXPECT_TRUE(dust->IsPlaying()) << "the dust out already settles";
    EXPECT_EQ(sounds.instances.back()->stops, 1);

    // Over the target again: the same clone restarts, and a new sound.
    DragTo(drag, {80.0f, 50.0f});
    // The clone was still playing its last particles, so the restart stops it first and then plays
    // it: two events for one update.
    EXPECT_EQ(TakeLog(), (Log{"OnStop", "OnPlay"}));
    EXPECT_EQ(Dust(), dust);
    EXPECT_TRUE(dust->IsEmitting());
    // The effect is reused but the sound is not: the first instance was stopped, and a second one
    // is started.
    EXPECT_EQ(sounds.played.size(), 2u);
    EXPECT_TRUE(piece->AreEffectsRunning());
}

TEST_F(CharcoalEffectsTest, DraggingOffTheTargetStopsThemAtTheNextFrame) {
    SDragGestureEventInfo drag = DragAt({50.0f, 50.0f});
    piece->HandleDragStart(drag);
    DragTo(drag, {60.0f, 50.0f});
    TakeLog();
    // Far outside the plate of 320 x 160. The update itself stops nothing, as the next frame
    // decides that, and it does so at once instead of waiting out the pause.
    DragTo(drag, {600.0f, 400.0f});
    EXPECT_TRUE(piece->AreEffectsRunning());
    RunFrames(1);
    EXPECT_FALSE(piece->AreEffectsRunning());
    // The clone is kept for a later restart and has only stopped emitting.
    ASSERT_TRUE(Dust());
    EXPECT_FALSE(Dust()->IsEmitting());
    EXPECT_EQ(sounds.instances.back()->stops, 1);
    DragTo(drag, {610.0f, 400.0f});
    EXPECT_FALSE(piece->AreEffectsRunning()) << "off the target nothing starts";
}

TEST_F(CharcoalEffectsTest, WithoutATemplateOnlyTheSoundPlays) {
    piece->FindProperty("Drag FX Ref", "")->SetGuid(KYVE_GUID{});
    SDragGestureEventInfo drag = DragAt({50.0f, 50.0f});
    piece->HandleDragStart(drag);
    DragTo(drag, {60.0f, 50.0f});
    EXPECT_EQ(TakeLog(), Log{});
    EXPECT_EQ(sounds.played.size(), 1u);
    // The running state doesn't depend on an effect, so the sound alone is enough to set it.
    EXPECT_TRUE(piece->AreEffectsRunning());
}

} // namespace
} // namespace Velto::Test
