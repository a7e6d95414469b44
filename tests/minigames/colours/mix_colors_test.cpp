// The colour-mixing puzzle without the demo: its minigame and the container base, driven
// through the containers' gesture hooks on a board of 800 x 600. "CTestMixPiece" is a plain
// container that takes the giver's colour and fades itself in as its state change; pourings
// play an "ANIM" scenario without tracks, which ends at the next frame.
#include "minigames/framework/minigame_fixture.h"

#include "game/effects/particle_effect_2d.h"
#include "core/value_text.h"
#include "hierarchy/hierarchy.h"
#include "input/gesture_event_info.h"
#include "io/xml_node_ex.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "minigames/colours/mix_colors_color_descriptor.h"
#include "minigames/colours/mix_colors_condition.h"
#include "minigames/colours/mix_colors_minigame.h"
#include "minigames/colours/mix_colors_object.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/drop_down_list.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "scene/scenario.h"
#include "support/object_round_trip.h"
#include "widgets/widget.h"

#include <algorithm>
#include <cmath>

namespace Velto::Test {

// Checks the colour-mixing rules by building one board per test, calling the drag, grab, hover and
// solve hooks directly and reading back positions, states and a shared event log. A drop that
// starts a pour, a fade or a flight home raises the minigame's busy count, which takes input from
// the pieces; running frames brings it back to zero, and a pending stage ends there. Tests
// therefore run until idle before the next gesture, and drain the log first so that a check sees
// just the lines of the step under test.
VELTO_RTTI_CLASS(CTestMinigame, CBaseMinigame, "CTestMinigame", 0);

class CTestMixPiece : public CMixColorsMGObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    // The colour is taken before the base class handles the pouring, and a null giver leaves it as
    // it was. The amount is not touched here.
    void Receive(const std::shared_ptr<CMixColorsMGObject>& piece) override {
        if (piece)
            AssignColor(piece->GetColorName());
        CMixColorsMGObject::Receive(piece);
        // This only marks a stage as pending. The stage ends later, when the busy count falls back
        // to zero, so it can be set in the middle of a pouring whose animations have yet to run.
        if (endsStage && GetMinigame())
            GetMinigame()->SetStagePending();
    }
    // Both the delayed and the instant form pass through BeginStateChange, which may turn the call
    // down; nothing more is done then. An accepted delayed change plays later through
    // StartStateAnimation.
    void ShowStateChange(bool instant) override {
        ++stateChanges;
        if (!BeginStateChange(instant))
            return;
        // An instant change must not leave a fade running: the caller expects the busy count to be
        // down again on return, without a frame in between.
        if (instant)
            StopAnimations();
    }
    // The fade's end is what closes the state change: OnFadeInFinished leads to
    // OnStateChangeAnimEnd, and that calls EndStateChange. If this link broke, the busy period
    // would stay open and the pieces would stay without input.
    void StartStateAnimation() override {
        const std::shared_ptr<CMixColorsMinigame> minigame = GetMinigame();
        if (!minigame)
            return;
        // Connected before the fade starts, so that even a fade of no length cannot finish
        // unheard. The connection is for one firing, since the next state change makes its own.
        ConnectTriggerOnce("OnFadeInFinished", LockSelf(), "OnStateChangeAnimEnd", false);
        SetAlpha(0.0f);
        FadeIn(minigame->GetStateAnimationTime());
    }
    void OnStateChangeAnimEnd() override { EndStateChange(); }

    bool endsStage = false;
    int stateChanges = 0;
};

VELTO_RTTI_CLASS(CTestMixPiece, CMixColorsMGObject, "CTestMixPiece", 0);

namespace {

// Stands in as the game's HUD and writes into the fixture's log, so HUD calls can be ordered
// against events. It also keeps the last text, tint and context object. The Ex variants do
// nothing, so text sent through them would not reach "shown".
class ContextHud final : public InstalledService<IGameHud, &GetGameHud, &SetGameHud> {
public:
    using InstalledService::InstalledService;
    void ShowCursorTextEx(const std::string&, bool, const color&) override {}
    void HideCursorTextEx(bool) override {}
    void ShowCursorText(const std::string& text, const color& tint, const std::string&) override {
        shown = text;
        shownTint = tint;
        log.push_back("hud show " + text);
    }
    // The text is cleared but the tint is kept, so read shownTint only while something is shown.
    void HideCursorText() override {
        shown.clear();
        log.push_back("hud hide");
    }
    void SetContextObject(const std::shared_ptr<CHierarchyObject>& object) override {
        context = object;
        log.push_back("hud context " + NameOf(object));
    }
    std::shared_ptr<CHierarchyObject> GetBadUseItemAction() override { return nullptr; }
    bool GetCursorLabelFont(std::string&) override { return false; }
    bool GetHelpLabelFont(std::string&) override { return false; }
    std::string GetCursorContextText() override { return shown; }

