// The colour-mixing puzzle's containers on an 800 x 600 board: a red paint pot and a blue one
// (endless sources), a mixer with two content panels, measures of 8, 5 and 3 units with one
// fill panel per unit, a basin demanding 4 red units and a drain. Pourings go through the
// pieces' drag hooks, or straight through CanReceive and Receive for the rule tables.
#include "minigames/framework/minigame_fixture.h"

#include "core/value_text.h"
#include "hierarchy/hierarchy.h"
#include "input/gesture_event_info.h"
#include "io/xml_node_ex.h"
#include "minigames/colours/mix_colors_cleaner.h"
#include "minigames/colours/mix_colors_clear_state_action.h"
#include "minigames/colours/mix_colors_color_descriptor.h"
#include "minigames/colours/mix_colors_condition.h"
#include "minigames/colours/mix_colors_measure.h"
#include "minigames/colours/mix_colors_minigame.h"
#include "minigames/colours/mix_colors_mixer.h"
#include "minigames/colours/mix_colors_source.h"
#include "reflection/class_field.h"
#include "reflection/field_property.h"
#include "support/object_round_trip.h"
#include "widgets/panel.h"

#include <algorithm>
#include <array>

namespace Velto::Test {
namespace {

// Builds the board, loads it and switches it on before each test. A test then writes states with
// SetState, moves colour with DragTo or Pour, lets the fades run with RunUntilIdle and reads the
// outcome from State, Fill, the busy count and the event log. DragTo and Pour return while fades
// may still be running, so checks of the final look must come after frames have been run.
class MixContainersKit : public MinigameKit {
protected:
    void SetUp() override {
        for (const auto& info :
             {CMixColorsMinigame::StaticClassInfo(), CMixColorsMGColorDescriptor::StaticClassInfo(),
              CMixColorsMGCompoundColor::StaticClassInfo(), CMixColorsMGColorMixer::StaticClassInfo(),
              CMixColorsMGMeasure::StaticClassInfo(), CMixColorsMGColorSource::StaticClassInfo(),
              CMixColorsMGConditionObject::StaticClassInfo(), CMixColorsMGCleaner::StaticClassInfo(),
              CMixColorsMinigameClearStateAction::StaticClassInfo(), CPanel::StaticClassInfo()})
            ASSERT_TRUE(info);
        MinigameKit::SetUp();
        mix = Make<CMixColorsMinigame>("Mix");
        mix->SetWidth(800.0f);
        mix->SetHeight(600.0f);
        // Times above zero spread each fade over several frames, which lets a test catch one
        // half-way, as the mixer test does after 16 frames.
        Text(mix, "Return Flight Time", "0.25");
        Text(mix, "State Animation Time", "0.5");
        Text(mix, "State Animation Delay", "0.25");
        // The second argument is the colour name that piece states and combinations use. The red
        // parts differ enough to tell results apart: 0.5 for Purple, 0 for Green.
        AddColor("Color List_1", "Red", "1:0:0:1");
        AddColor("Color List_2", "Blue", "0:0:1:1");
        AddColor("Color List_3", "Purple", "0.5:0:0.5:1");
        AddColor("Color List_4", "Green", "0:1:0:1");
        // These two events keep their bare names in the log, while the pieces' events carry the
        // piece's name in front.
        for (const char* event : {"StageFinished", "OnFinished"})
            LogEvent(mix, event);
        paint = Piece<CMixColorsMGColorSource>("Paint", {60.0f, 60.0f});
        Text(paint, "Color Name", "Red");
        blue = Piece<CMixColorsMGColorSource>("BluePot", {160.0f, 60.0f});
        Text(blue, "Color Name", "Blue");
        mixer = Piece<CMixColorsMGColorMixer>("Mixer", {300.0f, 60.0f});
        top = Make<CPanel>("Top", mixer);
        bottom = Make<CPanel>("Bottom", mixer);
        AddGuid(mixer, "Contents Panel 1", top);
        AddGuid(mixer, "Contents Panel 2", bottom);
        // Both combinations cover the same pair, so their order decides the result: Purple comes
        // from the first, and Green would show that the second was used.
        Compound("Mixable colors_1", "Blue", "Red", "Purple");
        Compound("Mixable colors_2", "Red", "Blue", "Green");
        const std::array<std::int32_t, 3> capacities{8, 5, 3};
        // Index 0, 1 and 2 give Jug8, Jug5 and Jug3 at x = 100, 300 and 500. The tests rely on
        // this order.
        for (std::size_t i = 0; i < jugs.size(); ++i) {
            jugs[i] = Piece<CMixColorsMGMeasure>("Jug" + std::to_string(capacities[i]),
                                                 {100.0f + 200.0f * static_cast<float>(i), 300.0f});
            Text(jugs[i], "Capacity", std::to_string(capacities[i]));
            Text(jugs[i], "Can Be Moved", "1");
            // Panels are listed in rising order, so the panel for level n sits at index n - 1.
            // They start hidden and transparent, as befits an empty measure.
            for (std::int32_t unit = 1; unit <= capacities[i]; ++unit) {
                auto panel = Make<CPanel>("Fill" + std::to_string(unit), jugs[i]);
                panel->SetAlpha(0.0f);
                panel->Hide();
                AddGuid(jugs[i], "Fill state panels", panel);
            }
        }
        // Each measure accepts the red pot and the two other measures, but not itself. The blue
        // pot is on no list here, and the mixer's own list stays empty until a test fills it.
        for (const auto& jug : jugs) {
            AddGuid(jug, "InputObjects", paint);
            for (const auto& other : jugs)
                if (other != jug)
                    AddGuid(jug, "InputObjects", other);
        }
        basin = Piece<CMixColorsMGConditionObject>("Basin", {700.0f, 500.0f});
        Text(basin, "State.Required Color", "Red");
        Text(basin, "State.Required Amount", "4");
        drain = Piece<CMixColorsMGCleaner>("Drain", {500.0f, 500.0f});
        // Only the measures are listed, which is why the drain later turns the paint pot away.
        for (const auto& jug : jugs) {
            AddGuid(basin, "InputObjects", jug);
            AddGuid(drain, "InputObjects", jug);
        }
        // Loading comes after all the wiring, so that the pieces see their finished lists. The
        // last TakeLog drops whatever was logged on the way, and every test starts with an empty
        // log.
        Load();
        mix->Activate();
        TakeLog();
    }

