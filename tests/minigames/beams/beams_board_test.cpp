// The light-beam puzzle without the demo: a frame 400 x 300 at the scene's origin with sources,
// mirrors and targets in it, played by calling the pieces' clicks. The scripted board (a red
// source, a plank mirror turned by a quarter of pi, a red target), the pool, deep chains, the
// crossed wall flags, two sources on one mirror, the target test, the board's hooks and a
// second activation; the reflection against the vector formula; the registration table.
#include "minigames/framework/minigame_fixture.h"

#include "core/value_text.h"
#include "game/effects/particle_effect_2d.h"
#include "minigames/beams/beam_geometry.h"
#include "minigames/beams/beams_beam.h"
#include "minigames/beams/beams_bounding_box.h"
#include "minigames/beams/beams_classes.h"
#include "minigames/beams/beams_element.h"
#include "minigames/beams/beams_minigame.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_property.h"
#include "reflection/function_def_impl.h"
#include "reflection/trigger_def.h"
#include "scene/group.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace Velto::Test {

// Writes "<label> trigger <name>" for the triggers of the piece it watches.
class CBeamsTriggerProbe : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    // The second AddFunction stands left of the &&, so it runs even when the first has failed; the
    // result is true when both functions went in. The two names are the strings Watch connects the
    // triggers to.
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
        bool ok = classInfo->AddFunction(MakeFunctionDef("StartHit", &CBeamsTriggerProbe::StartHit)) != nullptr;
        return classInfo->AddFunction(MakeFunctionDef("EndHit", &CBeamsTriggerProbe::EndHit)) != nullptr && ok;
    }
    void StartHit() { Record("trigger OnStartHit"); }
    void EndHit() { Record("trigger OnEndHit"); }
    // Watch sets it to a single capital letter, the shape by which Events() tells a piece's line
    // from the kit's other lines.
    std::string label;

private:
    // With no active log the line is dropped, so a trigger that fires outside a running kit does
    // no harm.
    void Record(const std::string& what) const {
        if (GameKitLog* log = ActiveGameKitLog())
            log->push_back(label + " " + what);
    }
};

VELTO_RTTI_CLASS(CBeamsTriggerProbe, CHierarchyObject, "CBeamsTriggerProbe", 0);
VELTO_RTTI_CLASS(CTestMinigame, CBaseMinigame, "CTestMinigame", 0);

// A class derived from the source: a piece like any other, but no source to the frame.
class CBeamsDerivedSource : public CBeamsMGSource {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
};

VELTO_RTTI_CLASS(CBeamsDerivedSource, CBeamsMGSource, "CBeamsDerivedSource", 0);

namespace {

// Rotations are in radians with y pointing down the board: 0 sends a beam towards +x, a quarter
// turn down, half a turn towards -x.
constexpr float kHalfTurn = std::numbers::pi_v<float>;
// The same digits as the "Rotation angle" text in Plank, so one click from 0 lands on this float.
constexpr float kQuarterPi = 0.7853982f;

class BeamsBoardTest : public MinigameKit {
protected:
    void SetUp() override {
        // Each class info is asked for before the kit's own SetUp and before the first Make; a
        // null one ends the setup here.
        for (const auto& info : {CBeamsMinigame::StaticClassInfo(), CBeamsMGBoundingBox::StaticClassInfo(),
                                 CBeamsMGElement::StaticClassInfo(), CBeamsMGSource::StaticClassInfo(),
                                 CBeamsMGMirror::StaticClassInfo(), CBeamsMGTarget::StaticClassInfo(),
                                 CBeamsMGBeam::StaticClassInfo(), CBeamsTriggerProbe::StaticClassInfo(),
                                 CBeamsDerivedSource::StaticClassInfo(), CGroup::StaticClassInfo(),
                                 CParticleEffect2D::StaticClassInfo()})
            ASSERT_TRUE(info);
        MinigameKit::SetUp();
        minigame = Make<CBeamsMinigame>("Beams");
        frame = Make<CBeamsMGBoundingBox>("Frame");
        ASSERT_TRUE(minigame && frame);
        // This logs the minigame made here. A test that puts another one into the member gets no
        // "OnFinished" line from it unless it calls LogEvent again.
        LogEvent(minigame, "OnFinished");
        frame->SetWidth(400.0f);
        frame->SetHeight(300.0f);
        minigame->SetBoundingBox(frame);
    }