    std::string shown;
    color shownTint{};
    std::shared_ptr<CHierarchyObject> context;
};

// Compares whole lines, so "OnDropDown" does not match "A OnDropDown"; a check for a prefix has to
// search the log itself.
std::size_t Count(const GameKitLog& lines, const std::string& line) {
    return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
}

bool Has(const GameKitLog& lines, const std::string& line) { return Count(lines, line) != 0; }

// A is the usual giver, B takes from A alone, and C is the movable piece that B refuses unless a
// test changes the lists. Home places lie 300 units apart along an axis, so a piece dropped on a
// neighbour is well past the 150-unit limit for a bad drop.
class MixColorsKit : public MinigameKit {
protected:
    void SetUp() override {
        // Asking for the class infos first makes a missing registration stop the setup here,
        // instead of surfacing later as a failed Make or an unknown field.
        for (const auto& info : {CMixColorsMinigame::StaticClassInfo(), CMixColorsMGColorDescriptor::StaticClassInfo(),
                                 CMixColorsMGObject::StaticClassInfo(), CTestMixPiece::StaticClassInfo(),
                                 CMixColorsMGConditionObject::StaticClassInfo(), CScenario::StaticClassInfo(),
                                 CWidget::StaticClassInfo(), CParticleEffect2D::StaticClassInfo()})
            ASSERT_TRUE(info);
        MinigameKit::SetUp();
        mix = Make<CMixColorsMinigame>("Mix");
        mix->SetWidth(800.0f);
        mix->SetHeight(600.0f);
        // A flight home lasts 0.25 s, and a state change takes 0.25 s of delay plus 0.5 s of fade,
        // 0.75 s together. The frame counts in the tests are chosen against these values.
        Text(mix, "Return Flight Time", "0.25");
        Text(mix, "State Animation Time", "0.5");
        Text(mix, "State Animation Delay", "0.25");
        // A plain widget carrying the group's name but no colour: the lookup by name has to pass
        // over it to reach the descriptors.
        Make<CWidget>("Color List_0", mix);
        AddColor("Color List_1", "Red", "1:0:0:1");
        AddColor("Color List_2", "Blue", "0:0:1:1");
        // A second "Red" with another value. If the later entry won, the colour test would read
        // 0.5 instead of 1 for red.
        AddColor("Color List_3", "Red", "0.5:0.5:0.5:1");
        for (const char* event : {"StageFinished", "OnFinished"})
            LogEvent(mix, event);
        a = Piece("A", {100.0f, 100.0f});
        b = Piece("B", {400.0f, 100.0f});
        c = Piece("C", {100.0f, 400.0f});
        goal = Make<CMixColorsMGConditionObject>("Goal", mix);
        goal->SetPosition({700.0f, 500.0f});
        // Green is neither in the colour list nor held by a piece, so no pouring in these tests
        // solves the goal by accident. Tests that need it solved set "Already Solved" or call
        // Solve.
        Text(goal, "State.Required Color", "Green");
        for (const auto& piece : {a, c}) {
            Text(piece, "Can Be Moved", "1");
            Text(piece, "StateProperties.Color", "Red");
            Text(piece, "StateProperties.Amount", "2");
        }
        // B lists A and not C, which makes C the piece refused for what it is rather than for its
        // state.
        AddGuid(b, "InputObjects", a);
        // The pouring animation of A: a root, the animated object and a scenario.
        root = Make<CWidget>("PourA", mix);
        // The names matter: A is hung under "OBJECT" while it pours, and the scenario is looked up
        // as "ANIM". A test renames the scenario to switch the pour animation off.
        animated = Make<CWidget>("OBJECT", root);
        stream = Make<CWidget>("Stream", animated);
        anim = Make<CScenario>("ANIM", root);
        AddGuid(a, "Animation Root Object", root);
        AddGuid(a, "Color Dependent Objects", stream);
        // Loading has to follow the property texts and references above, and the activation
        // follows the load. The log is drained last so that tests start without the setup's lines.
        Load();
        mix->Activate();
        TakeLog();
    }