    // Compares whole lines, so a piece's event must be given with its label, such as "Mixer
    // OnCorrectInteraction".
    static std::size_t Count(const GameKitLog& lines, const std::string& line) {
        return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
    }
    static bool Has(const GameKitLog& lines, const std::string& line) { return Count(lines, line) != 0; }

    // Runs OnLoaded on the pieces first and on the minigame last. A test that adds a piece after
    // SetUp has to call this again, as the reset test does.
    void Load() {
        std::vector<std::shared_ptr<CMixColorsMGObject>> pieces;
        CMixColorsMinigame::CollectMixPieces(mix, pieces);
        for (const auto& piece : pieces)
            piece->OnLoaded();
        mix->OnLoaded();
    }
    template <class T>
    std::shared_ptr<T> Piece(const std::string& name, const vec2& at) {
        // Parented to the minigame, so that CollectMixPieces can find it there.
        auto piece = Make<T>(name, mix);
        piece->SetPosition(at);
        piece->SetWidth(60.0f);
        piece->SetHeight(60.0f);
        // The label puts the piece's name before the event, otherwise the same event from two
        // pieces would read alike in the log.
        for (const char* event : {"OnIncorrectObjectUsed", "OnIncorrectInteraction", "OnCorrectInteraction"})
            LogEvent(piece, event)->label = name + " " + event;
        return piece;
    }
    void AddColor(const std::string& name, const std::string& colour, const std::string& value) {
        auto descriptor = Make<CMixColorsMGColorDescriptor>(name, mix);
        Text(descriptor, "Name", colour);
        Text(descriptor, "Color", value);
    }
    void Compound(const std::string& name, const std::string& first, const std::string& second,
                  const std::string& output) {
        auto compound = Make<CMixColorsMGCompoundColor>(name, mixer);
        Text(compound, "Color 1", first);
        Text(compound, "Color 2", second);
        Text(compound, "Output", output);
    }
    // Writes a field through its text form, as loaded data would. A failed ASSERT leaves only this
    // helper: the failure is recorded, but the calling test goes on.
    static void Text(const std::shared_ptr<CHierarchyObject>& object, const char* field, const std::string& value) {
        const auto property = object->FindProperty(field, "");
        ASSERT_TRUE(property) << field;
        property->SetText(value);
    }
    // Appends to a reference list: the first target replaces an unset value, the next gives
    // "first|second". On a single reference that is already set it would append too, so such a
    // field is replaced through Text instead.
    static void AddGuid(const std::shared_ptr<CHierarchyObject>& object, const char* field,
                        const std::shared_ptr<CHierarchyObject>& target) {
        const auto property = object->FindProperty(field, "");
        ASSERT_TRUE(property) << field;
        // An unset single reference reads as the null GUID.
        const std::string text = property->GetText();
        const bool unset = text.empty() || text == FormatGuid(KYVE_GUID{});
        ASSERT_TRUE(property->SetText(unset ? FormatGuid(target->GetGuid()) : text + "|" + FormatGuid(target->GetGuid())))
            << field;
    }
    // Property 0 is the colour and 1 the amount. The panels do not follow by themselves; a test
    // that needs them in step calls ShowStateChange(true) afterwards.
    static void SetState(const std::shared_ptr<CMixColorsMGObject>& piece, const std::string& colour,
                         const std::string& amount) {
        piece->SetStateProperty(0, colour);
        piece->SetStateProperty(1, amount);
    }
    // Gives "Red/3" for three red units, "Red/" for a colour without an amount and "/" for an
    // empty piece.
    static std::string State(const std::shared_ptr<CMixColorsMGObject>& piece) {
        return piece->GetColorName() + "/" + piece->GetAmount();
    }
    // Plays a whole drag from the piece's own place to the target's. The drop target is filled in
    // only for DragEnd, so the first two hooks run without one.
    void DragTo(const std::shared_ptr<CMixColorsMGObject>& piece, const std::shared_ptr<CMixColorsMGObject>& target) {
        SDragGestureEventInfo info;
        info.source = 1;
        info.position = piece->GetPositionAbsolute();
        piece->DragStart(info);
        info.position = target->GetPositionAbsolute();
        piece->DragUpdate(info);
        info.dropTarget = target;
        piece->DragEnd(info);
    }
    // Straight through the recipient's rule, as a drop does; false when refused.
    bool Pour(const std::shared_ptr<CMixColorsMGObject>& piece, const std::shared_ptr<CMixColorsMGObject>& target) {
        // CanReceive is more than a query: a refusal may log OnIncorrectInteraction although
        // Receive is never reached. It is therefore asked once per pouring, or the tests that
        // count one event would find two.
        if (!target->CanReceive(piece))
            return false;
        target->Receive(piece);
        return true;
    }
    // Checks before each frame, so an idle board runs none. The limit of 640 frames turns a busy
    // count that never falls into a failed test instead of an endless loop, and the last check
    // takes in the final frame.
    bool RunUntilIdle() {
        for (int frame = 0; frame < 640; ++frame) {
            if (mix->GetBusyCount() == 0)
                return true;
            RunFrames(1);
        }
        return mix->GetBusyCount() == 0;
    }
    // AllNoInput(false) is not the opposite of AllNoInput(true): with input off for only some
    // pieces, both answer false.
    bool AllNoInput(bool on) const {
        return std::all_of(mix->GetPieces().begin(), mix->GetPieces().end(),
                           [on](const auto& piece) { return piece->IsNoInput() == on; });
    }
    // 'o' for a shown, opaque fill panel, '.' for a hidden or transparent one.
    static std::string Fill(const std::shared_ptr<CMixColorsMGMeasure>& jug) {
        std::string text;
        // One character per listed panel, in list order. Only the panel of the current level is
        // shown, so 2 units of 3 read ".o.". A panel still fading in reads '.', as does a
        // reference that no longer locks, so a look at the level has to wait for the fade.
        for (const auto& entry : jug->GetFillPanels()) {
            const auto panel = entry.Lock();
            text += panel && panel->IsVisible() && panel->GetColor().a >= 1.0f ? 'o' : '.';
        }
        return text;
    }