    // Writes through the reflected property as text, the way the field's editor name spells it.
    // The ASSERTs leave just this helper: the calling test is marked failed but runs on.
    static void Set(const std::shared_ptr<CHierarchyObject>& object, const char* field, const std::string& value) {
        const auto property = object->FindProperty(field, "");
        ASSERT_TRUE(property) << field;
        ASSERT_TRUE(property->SetText(value)) << field << " = " << value;
    }
    // Makes a piece whose position is its centre: a 100 x 4 plank at (200, 150) covers x 150 to
    // 250 and y 148 to 152. Without a parent it goes into whatever `frame` holds at the call, so a
    // test that replaces the frame fills the new one with the same helpers.
    template <class T>
    std::shared_ptr<T> Piece(const std::string& name, vec2 centre, vec2 size,
                             const std::shared_ptr<CHierarchyObject>& parent = nullptr) {
        auto piece = Make<T>(name, parent ? parent : frame);
        EXPECT_TRUE(piece);
        piece->SetWidth(size.x);
        piece->SetHeight(size.y);
        piece->SetPivotInCenter(true);
        piece->SetPosition(centre);
        return piece;
    }
    // The three characters of rgb switch red, green and blue: "100" is red, "001" blue, "111"
    // white. The box is 10 x 10, so a beam coming back to a source at x = 50 from the east ends at
    // x = 55.
    std::shared_ptr<CBeamsMGSource> Source(const std::string& name, vec2 centre, float rotation, const char* rgb = "100") {
        auto source = Piece<CBeamsMGSource>(name, centre, {10, 10});
        source->SetRotation(rotation);
        Set(source, "Red", rgb[0] == '1' ? "1" : "0");
        Set(source, "Green", rgb[1] == '1' ? "1" : "0");
        Set(source, "Blue", rgb[2] == '1' ? "1" : "0");
        return source;
    }
    // The plank of the scripted board: 100 x 4, turned by a quarter of pi a click.
    std::shared_ptr<CBeamsMGMirror> Plank(const std::string& name, vec2 centre) {
        // Without "Can be rotated" a click would leave both the angle and the beams alone, so both
        // fields are needed for a plank that turns.
        auto mirror = Piece<CBeamsMGMirror>(name, centre, {100, 4});
        Set(mirror, "Can be rotated", "1");
        Set(mirror, "Rotation angle", "0.7853982");
        return mirror;
    }
    // Sets the colours and leaves the required sources empty. At 20 x 20 the near edge lies 10
    // before the centre: a beam falling on (200, 250) stops at y = 240.
    std::shared_ptr<CBeamsMGTarget> Target(const std::string& name, vec2 centre, std::vector<color> colours) {
        auto target = Piece<CBeamsMGTarget>(name, centre, {20, 20});
        target->RequiredColors() = std::move(colours);
        return target;
    }
    // Both events of the piece, as event groups and as triggers, into the log.
    void Watch(const std::shared_ptr<CBeamsMGElement>& piece, const std::string& label) {
        // One hit gives two lines, "M OnStartHit" from the event group and "M trigger OnStartHit"
        // from the probe, so a test can check that both ways fire and in which order.
        for (const char* event : {"OnStartHit", "OnEndHit"})
            LogEvent(piece, event)->label = label + " " + event;
        auto probe = Make<CBeamsTriggerProbe>(label + " probe");
        probe->label = label;
        ASSERT_TRUE(piece->ConnectTriggerOnce("OnStartHit", probe, "StartHit", false));
        ASSERT_TRUE(piece->ConnectTriggerOnce("OnEndHit", probe, "EndHit", false));
    }
    // Active, or finished during its activation.
    void Start() {
        // A board whose targets are all satisfied by the first trace is finished before Activate
        // returns, so either state counts as started.
        minigame->Activate();
        ASSERT_TRUE(minigame->IsActive() || minigame->IsFinished());
    }
    // The pieces' events and the minigame's "OnFinished", without the kit's other lines.
    GameKitLog Events() const {
        GameKitLog events;
        // A piece's line has a capital letter and then a space, as in "M OnStartHit"; longer
        // labels would be filtered out. "OnFinished" has no space there and needs its own test.
        // The size check keeps line[1] in range.
        for (const std::string& line : log)
            if (line == "OnFinished" || (line.size() > 2 && line[1] == ' ' && line[0] >= 'A' && line[0] <= 'Z'))
                events.push_back(line);
        return events;
    }
    // This is the frame's live list, not a copy. A click takes the segments away and traces new
    // ones, so references into it have to be fetched again afterwards.
    const std::vector<std::shared_ptr<CBeamsMGBeam>>& Active() const { return frame->GetActiveBeams(); }
    std::size_t Count(const std::string& line) const { return static_cast<std::size_t>(std::count(log.begin(), log.end(), line)); }