    // Loads the pieces before the minigame. The second pass gathers them from the object tree, so
    // it also reaches pieces that GetPieces does not hold yet. A piece found by both passes gets
    // OnLoaded twice, so that call has to stand repeating.
    void Load() {
        for (const auto& piece : mix->GetPieces())
            piece->OnLoaded();
        std::vector<std::shared_ptr<CMixColorsMGObject>> pieces;
        CMixColorsMinigame::CollectMixPieces(mix, pieces);
        for (const auto& piece : pieces)
            piece->OnLoaded();
        mix->OnLoaded();
    }
    // Logged events are labelled with the piece's name, as in "B OnBadDrop", because several
    // pieces fire the same events in one test.
    std::shared_ptr<CTestMixPiece> Piece(const std::string& name, const vec2& at) {
        auto piece = Make<CTestMixPiece>(name, mix);
        piece->SetPosition(at);
        piece->SetWidth(80.0f);
        piece->SetHeight(80.0f);
        for (const char* event : {"OnNoState", "OnIncorrectObjectUsed", "OnIncorrectInteraction", "OnCorrectInteraction",
                                  "OnPickUp", "OnDropDown", "OnBadDrop"})
            LogEvent(piece, event)->label = name + " " + event;
        return piece;
    }
    void AddColor(const std::string& name, const std::string& colour, const std::string& value) {
        auto descriptor = Make<CMixColorsMGColorDescriptor>(name, mix);
        Text(descriptor, "Name", colour);
        Text(descriptor, "Color", value);
    }
    // Sets a field by its text form, as stored data would. A failed assertion leaves only this
    // helper, not the calling test, so the test goes on with the field unset.
    static void Text(const std::shared_ptr<CHierarchyObject>& object, const char* field, const std::string& value) {
        const auto property = object->FindProperty(field, "");
        ASSERT_TRUE(property) << field;
        property->SetText(value);
    }
    static void AddGuid(const std::shared_ptr<CHierarchyObject>& object, const char* field,
                        const std::shared_ptr<CHierarchyObject>& target) {
        const auto property = object->FindProperty(field, "");
        ASSERT_TRUE(property) << field;
        // An unset single reference reads as the null GUID.
        const std::string text = property->GetText();
        // An empty list or a null single reference is replaced by the new GUID, while a filled
        // field gets it appended after "|". Adding A and then C to an empty list gives "A's
        // GUID|C's GUID"; without the null check a single reference would keep the null GUID in
        // front.
        const bool unset = text.empty() || text == FormatGuid(KYVE_GUID{});
        ASSERT_TRUE(property->SetText(unset ? FormatGuid(target->GetGuid()) : text + "|" + FormatGuid(target->GetGuid())))
            << field;
    }
    static SDragGestureEventInfo DragAt(const vec2& at) {
        SDragGestureEventInfo info;
        info.source = 1;
        info.position = at;
        return info;
    }
    // A drag from the piece's place to the point, ending on the target (or on nothing).
    void DragTo(const std::shared_ptr<CMixColorsMGObject>& piece, const vec2& to,
                const std::shared_ptr<CHierarchyObject>& target) {
        // One event struct goes through the whole gesture, and the target is filled in just before
        // the end. No hit test is made: what lies under the point does not matter, so a null
        // target is a miss even over a piece.
        SDragGestureEventInfo info = DragAt(piece->GetPositionAbsolute());
        piece->DragStart(info);
        info.position = to;
        piece->DragUpdate(info);
        info.dropTarget = target;
        piece->DragEnd(info);
    }
    // Button 3 stands for the touch cases and gets its own source value; the other buttons share
    // the source used by drags.
    SGrabGestureEventInfo GrabAt(const vec2& at, std::int32_t button) const {
        SGrabGestureEventInfo info;
        info.source = button == 3 ? 8 : 1;
        info.button = button;
        info.position = at;
        return info;
    }
    // True when the pieces agree with "on". A mix of pieces with and without input fails for both
    // values, so AllNoInput(false) is stronger than the opposite of AllNoInput(true). An empty
    // piece list would pass either way.
    bool AllNoInput(bool on) const {
        return std::all_of(mix->GetPieces().begin(), mix->GetPieces().end(),
                           [on](const auto& piece) { return piece->IsNoInput() == on; });
    }
    // Frames until the busy count is back to zero; false after ten seconds.
    bool RunUntilIdle() {
        // The count is looked at before a frame is run, so an idle board costs no frame. 640
        // frames for ten seconds makes 64 frames a second: the 0.25 s flight takes about 16 frames
        // and a 0.75 s state change about 48.
        for (int frame = 0; frame < 640; ++frame) {
            if (mix->GetBusyCount() == 0)
                return true;
            RunFrames(1);
        }
        return mix->GetBusyCount() == 0;
    }

