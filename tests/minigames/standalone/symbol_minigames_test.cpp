// The letters, the check-conditions board with its switchable fields and rotate two parts
// without the demo: the truth table of the conditions, the fields' switches, drags, flings
// and the finish-all pass, the letters' two stages and their skip, the seeded deal, the turns
// and the colour locks, and the saved state through the XML object form.
#include "minigames/framework/minigame_fixture.h"

#include "core/random.h"
#include "hierarchy/hierarchy.h"
#include "input/gesture_event_info.h"
#include "io/xml_node_ex.h"
#include "minigames/standalone/check_conditions_minigame.h"
#include "minigames/standalone/letters_minigame.h"
#include "minigames/standalone/rotate_two_parts_minigame.h"
#include "minigames/standalone/switchable_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_property.h"
#include "scripting/condition.h"
#include "support/object_round_trip.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>

namespace Velto::Test {

// A condition whose answer the test sets.
class CSymbolTestCondition : public CCondition {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    bool Check() override { return holds; }
    bool holds = true;
};
VELTO_RTTI_CLASS(CSymbolTestCondition, CCondition, "CSymbolTestCondition", 0);

// An object that animates whatever is done to it.
class CEndlessAnimation : public CHierarchyObject2D {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    // Overriding one overload hides the base's others of that name, so the using line below brings
    // them back into this class.
    bool IsAnimating() const override { return true; }
    using CHierarchyObject2D::IsAnimating;
    void StopAnimations() override { ++stops; }
    // Counts the calls, as nothing here ever stops: the finish pass sees the object animating in
    // each round and asks again.
    std::int32_t stops = 0;
};
VELTO_RTTI_CLASS(CEndlessAnimation, CHierarchyObject2D, "CEndlessAnimation", 0);

namespace {

using Names = std::vector<std::string>;

// The designer events of the log ("On..."), without the framework's lines.
Names Events(const Names& log) {
    Names events;
    for (const std::string& line : log)
        if (line.rfind("On", 0) == 0)
            events.push_back(line);
    return events;
}

// Compares whole lines, so a longer line that merely contains the name is not counted.
std::size_t Count(const Names& log, const std::string& name) {
    return static_cast<std::size_t>(std::count(log.begin(), log.end(), name));
}

// Shared base of the fixtures below. Its SetUp asks for the class infos before the kit starts and
// gives the core a maker of XML nodes, which the saved-state test relies on.
class SymbolMinigamesTest : public MinigameKit {
protected:
    void SetUp() override {
        for (const auto& info : {CCheckConditionsMinigame::StaticClassInfo(), CSwitchableField::StaticClassInfo(),
                                 CLettersMinigame::StaticClassInfo(), CLetterItem::StaticClassInfo(),
                                 CLetterItemBox::StaticClassInfo(), CRotateTwoPartsMinigame::StaticClassInfo(),
                                 CRotatingPart::StaticClassInfo(), CSymbolTestCondition::StaticClassInfo(),
                                 CEndlessAnimation::StaticClassInfo()})
            ASSERT_TRUE(info);
        MinigameKit::SetUp();
        core.createXml = [] { return CreateXMLNode(); };
    }
    // A frame is 1/64 of a second, which the timing checks below count on: 16 frames are a quarter
    // of a second.
    void Frames(int count) { RunFrames(count); }
};

// Check conditions

TEST_F(SymbolMinigamesTest, TheConditionsDecideByModeAndGroupContent) {
    // Without a group the board finishes in both modes. With one, "all" fails on the first
    // condition that does not hold and "any" needs one that does. Members that are no conditions
    // count for neither, so "xx" passes "all" and fails "any".
    struct Case {
        const char* label;
        // "T" and "F" conditions, "x" a member that is no condition; "-" no group at all.
        std::string group;
        bool allMustHold;
        bool finishes;
    };
    const Case cases[] = {
        {"no group, any", "-", false, true},
        {"no group, all", "-", true, true},
        {"only non-conditions, all", "xx", true, true},
        {"only non-conditions, any", "xx", false, false},
        {"T, any", "T", false, true},
        {"T, all", "T", true, true},
        {"F, any", "F", false, false},
        {"F, all", "F", true, false},
        {"F then T, any", "FT", false, true},
        {"F then T, all", "FT", true, false},
    };
    for (const Case& c : cases) {
        const auto board = Make<CCheckConditionsMinigame>("Board");
        LogEvent(board, "OnFinished");
        board->SetAllConditionsRequired(c.allMustHold);
        if (c.group != "-") {
            const auto group = Make<CHierarchyObject>("Conditions", board);
            for (const char member : c.group) {
                if (member == 'x') {
                    Make<CHierarchyObject>("Plain", group);
                    continue;
                }
                Make<CSymbolTestCondition>(std::string(1, member), group)->holds = member == 'T';
            }
        }
        // A frame before Activate shows that even a board whose conditions hold is not judged
        // until it plays.
        Frames(1);
        EXPECT_FALSE(board->IsFinished()) << c.label << ": not before it plays";
        board->Activate();
        Frames(1);
        EXPECT_EQ(board->IsFinished(), c.finishes) << c.label;
        EXPECT_EQ(Count(TakeLog(), "OnFinished"), c.finishes ? 1u : 0u) << c.label;
        // The next case builds another "Board", so this one is removed to keep the cases apart.
        hierarchy->DeleteObject(board);
    }
}

TEST_F(SymbolMinigamesTest, TheConditionsGroupTakesTheUnderscoredChildrenAndTheSkipSolvesNothing) {
    const auto board = Make<CCheckConditionsMinigame>("Board");
    for (const char* event : {"OnFinished", "OnSkipped"})
        LogEvent(board, event);
    board->SetAllConditionsRequired(true);
    // The condition hangs directly under the board, with no "Conditions" group above it. If the
    // underscored name were not taken as part of the group, the board would have no group and
    // finish on its first frame.
    const auto extra = Make<CSymbolTestCondition>("Conditions_extra", board);
    extra->holds = false;
    board->Activate();
    board->Skip();
    Frames(3);
    const Names log = TakeLog();
    EXPECT_EQ(Count(log, "OnSkipped"), 1u);
    EXPECT_EQ(Count(log, "trigger Minigame skipped"), 0u) << "the kit's board logs no triggers";
    EXPECT_FALSE(board->IsFinished()) << "the skip runs only its reactions";
    EXPECT_TRUE(board->IsActive());
    // The board is still active after the skip, so one frame is enough for the usual check to see
    // the change and finish.
    extra->holds = true;
    Frames(1);
    EXPECT_TRUE(board->IsFinished()) << "then the normal check judges them";
    board->Reset();
    EXPECT_TRUE(board->IsFinished());
}

// Switchable field

class SwitchableFieldTest : public SymbolMinigamesTest {
protected:
    void SetUp() override {
        SymbolMinigamesTest::SetUp();
        store = Make<CPanel>("Store");
        store->SetPosition({500.0f, 0.0f});
        field = MakeField("Field", 4);
    }
    // The symbols are separate objects that start in the store, and the field knows them only
    // through its list. The position is left to the caller: setting currentPosition moves no
    // symbol by itself. A switch of 0.5 seconds takes 32 frames.
    std::shared_ptr<CSwitchableField> MakeField(const std::string& name, int symbols) {
        auto made = Make<CSwitchableField>(name);
        made->SetPosition({100.0f, 100.0f});
        made->SetWidth(40.0f);
        made->SetHeight(40.0f);
        for (int i = 0; i < symbols; ++i) {
            const auto symbol = Make<CPanel>(name + " symbol " + std::to_string(i));
            symbol->SetWidth(40.0f);
            symbol->SetHeight(40.0f);
            symbol->SetPositionAbsolute(store->GetPositionAbsolute());
            made->objects.emplace_back(symbol);
        }
        made->widgetStore = store;
        made->switchDuration = 0.5f;
        made->validObjects = {2};
        for (const char* event : {"OnSwitchSymbol", "OnSymbolSwitched", "OnSolved"})
            LogEvent(made, event);
        return made;
    }
    std::shared_ptr<CHierarchyObject2D> Symbol(int i) const { return field->objects[static_cast<std::size_t>(i)].Lock(); }
    // Frames until the switch ends (the timer runs in 1/64 s steps).
    void Settle() { Frames(static_cast<int>(std::ceil(field->switchDuration * 64.0f)) + 2); }