    // Table tests replace both members in each round, and the helpers read them at the call. The
    // frame must therefore be replaced before the round's pieces are made.
    std::shared_ptr<CBeamsMinigame> minigame;
    std::shared_ptr<CBeamsMGBoundingBox> frame;
};

// The scripted board: frame 400 x 300, a red source at (50, 150), the plank centred at
// (200, 150), a target requiring red (1, 0, 0, 1) below the plank.
class ScriptedBoardTest : public BeamsBoardTest {
protected:
    // The unturned plank lies along the beam's row y = 150, so the beam meets its short end. The
    // target lies off that row and gets light when the plank is turned.
    void SetUp() override {
        BeamsBoardTest::SetUp();
        source = Source("Source", {50, 150}, 0.0f);
        mirror = Plank("Mirror", {200, 150});
        target = Target("Target", {200, 250}, {color{1, 0, 0, 1}});
    }
    std::shared_ptr<CBeamsMGSource> source;
    std::shared_ptr<CBeamsMGMirror> mirror;
    std::shared_ptr<CBeamsMGTarget> target;
};

TEST_F(ScriptedBoardTest, TheBeamGoesBackFromTheShortEdgeUntilOneTurnSendsItDownOntoTheTarget) {
    Watch(mirror, "M");
    Watch(target, "T");
    Start();
    // Source, mirror and target; the beam segments made during activation are not counted as
    // pieces.
    EXPECT_EQ(frame->GetElements().size(), 3u);
    ASSERT_EQ(Active().size(), 2u);
    const auto& first = Active()[0];
    const auto& back = Active()[1];
    // The left-hand edge (local x = 0) holds the hit; "Right" governs it and reflects.
    EXPECT_EQ(first->GetHitElement(), mirror);
    // The plank is 100 wide about x = 200, so its left end is at 200 - 50 = 150.
    EXPECT_NEAR(first->GetEnd().x, 150.0f, 1e-3f);
    EXPECT_NEAR(first->GetEnd().y, 150.0f, 1e-3f);
    EXPECT_EQ(first->GetDepth(), 0u);
    EXPECT_EQ(back->GetDepth(), 1u);
    EXPECT_NEAR(back->GetRotation(), kHalfTurn, 1e-5f);
    EXPECT_EQ(back->GetHitElement(), source) << "back onto the source, which blocks it";
    // The source's right edge: 50 plus half of its width of 10.
    EXPECT_NEAR(back->GetEnd().x, 55.0f, 1e-3f);
    EXPECT_EQ(back->GetOrigin(), source);
    EXPECT_EQ(back->GetEmitter(), mirror);
    EXPECT_FALSE(target->IsSatisfied());
    EXPECT_FALSE(minigame->IsFinished());
    // The trigger fires before the event group. The source is hit as well but is not watched, so
    // it leaves no line.
    EXPECT_EQ(Events(), (GameKitLog{"M trigger OnStartHit", "M OnStartHit"}));

    // Drops the first chain's lines, so that the next check sees just what the click causes.
    TakeLog();
    mirror->MouseClick(0, mirror->GetPositionAbsolute());
    EXPECT_FLOAT_EQ(mirror->GetRotation(), kQuarterPi);
    ASSERT_EQ(Active().size(), 2u);
    const auto& down = Active()[1];
    EXPECT_NEAR(down->GetRotation(), kHalfTurn / 2, 1e-5f) << "2 * pi/4 - 0";
    EXPECT_EQ(down->GetHitElement(), target);
    EXPECT_NEAR(down->GetEnd().y, 240.0f, 1e-3f);
    // Turned by pi/4, the bottom edge runs 2 from the centre across the plank. The row y = 150
    // meets it 2 / sin(pi/4), about 2.83, left of the centre, at x of about 197.17.
    EXPECT_NEAR(down->GetStart().x, 200.0f - 2.0f * std::sqrt(2.0f), 1e-3f) << "on the plank's bottom edge";
    EXPECT_TRUE(target->IsSatisfied());
    EXPECT_TRUE(minigame->IsFinished());
    // The old chain goes back first, the source's end last; then the new chain comes, the
    // target's start before the mirror's.
    EXPECT_EQ(Events(), (GameKitLog{"M trigger OnEndHit", "M OnEndHit", "T trigger OnStartHit", "T OnStartHit",
                               "M trigger OnStartHit", "M OnStartHit", "OnFinished"}));
    // Finished: clicks are ignored, the widget's own events too.
    TakeLog();
    mirror->MouseClick(0, mirror->GetPositionAbsolute());
    // Still one step: a second turn would have given pi/2.
    EXPECT_FLOAT_EQ(mirror->GetRotation(), kQuarterPi);
    EXPECT_TRUE(Events().empty());
}

TEST_F(ScriptedBoardTest, SegmentsWithoutATemplateAreWhitePanelsFiveHighInTheirSourcesColour) {
    Start();
    ASSERT_FALSE(Active().empty());
    const auto& beam = Active()[0];
    EXPECT_EQ(beam->GetTextureName(), "_whiteTex.png");
    EXPECT_EQ(beam->GetHeight(), 5.0f);
    // The channels are put into a vector so that one comparison covers all four, alpha included.
    const color c = beam->GetColor();
    EXPECT_EQ(std::vector<float>({c.r, c.g, c.b, c.a}), std::vector<float>({1, 0, 0, 1}));
    // Pivot half the height in, width the length plus half the height.
    EXPECT_EQ(beam->GetPivot().x, 2.5f);
    // The beam runs from x = 50 to 150, so its length is 100 and its width 102.5. With the pivot
    // at 2.5 the panel covers x 47.5 to 150: it reaches back past its start but not beyond its
    // end.
    EXPECT_NEAR(beam->GetWidth(), 100.0f + 2.5f, 1e-3f);
    EXPECT_NEAR(beam->GetPositionAbsolute().x, 50.0f, 1e-4f);
    EXPECT_TRUE(beam->IsVisible());
}

TEST_F(ScriptedBoardTest, TwentyClicksReuseTheSegmentsUnderTheFirstChild) {
    // Blue is required and the beam is red, so the board can't finish. A finished board ignores
    // clicks, and the loop would then test nothing.
    target->RequiredColors() = {color{0, 0, 1, 1}};
    Start();
    const auto root = frame->GetBeamRoot();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->GetName(), "Beam Root");
    EXPECT_EQ(frame->GetChildren().front(), root.get()) << "made after the pieces, moved to the front";
    std::size_t peak = Active().size();
    for (int click = 0; click < 20; ++click) {
        // Every third click, starting with the first, is a right one: 7 turns back and 13
        // forwards, so the mirror passes through different angles and chain lengths.
        mirror->MouseClick(click % 3 == 0 ? 1 : 0, mirror->GetPositionAbsolute());
        peak = std::max(peak, Active().size());
        // Each child of the root is either lent out or parked. A segment lost from both lists, or
        // standing in both, would break the sum.
        EXPECT_EQ(Active().size() + frame->GetFreeBeams().size(), root->GetChildCount());
    }
    EXPECT_FALSE(minigame->IsFinished());
    EXPECT_EQ(frame->GetChildren().front(), root.get());
    // The old chain has to be parked before the new one is traced. Were the new one traced first,
    // the pool would have to hold two chains and grow beyond the longest single one.
    EXPECT_LE(root->GetChildCount(), peak);
    // Three pieces and the beam root.
    EXPECT_EQ(frame->GetChildCount(), 4u) << "one root, no second one";
    for (const auto& parked : frame->GetFreeBeams())
        EXPECT_FALSE(parked->IsVisible());
}