    std::shared_ptr<CMixColorsMinigame> mix;
    std::shared_ptr<CTestMixPiece> a, b, c;
    std::shared_ptr<CMixColorsMGConditionObject> goal;
    std::shared_ptr<CWidget> root, animated, stream;
    std::shared_ptr<CScenario> anim;
};

TEST_F(MixColorsKit, TheBusyCountTakesInputFromEveryPieceAndTheStageEndsOnceAfterTheLastOfThreeAnimations) {
    b->endsStage = true;
    EXPECT_TRUE(AllNoInput(false));
    // The pour moves A to another parent and back, so its place among its siblings is noted to
    // prove that it returns to the same slot and not to the end.
    const std::int32_t indexOfA = a->GetIndexInParent(a.get());
    DragTo(a, b->GetPositionAbsolute(), b);
    GameKitLog lines = TakeLog();
    EXPECT_TRUE(Has(lines, "B OnCorrectInteraction"));
    EXPECT_FALSE(Has(lines, "A OnDropDown")) << "the pour's end fires it";
    EXPECT_EQ(b->GetColorName(), "Red");
    // B's fade, A's fade and A's pour.
    EXPECT_EQ(mix->GetBusyCount(), 3);
    EXPECT_TRUE(AllNoInput(true));
    EXPECT_EQ(a->GetParent(), animated);
    RunFrames(1);
    EXPECT_EQ(mix->GetBusyCount(), 2) << "the pour ended at the first frame";
    EXPECT_EQ(a->GetParent(), mix);
    EXPECT_EQ(a->GetIndexInParent(a.get()), indexOfA);
    EXPECT_EQ(a->GetPosition().x, 100.0f);
    EXPECT_EQ(a->GetPosition().y, 100.0f);
    lines = TakeLog();
    EXPECT_EQ(Count(lines, "A OnDropDown"), 1u);
    EXPECT_FALSE(Has(lines, "StageFinished"));
    EXPECT_TRUE(AllNoInput(true));
    // Both fades start after the 0.25 s delay and last 0.5 s.
    RunFrames(40);
    // 41 frames have run by now, about 0.64 s of the 0.75 s a state change needs, so both fades
    // must still be open.
    EXPECT_EQ(mix->GetBusyCount(), 2);
    ASSERT_TRUE(RunUntilIdle());
    lines = TakeLog();
    EXPECT_EQ(Count(lines, "StageFinished"), 1u);
    EXPECT_FALSE(mix->IsStagePending());
    EXPECT_TRUE(AllNoInput(false)) << "the goal is unsolved: play goes on";
    EXPECT_FALSE(mix->IsFinished());
    RunFrames(10);
    EXPECT_FALSE(Has(TakeLog(), "StageFinished"));
    // The next busy period ends without a stage; solving the goal finishes at the check.
    Text(goal, "Already Solved", "1");
    // A drop on nothing opens a busy period through the flight home. The goal is solved by then,
    // yet the end of that period must not finish the game, because the solved check belongs to a
    // pending stage.
    DragTo(a, {600.0f, 100.0f}, nullptr);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_FALSE(mix->IsFinished()) << "no stage was pending";
    // The order counts: the stage is marked first, then an empty busy period is opened and closed.
    // Falling back to zero ends the stage, and this time the goal is found solved.
    mix->SetStagePending();
    mix->BeginBusy();
    mix->EndBusy();
    EXPECT_TRUE(mix->IsFinished());
    EXPECT_TRUE(AllNoInput(true));
}

TEST_F(MixColorsKit, TheFirstColourOfANameInGroupOrderWinsAndUnknownNamesAreTransparentBlack) {
    const color red = mix->GetColorByName("Red");
    EXPECT_EQ(red.r, 1.0f);
    EXPECT_EQ(red.g, 0.0f);
    EXPECT_EQ(red.a, 1.0f);
    EXPECT_EQ(mix->GetColorByName("Blue").b, 1.0f);
    // Names must match exactly: case and a trailing blank both count, and "Green" is wanted by the
    // goal but has no descriptor. The sum of the four channels is zero only for transparent black,
    // as channels are not negative.
    for (const char* name : {"", "red", "Red ", "Green"}) {
        const color none = mix->GetColorByName(name);
        EXPECT_EQ(none.r + none.g + none.b + none.a, 0.0f) << name;
    }
    EXPECT_EQ(a->GetDisplayColor().r, 1.0f);
    // Index 0 is the colour and index 1 the amount, here and in the other tests. Emptying the
    // colour keeps "Red" as the previous one, so a fade still has something to show.
    a->SetStateProperty(0, "");
    EXPECT_EQ(a->GetPreviousColor(), "Red");
    EXPECT_EQ(a->GetDisplayColor().r, 1.0f) << "an emptied piece shows its previous colour";
    auto stray = Make<CTestMixPiece>("Stray");
    stray->SetStateProperty(0, "Red");
    EXPECT_EQ(stray->GetDisplayColor().a, 0.0f) << "no minigame";
}

TEST_F(MixColorsKit, TapIsAlwaysExpectedAndDragAndGrabOnlyWhenMovableAndNotEmpty) {
    struct Case {
        bool movable;
        bool empty;
        bool carried;
    };
    // The four combinations of movable and empty. Only movable with a state can be carried, and
    // only movable without one answers a click with OnNoState. The close-up cursor depends on
    // emptiness alone.
    for (const Case& test : {Case{true, false, true}, Case{true, true, false}, Case{false, false, false},
                             Case{false, true, false}}) {
        Text(c, "Can Be Moved", test.movable ? "1" : "0");
        c->SetStateProperty(0, test.empty ? "" : "Red");
        c->SetStateProperty(1, test.empty ? "" : "2");
        std::set<std::int32_t> kinds;
        c->GetExpectedGestures(kinds);
        const std::set<std::int32_t> expected = test.carried ? std::set<std::int32_t>{kGestureTap, kGestureDrag, kGestureGrab}
                                                             : std::set<std::int32_t>{kGestureTap};
        EXPECT_EQ(kinds, expected) << test.movable << test.empty;
        TakeLog();
        c->MouseClick(0, c->GetPositionAbsolute());
        EXPECT_EQ(Has(TakeLog(), "C OnNoState"), test.movable && test.empty) << test.movable << test.empty;
        EXPECT_EQ(c->GetOverCursor(), test.empty ? CMixColorsMGObject::kCloseUpCursor : 0);
    }
}

TEST_F(MixColorsKit, TheRecipientRefusesUnlistedPiecesAndMismatchedStatesAndNeverFiresBothRefusals) {
    // C is not listed: only "OnIncorrectObjectUsed"; C flies home without "OnDropDown".
    DragTo(c, b->GetPositionAbsolute(), b);
    GameKitLog lines = TakeLog();
    EXPECT_TRUE(Has(lines, "B OnIncorrectObjectUsed"));
    EXPECT_FALSE(Has(lines, "B OnIncorrectInteraction"));
    EXPECT_FALSE(Has(lines, "C OnDropDown"));
    EXPECT_TRUE(c->IsFlightActive());
    EXPECT_EQ(c->GetGfxParam(), CMixColorsMGObject::kFlyingGroup);
    // The flight home is a busy period of its own, so the other pieces lose input too, not just
    // the one in the air.
    EXPECT_EQ(mix->GetBusyCount(), 1);
    EXPECT_TRUE(AllNoInput(true));
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(c->GetGfxParam(), CMixColorsMGObject::kRestGroup);
    EXPECT_EQ(c->GetPosition().x, 100.0f);
    EXPECT_EQ(c->GetPosition().y, 400.0f);
    EXPECT_TRUE(AllNoInput(false));
    // The landing itself fires nothing; the refusal was reported at the drop.
    EXPECT_TRUE(TakeLog().empty());

    struct Case {
        const char* colour;
        const char* amount;
        const char* expected;
    };
    // The base check: an empty text fits, else equal texts.
    for (const Case& test : {Case{"Blue", "", "B OnIncorrectInteraction"}, Case{"", "3", "B OnIncorrectInteraction"},
                             Case{"Red", "2", "B OnCorrectInteraction"}, Case{"", "", "B OnCorrectInteraction"}}) {
        // A brings Red and 2. Blue fails on the colour, 3 fails on the amount although the colour
        // is empty, and "Red" with "2" fits as equal texts. The two properties are judged one by
        // one, and a single misfit refuses the pouring.
        b->SetStateProperty(0, test.colour);
        b->SetStateProperty(1, test.amount);
        DragTo(a, b->GetPositionAbsolute(), b);
        lines = TakeLog();
        EXPECT_TRUE(Has(lines, test.expected)) << test.colour << "/" << test.amount;
        EXPECT_FALSE(Has(lines, "B OnIncorrectObjectUsed"));
        EXPECT_EQ(Count(lines, "B OnIncorrectInteraction") + Count(lines, "B OnCorrectInteraction"), 1u);
        // A refused A is flying and an accepted one is pouring; the next case may start only when
        // that is over.
        ASSERT_TRUE(RunUntilIdle());
        TakeLog();
    }
}

TEST_F(MixColorsKit, ADropFartherThan150FromHomeIsABadDropAndEveryReturnFlightIsABusyPeriod) {
    struct Case {
        vec2 to;
        bool bad;
    };
    // Home is (100, 400); 150 exactly is no bad drop.
    for (const Case& test : {Case{{250.0f, 400.0f}, false}, Case{{100.0f, 550.5f}, true}, Case{{190.0f, 520.0f}, false},
                             Case{{191.0f, 521.0f}, true}}) {
        // The limit is a straight-line distance. (190, 520) is 90 and 120 away, exactly 150, and
        // passes; (191, 521) is 91 and 121 away, about 151.4, and is bad although neither axis
        // reaches 150.
        DragTo(c, test.to, nullptr);
        const GameKitLog lines = TakeLog();
        EXPECT_EQ(Has(lines, "C OnBadDrop"), test.bad) << test.to.x << "," << test.to.y;
        // Asserted before the order check below: with no OnDropDown in the log, the search would
        // return the end, and a lone OnBadDrop would still compare as earlier.
        ASSERT_TRUE(Has(lines, "C OnDropDown"));
        if (test.bad)
            EXPECT_LT(std::find(lines.begin(), lines.end(), "C OnBadDrop"),
                      std::find(lines.begin(), lines.end(), "C OnDropDown"));
        EXPECT_EQ(mix->GetBusyCount(), 1);
        EXPECT_TRUE(c->IsFlightActive());
        // Eight frames are about 0.125 s, half of the flight time, so the piece must still be
        // under way.
        RunFrames(8);
        EXPECT_TRUE(c->IsNoInput()) << "half way home";
        ASSERT_TRUE(RunUntilIdle());
        EXPECT_EQ(c->GetPosition().x, 100.0f);
        EXPECT_EQ(c->GetPosition().y, 400.0f);
        EXPECT_EQ(c->GetGfxParam(), CMixColorsMGObject::kRestGroup);
        EXPECT_FALSE(c->IsNoInput());
    }
    // A cancel puts the piece home at once.
    SDragGestureEventInfo info = DragAt(c->GetPositionAbsolute());
    c->DragStart(info);
    c->SetPosition({500.0f, 500.0f});
    // C is 400 units away in x alone, yet a cancel starts no flight and opens no busy period.
    c->DragCancel(info);
    EXPECT_EQ(c->GetPosition().x, 100.0f);
    EXPECT_FALSE(c->IsFlightActive());
    EXPECT_EQ(mix->GetBusyCount(), 0);
    EXPECT_TRUE(Has(TakeLog(), "C OnDropDown"));
}

TEST_F(MixColorsKit, ThePourAimsAtThePivotOffsetUnderObjectAndWithoutAnAnimationOnlyTheStatesChange) {
    Text(b, "Animation Pivot Offset", "10:20");
    Text(c, "Animation Pivot Offset", "0:0");
    Make<CWidget>("Later", mix);
    DragTo(a, b->GetPositionAbsolute(), b);
    // B stands at (400, 100) unturned and unscaled: its offset point is (410, 120).
    EXPECT_EQ(root->GetPositionAbsolute().x, 410.0f);
    EXPECT_EQ(root->GetPositionAbsolute().y, 120.0f);
    EXPECT_EQ(a->GetParent(), animated);
    EXPECT_EQ(a->GetPosition().x, 0.0f);
    // The root and the stream are lifted into the held group while the pour plays. After the
    // scenario ends, the root goes back to its old place and to the rest group.
    EXPECT_EQ(root->GetGfxParam(), CMixColorsMGObject::kHeldGroup);
    EXPECT_EQ(stream->GetGfxParam(), CMixColorsMGObject::kHeldGroup);
    EXPECT_EQ(stream->GetColor().r, 1.0f) << "the poured colour";
    EXPECT_EQ(stream->GetColor().b, 0.0f);
    EXPECT_TRUE(anim->IsPlaying());
    EXPECT_TRUE(a->IsPouring());
    RunFrames(1);
    EXPECT_FALSE(a->IsPouring());
    EXPECT_EQ(root->GetPositionAbsolute().x, 0.0f);
    EXPECT_EQ(root->GetGfxParam(), CMixColorsMGObject::kRestGroup);
    EXPECT_EQ(a->GetGfxParam(), CMixColorsMGObject::kRestGroup);
    ASSERT_TRUE(RunUntilIdle());
    TakeLog();
    // A pivot offset of (0, 0) aims at the recipient's pivot.
    AddGuid(c, "InputObjects", a);
    // C starts with Red and 2; emptying both makes it accept whatever A holds, so this part
    // depends on the offset alone.
    c->SetStateProperty(0, "");
    c->SetStateProperty(1, "");
    DragTo(a, c->GetPositionAbsolute(), c);
    EXPECT_EQ(root->GetPositionAbsolute().x, 100.0f);
    EXPECT_EQ(root->GetPositionAbsolute().y, 400.0f);
    ASSERT_TRUE(RunUntilIdle());
    // Without "ANIM" the states change with no animation: only the two fades are busy.
    anim->SetName("Other");
    c->SetStateProperty(0, "");
    DragTo(a, c->GetPositionAbsolute(), c);
    EXPECT_EQ(c->GetColorName(), "Red");
    EXPECT_EQ(a->GetParent(), mix);
    // Two periods instead of the three of an animated pour: A is never hung under the animation
    // and the colour still arrives.
    EXPECT_EQ(mix->GetBusyCount(), 2);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_TRUE(AllNoInput(false));
}

TEST_F(MixColorsKit, TheHudShowsTheContextNameWhileHoveredAndTheHighlightFollowsAGrab) {
    ContextHud hudText{log};
    RecordingParticleEffects effects{log};
    auto fx = Make<CParticleEffect2D>("FX", mix);
    // The effect is linked after the fixture has loaded the board, so the minigame has to resolve
    // the reference when the grab needs it.
    AddGuid(mix, "Highlight FX", fx);
    Text(a, "Context Name", "Red paint");
    a->MouseEnter(nullptr, a->GetPositionAbsolute());
    EXPECT_EQ(hudText.shown, "Red paint");
    // Four channels of 1 add up to 4.
    EXPECT_EQ(hudText.shownTint.r + hudText.shownTint.g + hudText.shownTint.b + hudText.shownTint.a, 4.0f) << "white";
    EXPECT_EQ(hudText.context, a);
    // The context name is offered as a text pair, with the name as key and value, while the
    // pointer is over the piece; after MouseLeave the same call must no longer give it.
    std::vector<std::pair<std::string, std::string>> pairs;
    a->CollectPropertyPairs(pairs);
    EXPECT_TRUE(std::find(pairs.begin(), pairs.end(), std::make_pair(std::string("Red paint"), std::string("Red paint"))) !=
                pairs.end());
    a->MouseLeave(nullptr);
    EXPECT_TRUE(hudText.shown.empty());
    EXPECT_FALSE(hudText.context);
    pairs.clear();
    a->CollectPropertyPairs(pairs);
    EXPECT_TRUE(std::none_of(pairs.begin(), pairs.end(), [](const auto& pair) { return pair.second == "Red paint"; }));
    // No context name: hovering shows nothing.
    TakeLog();
    c->MouseEnter(nullptr, c->GetPositionAbsolute());
    const GameKitLog hovered = TakeLog();
    EXPECT_TRUE(std::none_of(hovered.begin(), hovered.end(), [](const std::string& line) { return line.rfind("hud show", 0) == 0; }));
    // A grab moves the effect along and stops it at the grab's end.
    SGrabGestureEventInfo grab = GrabAt(a->GetPositionAbsolute(), 0);
    a->GrabStart(grab);
    EXPECT_TRUE(Has(TakeLog(), "restart emitters FX"));
    EXPECT_EQ(fx->GetPositionAbsolute().x, 100.0f);
    // Both axes change, so an effect that followed only one of them or stayed at the grab's start
    // would be caught.
    grab.position = {300.0f, 250.0f};
    a->GrabUpdate(grab);
    EXPECT_EQ(fx->GetPositionAbsolute().x, 300.0f);
    EXPECT_EQ(fx->GetPositionAbsolute().y, 250.0f);
    a->GrabEnd(grab);
    EXPECT_TRUE(Has(TakeLog(), "stop emitters FX"));
}

TEST_F(MixColorsKit, GrabEndsFlyBackOnTheRightButtonKeepAFarMouseCarryAndLeaveAFarTouchWhereItWasLet) {
    ContextHud hudText{log};
    // The right button: straight home, nothing else.
    SGrabGestureEventInfo grab = GrabAt(c->GetPositionAbsolute(), 1);
    c->GrabStart(grab);
    EXPECT_TRUE(Has(TakeLog(), "C OnPickUp"));
    grab.position = {600.0f, 100.0f};
    c->GrabUpdate(grab);
    c->GrabEnd(grab);
    EXPECT_TRUE(c->IsFlightActive());
    // The right button ends the carry: the grab is not kept, and the flight home takes over
    // without OnDropDown.
    EXPECT_FALSE(grab.keepGrabbing);
    EXPECT_FALSE(Has(TakeLog(), "C OnDropDown"));
    ASSERT_TRUE(RunUntilIdle());

    struct Case {
        std::int32_t button;
        vec2 to;
        bool keeps;
        bool flies;
        bool bad;
        vec2 after;
    };
    // (600, 400) is 500 units from home and (150, 420) about 54. A far mouse drop keeps the carry
    // and a near one flies home; a touch drop stays where it was let go in both cases. The bad
    // drop depends on the distance, not on the button.
    for (const Case& test : {Case{0, {600.0f, 400.0f}, true, false, true, {600.0f, 400.0f}},
                             Case{0, {150.0f, 420.0f}, false, true, false, {100.0f, 400.0f}},
                             Case{3, {600.0f, 400.0f}, false, false, true, {600.0f, 400.0f}},
                             Case{3, {150.0f, 420.0f}, false, false, false, {150.0f, 420.0f}}}) {
        // Several cases leave C away from home, so it is put back before the next grab.
        c->SetPosition({100.0f, 400.0f});
        grab = GrabAt(c->GetPositionAbsolute(), test.button);
        c->GrabStart(grab);
        grab.position = test.to;
        c->GrabUpdate(grab);
        // Drops the pick-up lines, so that the log read below holds what the end of the grab
        // fired, with OnDropDown as its last line.
        TakeLog();
        c->GrabEnd(grab);
        const GameKitLog lines = TakeLog();
        EXPECT_EQ(grab.keepGrabbing, test.keeps) << test.button << " to " << test.to.x;
        EXPECT_EQ(c->IsFlightActive(), test.flies) << test.button << " to " << test.to.x;
        EXPECT_EQ(Has(lines, "C OnBadDrop"), test.bad) << test.button << " to " << test.to.x;
        EXPECT_EQ(lines.back(), "C OnDropDown");
        ASSERT_TRUE(RunUntilIdle());
        EXPECT_EQ(c->GetPosition().x, test.after.x);
        EXPECT_EQ(c->GetPosition().y, test.after.y);
    }
    // A refused mouse drop keeps the carry; a refused touch drop goes home at once.
    c->SetPosition({100.0f, 400.0f});
    // The mouse round leaves C on B at (400, 100) with the carry kept. The touch round grabs it
    // there and still expects x to be 100, so home is the place from before the first grab and not
    // the spot of the latest one.
    for (const std::int32_t button : {0, 3}) {
        grab = GrabAt(c->GetPositionAbsolute(), button);
        c->GrabStart(grab);
        grab.position = b->GetPositionAbsolute();
        c->GrabUpdate(grab);
        grab.dropTarget = b;
        c->GrabEnd(grab);
        EXPECT_EQ(grab.keepGrabbing, button == 0);
        EXPECT_EQ(c->GetPosition().x, button == 0 ? 400.0f : 100.0f);
        EXPECT_FALSE(c->IsFlightActive());
    }
    // A cancel puts the piece home at once.
    grab = GrabAt(c->GetPositionAbsolute(), 0);
    c->GrabStart(grab);
    c->SetPosition({700.0f, 300.0f});
    TakeLog();
    c->GrabCancel(grab);
    EXPECT_EQ(c->GetPosition().x, 100.0f);
    EXPECT_EQ(c->GetPosition().y, 400.0f);
    EXPECT_TRUE(Has(TakeLog(), "C OnDropDown"));
}

TEST_F(MixColorsKit, SolveFiresEveryConditionInPreOrderWithoutAStageAndFinishes) {
    // Second is created before Inner but stands after the goal in the tree. The expected order
    // goal, inner, second therefore shows a walk from parent to children and then to siblings, not
    // the order of creation.
    auto second = Make<CMixColorsMGConditionObject>("Second", mix);
    auto inner = Make<CMixColorsMGConditionObject>("Inner", goal);
    // An already solved condition must still fire its event when the puzzle is solved.
    Text(second, "Already Solved", "1");
    LogEvent(goal, "OnCorrectInteraction")->label = "goal";
    LogEvent(inner, "OnCorrectInteraction")->label = "inner";
    LogEvent(second, "OnCorrectInteraction")->label = "second";
    // The two new conditions were added after the fixture's load, so the board is loaded and
    // activated again before Solve can count on them.
    Load();
    mix->Activate();
    TakeLog();
    mix->Solve();
    const GameKitLog lines = TakeLog();
    GameKitLog fired;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(fired),
                 [](const std::string& line) { return line == "goal" || line == "inner" || line == "second"; });
    EXPECT_EQ(fired, (GameKitLog{"goal", "inner", "second"}));
    EXPECT_FALSE(Has(lines, "StageFinished"));
    EXPECT_TRUE(Has(lines, "OnFinished"));
    EXPECT_TRUE(mix->IsFinished());
    EXPECT_TRUE(goal->IsSolved());
    EXPECT_TRUE(inner->IsSolved());
    EXPECT_TRUE(AllNoInput(true));
    // Later busy periods no longer give input back.
    mix->BeginBusy();
    mix->EndBusy();
    EXPECT_TRUE(AllNoInput(true));
}