    std::shared_ptr<CPanel> store;
    std::shared_ptr<CSwitchableField> field;
};

TEST_F(SwitchableFieldTest, SwitchesWrapAroundTheListBothWays) {
    struct Case {
        std::int32_t from;
        bool next;
        std::int32_t to;
    };
    // With four symbols the step back from 0 lands on 3 and the step on from 3 lands on 0; the
    // other two cases stay inside the list.
    for (const Case& c : {Case{0, false, 3}, Case{3, true, 0}, Case{1, true, 2}, Case{2, false, 1}}) {
        field->currentPosition = c.from;
        c.next ? field->SwitchToNext() : field->SwitchToPrev();
        EXPECT_EQ(field->currentPosition, c.to) << c.from << (c.next ? " next" : " prev");
        // The switch has to end here, so that the next case starts from a field at rest.
        Settle();
    }
}

TEST_F(SwitchableFieldTest, ASwitchFliesItsSymbolsFiresItsEventsInOrderAndIgnoresClicksMeanwhile) {
    field->currentPosition = 1;
    // The click moves the position from 1 to 2 at once and sets started, while the symbols still
    // have to fly. The position alone therefore does not say that the field is solved.
    field->MouseClick(0, {});
    EXPECT_EQ(field->currentPosition, 2);
    EXPECT_TRUE(field->started);
    EXPECT_EQ(TakeLog(), (Names{"OnSwitchSymbol"}));
    EXPECT_TRUE(field->IsSwitching());
    EXPECT_FALSE(field->IsSolved()) << "not while switching, on a valid position";
    field->MouseClick(0, {});
    EXPECT_EQ(field->currentPosition, 2) << "a click during the switch is ignored";
    Frames(16);
    EXPECT_TRUE(TakeLog().empty()) << "a quarter of a second in";
    Settle();
    // Both events wait for the end of the flight, the general one first. The second comes only
    // because 2 is a valid index; the switch to 3 below ends without it.
    EXPECT_EQ(TakeLog(), (Names{"OnSymbolSwitched", "OnSolved"}));
    EXPECT_TRUE(field->IsSolved());
    // The symbol of index 2 stands on the field, the one of index 1 in the store.
    EXPECT_EQ(Symbol(2)->GetPositionAbsolute().x, field->GetPositionAbsolute().x);
    EXPECT_EQ(Symbol(1)->GetPositionAbsolute().x, store->GetPositionAbsolute().x);
    field->SwitchToNext();
    Settle();
    EXPECT_EQ(TakeLog(), (Names{"OnSwitchSymbol", "OnSymbolSwitched"})) << "position 3 is not valid";
}

TEST_F(SwitchableFieldTest, IsSolvedIsFalseWhilePressedSwitchingOrCollapsedAndNotStarted) {
    field->currentPosition = 2;
    EXPECT_TRUE(field->IsSolved());
    SGestureEventInfo press;
    press.source = 8;
    press.kind = kGesturePress;
    field->SimpleTouchStart(press);
    EXPECT_FALSE(field->IsSolved()) << "pressed";
    // A copy of the press with just the kind changed, so the release is refused because of the
    // kind and nothing else.
    SGestureEventInfo tap = press;
    tap.kind = kGestureTap;
    field->SimpleTouchEnd(tap);
    EXPECT_FALSE(field->IsSolved()) << "another gesture does not release the press";
    field->SimpleTouchEnd(press);
    EXPECT_TRUE(field->IsSolved());
    // A field that starts collapsed shows no symbol until it is first used, so its valid position
    // does not count until started is set.
    field->startCollapsed = true;
    EXPECT_FALSE(field->IsSolved()) << "collapsed, not started";
    field->started = true;
    EXPECT_TRUE(field->IsSolved());
    field->validObjects.clear();
    EXPECT_FALSE(field->IsSolved()) << "no valid objects";
}

TEST_F(SwitchableFieldTest, ASlowReleaseGlidesBackAndAFastOneFlingsCappedOntoTheNextSymbol) {
    // A symbol taller than the field scrolls.
    Symbol(0)->SetHeight(100.0f);
    field->currentPosition = 0;
    // The symbol is placed by hand, since setting the position leaves it in the store.
    Symbol(0)->SetPositionAbsolute(field->GetPositionAbsolute());
    SDragGestureEventInfo drag;
    drag.position = {110.0f, 130.0f};
    field->DragStart(drag);
    ASSERT_TRUE(field->IsDragging());
    drag.position = {110.0f, 120.0f};
    drag.velocity = {0.0f, -10.0f};
    field->DragUpdate(drag);
    EXPECT_FLOAT_EQ(field->GetScrollOffset(), 10.0f) << "dragged up by 10";
    field->DragEnd(drag);
    EXPECT_FALSE(field->IsDragging());
    EXPECT_EQ(field->currentPosition, 0);
    Settle();
    // A glide back fires no "OnSwitchSymbol", because the position does not change; only the end
    // of the movement is reported. The symbol is then back at offset 0.
    EXPECT_EQ(TakeLog(), (Names{"OnSymbolSwitched"})) << "the glide back ends like a switch";
    EXPECT_EQ(Symbol(0)->GetPositionAbsolute().y, field->GetPositionAbsolute().y);

    drag.position = {110.0f, 130.0f};
    field->DragStart(drag);
    drag.position = {110.0f, 125.0f};
    // The release is faster than the field allows, so the fling starts at the cap and not at 2000.
    // Left alone it would run about 281 units, 750 squared over 2000, far more than the 60 that
    // this symbol can scroll.
    drag.velocity = {0.0f, -2000.0f};
    field->DragUpdate(drag);
    field->DragEnd(drag);
    ASSERT_TRUE(field->IsFlinging());
    EXPECT_FLOAT_EQ(field->GetFlingSpeed(), CSwitchableField::kMaxFlingSpeed);
    // 750 slowing by 1000/s² stops below 5 after about 0.745 s, unless a limit comes first.
    EXPECT_TRUE([&] {
        // At most 64 frames, one second, so a fling that never ends fails the test instead of
        // hanging it.
        for (int i = 0; i < 64 && field->IsFlinging(); ++i)
            Frames(1);
        return !field->IsFlinging();
    }());
    EXPECT_EQ(field->currentPosition, 1) << "the fling lands on the next symbol";
    EXPECT_EQ(Count(TakeLog(), "OnSwitchSymbol"), 1u);
}

TEST_F(SwitchableFieldTest, LoadingFliesTheInitialSymbolInUnlessCollapsed) {
    for (const bool collapsed : {false, true}) {
        const auto loaded = MakeField(collapsed ? "Collapsed" : "Open", 3);
        loaded->initialObject = 1;
        loaded->startCollapsed = collapsed;
        // Symbol 1 is put where neither the field nor the store is. Wherever it ends, the load
        // must have moved it there: onto the field, or into the store when collapsed.
        loaded->objects[1].Lock()->SetPositionAbsolute({0.0f, 0.0f});
        TakeLog();
        loaded->OnLoaded();
        // The position takes the initial index in both cases; being collapsed only keeps the
        // symbol off the field.
        EXPECT_EQ(loaded->currentPosition, 1);
        EXPECT_EQ(TakeLog(), collapsed ? Names{} : Names{"OnSwitchSymbol"}) << collapsed;
        Frames(40);
        for (int i = 0; i < 3; ++i) {
            const bool shown = !collapsed && i == 1;
            EXPECT_EQ(loaded->objects[static_cast<std::size_t>(i)].Lock()->GetPositionAbsolute().x,
                      shown ? loaded->GetPositionAbsolute().x : store->GetPositionAbsolute().x)
                << collapsed << " symbol " << i;
        }
    }
}

TEST_F(SwitchableFieldTest, AFinishPassWithBitEightSolvesTheSolvableFieldsAndEndsForTheOthers) {
    // Two fields that the pass cannot solve: one has no valid index, the other names index 7 in a
    // list of three. Both have to keep position 0 and stay silent, which is why the events below
    // are counted once.
    const auto noValid = MakeField("No valid", 3);
    noValid->validObjects.clear();
    const auto outOfRange = MakeField("Out of range", 3);
    outOfRange->validObjects = {7};
    field->currentPosition = 0;
    // The pass jumps the field from 0 to its valid index 2 and completes the switch before it
    // returns. No frame runs before the checks.
    hierarchy->FinishAllAnimations(nullptr, 8);
    EXPECT_TRUE(field->IsSolved());
    EXPECT_EQ(field->currentPosition, 2);
    EXPECT_TRUE(field->started);
    EXPECT_EQ(Symbol(2)->GetPositionAbsolute().x, field->GetPositionAbsolute().x);
    EXPECT_EQ(noValid->currentPosition, 0);
    const Names log = TakeLog();
    EXPECT_EQ(Count(log, "OnSolved"), 1u) << "only the solved field says so";
    EXPECT_EQ(Count(log, "OnSymbolSwitched"), 1u) << "the pass leaves the unsolvable fields alone";
    EXPECT_EQ(outOfRange->currentPosition, 0);
    // Without bit 8 an unsolved field is left alone.
    field->currentPosition = 0;
    // The same unsolved field with another bit: the pass must not move it to its solution.
    hierarchy->FinishAllAnimations(nullptr, 1);
    EXPECT_EQ(field->currentPosition, 0);
}

TEST_F(SwitchableFieldTest, ASwitchThatCannotBeAnimatedEndsAtOnce) {
    struct Case {
        const char* label;
        float duration;
        bool storeResolves;
        bool placed;
    };
    // With no time to fly, the symbols go straight to their places. With no store nothing is
    // placed at all, yet the position moves from 1 to 2, the events fire and the field counts as
    // solved.
    for (const Case& c : {Case{"zero duration", 0.0f, true, true}, Case{"negative duration", -1.0f, true, true},
                          Case{"no store", 0.5f, false, false}}) {
        const auto made = MakeField(c.label, 3);
        made->switchDuration = c.duration;
        if (!c.storeResolves)
            made->widgetStore = reference_ptr<CHierarchyObject2D>();
        made->currentPosition = 1;
        made->SwitchToNext();
        EXPECT_FALSE(made->IsSwitching()) << c.label;
        EXPECT_FALSE(made->IsBusy()) << c.label;
        EXPECT_TRUE(made->IsSolved()) << c.label;
        EXPECT_EQ(TakeLog(), (Names{"OnSwitchSymbol", "OnSymbolSwitched", "OnSolved"})) << c.label;
        EXPECT_EQ(made->objects[2].Lock()->GetPositionAbsolute().x == made->GetPositionAbsolute().x, c.placed) << c.label;
        // A switch that ended at once must not leave the field busy, or this call would be lost.
        // With three symbols the step from 2 wraps to 0.
        made->SwitchToNext();
        EXPECT_EQ(made->currentPosition, 0) << c.label << ": the next switch is taken";
        TakeLog();
    }
}

TEST_F(SymbolMinigamesTest, TheFinishPassIsCappedForAnObjectThatNeverStops) {
    const auto endless = Make<CEndlessAnimation>("Endless");
    hierarchy->FinishAllAnimations(nullptr, 8);
    // One stop for each round: the object still animates after every one, so only the cap can end
    // the pass.
    EXPECT_EQ(endless->stops, CHierarchy::kFinishRoundCap) << "the pass ended after its cap";
}

// Letters

class LettersTest : public SymbolMinigamesTest {
protected:
    void SetUp() override {
        SymbolMinigamesTest::SetUp();
        board = Make<CLettersMinigame>("Letters");
        for (const char* event : {"OnFinished", "OnFirstPartCompleted"})
            LogEvent(board, event);
    }
    // The object's name begins with "L" for the boxes' test, while specialName is what the win
    // compares with a box's target. The two textures serve the two stages.
    std::shared_ptr<CLetterItem> Letter(const std::string& name, const std::string& special) {
        // The boxes' own pattern "L" takes every letter.
        auto letter = Make<CLetterItem>("L" + name, board);
        letter->specialName = special;
        letter->SetTexture(name + ".png");
        letter->secondTextureName = name + "2.png";
        return letter;
    }
    // The target goes into goodItemPattern and decides the win; itemPattern only decides what the
    // box lets in. So a wrong letter can be inserted, which the tests need. The last argument puts
    // the box in stage two.
    std::shared_ptr<CLetterItemBox> Box(const std::string& name, const std::string& target, bool special) {
        auto box = Make<CLetterItemBox>(name, board);
        box->goodItemPattern = target;
        box->itemPattern = "L";
        box->specialBox = special;
        box->SetWidth(20.0f);
        box->SetHeight(20.0f);
        for (const char* event : {"OnGoodItemInsertedAndFlightFinished", "OnItemInsertedToEmptyBox",
                                  "OnItemInsertedToBoxWithOtherObject"})
            LogEvent(box, event);
        return box;
    }
    // "-" stands for an empty box, so that a failed check prints something readable.
    static std::string Holding(const CLetterItemBox& box) {
        const auto item = box.GetInsertedItem();
        return item ? item->GetName() : "-";
    }