TEST_F(ScriptedBoardTest, MiddleAndTouchClicksRebuildWithoutTurningAndARightClickTurnsBack) {
    // A target that can't be satisfied keeps the board running through all the clicks.
    target->RequiredColors() = {color{0, 0, 1, 1}};
    Watch(mirror, "M");
    Start();
    struct Case {
        std::int32_t button;
        float rotation;
    };
    // The cases build on each other: buttons 2 and 3 leave the angle at 0, button 0 adds a step,
    // and button 1 takes one off twice, ending at minus pi/4. Reordering them changes the expected
    // angles.
    const Case cases[] = {{2, 0.0f}, {3, 0.0f}, {0, kQuarterPi}, {1, 0.0f}, {1, -kQuarterPi}};
    for (const Case& c : cases) {
        // Emptied for each click, so the counts of one below belong to that click alone.
        TakeLog();
        mirror->MouseClick(c.button, mirror->GetPositionAbsolute());
        EXPECT_FLOAT_EQ(mirror->GetRotation(), c.rotation) << c.button;
        EXPECT_EQ(Count("M OnEndHit"), 1u) << c.button << ": the beams were taken away";
        EXPECT_EQ(Count("M OnStartHit"), 1u) << c.button << ": and traced again";
    }
    // Not rotatable: the widget's click alone.
    Set(mirror, "Can be rotated", "0");
    TakeLog();
    mirror->MouseClick(0, mirror->GetPositionAbsolute());
    EXPECT_TRUE(log.empty());
    // The angle is still the one the last case left.
    EXPECT_FLOAT_EQ(mirror->GetRotation(), -kQuarterPi);
}

TEST_F(ScriptedBoardTest, ASecondActivationLeavesNoStaleBeam) {
    // The target wants the source and a second one; the first reaches it only before the
    // pause, the second only after.
    mirror->SetRotation(kQuarterPi);
    // It faces west, away from the target, so in the first run only the red beam arrives, by way
    // of the turned mirror.
    const auto other = Source("Other", {50, 250}, kHalfTurn);
    // With no colours required, the named sources alone decide.
    target->RequiredColors().clear();
    target->RequiredSources() = {reference_ptr<CBeamsMGElement>(source), reference_ptr<CBeamsMGElement>(other)};
    Start();
    ASSERT_EQ(target->GetIncomingBeams().size(), 1u);
    EXPECT_FALSE(minigame->IsFinished());
    minigame->Deactivate();
    ASSERT_FALSE(minigame->IsActive());
    // Both turns happen during the pause: the flat mirror now sends the red beam back to its
    // source, and the other source shines east along y = 250 onto the target.
    mirror->SetRotation(0.0f);
    other->SetRotation(0.0f);
    minigame->Activate();
    ASSERT_TRUE(minigame->IsActive());
    // If the red beam from before the pause were still held, both named sources would count as
    // present and the board would finish.
    ASSERT_EQ(target->GetIncomingBeams().size(), 1u) << "only the second source's beam reaches it now";
    EXPECT_EQ(target->GetIncomingBeams()[0]->GetOrigin(), other);
    EXPECT_FALSE(minigame->IsFinished()) << "no win from a beam that is gone";
    EXPECT_EQ(source->GetOutgoingBeams().size(), 1u);
    EXPECT_EQ(mirror->GetIncomingBeams().size(), 1u);
    // Source to mirror, mirror back to source, and the other source to the target.
    EXPECT_EQ(Active().size(), 3u);
    for (const auto& parked : frame->GetFreeBeams())
        EXPECT_FALSE(parked->IsVisible());
}

TEST_F(BeamsBoardTest, TheCrossedWallFlagsDecideWhichShortEdgeReflects) {
    struct Case {
        const char* name;
        vec2 from;
        float rotation;
        bool left, right;
        bool reflects;
    };
    // The plank centred at (200, 150): from the west the beam meets local x = 0, from the east
    // local x = width.
    const Case cases[] = {
        {"x = 0 with Right", {50, 150}, 0.0f, false, true, true},
        {"x = 0 with Left", {50, 150}, 0.0f, true, false, false},
        {"x = width with Left", {350, 150}, kHalfTurn, true, false, true},
        {"x = width with Right", {350, 150}, kHalfTurn, false, true, false},
    };
    // Gives each round's frame and minigame a name of their own.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame = Make<CBeamsMGBoundingBox>("Frame " + std::to_string(++n));
        frame->SetWidth(400.0f);
        frame->SetHeight(300.0f);
        minigame = Make<CBeamsMinigame>("Beams " + std::to_string(n));
        minigame->SetBoundingBox(frame);
        Source("Source", c.from, c.rotation);
        const auto mirror = Plank("Mirror", {200, 150});
        // Just the two side flags are changed; Top and Bottom keep their default of on, which
        // doesn't matter here because the beam runs along y = 150 and meets a short end.
        Set(mirror, "Left", c.left ? "1" : "0");
        Set(mirror, "Right", c.right ? "1" : "0");
        // It keeps the board from finishing at once, as one without targets does. It lies off the
        // beam's row and wants blue, so it also can't be satisfied.
        Target("Target", {380, 20}, {color{0, 0, 1, 1}});
        Watch(mirror, "M");
        // The label M is the same in every round, so lines left from the round before would spoil
        // the counts.
        TakeLog();
        Start();
        EXPECT_EQ(Active().size(), c.reflects ? 2u : 1u);
        // A switched-off wall still stops the beam, and the mirror still holds it; what is missing
        // is the reflection and, with it, the hit event.
        EXPECT_EQ(mirror->GetIncomingBeams().size(), 1u);
        EXPECT_EQ(Count("M OnStartHit"), c.reflects ? 1u : 0u);
    }
}