    std::shared_ptr<CMixColorsMinigame> mix;
    std::shared_ptr<CMixColorsMGColorSource> paint, blue;
    std::shared_ptr<CMixColorsMGColorMixer> mixer;
    std::shared_ptr<CPanel> top, bottom;
    std::array<std::shared_ptr<CMixColorsMGMeasure>, 3> jugs;
    std::shared_ptr<CMixColorsMGConditionObject> basin;
    std::shared_ptr<CMixColorsMGCleaner> drain;
};

TEST_F(MixContainersKit, TheMixerTakesAnyFirstColourMixesByTheFirstCombinationEitherWayAndFadesItsPanels) {
    // The pots are listed here because the mixer accepts nothing by default on this board.
    for (const auto& pot : {paint, blue})
        AddGuid(mixer, "InputObjects", pot);
    top->Hide();
    // A grey that none of the four colours contains, so a red part still at 0.25 proves that the
    // panel was left alone.
    bottom->SetColor({0.25f, 0.25f, 0.25f, 1.0f});
    // An empty mixer takes red; panel 1 is hidden, so panel 2 keeps its colour.
    ASSERT_TRUE(Pour(paint, mixer));
    EXPECT_EQ(State(mixer), "Red/");
    EXPECT_EQ(State(paint), "Red/") << "the poured piece keeps its state";
    EXPECT_EQ(bottom->GetColor().r, 0.25f);
    // The new colour is set at once at alpha 0, and the fade then raises only the alpha.
    EXPECT_EQ(top->GetColor().r, 1.0f);
    EXPECT_EQ(top->GetColor().a, 0.0f);
    EXPECT_EQ(mix->GetBusyCount(), 1) << "the mixer's fade; the pot has no panels";
    RunFrames(16);
    EXPECT_TRUE(top->IsFading());
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(top->GetColor().a, 1.0f);
    EXPECT_TRUE(Has(TakeLog(), "Mixer OnCorrectInteraction"));
    // Blue on red: ("Blue", "Red") lists the pair the other way round and comes first.
    ASSERT_TRUE(Pour(blue, mixer));
    EXPECT_EQ(State(mixer), "Purple/");
    EXPECT_EQ(mixer->GetPreviousColor(), "Red");
    EXPECT_TRUE(bottom->IsVisible());
    EXPECT_EQ(bottom->GetColor().r, 1.0f) << "panel 2 holds the previous colour";
    // A red part of 0.5 belongs to Purple, the output of the first combination; Green would give
    // 0.
    EXPECT_EQ(top->GetColor().r, 0.5f);
    EXPECT_EQ(top->GetColor().a, 0.0f);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(top->GetColor().a, 1.0f);
    TakeLog();
    // No combination with purple.
    EXPECT_FALSE(Pour(paint, mixer));
    EXPECT_EQ(Count(TakeLog(), "Mixer OnIncorrectInteraction"), 1u);
    EXPECT_EQ(State(mixer), "Purple/");
    // The amount takes part in the base check only.
    SetState(mixer, "", "3");
    // The mixer has no colour but an amount of 3 against the pot's 2, and this mismatch alone
    // brings the refusal. With the mixer's amount cleared, the same pot is taken, and its 2 is not
    // copied: the mixer reads "Blue/".
    SetState(blue, "Blue", "2");
    EXPECT_FALSE(Pour(blue, mixer));
    EXPECT_EQ(Count(TakeLog(), "Mixer OnIncorrectInteraction"), 1u);
    SetState(mixer, "", "");
    EXPECT_TRUE(Pour(blue, mixer));
    EXPECT_EQ(State(mixer), "Blue/");
    ASSERT_TRUE(RunUntilIdle());
    // Emptied, panel 1 fades out and panel 2 hides.
    mixer->ClearState();
    // The argument chooses between a change at once (true) and one by fade (false). A fade raises
    // the busy count by one for the whole piece, not by one per panel.
    mixer->ShowStateChange(false);
    EXPECT_EQ(mix->GetBusyCount(), 1);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_FALSE(top->IsVisible());
    EXPECT_FALSE(bottom->IsVisible());
    EXPECT_TRUE(AllNoInput(false));
}

TEST_F(MixContainersKit, TheMeasureTakesWhatFitsLeavesTheRestWithTheGiverAndShowsItsLevel) {
    const auto& jug3 = jugs[2];
    const auto& jug5 = jugs[1];
    // Amounts of the receiver and the giver before the pouring, whether it is taken, and both
    // states afterwards.
    struct Case {
        const char* mine;
        const char* given;
        bool taken;
        const char* after;
        const char* giverAfter;
    };
    // The receiver holds 3. With 1 inside there is room for 2: a giver of 5 keeps 3, and a giver
    // of 2 is left with neither amount nor colour. With 3 inside nothing fits, and an empty one
    // takes both units.
    for (const Case& test : {Case{"1", "5", true, "Red/3", "Red/3"}, Case{"1", "2", true, "Red/3", "/"},
                             Case{"3", "2", false, "Red/3", "Red/2"}, Case{"", "2", true, "Red/2", "/"}}) {
        // An empty amount goes with an empty colour, so that the last case starts from a truly
        // empty measure.
        SetState(jug3, *test.mine != '\0' ? "Red" : "", test.mine);
        SetState(jug5, "Red", test.given);
        // Drops the events of the case before, so the check below sees this pouring alone.
        TakeLog();
        EXPECT_EQ(Pour(jug5, jug3), test.taken) << test.mine << " + " << test.given;
        EXPECT_EQ(State(jug3), test.after) << test.mine << " + " << test.given;
        EXPECT_EQ(State(jug5), test.giverAfter) << test.mine << " + " << test.given;
        EXPECT_FALSE(Has(TakeLog(), "Jug3 OnIncorrectInteraction")) << "a full measure refuses silently";
        // The fades of one case have to end before the next one sets new states.
        ASSERT_TRUE(RunUntilIdle());
    }
    // Input is back when the first panel's fade ends; the others run on.
    RunFrames(40);
    EXPECT_EQ(Fill(jug3), ".o.") << "2 units show the second panel only";
    EXPECT_EQ(Fill(jug5), ".....");
    // An endless source fills to the brim and stays as it was.
    jugs[0]->ClearState();
    ASSERT_TRUE(Pour(paint, jugs[0]));
    EXPECT_EQ(State(jugs[0]), "Red/8");
    EXPECT_EQ(State(paint), "Red/");
    ASSERT_TRUE(RunUntilIdle());
    RunFrames(40);
    EXPECT_EQ(Fill(jugs[0]), ".......o");
    // Another colour is refused with the event.
    SetState(jug5, "Blue", "2");
    SetState(jug3, "Red", "1");
    EXPECT_FALSE(Pour(jug5, jug3));
    EXPECT_TRUE(Has(TakeLog(), "Jug3 OnIncorrectInteraction"));
    // Capacity 0 refuses everything, silently.
    Text(jug3, "Capacity", "0");
    // Empty receiver, listed giver, plain red: nothing but the capacity is left to cause the
    // refusal.
    jug3->ClearState();
    SetState(jug5, "Red", "2");
    EXPECT_FALSE(Pour(jug5, jug3));
    EXPECT_TRUE(TakeLog().empty());
    // Emptied: every panel fades out and the first panel's end closes the busy period.
    Text(jug3, "Capacity", "3");
    SetState(jug3, "Red", "1");
    // Shows level 1 at once, so the clearing that follows has an opaque panel to fade out.
    jug3->ShowStateChange(true);
    ASSERT_EQ(Fill(jug3), "o..");
    jug3->ClearState();
    jug3->ShowStateChange(false);
    EXPECT_EQ(mix->GetBusyCount(), 1);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(Fill(jug3), "...");
    EXPECT_TRUE(AllNoInput(false));
}

TEST_F(MixContainersKit, SourcesFollowTheirColourNameConditionsMirrorTheirRequirementAndCleanersEmptyListedPieces) {
    EXPECT_EQ(State(paint), "Red/");
    // Writing the field changes the state straight away, without a reload, and the old colour
    // moves to the previous one.
    Text(paint, "Color Name", "Blue");
    EXPECT_EQ(State(paint), "Blue/");
    EXPECT_EQ(paint->GetPreviousColor(), "Red");
    EXPECT_EQ(State(basin), "Red/4");
    // The requirement is mirrored at once too. It goes back to 4 afterwards for the pourings
    // below.
    Text(basin, "State.Required Amount", "3");
    EXPECT_EQ(State(basin), "Red/3");
    Text(basin, "State.Required Amount", "4");
    // 3 units are refused with the event, exactly 4 are taken.
    SetState(jugs[0], "Red", "3");
    EXPECT_FALSE(Pour(jugs[0], basin));
    EXPECT_TRUE(Has(TakeLog(), "Basin OnIncorrectInteraction"));
    SetState(jugs[0], "Red", "4");
    ASSERT_TRUE(Pour(jugs[0], basin));
    EXPECT_EQ(State(jugs[0]), "/") << "the giver is emptied";
    EXPECT_TRUE(basin->IsSolved());
    EXPECT_TRUE(mix->IsStagePending());
    EXPECT_FALSE(mix->IsFinished()) << "the stage ends when the busy count falls to zero";
    ASSERT_TRUE(RunUntilIdle());
    GameKitLog lines = TakeLog();
    EXPECT_EQ(Count(lines, "StageFinished"), 1u);
    // The basin is the only condition on the board, so its one stage also finishes the game.
    EXPECT_EQ(Count(lines, "OnFinished"), 1u);
    EXPECT_TRUE(mix->IsFinished());
    // A solved condition refuses a matching pouring without any event.
    SetState(jugs[1], "Red", "4");
    EXPECT_FALSE(Pour(jugs[1], basin));
    EXPECT_FALSE(Has(TakeLog(), "Basin OnIncorrectInteraction"));
    // The drain empties what it lists and refuses the rest without an event.
    SetState(jugs[2], "Red", "2");
    ASSERT_TRUE(Pour(jugs[2], drain));
    EXPECT_EQ(State(jugs[2]), "/");
    // The pot is not on the drain's list. It still reads "Blue/" from the change at the top of
    // this test.
    EXPECT_FALSE(Pour(paint, drain));
    EXPECT_EQ(State(paint), "Blue/");
    lines = TakeLog();
    EXPECT_FALSE(Has(lines, "Drain OnIncorrectObjectUsed"));
    EXPECT_TRUE(Has(lines, "Drain OnCorrectInteraction"));
}

TEST_F(MixContainersKit, TheClearStateActionEmptiesItsTargetAtOnceAndAnswersFalseWithoutOne) {
    // Made without a target, so the first Execute has nothing to clear and answers false.
    auto action = Make<CMixColorsMinigameClearStateAction>("Clear");
    EXPECT_FALSE(action->Execute());
    EXPECT_FALSE(action->IsGameProgress());
    SetState(jugs[2], "Red", "3");
    jugs[2]->ShowStateChange(true);
    ASSERT_EQ(Fill(jugs[2]), "..o");
    AddGuid(action, "Target", jugs[2]);
    EXPECT_TRUE(action->Execute());
    EXPECT_EQ(State(jugs[2]), "/");
    // Clearing empties the state but remembers the colour that was there.
    EXPECT_EQ(jugs[2]->GetPreviousColor(), "Red");
    EXPECT_EQ(jugs[2]->GetOverCursor(), CMixColorsMGObject::kCloseUpCursor);
    EXPECT_EQ(Fill(jugs[2]), "...");
    for (const auto& entry : jugs[2]->GetFillPanels())
        EXPECT_EQ(entry.Lock()->GetColor().a, 0.0f);
    // No fade was started, so no frames have to run before these checks and input was never taken
    // away.
    EXPECT_EQ(mix->GetBusyCount(), 0);
    EXPECT_TRUE(AllNoInput(false));
    // A condition loses its requirement texts and keeps "Already Solved".
    Text(basin, "Already Solved", "1");
    // Replaces the target through Text, because AddGuid would add the basin behind the measure.
    Text(action, "Target", FormatGuid(basin->GetGuid()));
    EXPECT_TRUE(action->Execute());
    EXPECT_EQ(State(basin), "/");
    EXPECT_TRUE(basin->IsSolved());
}

TEST_F(MixContainersKit, TheWaterJugsSplitEightUnitsIntoFourAndFourAndTheBasinFinishesThePuzzle) {
    const auto& jug8 = jugs[0];
    const auto& jug5 = jugs[1];
    const auto& jug3 = jugs[2];
    // Reads the three amounts in the order 8, 5, 3. An empty measure adds nothing between the
    // commas, so a lone full Jug8 gives "8,,".
    const auto states = [&] { return jug8->GetAmount() + "," + jug5->GetAmount() + "," + jug3->GetAmount(); };
    DragTo(paint, jug8);
    ASSERT_TRUE(RunUntilIdle());
    RunFrames(40);
    EXPECT_EQ(states(), "8,,");
    EXPECT_EQ(Fill(jug8), ".......o");
    // The numbers are indices into jugs, not capacities: 0 is Jug8, 1 is Jug5 and 2 is Jug3.
    struct Step {
        int from;
        int to;
        const char* after;
    };
    // Each pouring moves the smaller of what the giver has and what the receiver has room for, and
    // the amounts add up to 8 in every row. In the sixth, Jug3 already holds 2 and has room for 1,
    // so Jug5 goes from 5 to 4; in the last, 1 + 3 makes 4 in Jug8.
    const Step steps[] = {{0, 1, "3,5,"}, {1, 2, "3,2,3"}, {2, 0, "6,2,"}, {1, 2, "6,,2"},
                          {0, 1, "1,5,2"}, {1, 2, "1,4,3"}, {2, 0, "4,4,"}};
    for (const Step& step : steps) {
        DragTo(jugs[step.from], jugs[step.to]);
        // Input goes off for every piece as soon as the drop is made and comes back once the busy
        // count is zero.
        EXPECT_TRUE(AllNoInput(true));
        ASSERT_TRUE(RunUntilIdle()) << step.after;
        EXPECT_EQ(states(), step.after);
        EXPECT_TRUE(AllNoInput(false)) << step.after;
    }
    // The panels after the first may still be fading when input returns, so the levels are read
    // some frames later.
    RunFrames(40);
    EXPECT_EQ(Fill(jug8), "...o....");
    EXPECT_EQ(Fill(jug5), "...o.");
    EXPECT_FALSE(Has(TakeLog(), "StageFinished"));
    DragTo(jug8, basin);
    ASSERT_TRUE(RunUntilIdle());
    const GameKitLog lines = TakeLog();
    EXPECT_EQ(Count(lines, "StageFinished"), 1u);
    EXPECT_EQ(Count(lines, "OnFinished"), 1u);
    EXPECT_TRUE(basin->IsSolved());
    // Jug8 is emptied into the basin while the other 4 units stay in Jug5.
    EXPECT_EQ(states(), ",4,");
    EXPECT_TRUE(mix->IsFinished());
    // Unlike after the pourings before, input stays off, because the game is finished.
    EXPECT_TRUE(AllNoInput(true));
}

TEST_F(MixContainersKit, AMixerWithoutPanelsAndAMeasureWithoutFillPanelsLeaveInputOn) {
    // Only the second reference is emptied; the first still names Top.
    Text(mixer, "Contents Panel 2", "");
    AddGuid(mixer, "InputObjects", paint);
    DragTo(paint, mixer);
    EXPECT_EQ(State(mixer), "Red/");
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_TRUE(AllNoInput(false));
    Text(jugs[2], "Fill state panels", "");
    DragTo(paint, jugs[2]);
    EXPECT_EQ(State(jugs[2]), "Red/3");
    // With no panel to fade, the count is zero right after the drop, without a single frame being
    // run.
    EXPECT_EQ(mix->GetBusyCount(), 0);
    EXPECT_TRUE(AllNoInput(false));
}

TEST_F(MixContainersKit, AClearStateActionOnTheMeasureJustPouredIntoTheMixerGivesInputBack) {
    AddGuid(mixer, "InputObjects", jugs[2]);
    // Hung under the mixer and named after its event; the test itself never calls Execute.
    auto clear = Make<CMixColorsMinigameClearStateAction>("OnCorrectInteraction_clear", mixer);
    AddGuid(clear, "Target", jugs[2]);
    SetState(jugs[2], "Red", "3");
    jugs[2]->ShowStateChange(true);
    DragTo(jugs[2], mixer);
    EXPECT_EQ(State(mixer), "Red/");
    EXPECT_EQ(State(jugs[2]), "/");
    EXPECT_EQ(Fill(jugs[2]), "...");
    EXPECT_EQ(mix->GetBusyCount(), 1) << "only the mixer's fade is left";
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_TRUE(AllNoInput(false));
    // Runs well past the end of the mixer's fade: a late end of the measure's own fade would move
    // the count away from zero.
    RunFrames(64);
    EXPECT_EQ(mix->GetBusyCount(), 0);
}

TEST_F(MixContainersKit, AResetAfterEachStageEmptiesMixersAndMeasuresByFadeOrAtOnce) {
    // The trailing space belongs to the field name as it is looked up, here and in "Use Fade
    // During Reset ".
    Text(mix, "Reset After Each Stage ", "1");
    // A second, unsolved condition keeps the game from finishing, so a stage can be played once
    // per pass.
    auto second = Piece<CMixColorsMGConditionObject>("Second", {700.0f, 100.0f});
    Text(second, "State.Required Color", "Blue");
    // The new condition came after SetUp, so the pieces are loaded and the minigame activated once
    // more.
    Load();
    mix->Activate();
    for (const bool fade : {true, false}) {
        SCOPED_TRACE(fade ? "fading" : "at once");
        Text(mix, "Use Fade During Reset ", fade ? "1" : "0");
        // The pass before left the basin solved, and a solved condition refuses every pouring.
        Text(basin, "Already Solved", "0");
        SetState(mixer, "Purple", "");
        SetState(jugs[1], "Red", "2");
        SetState(jugs[0], "Red", "4");
        mixer->ShowStateChange(true);
        jugs[1]->ShowStateChange(true);
        ASSERT_TRUE(Pour(jugs[0], basin));
        // The fades of the pouring end, the stage ends, the reset empties.
        for (int frame = 0; frame < 640 && !Has(log, "StageFinished"); ++frame)
            RunFrames(1);
        ASSERT_EQ(Count(TakeLog(), "StageFinished"), 1u);
        EXPECT_EQ(State(mixer), "/");
        EXPECT_EQ(State(jugs[1]), "/");
        EXPECT_EQ(State(paint), "Red/") << "sources keep their colour";
        EXPECT_EQ(State(basin), "Red/4");
        EXPECT_TRUE(basin->IsSolved());
        // With the fade on, the reset leaves work pending; without it the count is already zero.
        EXPECT_EQ(mix->GetBusyCount() > 0, fade);
        ASSERT_TRUE(RunUntilIdle());
        EXPECT_FALSE(top->IsVisible());
        EXPECT_EQ(Fill(jugs[1]), ".....");
        EXPECT_FALSE(mix->IsFinished()) << "the second condition is unsolved";
        EXPECT_TRUE(AllNoInput(false));
    }
    // The stage ending inside the hierarchy's finishing of every animation empties at once
    // though "Use Fade During Reset " is set.
    Text(mix, "Use Fade During Reset ", "1");
    Text(basin, "Already Solved", "0");
    SetState(mixer, "Purple", "");
    // Level 1 is shown first and the amount raised to 4 afterwards without showing it. The basin
    // then gets the 4 units it asks for, while the opaque panel at index 0 is the one that has to
    // fade out.
    SetState(jugs[0], "Red", "1");
    mixer->ShowStateChange(true);
    jugs[0]->ShowStateChange(true);
    // Its first panel shown, so the emptied jug's fade takes its time.
    jugs[0]->SetStateProperty(1, "4");
    ASSERT_TRUE(Pour(jugs[0], basin));
    RunFrames(20);
    ASSERT_TRUE(jugs[0]->GetFillPanels()[0].Lock()->IsFading()) << "the emptied jug fades";
    // The fade ends inside this call, which brings the busy count to zero and ends the stage
    // there. A reset that began new fades at this point would leave the count above zero.
    hierarchy->FinishAllAnimations(mix);
    EXPECT_EQ(Count(TakeLog(), "StageFinished"), 1u);
    EXPECT_EQ(State(mixer), "/");
    EXPECT_EQ(mix->GetBusyCount(), 0) << "no reset fade is left pending";
    EXPECT_TRUE(AllNoInput(false));
}

TEST_F(MixContainersKit, TheContainersRoundTripThroughTheObjectStreams) {
    // Every call hands out a new node, so no two documents share one.
    core.createXml = [] { return std::shared_ptr<IXMLNode>(std::make_shared<CXMLNodeEx>()); };
    // Values other than the empty starting ones, so that a field lost on the way would show.
    SetState(jugs[0], "Red", "6");
    Text(basin, "Already Solved", "1");
    const auto again = [this] { return MakeSecondHierarchy(); };
    ExpectObjectFormsRoundTrip(*hierarchy, "Mix.Jug8", {"Capacity", "StateProperties.Amount"}, again);
    ExpectObjectFormsRoundTrip(*hierarchy, "Mix.Mixer", {"Contents Panel 1", "Contents Panel 2"}, again);
    ExpectObjectFormsRoundTrip(*hierarchy, "Mix.Mixer.Mixable colors_1", {"Color 1", "Color 2", "Output"}, again);
    ExpectObjectFormsRoundTrip(*hierarchy, "Mix.Paint", {"Color Name", "StateProperties.Color"}, again);
    ExpectObjectFormsRoundTrip(*hierarchy, "Mix.Basin",
                               {"State.Required Color", "State.Required Amount", "Already Solved"}, again);
    // Masks out the one flag, so other flags on the field do not matter.
    EXPECT_EQ(CMixColorsMGConditionObject::StaticClassInfo()->FindField("Already Solved")->GetFlags() & kFieldFlagReported,
              kFieldFlagReported);
    // The index names the state property that the base comparison leaves out: 0 the colour, 1 the
    // amount, -1 none. So a mixer compares amounts but takes another colour, a measure compares
    // colours but takes another amount, and the basin wants both to match, which is why 3 units
    // were refused and 4 taken.
    EXPECT_EQ(mixer->GetCompareSkipIndex(), 0);
    EXPECT_EQ(jugs[0]->GetCompareSkipIndex(), 1);
    EXPECT_EQ(paint->GetCompareSkipIndex(), 0);
    EXPECT_EQ(basin->GetCompareSkipIndex(), -1);
    EXPECT_EQ(drain->GetCompareSkipIndex(), -1);
    // Compared letter for letter, the space at the end included.
    EXPECT_EQ(CMixColorsMGMeasure::StaticClassInfo()->FindField("Fill state panels")->GetDescription(),
              "Panels used to represent diffrent fill levels of measure. ");
}

} // namespace
} // namespace Velto::Test