    std::shared_ptr<CLettersMinigame> board;
};

TEST_F(LettersTest, StageOneOpensTheNormalBoxesAndItsWinSwapsTheBoxesForStageTwo) {
    const auto a = Letter("A", "a");
    const auto b = Letter("B", "b");
    const auto n1 = Box("N1", "a", false);
    const auto n2 = Box("N2", "b", false);
    const auto s1 = Box("S1", "b", true);
    const auto s2 = Box("S2", "a", true);
    board->Activate();
    EXPECT_EQ(board->GetLetters().size(), 2u);
    EXPECT_EQ(board->GetBoxes().size(), 4u);
    EXPECT_TRUE(n1->IsInputEnabled() && n2->IsInputEnabled());
    EXPECT_FALSE(s1->IsInputEnabled() || s2->IsInputEnabled());
    // The letters go in crosswise first: N1 wants "a" and gets B. That gives one state with a
    // letter still unplaced and one with both placed wrongly, and neither may end the stage.
    ASSERT_TRUE(n1->InsertItem(b));
    Frames(2);
    EXPECT_FALSE(board->firstPartCompleted) << "a letter in no box";
    ASSERT_TRUE(n2->InsertItem(a));
    Frames(2);
    EXPECT_FALSE(board->firstPartCompleted) << "both placed, both wrong";
    // The references are cleared directly, which empties the boxes without going through a click
    // or a removal.
    n1->insertedItem = reference_ptr<CItem>();
    n2->insertedItem = reference_ptr<CItem>();
    ASSERT_TRUE(n1->InsertItem(a));
    ASSERT_TRUE(n2->InsertItem(b));
    TakeLog();
    // The win is judged by the frame, not by the insertion, so one frame has to run after the last
    // letter goes in.
    Frames(1);
    EXPECT_TRUE(board->firstPartCompleted);
    EXPECT_EQ(TakeLog(), (Names{"OnFirstPartCompleted"}));
    EXPECT_FALSE(n1->IsInputEnabled() || n2->IsInputEnabled());
    EXPECT_TRUE(s1->IsInputEnabled() && s2->IsInputEnabled());
    EXPECT_FALSE(board->IsFinished()) << "the special boxes count from the next frame";
    // The letters still sit in the closed normal boxes after the swap; emptying those frees both
    // for the special boxes, whose targets are the other way round.
    n1->insertedItem = reference_ptr<CItem>();
    n2->insertedItem = reference_ptr<CItem>();
    ASSERT_TRUE(s1->InsertItem(b));
    ASSERT_TRUE(s2->InsertItem(a));
    Frames(1);
    EXPECT_TRUE(board->IsFinished());
    EXPECT_EQ(Count(TakeLog(), "OnFinished"), 1u);
    for (const auto& box : {n1, n2, s1, s2})
        EXPECT_FALSE(box->IsInputEnabled()) << box->GetName() << ": every box closes";
}

TEST_F(LettersTest, TheWinMatchIsExactWhileTheBoxTakesByPrefix) {
    struct Case {
        const char* special;
        bool wins;
    };
    // The box wants "ab". "AB" shows that case matters, "abc" that a longer name starting with the
    // target does not do, and "a" that a part of it does not either.
    for (const Case& c : {Case{"ab", true}, Case{"AB", false}, Case{"abc", false}, Case{"a", false}}) {
        // Letter and Box put their objects under the fixture's board, so it has to be replaced
        // before they are called.
        board = Make<CLettersMinigame>("Letters");
        LogEvent(board, "OnFirstPartCompleted");
        const auto letter = Letter("L", c.special);
        const auto box = Box("Box", "ab", false);
        // A box with an empty target stays empty here and must not hold up the win of the first
        // case.
        Box("Ignored", "", false);
        board->Activate();
        ASSERT_TRUE(box->InsertItem(letter)) << c.special << ": the box's own test takes it";
        Frames(1);
        EXPECT_EQ(board->firstPartCompleted, c.wins) << c.special;
        EXPECT_EQ(Count(TakeLog(), "OnFirstPartCompleted"), c.wins ? 1u : 0u) << c.special;
        hierarchy->DeleteObject(board);
    }
}

TEST_F(LettersTest, AcceptingSetsTheStageIconAndTheDisplayPanel) {
    const auto a = Letter("A", "a");
    const auto panel = Make<CPanel>("Shown");
    const auto normal = Box("N", "a", false);
    const auto special = Box("S", "a", true);
    special->letterDisplayPanel = panel;
    // The test has a side effect: accepting a letter sets its icon to the first texture for a
    // normal box and to the second for a special one. The display panel gets the first texture
    // even though its box is special.
    EXPECT_TRUE(normal->AcceptsItem(a));
    EXPECT_EQ(a->GetIconImage(), "A.png");
    EXPECT_TRUE(special->AcceptsItem(a));
    EXPECT_EQ(a->GetIconImage(), "A2.png");
    EXPECT_EQ(panel->GetTextureName(), "A.png");
    // "Plain" does not begin with "L", and as it is no letter there is no icon or panel to set
    // either.
    const auto plain = Make<CItem>("Plain", board);
    EXPECT_FALSE(special->AcceptsItem(plain)) << "only the inherited test";
}

TEST_F(LettersTest, TheBoxEventsFollowTheUseAndTheFlightsEnd) {
    const auto a = Letter("A", "a");
    const auto b = Letter("B", "b");
    const auto box = Box("N", "a", false);
    box->ItemReturnedToMap();
    EXPECT_TRUE(TakeLog().empty()) << "an empty box fires nothing";
    ASSERT_TRUE(box->InsertItem(a));
    TakeLog();
    // Stands for the end of the letter's flight. The box holds its own letter, so the event for a
    // good item comes ahead of the general one.
    box->ItemReturnedToMap();
    EXPECT_EQ(TakeLog(), (Names{"OnGoodItemInsertedAndFlightFinished", "OnItemInsertedToEmptyBox"}));
    // The box is occupied by A, so B does not get in. The events judge what the box holds after
    // the use, not the item that was offered.
    box->UseOnObject(b);
    EXPECT_EQ(TakeLog(), (Names{"OnGoodItemInsertedAndFlightFinished", "OnItemInsertedToBoxWithOtherObject"}))
        << "fired after the refused use too: the box still holds its own letter";
    // With the wrong letter inside, the event for a good item is left out and the general one
    // remains.
    box->insertedItem = b;
    box->ItemReturnedToMap();
    EXPECT_EQ(TakeLog(), (Names{"OnItemInsertedToEmptyBox"}));
}

TEST_F(LettersTest, AClickOnABoxWhoseLetterStillFliesIsIgnored) {
    const auto a = Letter("A", "a");
    // A box whose good items are the letters: taking one back out fires "Good Item Removed".
    const auto box = Box("N", "L", false);
    LogEvent(box, "Good Item Removed");
    ASSERT_TRUE(box->InsertItem(a));
    // The letter on its way into the box, as the inventory's flight marks it.
    a->OnFlightStart();
    ASSERT_TRUE(a->IsFlying());
    std::set<std::int32_t> kinds;
    // The set is only added to, and the same one is passed again after the landing. It has to be
    // empty here for that later check to mean anything.
    box->GetExpectedGestures(kinds);
    EXPECT_TRUE(kinds.empty()) << "no gesture while it flies";
    TakeLog();
    box->MouseClick(0, box->GetPositionAbsolute());
    EXPECT_EQ(Holding(*box), "LA") << "the letter stays on its way in";
    EXPECT_TRUE(a->IsFlying());
    // An empty log also proves that "Good Item Removed" did not fire, so the click never began to
    // take the letter out.
    EXPECT_TRUE(TakeLog().empty());
    a->OnFlightEnd();
    ASSERT_FALSE(a->IsFlying());
    EXPECT_EQ(Holding(*box), "LA");
    box->GetExpectedGestures(kinds);
    EXPECT_FALSE(kinds.empty()) << "once it has landed the box takes gestures again";
}

TEST_F(LettersTest, TheSkipPlacesMatchingLettersFirstThenFillsInListOrderAndFinishes) {
    const auto x = Letter("X", "x");
    const auto a = Letter("A", "a");
    const auto b = Letter("B", "b");
    const auto n1 = Box("N1", "", false);
    const auto n2 = Box("N2", "a", false);
    const auto s1 = Box("S1", "b", true);
    const auto s2 = Box("S2", "", true);
    board->Activate();
    // B starts in the wrong box. The skip has to take it out of N2, as A belongs there, and move
    // it to S1, whose target it matches.
    ASSERT_TRUE(n2->InsertItem(b));
    TakeLog();
    board->Skip();
    // No target matches X, so it is left over from the matching and fills the first free box in
    // the list, N1. That uses up the three letters, and S2 stays empty.
    EXPECT_EQ(Holding(*n1), "LX");
    EXPECT_EQ(Holding(*n2), "LA");
    EXPECT_EQ(Holding(*s1), "LB");
    EXPECT_EQ(Holding(*s2), "-") << "no letter left";
    EXPECT_TRUE(board->IsFinished());
    // The skip goes straight to the end without passing through stage one, so neither the flag nor
    // its event appears.
    EXPECT_FALSE(board->firstPartCompleted);
    const Names log = TakeLog();
    EXPECT_EQ(Count(log, "OnFirstPartCompleted"), 0u);
    EXPECT_EQ(Count(log, "OnFinished"), 1u);
}

TEST_F(LettersTest, AReactivationAfterStageOneKeepsTheSpecialBoxesOpenAndStageTwoWins) {
    const auto a = Letter("A", "a");
    const auto n = Box("N", "a", false);
    const auto s = Box("S", "a", true);
    board->Activate();
    ASSERT_TRUE(n->InsertItem(a));
    Frames(1);
    ASSERT_TRUE(board->firstPartCompleted);
    board->Deactivate();
    // The flag firstPartCompleted survives the deactivation and decides which boxes open. A fresh
    // start would open N again and shut S.
    board->Activate();
    EXPECT_TRUE(s->IsInputEnabled());
    EXPECT_FALSE(n->IsInputEnabled());
    n->insertedItem = reference_ptr<CItem>();
    ASSERT_TRUE(s->InsertItem(a));
    Frames(1);
    EXPECT_TRUE(board->IsFinished());
}

TEST_F(LettersTest, WithoutBoxesOnlyASkipEnds) {
    Letter("A", "a");
    board->Activate();
    // With no box there is nothing left unfilled, but that must not count as a win.
    Frames(3);
    EXPECT_FALSE(board->IsFinished());
    board->Skip();
    EXPECT_TRUE(board->IsFinished());
}

// Rotate two parts

class RotateTwoPartsTest : public SymbolMinigamesTest {
protected:
    void SetUp() override {
        SymbolMinigamesTest::SetUp();
        board = Make<CRotateTwoPartsMinigame>("Parts");
        for (const char* event : {"OnFinished", "OnYellowSolved", "OnBlueSolved"})
            LogEvent(board, event);
    }
    // The group passed in decides the part's side and colour; the part itself knows neither. The
    // board's vector gets the reference, and being a child of the board alone would not put it in
    // a group.
    std::shared_ptr<CRotatingPart> Part(const std::string& name, std::vector<reference_ptr<CRotatingPart>>& group) {
        auto part = Make<CRotatingPart>(name, board);
        group.emplace_back(part);
        return part;
    }
    // 60 frames are about 0.94 seconds and a turn takes about 0.785, so exactly one turn has ended
    // when this returns.
    void Turn(bool left) {
        left ? board->RotateLeftPart() : board->RotateRightPart();
        Frames(60);
    }

