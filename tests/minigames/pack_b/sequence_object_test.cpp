// The symbol-sequence objects without the demo: symbols A, B, C pressed by widget clicks in
// tables of press orders against the events they fire, with and without a hidden mistake,
// a symbol listed twice, a held inventory item, the script reset, a press by ApplyItem, the
// hint anchor and its text, an empty list and the bindings over two loads.
#include "minigames/framework/minigame_fixture.h"

#include "game/inventory/inventory.h"
#include "game/inventory/item.h"
#include "hierarchy/hierarchy.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "minigames/pack_b/sequence_object.h"
#include "reflection/field_property.h"
#include "reflection/function.h"
#include "widgets/widget.h"

#include <map>

namespace Velto::Test {
namespace {

void ExpectAt(const std::shared_ptr<CHierarchyObject2D>& object, const vec2& at) {
    EXPECT_FLOAT_EQ(object->GetPositionAbsolute().x, at.x);
    EXPECT_FLOAT_EQ(object->GetPositionAbsolute().y, at.y);
}

const char* const kEvents[] = {"OnCorrectSymbolPressed", "OnSequenceSolved", "OnSequenceReset"};

class SequenceObjectTest : public MinigameKit {
protected:
    void SetUp() override {
        // Runs before the kit starts and again on every repeated set-up, as the table tests below
        // call SetUp themselves for each row.
        for (const auto& info : {CSequenceObject::StaticClassInfo(), CSequenceObject2::StaticClassInfo()})
            ASSERT_TRUE(info);
        MinigameKit::SetUp();
        // The symbols stand in a row: A at (100, 200), B at (200, 200), C at (300, 200). The
        // anchor test compares with these places as plain numbers.
        float x = 100.0f;
        for (const char* name : {"A", "B", "C"}) {
            auto symbol = Make<CWidget>(name);
            symbol->SetWidth(40.0f);
            symbol->SetHeight(40.0f);
            symbol->SetPosition({x, 200.0f});
            x += 100.0f;
            symbols[name] = symbol;
        }
    }
    // Slots from the letters of the order, e.g. "ABA".
    std::shared_ptr<CSequenceObject> MakeObject(const std::string& order, bool resetAfterMistake = true) {
        auto object = Make<CSequenceObject>("Runes");
        for (std::size_t i = 0; i < order.size(); ++i)
            object->GetSymbols()[i] = symbols[std::string(1, order[i])];
        // The slots are filled by index and this count tells the object how many of them belong to
        // the order.
        object->FindProperty("Symbol count", "")->SetText(std::to_string(order.size()));
        object->FindProperty("Reset After Mistake", "")->SetText(resetAfterMistake ? "1" : "0");
        for (const char* event : kEvents)
            LogEvent(object, event);
        // Comes last, as loading connects the object to the symbols it finds in its slots and
        // places it on the first one.
        object->OnLoaded();
        return object;
    }
    std::shared_ptr<CSequenceObject2> MakeObject2(const std::string& order) {
        // The list form takes its length from the entries themselves, and it gets no setting for
        // mistakes.
        auto object = Make<CSequenceObject2>("Runes2");
        for (char letter : order) {
            reference_ptr<CWidget> entry;
            entry = symbols[std::string(1, letter)];
            object->GetSymbols().push_back(entry);
        }
        for (const char* event : kEvents)
            LogEvent(object, event);
        object->OnLoaded();
        return object;
    }
    // Goes through the widget's click, so one press reaches all objects that list the symbol and
    // not just the one a test has in mind.
    void Press(const std::string& presses) {
        for (char letter : presses)
            symbols[std::string(1, letter)]->MouseClick(0, {});
    }
    // Takes the log, so each call returns only what happened since the last one. Lines that don't
    // begin with "On", such as "cancel hint", are dropped and can't disturb the event tables.
    std::vector<std::string> Events() {
        std::vector<std::string> out;
        for (const std::string& line : TakeLog())
            if (line.rfind("On", 0) == 0)
                out.push_back(line);
        return out;
    }