TEST_F(BeamsBoardTest, TwoFacingMirrorsStopAtDepthElevenAndTheLastFiresNothing) {
    const auto west = Piece<CBeamsMGMirror>("West", {50, 150}, {20, 300});
    const auto east = Piece<CBeamsMGMirror>("East", {350, 150}, {20, 300});
    // The facing sides are 280 apart, so at this slope a crossing drops by about 14. Twelve
    // segments end near y = 186, still on the 300 high mirrors and well above the target.
    Source("Source", {100, 20}, 0.05f);
    Target("Target", {200, 295}, {color{0, 0, 1, 1}});
    Watch(west, "W");
    Watch(east, "E");
    Start();
    // Depths 0 to 11. The beam starts eastwards, so even depths end on the east mirror and odd
    // ones on the west.
    ASSERT_EQ(Active().size(), 12u);
    for (std::uint32_t depth = 0; depth < 12; ++depth)
        EXPECT_EQ(Active()[depth]->GetDepth(), depth);
    EXPECT_EQ(Active()[11]->GetHitElement(), west);
    // The west mirror holds depths 1, 3, ..., 11 but reflects and reports only up to 9.
    EXPECT_EQ(west->GetIncomingBeams().size(), 6u);
    EXPECT_EQ(Count("W OnStartHit"), 5u);
    // East holds depths 0, 2, ..., 10 and reflects all six; the last of these reflections is the
    // depth-11 segment that ends on the west mirror.
    EXPECT_EQ(Count("E OnStartHit"), 6u);
    EXPECT_EQ(west->GetOutgoingBeams().size(), 5u);
    // Taken away, the depth-11 segment fires nothing either.
    TakeLog();
    // Called directly, so the chain is taken away without a new trace that would add start events.
    frame->ClearBeams();
    EXPECT_TRUE(Active().empty());
    EXPECT_EQ(Count("W OnEndHit"), 5u);
    EXPECT_EQ(Count("E OnEndHit"), 6u);
    EXPECT_TRUE(west->GetIncomingBeams().empty());
    EXPECT_TRUE(east->GetOutgoingBeams().empty());
}

TEST_F(BeamsBoardTest, RetractingOneOfTwoSourcesLeavesTheOthersReflection) {
    const auto mirror = Plank("Mirror", {200, 150});
    // Turned like this, the plank takes the west beam on its bottom edge and sends it down, and
    // takes the east beam on its top edge and sends it up. Both reflections exist at once.
    mirror->SetRotation(kQuarterPi);
    const auto west = Source("West", {50, 150}, 0.0f);
    const auto east = Source("East", {350, 150}, kHalfTurn, "001");
    // Green matches neither the red nor the blue beam, so the board stays unfinished.
    Target("Target", {380, 290}, {color{0, 1, 0, 1}});
    Start();
    ASSERT_EQ(mirror->GetOutgoingBeams().size(), 2u);
    // The mirror has to know which reflection belongs to which incoming beam: only the west chain,
    // its first segment and the one reflected from it, may go.
    west->RetractBeam();
    ASSERT_EQ(mirror->GetOutgoingBeams().size(), 1u);
    const auto& kept = mirror->GetOutgoingBeams()[0];
    EXPECT_EQ(kept->GetOrigin(), east);
    EXPECT_TRUE(kept->IsVisible());
    // 2 * pi/4 - pi is -pi/2; brought into the range from 0 to a full turn, that is 3 * pi/2.
    EXPECT_NEAR(kept->GetRotation(), 3 * kHalfTurn / 2, 1e-5f) << "the top edge sends the beam from the east up";
    EXPECT_EQ(mirror->GetIncomingBeams().size(), 1u);
    // The east source's beam and its reflection.
    EXPECT_EQ(Active().size(), 2u);
}