TEST_F(MixColorsKit, AStateChangeDelayOfZeroStartsTheFadeAtOnceSoInputComesBack) {
    Text(mix, "State Animation Delay", "0");
    AddGuid(c, "InputObjects", a);
    c->SetStateProperty(0, "");
    c->SetStateProperty(1, "");
    // Without an animation root there is no pour, which leaves the two state changes as the only
    // busy periods.
    Text(a, "Animation Root Object", "");
    DragTo(a, c->GetPositionAbsolute(), c);
    EXPECT_EQ(mix->GetBusyCount(), 2);
    EXPECT_FALSE(a->GetStateCountdown() > 0.0f);
    // No frame has run yet. With a delay of zero there is no countdown left to run out, so the
    // fade has to start within the call; otherwise the busy period would never close.
    EXPECT_TRUE(a->IsFading());
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_TRUE(AllNoInput(false));
    EXPECT_FALSE(a->IsStateChangeBusy());
    // A negative delay too.
    Text(mix, "State Animation Delay", "-1");
    c->ShowStateChange(false);
    EXPECT_TRUE(c->IsFading());
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_TRUE(AllNoInput(false));
}

TEST_F(MixColorsKit, ASecondStateChangeReusesThePendingBusyPeriodAndClosesItOnce) {
    a->ShowStateChange(false);
    EXPECT_EQ(mix->GetBusyCount(), 1);
    a->ShowStateChange(false);
    EXPECT_EQ(mix->GetBusyCount(), 1) << "one period per piece";
    // The instant change finishes the pending one and closes its single period.
    a->ShowStateChange(true);
    EXPECT_EQ(mix->GetBusyCount(), 0) << "the instant change completed it";
    EXPECT_TRUE(AllNoInput(false));
    // 80 frames are about 1.25 s, longer than the 0.75 s of a state change. A leftover countdown
    // or fade would have ended by now and moved the count away from zero.
    RunFrames(80);
    EXPECT_EQ(mix->GetBusyCount(), 0);
}