    std::map<std::string, std::shared_ptr<CWidget>> symbols;
};

constexpr const char* C = "OnCorrectSymbolPressed";
constexpr const char* S = "OnSequenceSolved";
constexpr const char* R = "OnSequenceReset";

TEST_F(SequenceObjectTest, PressOrdersFireTheirEventsInOrder) {
    struct Case {
        const char* name;
        const char* order;
        bool resetAfterMistake;
        const char* presses;
        std::vector<std::string> events;
        int current;
        bool resolved;
    };
    // With hidden mistakes a wrong press in the middle still fires the "correct" event. "ACC"
    // gives it three times, since the last C is right for its slot, and then resets; "ABA" ends on
    // a wrong press, which fires the reset alone.
    const Case cases[] = {
        {"clean", "ABC", true, "ABC", {C, C, C, S}, 3, true},
        {"presses after solving", "ABC", true, "ABCA", {C, C, C, S}, 3, true},
        {"mistake resets at once", "ABC", true, "AC", {C, R}, 0, false},
        {"hidden mistake", "ABC", false, "ACC", {C, C, C, R}, 0, false},
        {"wrong last press", "ABC", false, "ABA", {C, C, R}, 0, false},
        {"hidden mistake, then clean", "ABC", false, "ACCABC", {C, C, C, R, C, C, C, S}, 3, true},
        {"a symbol twice", "ABA", true, "ABA", {C, C, C, S}, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives each row a fresh kit with new widgets, or objects of earlier rows would still
        // answer the presses. The framework's own tear-down then closes the last row.
        TearDown();
        SetUp();
        const auto object = MakeObject(c.order, c.resetAfterMistake);
        // Drops what building the object has logged, so the table holds only the effects of the
        // presses.
        TakeLog();
        Press(c.presses);
        EXPECT_EQ(Events(), c.events);
        EXPECT_EQ(object->GetCurrentSymbol(), c.current);
        EXPECT_EQ(object->IsResolved(), c.resolved);
    }
}

TEST_F(SequenceObjectTest, TheListObjectAlwaysRestartsAtOnce) {
    struct Case {
        const char* order;
        const char* presses;
        std::vector<std::string> events;
        unsigned current;
        bool resolved;
    };
    // The last row is longer than the three symbols and uses two of them again: a press is judged
    // by its position in the order and not by whether the symbol was pressed before.
    const Case cases[] = {
        {"ABC", "ABC", {C, C, C, S}, 3, true},
        {"ABC", "AC", {C, R}, 0, false},
        {"ABA", "ABA", {C, C, C, S}, 3, true},
        {"ABCAB", "ABCAB", {C, C, C, C, C, S}, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.order) + " pressed " + c.presses);
        TearDown();
        SetUp();
        const auto object = MakeObject2(c.order);
        TakeLog();
        Press(c.presses);
        EXPECT_EQ(Events(), c.events);
        EXPECT_EQ(object->GetCurrentSymbol(), c.current);
        EXPECT_EQ(object->IsResolved(), c.resolved);
    }
}

TEST_F(SequenceObjectTest, AHeldItemStopsOnlyTheSlotObject) {
    const auto bar = Make<CInventory>("Inventory");
    // The key is selected in this bar, so it has to be the instance the game regards as its
    // inventory, or the test would pass without an item being held.
    ASSERT_EQ(CInventory::GetInstance(), bar);
    const auto key = Make<CItem>("Key", bar);
    bar->SetSelectedItem(key);
    const auto slots = MakeObject("ABC");
    const auto list = MakeObject2("ABC");
    TakeLog();
    Press("A");
    EXPECT_EQ(slots->GetCurrentSymbol(), 0) << "ignored while an item is held";
    EXPECT_EQ(list->GetCurrentSymbol(), 1u);
    bar->SetSelectedItem(nullptr);
    // The slot object never took the A, so it still waits for it and B counts as a mistake. The
    // list object took the A and moves on to 2.
    Press("B");
    EXPECT_EQ(slots->GetCurrentSymbol(), 0) << "B is wrong for a fresh order";
    EXPECT_EQ(list->GetCurrentSymbol(), 2u);
}

TEST_F(SequenceObjectTest, ResetSequenceClearsAHiddenMistakeSoACleanAttemptSolves) {
    const auto object = MakeObject("ABC", false);
    // The wrong C is hidden, so the object goes on and only the failed flag tells it from a clean
    // attempt.
    Press("AC");
    EXPECT_TRUE(object->IsFailed());
    TakeLog();
    object->ResetSequence();
    EXPECT_EQ(Events(), (std::vector<std::string>{R}));
    EXPECT_EQ(object->GetCurrentSymbol(), 0);
    EXPECT_FALSE(object->IsFailed());
    // Three presses solve it only if the flag is gone: were it kept, the third press would end in
    // a reset.
    Press("ABC");
    EXPECT_EQ(Events(), (std::vector<std::string>{C, C, C, S}));
    object->ResetSequence();
    EXPECT_TRUE(Events().empty()) << "a resolved object ignores the reset";
    EXPECT_TRUE(object->IsResolved());
}

TEST_F(SequenceObjectTest, ApplyItemWithoutAnItemPressesTheExpectedSymbol) {
    const auto object = MakeObject("ABC");
    const auto list = MakeObject2("ABC");
    Press("A");
    TakeLog();
    // After A the expected symbol is B, and the object has that widget pressed. The list object
    // waits for B as well, so both advance and the event appears twice.
    object->ApplyItem(nullptr);
    EXPECT_EQ(object->GetCurrentSymbol(), 2);
    EXPECT_EQ(Events(), (std::vector<std::string>{C, C})) << "the press of B reached the other object too";
    EXPECT_EQ(list->GetCurrentSymbol(), 2u);
    list->ApplyItem(nullptr);
    EXPECT_EQ(list->GetCurrentSymbol(), 3u);
    EXPECT_TRUE(list->IsResolved());
}

TEST_F(SequenceObjectTest, TheAnchorFollowsTheNextSymbolOrTheTargetAndTheHintEndsWhenSolved) {
    RecordingHintService hints{log};
    const auto object = MakeObject("ABC");
    // The object moves itself onto the symbol to press next, already when it is loaded.
    ExpectAt(object, symbols["A"]->GetPositionAbsolute());
    EXPECT_FALSE(object->HasActiveHint()) << "off until allowed";
    object->SetCanShowHint();
    EXPECT_TRUE(object->HasActiveHint());
    Press("A");
    ExpectAt(object, {200.0f, 200.0f});
    EXPECT_NE(std::find(log.begin(), log.end(), "cancel hint"), log.end()) << "the running hint stops";
    // B was due, so this is a mistake. The object resets at once and its anchor goes back from B
    // to A.
    Press("C");
    ExpectAt(object, {100.0f, 200.0f});
    const auto target = Make<CWidget>("Target");
    target->SetPosition({640.0f, 64.0f});
    object->GetHintTarget() = target;
    // The press is right and B comes next, yet the anchor goes to the target: once a target is set
    // it takes precedence over the symbols.
    Press("A");
    ExpectAt(object, {640.0f, 64.0f});
    Press("BC");
    EXPECT_TRUE(object->IsResolved());
    EXPECT_FALSE(object->HasActiveHint());
    object->FindProperty("Hint text", "")->SetText("Runes");
    EXPECT_EQ(object->GetHintText(), "Runes");
}

TEST_F(SequenceObjectTest, TheHintTextsValuesAndTheMinorCommentsPair) {
    RecordingCommentService comments{log};
    const auto object = MakeObject("ABC");
    const auto list = MakeObject2("ABC");
    object->FindProperty("Hint text", "")->SetText("Runes");
    struct Case {
        int edition;
        const char* value;
    };
    // Editions 0, 1 and 2 have a suffix of their own and 7 stands for any other, which falls back
    // to the plain name. The text "Runes" set above has no influence on these values.
    for (const Case c : {Case{0, "BlackBar_SE"}, Case{1, "BlackBar_CE"}, Case{2, "BlackBar_Extras"},
                         Case{7, "BlackBar"}}) {
        std::vector<std::string> values;
        EXPECT_TRUE(object->CollectPropertyValues("Hint text", c.edition, values, ""));
        EXPECT_EQ(values, (std::vector<std::string>{c.value}));
        values.clear();
        EXPECT_TRUE(list->CollectPropertyValues("Hint text", c.edition, values, ""));
        EXPECT_EQ(values, (std::vector<std::string>{c.value}));
    }
    std::vector<std::pair<std::string, std::string>> pairs;
    object->CollectPropertyPairs(pairs);
    // The number of pairs without a minor comment font. Setting the font has to add exactly one,
    // the font with the hint text, at the end.
    const std::size_t base = pairs.size();
    comments.minorCommentFont = "Serif";
    pairs.clear();
    object->CollectPropertyPairs(pairs);
    ASSERT_EQ(pairs.size(), base + 1);
    EXPECT_EQ(pairs.back(), (std::pair<std::string, std::string>{"Serif", "Runes"}));
}

TEST_F(SequenceObjectTest, AnEmptyListNeverResolvesAndLoadsBindOnce) {
    const auto empty = MakeObject2("");
    TakeLog();
    SEventCallInfo info;
    info.sender = symbols["A"];
    // Called directly, since an empty list has no symbol whose click could reach the object. The
    // answer is a reset: no press is right, and zero of zero symbols must not count as solved.
    empty->OnSymbolPressed(info);
    EXPECT_EQ(Events(), (std::vector<std::string>{R}));
    EXPECT_FALSE(empty->IsResolved());

    const auto object = MakeObject("ABC");
    // MakeObject has loaded it once already. With a second binding one click on A would arrive
    // twice, and the second arrival would be a mistake, as B is then expected.
    object->OnLoaded();
    object->OnLoaded();
    TakeLog();
    Press("A");
    EXPECT_EQ(Events(), (std::vector<std::string>{C})) << "one binding after three loads";
    // The state and bindings come back from a saved game.
    CMemoryStreamWriter saved;
    hierarchy->SaveRaw(saved, *hierarchy->GetRoot());
    const std::shared_ptr<CHierarchy> copy = MakeSecondHierarchy();
    CMemoryStreamReader reader(saved.GetBytes());
    ASSERT_TRUE(copy->LoadRaw(reader));
    // Looked up in the copy, as the fixture's own pointers still lead to the first hierarchy.
    const auto loaded = DynamicCast<CSequenceObject>(copy->FindObjectByPath("Runes"));
    const auto b = DynamicCast<CWidget>(copy->FindObjectByPath("B"));
    ASSERT_TRUE(loaded && b);
    EXPECT_EQ(loaded->GetCurrentSymbol(), 1);
    ExpectAt(loaded, b->GetPositionAbsolute());
    // Clicks the copy's B. The count can rise to 2 only if the loaded object is connected to the
    // loaded widget and has kept the A pressed before saving.
    b->MouseClick(0, {});
    EXPECT_EQ(loaded->GetCurrentSymbol(), 2);
}

} // namespace
} // namespace Velto::Test