    std::shared_ptr<CRotateTwoPartsMinigame> board;
};

TEST_F(RotateTwoPartsTest, TheSeededDealFollowsTheGroupOrderAndRedrawsTheCorrectAngle) {
    board->rightYellowCorrect = 90;
    board->leftYellowCorrect = 45;
    board->rightBlueCorrect = 0;
    board->leftBlueCorrect = 315;
    // Two parts share the first group. If the deal drew for each part instead of each group, the
    // draws of the later groups would shift and no longer match the list below.
    const auto ry1 = Part("RY1", board->rightYellow);
    const auto ry2 = Part("RY2", board->rightYellow);
    const auto ly = Part("LY", board->leftYellow);
    const auto rb = Part("RB", board->rightBlue);
    const auto lb = Part("LB", board->leftBlue);
    // The same draws by hand: one per group, drawn again while equal to its correct angle.
    EngineSeedRand(178);
    std::vector<int> expected;
    // The order of the correct angles is the order of the draws: right yellow, left yellow, right
    // blue, left blue. A redraw uses up a random number, so a different order would change the
    // angles that follow.
    for (const std::uint32_t correct : {90u, 45u, 0u, 315u}) {
        int angle = 0;
        do
            angle = (EngineRand() % 8) * 45;
        while (static_cast<std::uint32_t>(angle) == correct);
        expected.push_back(angle);
    }
    // Seeded again, so the board starts from the same first number as the loop above.
    EngineSeedRand(178);
    board->Activate();
    EXPECT_TRUE(board->loaded);
    EXPECT_EQ(ry1->currentAngle, expected[0]);
    EXPECT_EQ(ry2->currentAngle, expected[0]) << "one angle for the whole group";
    EXPECT_EQ(ly->currentAngle, expected[1]);
    EXPECT_EQ(rb->currentAngle, expected[2]);
    EXPECT_EQ(lb->currentAngle, expected[3]);
    EXPECT_EQ(ry1->correctAngle, 90);
    EXPECT_EQ(lb->correctAngle, 315);
    // currentAngle is in whole degrees, while the panel's rotation is in radians.
    EXPECT_NEAR(ly->GetRotation(), expected[1] * 3.1415927f / 180.0f, 1e-5f);

    // A second board whose "Loaded" is set keeps its angles.
    const auto kept = Make<CRotateTwoPartsMinigame>("Kept");
    const auto part = Make<CRotatingPart>("P", kept);
    part->currentAngle = 135;
    kept->rightYellow.emplace_back(part);
    // "Loaded" marks an attempt already dealt, so the activation must not draw again; 135 stays.
    kept->loaded = true;
    kept->Activate();
    EXPECT_EQ(part->currentAngle, 135);
}

// A stored turn past the int range met a plain conversion when a rotation ended (the
// sanitized build stopped there); it saturates and still reduces to a whole turn's angle.
TEST_F(RotateTwoPartsTest, AStoredTurnPastTheIntRangeEndsOnAnAngleOfAWholeTurn) {
    const auto part = Part("Far", board->leftYellow);
    for (const float wild : {3e30f, -3e30f, std::numeric_limits<float>::infinity()}) {
        part->SetRotation(wild);
        // The end of a turn works out currentAngle anew from the panel's rotation, so calling it
        // by hand tests the conversion without running a turn.
        part->OnRotationFinished();
        EXPECT_TRUE(part->currentAngle >= 0 && part->currentAngle < 360) << wild << " gives " << part->currentAngle;
    }
}

TEST_F(RotateTwoPartsTest, TheStateShowsItsLayers) {
    const auto y = Part("Y", board->leftYellow);
    const auto b = Part("B", board->rightBlue);
    // While the board is inactive, choosing a state hides nothing, so both layers are still
    // visible.
    board->SetStateBlue();
    EXPECT_TRUE(y->IsVisibleLocal() && b->IsVisibleLocal()) << "not while inactive";
    board->Activate();
    struct Case {
        void (CRotateTwoPartsMinigame::*set)();
        std::int32_t state;
        bool yellow;
        bool blue;
    };
    // The colour alone decides what shows, not the side: the yellow part here is a left one and
    // the blue part a right one.
    for (const Case& c : {Case{&CRotateTwoPartsMinigame::SetStateYellow, 0, true, false},
                          Case{&CRotateTwoPartsMinigame::SetStateBlue, 1, false, true},
                          Case{&CRotateTwoPartsMinigame::SetStateBoth, 2, true, true}}) {
        (board.get()->*c.set)();
        EXPECT_EQ(board->currentState, c.state);
        EXPECT_EQ(y->IsVisibleLocal(), c.yellow) << c.state;
        EXPECT_EQ(b->IsVisibleLocal(), c.blue) << c.state;
    }
}

TEST_F(RotateTwoPartsTest, ATurnTakesAnEighthAtOneRadianPerSecondAndIsNotRestarted) {
    const auto part = Part("Y", board->leftYellow);
    board->leftYellowCorrect = 90;
    // Set before the activation so that no random angle is dealt and the part starts at 0. The
    // correct angle of 90 keeps the first turn, to 45, from solving the colour.
    board->loaded = true;
    part->correctAngle = 90;
    board->Activate();
    board->RotateLeftPart();
    EXPECT_TRUE(part->IsTurning());
    Frames(25);
    EXPECT_NEAR(part->GetRemaining(), CRotatingPart::kEighthTurn - 25.0f / 64.0f, 1e-5f);
    // A second call in the middle of a turn must neither start it afresh nor add to it, so what
    // remains is the same as before.
    board->RotateLeftPart();
    EXPECT_NEAR(part->GetRemaining(), CRotatingPart::kEighthTurn - 25.0f / 64.0f, 1e-5f) << "not restarted";
    Frames(25);
    EXPECT_TRUE(part->IsTurning()) << "50 frames: 0.78125 s";
    Frames(1);
    EXPECT_FALSE(part->IsTurning()) << "51 frames: past 0.785 s";
    EXPECT_EQ(part->currentAngle, 45) << "read from the panel's rotation, which started at 0";
}

TEST_F(RotateTwoPartsTest, TheAngleRoundsIntoTheCircleAndEachColourFiresOnceThenLocks) {
    struct Rounding {
        float degrees;
        std::int32_t angle;
    };
    const auto lone = Make<CRotatingPart>("Lone");
    // The angle is rounded first and then brought into 0 to 359: 359.6 gives 360 and so 0, 405.2
    // gives 405 and so 45, and -45 gives 315. The part needs no board for this.
    for (const Rounding& r : {Rounding{359.6f, 0}, Rounding{-45.0f, 315}, Rounding{405.2f, 45}, Rounding{-0.4f, 0}}) {
        lone->SetRotation(r.degrees * 3.1415927f / 180.0f);
        lone->OnRotationFinished();
        EXPECT_EQ(lone->currentAngle, r.angle) << r.degrees;
    }

    const auto ly = Part("LY", board->leftYellow);
    const auto lb = Part("LB", board->leftBlue);
    board->loaded = true;
    ly->correctAngle = 45;
    lb->correctAngle = 90;
    board->Activate();
    // Both left parts go from 0 to 45. That is right for yellow and locks it, while blue still
    // needs 90. The right groups are empty and do not stand in the way.
    Turn(true);
    EXPECT_EQ(ly->currentAngle, 45);
    EXPECT_EQ(lb->currentAngle, 45);
    EXPECT_TRUE(board->yellowCorrect);
    EXPECT_EQ(Events(TakeLog()), (Names{"OnYellowSolved"}));
    Turn(true);
    EXPECT_EQ(ly->currentAngle, 45) << "a solved colour no longer turns";
    EXPECT_EQ(lb->currentAngle, 90);
    // Blue gets to 90 on the second turn. Its own event comes first, and with both colours right
    // the board then finishes.
    EXPECT_EQ(Events(TakeLog()), (Names{"OnBlueSolved", "OnFinished"}));
}

TEST_F(RotateTwoPartsTest, AnEmptyColourCountsAsRight) {
    const auto rb = Part("RB", board->rightBlue);
    board->loaded = true;
    rb->correctAngle = 180;
    board->Activate();
    board->rotateRightClockwise = false;
    Turn(false);
    // Turning the other way, 0 minus 45 comes out as 315, which is not the 180 that blue needs.
    // Yellow has no parts and is found right when this turn is checked.
    EXPECT_EQ(rb->currentAngle, 315);
    EXPECT_EQ(Events(TakeLog()), (Names{"OnYellowSolved"})) << "the first finished turn of a blue part";
}

TEST_F(RotateTwoPartsTest, TheSkipSetsEveryCorrectAngleShowsBothLayersAndFinishesSilently) {
    const auto ly = Part("LY", board->leftYellow);
    const auto rb = Part("RB", board->rightBlue);
    board->leftYellowCorrect = 135;
    board->rightBlueCorrect = 270;
    // "Loaded" is not set, so the deal runs, and it never gives a group its correct angle. The
    // angles expected after the skip must therefore come from the skip.
    board->Activate();
    board->SetStateYellow();
    board->RotateLeftPart();
    Frames(5);
    // The skip comes in mid-turn, with the blue layer hidden. It stops the turn, so no late end of
    // it can overwrite the angle, and switches the state to 2.
    board->Skip();
    EXPECT_FALSE(ly->IsTurning());
    EXPECT_EQ(ly->currentAngle, 135);
    EXPECT_EQ(rb->currentAngle, 270);
    EXPECT_NEAR(rb->GetRotation(), 270.0f * 3.1415927f / 180.0f, 1e-5f);
    EXPECT_TRUE(rb->IsVisibleLocal());
    EXPECT_EQ(board->currentState, 2);
    EXPECT_TRUE(board->IsFinished());
    const Names log = TakeLog();
    // The colours' own events stay out although both are right now; "OnFinished" still fires once.
    EXPECT_EQ(Count(log, "OnYellowSolved") + Count(log, "OnBlueSolved"), 0u);
    EXPECT_EQ(Count(log, "OnFinished"), 1u);
}

// Saved state

TEST_F(SymbolMinigamesTest, TheStateFieldsRoundTripUnderTheirNames) {
    const auto letters = Make<CLettersMinigame>("Letters");
    letters->firstPartCompleted = true;
    const auto field = Make<CSwitchableField>("Field");
    field->currentPosition = 3;
    field->started = true;
    const auto parts = Make<CRotateTwoPartsMinigame>("Parts");
    parts->yellowCorrect = true;
    parts->currentState = 1;
    parts->loaded = true;
    const auto part = Make<CRotatingPart>("Part", parts);
    part->currentAngle = 225;
    part->correctAngle = 90;
    // The rotation is set to the same 225 degrees as the stored angle, so the saved part agrees
    // with itself.
    part->SetRotation(225.0f * 3.1415927f / 180.0f);
    const auto copy = [&] { return MakeSecondHierarchy(); };
    // Each call names the fields that have to survive. The path "Parts.Part" reaches the child
    // through its board.
    ExpectObjectFormsRoundTrip(*hierarchy, "Letters", {"First part completed"}, copy);
    ExpectObjectFormsRoundTrip(*hierarchy, "Field", {"Current Position", "Started"}, copy);
    ExpectObjectFormsRoundTrip(*hierarchy, "Parts", {"Yellow Correct", "Blue Correct", "Current State", "Loaded"}, copy);
    ExpectObjectFormsRoundTrip(*hierarchy, "Parts.Part", {"Current Angle", "Correct Angle", "Transformation.Rotation"}, copy);
}

} // namespace
} // namespace Velto::Test
