// Minigame pieces: the gestures they ask for, following a drag by SDL mouse events through
// the real input road, raising on drop, hiding the cursor on grab, the over cursor on its
// layer, the pulsing highlight, the texture copy and the owner search.
#include "minigames/framework/minigame_object.h"

#include "core/porting_manager_interface.h"
#include "game/objects/object_highlight_settings.h"
#include "hierarchy/gfx_interfaces.h"
#include "input/gesture_event_info.h"
#include "minigames/framework/minigame_fixture.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "io/xml_node_ex.h"
#include "reflection/class_field.h"
#include "reflection/class_type_info.h"
#include "support/gfx_doubles.h"
#include "support/input_road.h"

#include <cmath>
#include <set>

namespace Velto::Test {

namespace {

class MinigameObjectTest : public MinigameKit {
public:
    using GameKit::Make;

    void SetUp() override {
        CMinigameObject::StaticClassInfo();
        MinigameKit::SetUp();
    }
    // The piece has a size but no texture. Tests of the highlight and the over cursor depend on
    // that and call GiveTexture when they need a picture.
    std::shared_ptr<CMinigameObject> MakePiece(const std::string& name, vec2 position,
                                               const std::shared_ptr<CHierarchyObject>& parent = nullptr) {
        auto piece = Make<CMinigameObject>(name, parent);
        piece->SetPosition(position);
        piece->SetWidth(40.0f);
        piece->SetHeight(40.0f);
        return piece;
    }
    // A piece with a texture name, kept at its size whatever the name loads.
    void GiveTexture(CMinigameObject& piece, const std::string& name) {
        piece.SetTexture(name);
        piece.SetWidth(40.0f);
        piece.SetHeight(40.0f);
    }
    std::string Layer(std::int32_t layer) const { return cursor->NameOnLayer(layer); }
};

TEST_F(MinigameObjectTest, ExpectedGesturesFollowTheSixSwitches) {
    struct Case {
        const char* name;
        bool tap, drag, grab, rotation, firstTouch, simpleTouch;
        std::set<std::int32_t> kinds;
    } const cases[] = {
        {"every switch off", false, false, false, false, false, false, {}},
        {"the default tap", true, false, false, false, false, false, {kGestureTap}},
        {"drag and grab", false, true, true, false, false, false, {kGestureDrag, kGestureGrab}},
        {"code-set kinds", false, false, false, true, true, true,
         {kGestureRotation, kGestureFirstTouch, kGestureSimpleTouch}},
        {"all", true, true, true, true, true, true,
         {kGestureTap, kGestureDrag, kGestureGrab, kGestureRotation, kGestureFirstTouch, kGestureSimpleTouch}},
    };
    // One piece serves all rows, so each row writes all six switches; a leftover from the row
    // before would otherwise add its kind.
    const auto piece = MakePiece("Piece", {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        piece->SetExpectTap(c.tap);
        piece->SetExpectDrag(c.drag);
        piece->SetExpectGrab(c.grab);
        piece->SetExpectRotation(c.rotation);
        piece->SetExpectFirstTouch(c.firstTouch);
        piece->SetExpectSimpleTouch(c.simpleTouch);
        std::set<std::int32_t> kinds;
        piece->GetExpectedGestures(kinds);
        EXPECT_EQ(kinds, c.kinds);
    }
    EXPECT_TRUE(piece->RefusesFastGrab());
    // Bit 0 of the mode mirrors the refusal: it is set while fast grab is refused, as it is at
    // first, and cleared once it is allowed.
    EXPECT_EQ(piece->GetGestureMode() & 1, 1) << "the input manager's switch of the fast grab";
    piece->SetAllowFastGrab(true);
    EXPECT_FALSE(piece->RefusesFastGrab());
    EXPECT_EQ(piece->GetGestureMode() & 1, 0);
}

// A device whose drag offset lifts a dragged piece above the finger.
class OffsetDevice final : public IPortingManager {
public:
    std::shared_ptr<IDeviceTypeInfo> FindDeviceTypeById(std::int32_t) override { return nullptr; }
    std::shared_ptr<IDeviceTypeInfo> FindDeviceTypeByName(const char*) override { return nullptr; }
    std::int32_t SelectGroupIndex(const std::vector<const char*>&) override { return -1; }
    DeviceTypeList GetDeviceTypes() override { return {}; }
    void SetStoredText(const std::string& text) override { text_ = text; }
    const std::string& GetStoredText() override { return text_; }
    vec2 GetDragOffset() override { return {0.0f, -60.0f}; }
    bool IsSceneZoomEnabled() override { return false; }
    std::string GetDictionaries() override { return {}; }
    void SetGroupNames(const std::vector<std::string>&) override {}
    void ClearStoredFlag() override {}
    bool GetStoredFlag() override { return false; }

private:
    std::string text_;
};

TEST_F(MinigameObjectTest, ADragStartTakesTheDevicesOffsetAndTheDefaultGroupOnlyWhenAsked) {
    core.porting = std::make_shared<OffsetDevice>();
    const auto piece = MakePiece("Piece", {});
    struct Case {
        const char* name;
        bool withOffset, defaultGroup;
        // The row value 5 means the event's own offset is kept. With the device's offset switched
        // on it is replaced, not added to: the result is -60, where a sum would be -55.
        float offsetY;
        std::int32_t group;
    } const cases[] = {
        {"neither", false, false, 5.0f, 3},
        {"the device's offset", true, false, -60.0f, 3},
        {"the default group", false, true, 5.0f, CMinigameObject::kDefaultRenderGroup},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        piece->SetDragWithOffset(c.withOffset);
        ASSERT_TRUE(piece->FindProperty("Drag default rendergroup", "")->SetText(c.defaultGroup ? "true" : "false"));
        // Rebuilt for each row because DragStart writes its changes into the event, and the next
        // row must begin from offset 5 and group 3 again.
        SDragGestureEventInfo drag;
        drag.kind = kGestureDrag;
        drag.position = {30.0f, 40.0f};
        drag.offset = {0.0f, 5.0f};
        drag.renderGroup = 3;
        piece->DragStart(drag);
        EXPECT_EQ(drag.offset.y, c.offsetY);
        EXPECT_EQ(drag.renderGroup, c.group);
        // The drag position is taken from the event's position in all rows; neither switch moves
        // it.
        EXPECT_EQ(piece->GetDragPosition().y, 40.0f);
    }
}

TEST_F(MinigameObjectTest, HideCursorOnGrabTogglesTheGrabLayer) {
    const auto piece = MakePiece("Piece", {});
    cursor->SetCursor(CMinigameObject::kGrabCursorLayer, "carried");
    SGrabGestureEventInfo grab;
    grab.kind = kGestureGrab;
    piece->GrabStart(grab);
    EXPECT_TRUE(cursor->IsLayerVisible(CMinigameObject::kGrabCursorLayer)) << "switch off: left alone";

    piece->SetHideCursorOnGrab(true);
    piece->GrabStart(grab);
    // Hidden is not removed: the next check still finds the layer, and it is the ending of the
    // grab that erases it.
    EXPECT_FALSE(cursor->IsLayerVisible(CMinigameObject::kGrabCursorLayer));
    grab.keepGrabbing = true;
    piece->GrabEnd(grab);
    EXPECT_EQ(cursor->layers.count(CMinigameObject::kGrabCursorLayer), 1u) << "a grab that goes on keeps its layer";
    grab.keepGrabbing = false;
    piece->GrabEnd(grab);
    EXPECT_EQ(cursor->layers.count(CMinigameObject::kGrabCursorLayer), 0u);
    // GrabEnd has just erased the layer, so it is filled again to show that a cancel erases it as
    // well.
    cursor->SetCursor(CMinigameObject::kGrabCursorLayer, "carried");
    piece->GrabCancel(grab);
    EXPECT_EQ(cursor->layers.count(CMinigameObject::kGrabCursorLayer), 0u);
}

// One switch covers two cases, the piece without a texture and the piece that is hidden: with it
// off the cursor shows in both. Hovering is needed on top of that.
TEST_F(MinigameObjectTest, TheOverCursorShowsOnlyWhileHoveredOverAVisibleTexturedPiece) {
    struct Case {
        const char* name;
        bool hovered, visible, texture, hideWhenEmpty;
        std::string layer;
    } const cases[] = {
        {"hovered, visible, textured", true, true, true, true, "type 2"},
        {"no texture hides it", true, true, false, true, ""},
        {"hidden hides it", true, false, true, true, ""},
        {"no texture allowed by the switch", true, true, false, false, "type 2"},
        {"hidden allowed by the switch", true, false, true, false, "type 2"},
        {"not hovered", false, true, true, true, ""},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cursor double is shared by the rows, so what an earlier row left on the layer is
        // cleared.
        cursor->layers.clear();
        // A new piece for each row, with a name of its own, because hovering, hiding and the
        // texture stay with a piece.
        const auto piece = MakePiece("Piece" + std::to_string(index++), {});
        if (c.texture)
            GiveTexture(*piece, "pictures/puzzles/knob.png");
        if (!c.visible)
            piece->Hide();
        ASSERT_TRUE(piece->FindProperty("Hide over cursor with empty texture", "")
                        ->SetText(c.hideWhenEmpty ? "true" : "false"));
        // The mouse enters before the cursor is enabled, so EnableOverCursor must show it at once
        // for a piece already hovered, with no second MouseEnter.
        if (c.hovered)
            piece->MouseEnter(nullptr, {});
        piece->EnableOverCursor();
        EXPECT_EQ(Layer(CMinigameObject::kOverCursorLayer), c.layer);
        if (c.hovered) {
            piece->MouseLeave(nullptr);
            EXPECT_EQ(Layer(CMinigameObject::kOverCursorLayer), "");
        }
    }
}

TEST_F(MinigameObjectTest, ChangingTheKindWhileAwayLeavesTheLayerEmpty) {
    const auto piece = MakePiece("Piece", {});
    GiveTexture(*piece, "pictures/puzzles/knob.png");
    piece->EnableOverCursor();
    // Planted by hand to show that changing the kind on a piece that is not hovered clears the
    // layer and does not put the new cursor there.
    cursor->SetCursor(CMinigameObject::kOverCursorLayer, "stale");
    piece->SetUseOverCursor();
    EXPECT_EQ(Layer(CMinigameObject::kOverCursorLayer), "");
    EXPECT_EQ(piece->GetOverCursor(), CMinigameObject::kCursorUse);
    piece->MouseEnter(nullptr, {});
    EXPECT_EQ(Layer(CMinigameObject::kOverCursorLayer), "type 9");
    piece->DisableOverCursor();
    EXPECT_EQ(Layer(CMinigameObject::kOverCursorLayer), "");

    // The list helpers must reach each piece given, so the second one, which was not touched
    // before, is checked too. Switching the use cursor off leaves kind 0.
    const std::vector<std::shared_ptr<CMinigameObject>> pieces{piece, MakePiece("Other", {})};
    SetPiecesUseCursor(pieces, true);
    EXPECT_EQ(pieces[1]->GetOverCursor(), CMinigameObject::kCursorUse);
    SetPiecesInputEnabled(pieces, false);
    EXPECT_FALSE(pieces[0]->IsInputEnabled());
    EXPECT_FALSE(pieces[1]->IsInputEnabled());
    SetPiecesUseCursor(pieces, false);
    SetPiecesInputEnabled(pieces, true);
    EXPECT_EQ(pieces[1]->GetOverCursor(), 0);
    EXPECT_TRUE(pieces[1]->IsInputEnabled());
}

// The pulse's alpha over the piece's own alpha.
float PulseAlpha(const CMinigameObject& piece) {
    // The image must exist. Without a colour the answer is -1, which no real alpha equals, so the
    // comparison fails instead of passing by chance.
    const color* value = piece.GetHighlightImage()->GetColor();
    return value != nullptr ? value->a : -1.0f;
}

TEST_F(MinigameObjectTest, ThePulseRunsFromHalfToFullOnceASecondTimesTheIntensity) {
    const auto renderer = std::make_shared<RecordingGfxRenderer>();
    // Installed before the piece is made, so the images it creates are recorded ones that the test
    // can read.
    RendererInstallation installed(renderer);
    const auto piece = MakePiece("Piece", {});
    piece->SetHighlight(true);
    EXPECT_FALSE(piece->IsPulsing()) << "no texture, no highlight";
    GiveTexture(*piece, "pictures/puzzles/knob.png");
    // An alpha of 0.8 tells a pulse scaled by the piece from an absolute one: half gives 0.5 * 0.8
    // = 0.4 and full gives 0.8.
    piece->SetColor({1.0f, 1.0f, 1.0f, 0.8f});
    piece->SetHighlight(true);
    ASSERT_TRUE(piece->IsPulsing());
    ASSERT_TRUE(piece->GetHighlightImage());
    RecordingGfxObject* image = Recorded(piece->GetHighlightImage());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->imageName, "pictures/puzzles/knob.png");
    EXPECT_EQ(image->width, 40.0f);
    EXPECT_EQ(image->tint.r, 0.0f) << "opaque black until the first update";
    EXPECT_EQ(image->tint.a, 1.0f);
    piece->Update(0.0f);
    EXPECT_FLOAT_EQ(PulseAlpha(*piece), 0.4f) << "half at phase 0, without settings";
    piece->Update(0.5f);
    EXPECT_FLOAT_EQ(PulseAlpha(*piece), 0.8f) << "full at 0.5";
    // The phase has run 0 + 0.5 + 0.75 = 1.25 seconds and wraps to 0.25.
    piece->Update(0.75f);
    EXPECT_FLOAT_EQ(piece->GetPulsePhase(), 0.25f) << "a period of one second";

    // Off then on restarts at phase 0 with the same image.
    piece->SetHighlight(false);
    // The image is hidden and kept, which is why the same pointer is expected after the restart.
    EXPECT_FALSE(image->visible);
    piece->SetHighlight(true);
    EXPECT_EQ(Recorded(piece->GetHighlightImage()), image);
    EXPECT_EQ(piece->GetPulsePhase(), 0.0f);
    EXPECT_TRUE(image->visible);
    piece->SetWidth(60.0f);
    EXPECT_EQ(image->width, 60.0f) << "follows the piece's size";
    // Brings the draw order up to date. The piece then has two graphics objects, its picture and
    // the pulse, and the pulse must come later.
    piece->UpdateGfxLayer(true);
    ASSERT_EQ(piece->GetGfxObjects().size(), 2u);
    EXPECT_GT(image->order, Recorded(piece->GetGfxObjects()[0])->order) << "over the piece's picture";

    // Making the settings object in the hierarchy is enough for the running pulse to use it. The
    // phase restarted at 0, so this half second reaches full: 0.8 * 0.5 = 0.4.
    const auto settings = Make<CObjectHighlightSettings>("Highlight settings");
    settings->minigameObject.intensity = 0.5f;
    piece->Update(0.5f);
    EXPECT_FLOAT_EQ(PulseAlpha(*piece), 0.4f) << "full times the intensity";
    settings->minigameObject.enabled = false;
    piece->SetHighlight(false);
    piece->SetHighlight(true);
    EXPECT_FALSE(piece->IsPulsing()) << "the group switched off";
}

TEST_F(MinigameObjectTest, APieceAtRestIsPassedByUntilItsPulseStartsAndWalkedWhileItPulses) {
    const auto renderer = std::make_shared<RecordingGfxRenderer>();
    RendererInstallation installed(renderer);
    const auto piece = MakePiece("Piece", {});
    GiveTexture(*piece, "pictures/puzzles/knob.png");
    // Still pictures: the pulse is the piece's own work.
    const auto standStill = [&] {
        for (const auto& object : piece->GetGfxObjects())
            Recorded(object)->standsStill = true;
        // The highlight image exists only after the first highlight, so the helper is called again
        // once the pulse has begun.
        if (piece->GetHighlightImage())
            Recorded(piece->GetHighlightImage())->standsStill = true;
    };
    standStill();
    RunFrames(3);
    // An idle piece is skipped by the frame walk, so a pulse has to wake it, or its phase would
    // stand still.
    EXPECT_TRUE(piece->IsUpdateIdle()) << "nothing to do at rest";
    piece->SetHighlight(true);
    ASSERT_TRUE(piece->IsPulsing());
    standStill();
    RunFrames(3);
    EXPECT_FALSE(piece->IsUpdateIdle()) << "a pulse is work every frame";
    EXPECT_GT(piece->GetPulsePhase(), 0.0f) << "the frames' walk reached the pulse";
    const float pulsed = piece->GetPulsePhase();
    RunFrames(1);
    // Compared for a difference and not for growth, because the phase wraps at one second.
    EXPECT_NE(piece->GetPulsePhase(), pulsed);
    piece->SetHighlight(false);
    RunFrames(2);
    EXPECT_TRUE(piece->IsUpdateIdle()) << "at rest again once the pulse stops";
    // Its image kept: nothing but the pulse itself asks for the walk again.
    piece->SetHighlight(true);
    // The phase restarted at 0, so a value above it shows that SetHighlight woke the idle piece.
    RunFrames(2);
    EXPECT_GT(piece->GetPulsePhase(), 0.0f) << "a pulse started again at rest";
}

TEST_F(MinigameObjectTest, RenderAfterChildrenDrawsThePieceOverItsChildren) {
    const auto renderer = std::make_shared<RecordingGfxRenderer>();
    RendererInstallation installed(renderer);
    for (const bool after : {false, true}) {
        SCOPED_TRACE(after ? "after children" : "before children");
        const auto piece = MakePiece(after ? "After" : "Before", {});
        GiveTexture(*piece, "pictures/puzzles/knob.png");
        const auto child = Make<CPanel>("Child", piece);
        child->SetTexture("pictures/puzzles/child.png");
        ASSERT_TRUE(piece->FindProperty("Render after children", "")->SetText(after ? "true" : "false"));
        // Render gives both the piece and its child their order in one pass; the higher number is
        // drawn later and so on top.
        piece->Render();
        ASSERT_FALSE(piece->GetGfxObjects().empty());
        ASSERT_FALSE(child->GetGfxObjects().empty());
        const std::int32_t own = Recorded(piece->GetGfxObjects()[0])->order;
        const std::int32_t childs = Recorded(child->GetGfxObjects()[0])->order;
        // One comparison serves both rows: the piece must be above its child with the switch on
        // and not above it with the switch off.
        EXPECT_EQ(own > childs, after);
    }
}

TEST_F(MinigameObjectTest, TheTextureCopyRestoresACarriedPiece) {
    const auto piece = MakePiece("Piece", {});
    GiveTexture(*piece, "pictures/puzzles/knob.png");
    // Clearing the texture leaves the copy, so the effective name still answers while the piece
    // counts as having no visible picture.
    piece->SetTexture("");
    EXPECT_EQ(piece->GetEffectiveTexture(), "pictures/puzzles/knob.png");
    EXPECT_FALSE(piece->IsVisibleWithTexture());
    piece->RestoreTextureCopy();
    EXPECT_EQ(piece->GetTextureName(), "pictures/puzzles/knob.png");
    EXPECT_TRUE(piece->IsVisibleWithTexture());

    // Carried on the cursor, the piece's picture goes; letting it go brings it back.
    const auto minigame = MakeMinigame();
    // Emptied by hand, as for a piece whose picture is on the cursor; the minigame's release
    // restores the copy and forgets the piece.
    piece->SetTexture("");
    minigame->SetHeldPiece(piece);
    minigame->ReleaseCursorObject();
    EXPECT_FALSE(minigame->GetHeldPiece());
    EXPECT_EQ(piece->GetTextureName(), "pictures/puzzles/knob.png");
}

TEST_F(MinigameObjectTest, StatesOutOfRangeAreIgnoredAndTheOwnerIsTheNearestMinigame) {
    const auto piece = MakePiece("Piece", {});
    // Index 1 exists and 2 is out of range. The write to 2 is dropped without an error.
    piece->SetState(1, true);
    piece->SetState(2, true);
    bool state = false;
    piece->GetState(1, state);
    EXPECT_TRUE(state);
    // GetState leaves its argument alone for a bad index, so callers must give it a value first.
    // False is put back here because the read of state 1 left true.
    state = false;
    piece->GetState(2, state);
    EXPECT_FALSE(state) << "left as it was";
    EXPECT_FALSE(piece->FindOwnerMinigame());

    const auto minigame = MakeMinigame();
    const auto group = Make<CWidget>("Group", minigame);
    const auto inner = MakePiece("Inner", {}, group);
    // The search climbs past the group, which is a plain widget, until it meets a minigame;
    // without one above it the answer is null.
    EXPECT_EQ(inner->FindOwnerMinigame(), minigame);
}

TEST_F(MinigameObjectTest, FieldsRoundTripThroughBothObjectFormsWithTheirFlags) {
    struct Flagged {
        const char* name;
        std::uint32_t flags;
    } const flagged[] = {{"Render after children", 0}, {"Over cursor", kFieldFlag40}, {"Auto MOve On Top", 0},
                         {"Index saved X", kFieldFlagReported}, {"State 1", kFieldFlagReported},
                         {"Texture copy", kFieldFlagReported}, {"Drag with offset", 0},
                         {"Saved Position", kFieldFlagReported}, {"Saved Rotation", kFieldFlagReported}};
    const std::shared_ptr<CClassTypeInfo>& info = CMinigameObject::StaticClassInfo();
    for (const Flagged& f : flagged) {
        SCOPED_TRACE(f.name);
        // The lookup needs the exact saved spelling and the group, which is empty for the plain
        // fields and "Events" for the trigger checked below.
        const std::shared_ptr<CClassField> field = info->FindOwnFieldQualified("", f.name);
        ASSERT_TRUE(field);
        // The mask limits the check to three flags, so a field may carry others without failing. A
        // 0 in the table means none of these three.
        EXPECT_EQ(field->GetFlags() & (kFieldFlagReported | kFieldFlag40 | kFieldFlagEditorKind1), f.flags);
    }
    ASSERT_TRUE(info->FindOwnFieldQualified("Events", "OnFirstTouch"));
    EXPECT_TRUE(info->FindOwnFieldQualified("Events", "OnFirstTouch")->GetFlags() & kFieldFlagEditorKind1);

    core.createXml = [] { return CreateXMLNode(); };
    const auto piece = MakePiece("Game", {});
    piece->SetSavedPosition({3.5f, -2.0f});
    piece->SetSavedRotation(1.25f);
    piece->SetSavedIndex(4, 7);
    piece->SetState(1, true);
    piece->SetOverCursor(CMinigameObject::kCursorUse);
    piece->SetTexture("pictures/puzzles/knob.png");
    piece->SetExpectDrag(true);
    // Tap is on by default, so turning it off shows that a false is saved as well as the true of
    // the drag switch.
    piece->SetExpectTap(false);
    for (const bool xml : {true, false}) {
        SCOPED_TRACE(xml ? "xml" : "binary");
        // Each form loads into a hierarchy of its own, so the copy's values can come from the
        // stream alone.
        const std::shared_ptr<CHierarchy> target = MakeSecondHierarchy();
        if (xml) {
            CMemoryStreamWriter text;
            ASSERT_TRUE(hierarchy->SaveToXmlStream(text));
            CMemoryStreamReader reader(text.GetBytes());
            const std::shared_ptr<IXMLNode> node = LoadXML(&reader);
            ASSERT_TRUE(node && target->LoadFromXml(*node));
        } else {
            CMemoryStreamWriter binary;
            hierarchy->SaveRaw(binary, *hierarchy->GetRoot());
            CMemoryStreamReader reader(binary.GetBytes());
            ASSERT_TRUE(target->LoadRaw(reader));
        }
        const auto copy = DynamicCast<CMinigameObject>(target->FindObjectByPath("Game"));
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->GetSavedPosition().x, 3.5f);
        EXPECT_EQ(copy->GetSavedRotation(), 1.25f);
        std::int32_t x = 0, y = 0;
        copy->GetSavedIndex(x, y);
        EXPECT_EQ(x, 4);
        EXPECT_EQ(y, 7);
        bool state = false;
        copy->GetState(1, state);
        EXPECT_TRUE(state);
        EXPECT_EQ(copy->GetOverCursor(), CMinigameObject::kCursorUse);
        EXPECT_EQ(copy->GetEffectiveTexture(), "pictures/puzzles/knob.png");
        EXPECT_TRUE(copy->GetExpectDrag());
        std::set<std::int32_t> kinds;
        copy->GetExpectedGestures(kinds);
        EXPECT_EQ(kinds, (std::set<std::int32_t>{kGestureDrag}));
        EXPECT_FALSE(copy->IsPulsing()) << "run-time state only";
    }
}

// A piece that logs the plain triggers it fires.
class LoggingPiece final : public CMinigameObject {
public:
    int FireTrigger(const std::string& name) override {
        fired.push_back(name);
        return CMinigameObject::FireTrigger(name);
    }
    std::vector<std::string> fired;
};

TEST_F(MinigameObjectTest, RotationAndTouchesAnswerOnlyTheirOwnKindsAndSwitches) {
    const auto piece = std::make_shared<LoggingPiece>();
    SRotationGestureEventInfo rotation;
    rotation.kind = kGestureRotation;
    rotation.startRotation = 0.5f;
    rotation.rotation = 0.25f;
    // Rotation is not expected yet, so these two calls must neither turn the piece nor fire: the
    // list at the end holds two OnRotationEnd entries, one from the later end and one from the
    // cancel, and not three.
    piece->RotateUpdate(rotation);
    piece->RotateEnd(rotation);
    EXPECT_EQ(piece->GetRotation(), 0.0f) << "not expecting rotation";
    piece->SetExpectRotation(true);
    piece->RotateUpdate(rotation);
    // The result is the start rotation plus the turn, 0.5 + 0.25 = 0.75, and not the turn alone.
    EXPECT_FLOAT_EQ(piece->GetRotation(), 0.75f);
    piece->RotateEnd(rotation);
    piece->RotateCancel(rotation);

    SGestureEventInfo touch;
    // A tap kind sent to the touch methods: both must turn it away, leaving the position at 0.
    touch.kind = kGestureTap;
    touch.position = {9.0f, 9.0f};
    piece->FirstTouch(touch);
    piece->SimpleTouchStart(touch);
    EXPECT_EQ(piece->GetDragPosition().x, 0.0f) << "another kind is ignored";
    touch.kind = kGestureFirstTouch;
    piece->FirstTouch(touch);
    touch.kind = kGestureSimpleTouch;
    piece->SimpleTouchStart(touch);
    EXPECT_EQ(piece->GetDragPosition().x, 9.0f);
    touch.position = {20.0f, 1.0f};
    piece->SimpleTouchCancel(touch);
    EXPECT_EQ(piece->GetDragPosition().x, 9.0f) << "a cancel keeps the last position";
    piece->SimpleTouchEnd(touch);
    EXPECT_EQ(piece->GetDragPosition().x, 20.0f);
    std::set<std::int32_t> kinds;
    // Asking for the kinds fires a trigger too, which is the last entry expected below. The simple
    // touches add no plain trigger.
    piece->GetExpectedGestures(kinds);
    EXPECT_EQ(piece->fired,
              (std::vector<std::string>{"OnRotationEnd", "OnRotationEnd", "OnFirstTouch", "OnGetExpectedGestures"}));
}

// The player's drags by SDL mouse events through the window, the input service, the widgets
// input manager and the drag recognizer.
class MinigameObjectRoadTest : public MinigameObjectTest {
protected:
    void SetUp() override {
        MinigameObjectTest::SetUp();
        // A fatal failure inside Open only leaves Open, so the macro is needed to stop the set-up
        // here as well.
        ASSERT_NO_FATAL_FAILURE(road.Open(&core, hierarchy));
    }
    void TearDown() override {
        // The road is closed while the hierarchy still exists, hence before the base tear-down.
        road.Close(hierarchy.get());
        MinigameObjectTest::TearDown();
    }
    void Frame() { road.Frame(hierarchy, kFrameTime); }
    void Move(int x, int y) {
        // The frame after each event lets it be handled before the next one is sent; the same
        // holds for Press and Release.
        ASSERT_TRUE(road.Move(x, y));
        Frame();
    }
    void Press(int x, int y) {
        ASSERT_TRUE(road.Press(x, y));
        Frame();
    }
    void Release(int x, int y) {
        ASSERT_TRUE(road.Release(x, y));
        Frame();
    }
    std::shared_ptr<CMinigameObject> MakeDraggable(const std::string& name, vec2 position) {
        auto piece = MakePiece(name, position);
        GiveTexture(*piece, "pictures/puzzles/knob.png");
        // Tap is on by default and is turned off here, so the drag is the one gesture the piece
        // asks for.
        piece->SetExpectTap(false);
        piece->SetExpectDrag(true);
        return piece;
    }