TEST_F(BeamsBoardTest, TargetsWantTheExactColoursAndEveryNamedSource) {
    struct Case {
        const char* name;
        const char* rgb;
        std::vector<color> colours;
        bool namesSource;
        bool satisfied;
    };
    // A colour matches when all four channels do: white doesn't pass for red though it contains
    // it, and full alpha doesn't pass for half. Several required colours must all arrive, so a
    // single red beam isn't enough for red and blue.
    const Case cases[] = {
        {"red for red", "100", {{1, 0, 0, 1}}, false, true},
        {"white for red", "111", {{1, 0, 0, 1}}, false, false},
        {"red for red at half alpha", "100", {{1, 0, 0, 0.5f}}, false, false},
        {"yellow for yellow, from its source", "110", {{1, 1, 0, 1}}, true, true},
        {"red for red and blue", "100", {{1, 0, 0, 1}, {0, 0, 1, 1}}, false, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame = Make<CBeamsMGBoundingBox>("Frame " + std::to_string(++n));
        frame->SetWidth(400.0f);
        frame->SetHeight(300.0f);
        minigame = Make<CBeamsMinigame>("Beams " + std::to_string(n));
        minigame->SetBoundingBox(frame);
        const auto source = Source("Source", {50, 150}, 0.0f, c.rgb);
        const auto target = Target("Target", {300, 150}, c.colours);
        if (c.namesSource)
            target->RequiredSources() = {reference_ptr<CBeamsMGElement>(source)};
        Start();
        EXPECT_EQ(target->GetIncomingBeams().size(), 1u);
        EXPECT_EQ(target->IsSatisfied(), c.satisfied);
        // The board has one target, so it finishes during activation exactly when that target is
        // satisfied.
        EXPECT_EQ(minigame->IsFinished(), c.satisfied);
    }
    // Both lists empty: satisfied with no beam at all.
    const auto idle = Make<CBeamsMGTarget>("Idle", frame);
    EXPECT_TRUE(idle->IsSatisfied());
    // A reference to nothing is still a requirement, and no beam can meet it. An empty list and a
    // list with an empty entry thus give opposite answers.
    idle->RequiredSources() = {reference_ptr<CBeamsMGElement>()};
    EXPECT_FALSE(idle->IsSatisfied());
}

TEST_F(BeamsBoardTest, ADerivedSourceBlocksButEmitsAndAZeroWidthMirrorReflectsNothing) {
    const auto source = Source("Source", {50, 150}, 0.0f);
    // It stands in the beam's path with its left edge at x = 145, in front of anything further
    // east.
    const auto blocker = Piece<CBeamsDerivedSource>("Blocker", {150, 150}, {10, 10});
    Target("Target", {380, 20}, {color{0, 0, 1, 1}});
    Start();
    ASSERT_EQ(Active().size(), 1u);
    EXPECT_EQ(Active()[0]->GetHitElement(), blocker);
    // The frame collects it as a piece, which is why it blocks, but doesn't let it emit, although
    // it inherits from the source class.
    EXPECT_TRUE(blocker->GetOutgoingBeams().empty());
    EXPECT_EQ(frame->GetElements().size(), 3u);

    blocker->SetWidth(0.0f);
    // No width but 100 high, so it still crosses the beam's row at x = 200 and can be hit.
    const auto flat = Piece<CBeamsMGMirror>("Flat", {200, 150}, {0, 100});
    blocker->SetPosition({150, 20});
    Watch(flat, "F");
    frame = Make<CBeamsMGBoundingBox>("Second frame");
    frame->SetWidth(400.0f);
    frame->SetHeight(300.0f);
    // Source and mirror move to the new frame and the blocker stays behind in the old one, which
    // clears the way to the mirror.
    ASSERT_TRUE(hierarchy->ReparentObject(source, frame, false));
    ASSERT_TRUE(hierarchy->ReparentObject(flat, frame, false));
    minigame = Make<CBeamsMinigame>("Second");
    minigame->SetBoundingBox(frame);
    Target("Target", {380, 20}, {color{0, 0, 1, 1}});
    TakeLog();
    Start();
    ASSERT_EQ(Active().size(), 1u);
    // The zero-width mirror stops the beam like any other piece.
    EXPECT_EQ(Active()[0]->GetHitElement(), flat);
    EXPECT_TRUE(flat->GetOutgoingBeams().empty());
    EXPECT_TRUE(Events().empty()) << "no reflection and no event";
}

TEST_F(BeamsBoardTest, ABoardWithoutTargetsFinishesAtOnceAndAnEmptyFrameOnlyByASkip) {
    Source("Source", {50, 150}, 0.0f);
    Start();
    // With no target left to satisfy, the check passes during activation.
    EXPECT_TRUE(minigame->IsFinished());
    EXPECT_EQ(Count("OnFinished"), 1u);

    // This minigame never gets a bounding box. It has no board to check, so it stays active until
    // it is skipped.
    const auto empty = Make<CBeamsMinigame>("Empty");
    LogEvent(empty, "OnFinished");
    // Removes the first board's "OnFinished", so the count at the end belongs to the skip.
    TakeLog();
    empty->Activate();
    EXPECT_TRUE(empty->IsActive());
    EXPECT_FALSE(empty->IsFinished());
    EXPECT_TRUE(Events().empty());
    empty->Skip();
    EXPECT_TRUE(empty->IsFinished());
    EXPECT_EQ(Count("OnFinished"), 1u);
}

TEST_F(ScriptedBoardTest, ASkipFinishesWithTheBeamsAsTheyAre) {
    Start();
    // The number is copied before the skip; reading it again from the segment afterwards would
    // compare the value with itself.
    const float end = Active()[1]->GetEnd().x;
    minigame->Skip();
    EXPECT_TRUE(minigame->IsFinished());
    EXPECT_EQ(mirror->GetRotation(), 0.0f);
    ASSERT_EQ(Active().size(), 2u);
    EXPECT_EQ(Active()[1]->GetEnd().x, end);
    EXPECT_EQ(Count("OnFinished"), 1u);
}

TEST_F(ScriptedBoardTest, ATemplatesParticleEffectGetsTheHitmapOnceAndFillsEachLength) {
    // The template is itself a child of the frame, so it has to be hidden on activation or it
    // would show beside the beams made from it.
    const auto beamTemplate = Make<CBeamsMGBeam>("Template", frame);
    // Different from the 5 of a segment without a template, so the check below proves where the
    // height came from.
    beamTemplate->SetHeight(8.0f);
    Make<CParticleEffect2D>("Glow", beamTemplate);
    // The field refers to the template by its GUID, written as text.
    Set(frame, "Beam Template", FormatGuid(beamTemplate->GetGuid()));
    Set(frame, "Beam Generation Hitmap", "beam_glow.bmp");
    Start();
    EXPECT_FALSE(beamTemplate->IsVisible());
    ASSERT_EQ(Active().size(), 2u);
    for (const auto& beam : Active()) {
        EXPECT_TRUE(beam->IsVisible());
        EXPECT_EQ(beam->GetHeight(), 8.0f);
        std::vector<std::shared_ptr<CParticleEffect2D>> effects;
        CollectParticleEffects(beam, effects);
        // The template's one effect comes along with each segment made from it; more than one
        // would mean that they pile up.
        ASSERT_EQ(effects.size(), 1u);
        EXPECT_EQ(effects[0]->GetState().shapeImage, "beam_glow.bmp");
        // The effect's shape is as long as the segment and sits at its middle, so the particles
        // cover the whole beam whatever its length.
        EXPECT_EQ(effects[0]->GetState().shapeSize.x, beam->GetWidth());
        EXPECT_EQ(effects[0]->GetPosition().x, beam->GetWidth() / 2.0f);
    }
}

TEST_F(BeamsBoardTest, PiecesAreCollectedDepthFirstAndStrayCallsChangeNothing) {
    const auto first = Piece<CBeamsMGMirror>("First", {100, 50}, {10, 10});
    const auto group = Make<CGroup>("Group", frame);
    const auto nested = Piece<CBeamsMGTarget>("Nested", {100, 100}, {10, 10}, group);
    const auto inner = Piece<CBeamsMGSource>("Inner", {0, 0}, {4, 4}, nested);
    const auto last = Piece<CBeamsMGMirror>("Last", {100, 150}, {10, 10});
    const auto outside = Make<CBeamsMGMirror>("Outside");
    Watch(outside, "O");
    Watch(first, "F");
    // Called without activating the minigame: the pieces are collected and get their owner box,
    // which is all this test needs.
    frame->Prepare();
    // A parent comes before its children, and children keep their order: the target inside the
    // group, then the source inside that target, then the mirror after the group. The group itself
    // is no piece and isn't listed.
    EXPECT_EQ(frame->GetElements(), (std::vector<std::shared_ptr<CBeamsMGElement>>{first, nested, inner, last}));
    EXPECT_EQ(first->GetOwnerBox(), frame);
    EXPECT_EQ(inner->GetOwnerBox(), frame);
    EXPECT_FALSE(outside->GetOwnerBox());

    // A beam the piece does not hold fires nothing; a segment not lent out is not parked.
    const auto beam = frame->CreateBeam();
    ASSERT_TRUE(beam);
    TakeLog();
    first->RemoveIncomingBeam(beam);
    EXPECT_TRUE(Events().empty());
    frame->ReleaseBeam(beam);
    // The second release must change nothing. If the segment were parked twice, the pool could
    // lend the same one to two beams.
    frame->ReleaseBeam(beam);
    EXPECT_EQ(frame->GetFreeBeams().size(), 1u);
    EXPECT_TRUE(frame->GetActiveBeams().empty());
    // Without a frame a piece ignores clicks, its widget events too, and emits nothing.
    Set(outside, "Can be rotated", "1");
    Set(outside, "Rotation angle", "1");
    const auto recorder = WatchTriggers(outside, {"OnMouseClick"});
    // Rotation is allowed and the step is 1, so an angle that stays 0 shows that the absent frame
    // is what stops the click.
    outside->MouseClick(0, {0, 0});
    EXPECT_EQ(outside->GetRotation(), 0.0f);
    EXPECT_TRUE(log.empty());
}

// Random mirror angles in an unrotated frame: the reflected segment runs along
// d' = d - 2 (d . n) n of the side that was hit.
TEST_F(BeamsBoardTest, ReflectionsFollowTheVectorFormulaAtRandomAngles) {
    Source("Source", {50, 150}, 0.0f);
    const auto mirror = Piece<CBeamsMGMirror>("Mirror", {200, 150}, {100, 4});
    Target("Target", {395, 5}, {color{0, 0, 1, 1}});
    Start();
    // A fixed seed, so a failing angle comes up again on the next run.
    std::mt19937 random(2390);
    std::uniform_real_distribution<float> angle(0.0f, 2.0f * kHalfTurn);
    int checked = 0;
    for (int i = 0; i < 200; ++i) {
        const float beta = angle(random);
        mirror->SetRotation(beta);
        // The mirror is turned directly and not by a click, so the old chain is taken away and the
        // new one traced by hand.
        frame->ClearBeams();
        frame->UpdateAndCheck();
        // The beam's row passes through the mirror's centre, so the mirror is hit at any angle and
        // reflects on all four sides.
        ASSERT_GE(Active().size(), 2u) << beta;
        const auto& in = Active()[0];
        const auto& out = Active()[1];
        ASSERT_EQ(in->GetHitElement(), mirror);
        const double b = beta;
        // (ux, uy) is the unit vector along the plank and (-uy, ux) the one across it.
        const double ux = std::cos(b), uy = std::sin(b);
        const double hx = in->GetEnd().x - 200.0, hy = in->GetEnd().y - 150.0;
        // The long sides lie 2 from the centre across the plank, the short ones 50 along it.
        const bool longSide = std::fabs(std::fabs(-uy * hx + ux * hy) - 2.0) < 1e-2;
        // The sign of the normal doesn't matter, because it enters the formula twice.
        const double nx = longSide ? -uy : ux, ny = longSide ? ux : uy;
        // The incoming direction is (1, 0), which leaves just nx. At pi/4 on a long side n is
        // about (-0.707, 0.707), so r = (1 - 2 * 0.5, 2 * 0.5) = (0, 1): straight down, as on the
        // scripted board.
        const double dot = 1.0 * nx;
        const double rx = 1.0 - 2.0 * dot * nx, ry = -2.0 * dot * ny;
        const float psi = out->GetRotation();
        // Float asin resolves a side within about 3e-4 of vertical only to pi/2.
        EXPECT_NEAR(std::cos(psi), rx, 1e-3) << beta;
        EXPECT_NEAR(std::sin(psi), ry, 1e-3) << beta;
        EXPECT_GE(psi, 0.0f);
        EXPECT_LE(psi, CBeamsMGMirror::kFullTurn);
        ++checked;
    }
    EXPECT_EQ(checked, 200);
}

TEST_F(BeamsBoardTest, TheClassesRegisterTheirPropertiesEventsAndGroups) {
    AddBeamsClassRows();
    struct ClassRow {
        const char* name;
        const char* base;
        const std::shared_ptr<CClassTypeInfo>& info;
    };
    const ClassRow classes[] = {
        {"CBeamsMinigame", "CBaseMinigame", CBeamsMinigame::StaticClassInfo()},
        {"CBeamsMGBoundingBox", "CPanel", CBeamsMGBoundingBox::StaticClassInfo()},
        {"CBeamsMGElement", "CPanel", CBeamsMGElement::StaticClassInfo()},
        {"CBeamsMGSource", "CBeamsMGElement", CBeamsMGSource::StaticClassInfo()},
        {"CBeamsMGMirror", "CBeamsMGElement", CBeamsMGMirror::StaticClassInfo()},
        {"CBeamsMGTarget", "CBeamsMGElement", CBeamsMGTarget::StaticClassInfo()},
        {"CBeamsMGBeam", "CPanel", CBeamsMGBeam::StaticClassInfo()},
    };
    for (const ClassRow& row : classes) {
        EXPECT_EQ(row.info->GetName(), row.name);
        EXPECT_EQ(row.info->GetBaseType()->GetName(), row.base) << row.name;
        const auto made = hierarchy->NewObject(std::string(row.name) + " object", row.name, nullptr);
        ASSERT_TRUE(made) << row.name;
        EXPECT_EQ(made->GetClassName(), row.name);
    }
    struct FieldRow {
        // A reference on purpose: the loop below compares its address to notice when the class
        // changes.
        const std::shared_ptr<CClassTypeInfo>& owner;
        const char* name;
        const char* type;
        const char* value;
        const char* group;
        std::uint32_t flags;
    };
    const FieldRow fields[] = {
        {CBeamsMinigame::StaticClassInfo(), "Bounding Box", nullptr, nullptr, "", 0},
        {CBeamsMGBoundingBox::StaticClassInfo(), "Beam Template", nullptr, nullptr, "", 0},
        {CBeamsMGBoundingBox::StaticClassInfo(), "Beam Generation Hitmap", "string", "", "", kFieldFlagFileName},
        {CBeamsMGElement::StaticClassInfo(), "Can be rotated", "bool", "0", "", 0},
        {CBeamsMGElement::StaticClassInfo(), "Rotation angle", "float", "0", "", kFieldFlagAngle},
        {CBeamsMGElement::StaticClassInfo(), "Left", "bool", "1", "Active walls", 0},
        {CBeamsMGElement::StaticClassInfo(), "Top", "bool", "1", "Active walls", 0},
        {CBeamsMGElement::StaticClassInfo(), "Right", "bool", "1", "Active walls", 0},
        {CBeamsMGElement::StaticClassInfo(), "Bottom", "bool", "1", "Active walls", 0},
        {CBeamsMGElement::StaticClassInfo(), "Events.OnStartHit", nullptr, nullptr, "", kFieldFlagEditorKind1},
        {CBeamsMGElement::StaticClassInfo(), "Events.OnEndHit", nullptr, nullptr, "", kFieldFlagEditorKind1},
        {CBeamsMGSource::StaticClassInfo(), "Red", "bool", "1", "Beam Color Components", 0},
        {CBeamsMGSource::StaticClassInfo(), "Green", "bool", "1", "Beam Color Components", 0},
        {CBeamsMGSource::StaticClassInfo(), "Blue", "bool", "1", "Beam Color Components", 0},
        {CBeamsMGTarget::StaticClassInfo(), "Required beam sources", nullptr, "", "", 0},
        {CBeamsMGTarget::StaticClassInfo(), "Required beam colors", nullptr, "", "", 0},
    };
    const std::shared_ptr<CClassTypeInfo>* previousOwner = nullptr;
    std::size_t index = 0;
    for (const FieldRow& row : fields) {
        SCOPED_TRACE(row.name);
        // Rows of one class must stand together and in registration order, since the index starts
        // anew when the owner changes.
        if (previousOwner != &row.owner) {
            previousOwner = &row.owner;
            // Inherited fields come first. Skipping them puts the index on the class's first own
            // field, for example "Red" for the source, behind all those of the element.
            index = row.owner->GetFieldCount() - row.owner->GetOwnFieldCount();
        }
        const std::shared_ptr<CClassField> field = row.owner->GetField(index++);
        ASSERT_TRUE(field);
        EXPECT_EQ(field->GetQualifiedName(), row.name) << "registration order";
        EXPECT_EQ(field->GetEditorGroup(), row.group);
        // Flags outside these three are masked off and not checked.
        EXPECT_EQ(field->GetFlags() & (kFieldFlagFileName | kFieldFlagAngle | kFieldFlagEditorKind1), row.flags);
        if (row.type != nullptr) {
            ASSERT_TRUE(field->GetValueType());
            EXPECT_EQ(field->GetValueType()->GetName(), row.type);
        }
        // The default is read from a freshly made object as text, where a bool is "0" or "1". A
        // null in the table leaves the check out, while an empty string demands an empty text.
        if (row.value != nullptr) {
            const auto made = hierarchy->NewObjectOfClass("Defaults", row.owner, nullptr);
            ASSERT_TRUE(made);
            std::string text;
            ASSERT_TRUE(field->ToString(made.get(), text));
            EXPECT_EQ(text, row.value);
        }
    }
    EXPECT_EQ(CBeamsMGBoundingBox::StaticClassInfo()->FindField("Beam Generation Hitmap")->GetSecondText(),
              "Hitmap BMP (*.bmp)");
    const auto angleField = CBeamsMGElement::StaticClassInfo()->FindField("Rotation angle");
    EXPECT_EQ(angleField->GetPrecision(), 0);
    EXPECT_EQ(angleField->GetStep(), 1.0f);
    // Both events also as triggers without arguments.
    for (const char* trigger : {"OnStartHit", "OnEndHit"})
        EXPECT_TRUE(CBeamsMGElement::StaticClassInfo()->FindTrigger(trigger)) << trigger;
    // The counts catch a field added without a row here. The mirror adds none: its rotation and
    // wall fields come from the element class.
    EXPECT_EQ(CBeamsMinigame::StaticClassInfo()->GetOwnFieldCount(), 1u);
    EXPECT_EQ(CBeamsMGMirror::StaticClassInfo()->GetOwnFieldCount(), 0u);
    EXPECT_EQ(CBeamsMGBeam::StaticClassInfo()->GetOwnFieldCount(), 0u);
}

} // namespace
} // namespace Velto::Test