TEST_F(MixColorsKit, AMinigameLoadedFinishedKeepsItsPiecesWithoutInput) {
    mix->Solve();
    ASSERT_TRUE(mix->IsFinished());
    for (const auto& piece : mix->GetPieces())
        EXPECT_TRUE(piece->IsNoInput()) << piece->GetName();
    // Runs the load hooks again on a finished board: loading the pieces must not hand input back.
    Load();
    EXPECT_TRUE(AllNoInput(true));
}

TEST_F(MixColorsKit, TheMinigameThePieceAndTheDescriptorRoundTripThroughTheObjectStreams) {
    // The round trip writes and reads XML as well, so the core needs a factory for real nodes
    // before the first form is tried.
    core.createXml = [] { return std::shared_ptr<IXMLNode>(std::make_shared<CXMLNodeEx>()); };
    // The blank at the end is part of both field names; without it the property would not be found
    // and the helper's assertion would fail.
    Text(mix, "Reset After Each Stage ", "1");
    Text(mix, "Use Fade During Reset ", "0");
    Text(a, "Context Name", "Red paint");
    Text(a, "On Pick Sound", "pick.wav");
    Text(a, "Animation Pivot Offset", "3:4");
    ExpectObjectFormsRoundTrip(*hierarchy, "Mix",
                               {"Return Flight Time", "State Animation Time", "State Animation Delay",
                                "Reset After Each Stage ", "Use Fade During Reset "},
                               [this] { return MakeSecondHierarchy(); });
    // Fields are named one by one, so a new field on the piece is compared only once it is added
    // to this list.
    ExpectObjectFormsRoundTrip(*hierarchy, "Mix.A",
                               {"No State Cursor", "Can Be Moved", "Animation Pivot Offset", "Animation Root Object",
                                "On Pick Sound", "Context Name",
                                "Minigame", "StateProperties.Color", "StateProperties.Amount", "State Cursor"},
                               [this] { return MakeSecondHierarchy(); });
    ExpectObjectFormsRoundTrip(*hierarchy, "Mix.Color List_1", {"Name", "Color"}, [this] { return MakeSecondHierarchy(); });
    const auto& base = CMixColorsMGObject::StaticClassInfo();
    EXPECT_EQ(base->GetClassFlags() & kClassHiddenFromDropDown, kClassHiddenFromDropDown);
    for (const char* name : {"Minigame", "StateProperties.Color", "StateProperties.Amount", "State Cursor"}) {
        // Asserted first because the next line goes through the returned field.
        ASSERT_TRUE(base->FindField(name)) << name;
        EXPECT_EQ(base->FindField(name)->GetFlags() & kFieldFlagReported, kFieldFlagReported) << name;
    }
    const auto& game = CMixColorsMinigame::StaticClassInfo();
    EXPECT_FALSE(game->FindField("Reset After Each Stage")) << "the name keeps its trailing blank";
    EXPECT_EQ(game->FindField("Return Flight Time")->GetDescription(), "Time of flight after drop on incorect position");
    EXPECT_EQ(game->FindField("Color List")->GetFlags() & kFieldFlagEditorKind1, kFieldFlagEditorKind1);
    // The field holds a function that builds the list, so its presence is asserted before it is
    // called, and the list it returns before it is read.
    ASSERT_TRUE(game->FindField("Color List")->GetClassListBuilder());
    const std::shared_ptr<CDropDownList> offered = game->FindField("Color List")->GetClassListBuilder()();
    ASSERT_TRUE(offered);
    EXPECT_EQ(offered->GetValueText(1), "CMixColorsMGColorDescriptor");
}

} // namespace
} // namespace Velto::Test