    InputRoad road;
};

TEST_F(MinigameObjectRoadTest, ADragCarriesTheDragOffsetWhichTheDropLeavesOut) {
    const auto piece = MakeDraggable("Knob", {100.0f, 100.0f});
    piece->SetDragOffset({5.0f, -7.0f});
    hierarchy->Enter();
    Frame();
    Move(110, 110);
    Press(110, 110);
    // Goes in steps of 10 across and 5 down, ending at (200, 155), so the drag is made of several
    // moves rather than one jump.
    for (int x = 120; x <= 200; x += 10)
        Move(x, 110 + (x - 110) / 2);
    // Grabbed at (110, 110), now at (200, 155): the grab point's offset kept, plus the piece's own.
    EXPECT_NEAR(piece->GetPositionAbsolute().x, 100.0f + 90.0f + 5.0f, 0.01f);
    // In y that is 100 + 45 - 7 = 138; after the drop the -7 is gone and 145 remains, as x goes
    // from 195 to 190.
    EXPECT_NEAR(piece->GetPositionAbsolute().y, 100.0f + 45.0f - 7.0f, 0.01f);
    EXPECT_EQ(piece->GetDragPosition().x, 200.0f);
    Release(200, 155);
    EXPECT_NEAR(piece->GetPositionAbsolute().x, 190.0f, 0.01f);
    EXPECT_NEAR(piece->GetPositionAbsolute().y, 145.0f, 0.01f);
}

TEST_F(MinigameObjectRoadTest, AutoMoveOnTopRaisesTheDroppedPieceToTheLastChild) {
    const auto first = MakeDraggable("First", {100.0f, 100.0f});
    const auto second = MakeDraggable("Second", {300.0f, 100.0f});
    const auto third = MakeDraggable("Third", {500.0f, 100.0f});
    for (const auto& piece : {first, second, third})
        ASSERT_TRUE(piece->FindProperty("Auto MOve On Top", "")->SetText("true"));
    const auto parent = first->GetParent();
    hierarchy->Enter();
    Frame();
    // Presses 10 units inside the piece's left edge and moves along one row, so the piece travels
    // toX - fromX: 110 to 160 moves it by 50.
    const auto drag = [&](int fromX, int toX) {
        Move(fromX, 110);
        Press(fromX, 110);
        for (int x = fromX + 10; x <= toX; x += 10)
            Move(x, 110);
        Release(toX, 110);
    };
    const auto order = [&] {
        std::string names;
        // The parent may have other children, so just the three pieces are listed, in their order
        // among the children at the moment of the call.
        for (std::size_t i = 0; i < parent->GetChildCount(); ++i)
            if (const auto child = parent->GetChild(i); child == first || child == second || child == third)
                names += child->GetName() + " ";
        return names;
    };
    drag(110, 160);
    EXPECT_EQ(order(), "Second Third First ");
    EXPECT_NEAR(first->GetPositionAbsolute().x, 150.0f, 0.01f);
    // First now lies at 150 to 190, so the press at 160 hits it again. It is the last child
    // already and must not move in the order.
    drag(160, 200);
    EXPECT_EQ(order(), "Second Third First ") << "the last child stays in place";
}

TEST_F(MinigameObjectRoadTest, HoveringShowsTheOverCursorAndLeavingRemovesIt) {
    const auto piece = MakeDraggable("Knob", {100.0f, 100.0f});
    piece->EnableOverCursor();
    hierarchy->Enter();
    Frame();
    // Outside the piece, which covers 100 to 140 in both directions; (120, 120) below is inside
    // it.
    Move(400, 400);
    EXPECT_EQ(Layer(CMinigameObject::kOverCursorLayer), "");
    Move(120, 120);
    EXPECT_EQ(Layer(CMinigameObject::kOverCursorLayer), "type 2");
    Move(400, 400);
    EXPECT_EQ(Layer(CMinigameObject::kOverCursorLayer), "");
}

} // namespace

} // namespace Velto::Test
