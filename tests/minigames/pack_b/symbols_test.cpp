// The cipher machine without the demo: ten letter places (two of stock, eight columns), ten
// number places, six loose letters and two loose numbers on the table, eight labels and a
// lever, the places clicked through the click bindings a designer gives them. Key symbols from
// real PNG files, the print rule, the first start's layout, taking, putting, exchanging and
// dropping keys, the insertion from the inventory, printing and the finish, the return of a
// carried key, gestures, a save and load, and the skip.
#include "minigames/framework/minigame_fixture.h"

#include "game/inventory/inventory.h"
#include "game/inventory/item.h"
#include "hierarchy/hierarchy.h"
#include "input/gesture_event_info.h"
#include "io/image_data.h"
#include "io/image_readers.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "minigames/framework/minigame_object.h"
#include "minigames/pack_b/symbols_minigame.h"
#include "reflection/field_property.h"
#include "support/test_support.h"
#include "widgets/label.h"
#include "widgets/panel.h"

#include <algorithm>
#include <optional>

namespace Velto::Test {
namespace {

// Column k is letter place 9 - k; "" leaves the place empty.
const char* const kLetters[10] = {"key_o.png", "key_l.png", "key_o.png", "", "key_z.png",
                                  "key_g.png", "key_z.png", "",          "key_n.png", "key_x.png"};
const char* const kNumbers[10] = {"key_7.png", "key_8.png", "key_6.png", "key_2.png", "key_9.png",
                                  "key_5.png", "key_1.png", "key_4.png", "key_3.png", "key_1.png"};
const char* const kLooseLetters[6] = {"key_o.png", "key_l.png", "key_a.png", "key_c.png", "key_e.png", "key_k.png"};
const char* const kLooseNumbers[2] = {"key_7.png", "key_8.png"};

class SymbolsTest : public MinigameKit {
protected:
    void SetUp() override {
        ASSERT_TRUE(CSymbolsMinigame::StaticClassInfo());
        MinigameKit::SetUp();
        game = Make<CSymbolsMinigame>("Machine");
        for (const char* event : {"On Letters inserted", "On Insert key", "On Grab key", "On lever pushed", "OnFinished"})
            LogEvent(game, event);
        letters = MakePlaces("Letters", "L", kLetters, 10, 100.0f, "ButtonLetterPressed");
        numbers = MakePlaces("Numbers", "N", kNumbers, 10, 200.0f, "ButtonNumberPressed");
        looseLetters = MakePlaces("Loosen Letters", "A", kLooseLetters, 6, 400.0f, "LooseKeyPressed");
        looseNumbers = MakePlaces("Loosen Numbers", "B", kLooseNumbers, 2, 500.0f, "LooseKeyPressed");
        const auto labels = Make<CWidget>("Labels", game);
        Refer("Labels", labels);
        for (int i = 0; i < 8; ++i)
            Make<CLabel>("P" + std::to_string(i), labels)->SetPosition({60.0f * static_cast<float>(7 - i), 20.0f});
        lever = Make<CWidget>("Lever", game);
        lever->SetWidth(40.0f);
        lever->SetHeight(80.0f);
        Refer("Lever", lever);
        log.clear();
    }
    void Refer(const char* field, const std::shared_ptr<CHierarchyObject>& target) {
        const auto property = game->FindProperty(field, "");
        ASSERT_TRUE(property) << field;
        property->SetGuid(target ? target->GetGuid() : KYVE_GUID{});
    }
    std::shared_ptr<CWidget> MakePlaces(const char* root, const char* prefix, const char* const* pictures, int count,
                                        float y, const char* function) {
        const auto parent = Make<CWidget>(root, game);
        Refer(root, parent);
        for (int i = 0; i < count; ++i) {
            const auto place = Make<CMinigameObject>(prefix + std::to_string(i), parent);
            place->SetWidth(40.0f);
            place->SetHeight(50.0f);
            place->SetPosition({60.0f * static_cast<float>(i), y});
            place->SetTexture(pictures[i]);
            // The designer's click binding.
            place->ConnectTrigger("OnClick", game, function, false);
        }
        return parent;
    }
    std::shared_ptr<CMinigameObject> Place(const std::string& name) const {
        for (const auto& root : {letters, numbers, looseLetters, looseNumbers})
            if (auto place = DynamicCast<CMinigameObject>(root->FindChild(name)))
                return place;
        return nullptr;
    }
    void Click(const std::string& name) { Place(name)->MouseClick(0, Place(name)->GetPositionAbsolute()); }
    // What a place shows, "-" for nothing, with what it remembers in brackets when it differs.
    std::string Shows(const std::string& name) const {
        const auto place = Place(name);
        const auto symbol = [](const std::string& picture) {
            const auto c = CSymbolsMinigame::SymbolOfPicture(picture);
            return c ? std::string(1, *c) : std::string("-");
        };
        std::string out = place->IsVisible() ? symbol(place->GetTextureName()) : std::string("hidden");
        if (place->GetTextureName().empty() && !place->GetEffectiveTexture().empty())
            out += "(" + symbol(place->GetEffectiveTexture()) + ")";
        return out;
    }
    std::string Row(const char* prefix, int from, int to) const {
        std::string out;
        for (int i = from; i <= to; ++i)
            out += (i == from ? "" : " ") + Shows(prefix + std::to_string(i));
        return out;
    }
    std::string Printed() const {
        std::string out;
        for (auto it = game->GetLabels().rbegin(); it != game->GetLabels().rend(); ++it)
            out += (*it)->GetText().empty() ? "_" : (*it)->GetText();
        return out;
    }
    int CountLog(const std::string& line) const { return static_cast<int>(std::count(log.begin(), log.end(), line)); }
    // The two missing letters from the inventory, then the two wrong pairs exchanged.
    void InsertAndSolve() {
        game->OnEnter();
        const auto inventory = Make<CInventory>("Inventory");
        for (const auto& [name, call] :
             {std::pair{"Letter o", &CSymbolsMinigame::Letter3Inserted}, std::pair{"Letter l", &CSymbolsMinigame::Letter7Inserted}}) {
            const auto item = Make<CItem>(name, inventory);
            inventory->SetSelectedItem(item);
            (game.get()->*call)();
        }
        game->Activate();
        Click("L9");
        Click("L2");
        Click("L9");
        Click("N9");
        Click("N8");
        Click("N9");
    }
    void PushLever() { lever->MouseClick(0, lever->GetPositionAbsolute()); }

    std::shared_ptr<CSymbolsMinigame> game;
    std::shared_ptr<CWidget> letters;
    std::shared_ptr<CWidget> numbers;
    std::shared_ptr<CWidget> looseLetters;
    std::shared_ptr<CWidget> looseNumbers;
    std::shared_ptr<CWidget> lever;
};

TEST_F(SymbolsTest, KeySymbolsComeFromTheNamesOfRealPictures) {
    TempDir dir;
    struct Case {
        const char* name;
        std::optional<char> symbol;
    };
    const Case cases[] = {{"key_b.png", 'b'}, {"b.png", 'b'}, {".png", std::nullopt}, {"noext", std::nullopt},
                          {"a.b.c.png", 'c'}, {"key_Q.png", 'Q'}, {"", std::nullopt}};
    for (const Case& c : cases) {
        const auto piece = Make<CMinigameObject>(std::string("Probe ") + c.name, game);
        if (*c.name != '\0') {
            const std::string path = dir.File(c.name);
            ASSERT_EQ(RunTool("convert -size 6x4 xc:'#3366cc' -depth 8 -strip 'png:" + path + "'"), 0) << c.name;
            const std::string bytes = ReadFileBytes(path);
            const auto image = LoadPngImage(std::make_shared<CMemoryStreamReader>(
                bytes.data(), static_cast<std::uint32_t>(bytes.size())));
            ASSERT_TRUE(image) << c.name;
            EXPECT_EQ(image->width, 6) << c.name;
        }
        piece->SetTexture(c.name);
        EXPECT_EQ(CSymbolsMinigame::GetKeySymbol(piece), c.symbol) << '"' << c.name << '"';
    }
    // An empty texture keeps the remembered picture, and so the symbol.
    const auto piece = Make<CMinigameObject>("Probe", game);
    piece->SetTexture("key_b.png");
    piece->SetTexture("");
    EXPECT_EQ(CSymbolsMinigame::GetKeySymbol(piece), std::optional<char>('b'));
    EXPECT_EQ(CSymbolsMinigame::GetKeySymbol(nullptr), std::nullopt);
}

TEST(SymbolsPrintRule, LettersMoveOnByTheirDigitsInCapitals) {
    struct Case {
        char letter, digit, printed;
    };
    const Case cases[] = {{'b', '3', 'E'}, {'B', '3', 'E'}, {'z', '9', 'I'}, {'Z', '9', 'I'},
                          {'a', '0', 'A'}, {'y', '2', 'A'}, {'x', '6', 'D'}};
    for (const Case& c : cases)
        EXPECT_EQ(CSymbolsMinigame::PrintedCharacter(c.letter, c.digit), c.printed) << c.letter << "+" << c.digit;
    std::string word;
    for (int k = 0; k < 8; ++k)
        word += CSymbolsMinigame::PrintedCharacter(CSymbolsMinigame::kSolutionLetters[k], CSymbolsMinigame::kSolutionDigits[k]);
    EXPECT_EQ(word, CSymbolsMinigame::kDefaultWord);
}

TEST_F(SymbolsTest, TheFirstStartHidesTheStockAndLaysTheStockLettersTwinsOnTheTable) {
    game->OnEnter();
    EXPECT_EQ(game->GetLetters().size(), 10u);
    EXPECT_EQ(game->GetNumbers().size(), 10u);
    EXPECT_EQ(game->GetLoose().size(), 8u);
    EXPECT_EQ(game->GetLabels().size(), 8u);
    EXPECT_EQ(Row("L", 0, 9), "hidden hidden o - z g z - n x");
    EXPECT_EQ(Row("N", 0, 9), "hidden hidden 6 2 9 5 1 4 3 1");
    EXPECT_EQ(Row("A", 0, 5), "o l -(a) -(c) -(e) -(k)");
    EXPECT_EQ(Row("B", 0, 1), "hidden hidden");
    // A loaded game keeps its layout: the start hook lays nothing out again.
    Place("A0")->SetTexture("");
    const auto loaded = [&] {
        CMemoryStreamWriter saved;
        hierarchy->SaveRaw(saved, *hierarchy->GetRoot());
        const auto copy = MakeSecondHierarchy();
        CMemoryStreamReader reader(saved.GetBytes());
        EXPECT_TRUE(copy->LoadRaw(reader));
        return DynamicCast<CSymbolsMinigame>(copy->FindObjectByPath("Machine"));
    }();
    ASSERT_TRUE(loaded);
    loaded->OnEnter();
    const auto a0 = DynamicCast<CMinigameObject>(loaded->FindChild("Loosen Letters")->FindChild("A0"));
    ASSERT_TRUE(a0);
    EXPECT_TRUE(a0->GetTextureName().empty());
    EXPECT_EQ(loaded->GetLoose().size(), 8u);
}

TEST_F(SymbolsTest, KeysAreTakenPutExchangedAndDroppedBackOnTheTable) {
    game->Activate();
    Click("L9");
    EXPECT_EQ(game->GetHeldLetter(), Place("L9"));
    EXPECT_EQ(Shows("L9"), "-(x)") << "empty, remembering its key";
    const auto panel = game->GetCursorPanel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->GetName(), CSymbolsMinigame::kCursorPanelName);
    EXPECT_EQ(panel->GetParent(), game);
    EXPECT_TRUE(panel->IsVisible());
    EXPECT_TRUE(panel->IsNoInput());
    EXPECT_EQ(panel->GetTextureName(), "key_x.png");
    EXPECT_EQ(CountLog("On Grab key"), 1);
    // A number while a letter is carried: nothing.
    Click("N9");
    EXPECT_FALSE(game->GetHeldNumber());
    EXPECT_EQ(Shows("N9"), "1");
    // Onto another key: exchanged, the other one carried on.
    Click("L2");
    EXPECT_EQ(Shows("L2"), "x");
    EXPECT_EQ(Shows("L9"), "-(o)");
    EXPECT_EQ(panel->GetTextureName(), "key_o.png");
    EXPECT_EQ(CountLog("On Grab key"), 2);
    // Into an empty place: put, nothing carried.
    Click("L9");
    EXPECT_EQ(Shows("L9"), "o");
    EXPECT_FALSE(game->GetHeldLetter());
    EXPECT_FALSE(panel->IsVisible());
    EXPECT_EQ(CountLog("On Insert key"), 1);
    // An empty place without a carried key: nothing.
    Click("L7");
    EXPECT_FALSE(game->GetHeldLetter());
    // From the table: the stock place of that letter carries it, the table place empties.
    Click("A0");
    EXPECT_EQ(game->GetHeldLetter(), Place("L0"));
    EXPECT_EQ(Shows("A0"), "-(o)");
    EXPECT_EQ(panel->GetTextureName(), "key_o.png");
    Click("L7");
    EXPECT_EQ(Shows("L7"), "o");
    EXPECT_FALSE(game->GetHeldLetter());
    // Back on the table, into the clicked place; the place that remembered it takes the
    // clicked one's memory.
    Click("L7");
    Click("A2");
    EXPECT_EQ(Shows("A2"), "o");
    EXPECT_EQ(Shows("A0"), "-(a)");
    EXPECT_EQ(Shows("L7"), "-(o)");
    EXPECT_FALSE(game->GetHeldLetter());
    EXPECT_EQ(CountLog("On Insert key"), 3);
    // Carrying a key no table place remembers, an empty table place does nothing.
    Click("L5");
    Click("A3");
    EXPECT_EQ(game->GetHeldLetter(), Place("L5"));
    EXPECT_EQ(Shows("A3"), "-(c)");
    // The lever does nothing while a key is carried.
    PushLever();
    EXPECT_FALSE(game->IsPrinting());
    // With an inventory item selected, clicks do nothing.
    const auto inventory = Make<CInventory>("Inventory");
    inventory->SetSelectedItem(Make<CItem>("Letter q", inventory));
    Click("L5");
    EXPECT_EQ(game->GetHeldLetter(), Place("L5"));
    inventory->SetSelectedItem(nullptr);
    Click("L5");
    EXPECT_EQ(Shows("L5"), "g");
}

TEST_F(SymbolsTest, InventoryLettersFillTheMissingPositionsBeforeActivation) {
    const auto inventory = Make<CInventory>("Inventory");
    const auto wrong = Make<CItem>("Letter q", inventory);
    inventory->SetSelectedItem(wrong);
    game->OnEnter();
    game->Letter3Inserted();
    EXPECT_EQ(Shows("L7"), "-") << "no stock key ends in q";
    EXPECT_EQ(inventory->GetSelectedItem(), wrong);
    const auto o = Make<CItem>("Letter o", inventory);
    inventory->SetSelectedItem(o);
    game->Letter3Inserted();
    EXPECT_EQ(Shows("L7"), "o");
    EXPECT_EQ(Shows("L0"), "hidden(o)") << "the stock key went into the machine";
    EXPECT_FALSE(inventory->GetSelectedItem());
    EXPECT_EQ(CountLog("On Insert key"), 1);
    RunFrames(2);
    EXPECT_EQ(CountLog("On Letters inserted"), 0) << "position 7 is still empty";
    inventory->SetSelectedItem(Make<CItem>("Letter l", inventory));
    game->Letter7Inserted();
    EXPECT_EQ(Shows("L3"), "l");
    RunFrames(3);
    EXPECT_EQ(CountLog("On Letters inserted"), 3) << "every frame while inactive";
    // Once active, neither the insertion nor the event.
    game->Activate();
    RunFrames(2);
    EXPECT_EQ(CountLog("On Letters inserted"), 3);
    Click("L3");
    inventory->SetSelectedItem(Make<CItem>("Letter l2", inventory));
    game->Letter7Inserted();
    EXPECT_EQ(Shows("L3"), "-(l)");
}

TEST_F(SymbolsTest, TheLeverPrintsOneColumnPerIntervalAndTheRightWordFinishes) {
    InsertAndSolve();
    ASSERT_EQ(Row("L", 2, 9), "x l z g z o n o");
    ASSERT_EQ(Row("N", 2, 9), "6 2 9 5 1 4 1 3");
    log.clear();
    PushLever();
    EXPECT_TRUE(game->IsPrinting());
    EXPECT_EQ(CountLog("On lever pushed"), 1);
    RunFrames(1);
    EXPECT_EQ(Printed(), "R_______");
    // 0.3 s at 1/64 s a frame: the next character on the twentieth frame.
    RunFrames(19);
    EXPECT_EQ(Printed(), "R_______");
    RunFrames(1);
    EXPECT_EQ(Printed(), "RO______");
    for (int frame = 0; frame < 200 && game->GetPrintedCount() < 7; ++frame)
        RunFrames(1);
    EXPECT_EQ(Printed(), "ROSALIN_");
    EXPECT_FALSE(game->IsFinished()) << "the word is tested after the eighth character only";
    for (int frame = 0; frame < 40 && game->IsPrinting(); ++frame)
        RunFrames(1);
    EXPECT_EQ(Printed(), "ROSALIND");
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(CountLog("OnFinished"), 1);
    EXPECT_FALSE(Place("L9")->GetExpectDrag()) << "input on the keys is off";
}

TEST_F(SymbolsTest, AWrongOrIncompleteRowStaysAndTheWordIsMatchedWithoutCase) {
    InsertAndSolve();
    game->FindProperty("Expected word", "")->SetText("rosalind");
    Click("N6");  // a digit taken away: column 3 prints nothing
    Click("N6");
    Click("N5");
    PushLever();
    EXPECT_FALSE(game->IsPrinting()) << "carrying a key";
    Click("N6");
    Click("N5");  // 5 and 1 exchanged
    ASSERT_EQ(Row("N", 5, 6), "1 5");
    Click("L8");  // n carried away
    Click("A3");
    Click("L8");
    Click("L3");
    Click("L8");
    ASSERT_EQ(Shows("L8"), "l");
    Click("L3");
    ASSERT_FALSE(game->GetHeldLetter());
    PushLever();
    for (int frame = 0; frame < 400 && game->IsPrinting(); ++frame)
        RunFrames(1);
    EXPECT_FALSE(game->IsFinished());
    EXPECT_EQ(Printed(), "RMSEHIPD");
    // Put right, printed again from column 0.
    Click("L3");
    Click("L8");
    Click("L3");
    Click("N6");
    Click("N5");
    Click("N6");
    PushLever();
    for (int frame = 0; frame < 400 && game->IsPrinting(); ++frame)
        RunFrames(1);
    EXPECT_EQ(Printed(), "ROSALIND");
    EXPECT_TRUE(game->IsFinished()) << "matched without regard to case";
}

TEST_F(SymbolsTest, AnEmptyColumnPrintsNothingAndTheRowDoesNotMatch) {
    game->Activate();
    PushLever();
    for (int frame = 0; frame < 400 && game->IsPrinting(); ++frame)
        RunFrames(1);
    // Columns 2 and 6 have no letter yet.
    EXPECT_EQ(Printed(), "YQ_ALI_U");
    EXPECT_FALSE(game->IsFinished());
}

TEST_F(SymbolsTest, ACarriedKeyGoesBackToAFreePlaceAndIsNeverLost) {
    game->Activate();
    // Its own place is free: back there.
    Click("L9");
    game->ReleaseCursorObject();
    EXPECT_EQ(Shows("L9"), "x");
    // A key taken from the table: its stock place is hidden, so back on the table.
    Click("A0");
    game->Deactivate();
    EXPECT_EQ(Shows("A0"), "o");
    EXPECT_EQ(Shows("L0"), "hidden");
    game->Activate();
    // Its home hidden and no table place for it: the first free place of its list.
    Click("L9");
    Place("L9")->SetVisible(false);
    game->ReleaseCursorObject();
    EXPECT_EQ(Shows("L3"), "x");
    // Nowhere free at all: its own place takes it back and shows it.
    Click("L4");  // z, which no table place remembers
    Place("L4")->SetVisible(false);
    for (const char* full : {"A2", "A3", "A4", "A5"})
        Place(full)->RestoreTextureCopy();
    for (int i = 0; i < 10; ++i)
        if (i != 4 && Place("L" + std::to_string(i))->IsVisible() && Place("L" + std::to_string(i))->GetTextureName().empty())
            Place("L" + std::to_string(i))->SetTexture("key_k.png");
    game->ReleaseCursorObject();
    EXPECT_EQ(Shows("L4"), "z");
    EXPECT_FALSE(game->GetCursorPanel()->IsVisible());
}

TEST_F(SymbolsTest, GrabsAndDragsCarryTheKeyOnTheCursorPanel) {
    game->FindProperty("Symbols Drag Offset", "")->SetText("0:-30");
    game->Activate();
    const auto panel = game->GetCursorPanel();
    ASSERT_TRUE(panel);
    // The pieces ask for grabs and drags only while they show a picture.
    std::set<std::int32_t> kinds;
    Place("L7")->GetExpectedGestures(kinds);
    EXPECT_EQ(kinds.count(kGestureGrab), 0u);
    kinds.clear();
    Place("L9")->GetExpectedGestures(kinds);
    EXPECT_EQ(kinds.count(kGestureGrab), 1u);
    EXPECT_EQ(kinds.count(kGestureDrag), 1u);
    SGrabGestureEventInfo grab;
    grab.source = 1;
    grab.offset = {5.0f, 5.0f};
    Place("L9")->HandleGrabStart(grab);
    EXPECT_EQ(grab.offset.x, 0.0f);
    EXPECT_EQ(game->GetHeldLetter(), Place("L9"));
    EXPECT_EQ(panel->GetPositionAbsolute().x, Place("L9")->GetPositionAbsolute().x);
    EXPECT_EQ(Place("L9")->GetPositionAbsolute().x, 540.0f) << "the piece itself stays";
    grab.position = {300.0f, 300.0f};
    Place("L9")->HandleGrabUpdate(grab);
    EXPECT_EQ(panel->GetPositionAbsolute().x, 300.0f);
    // Released over the empty place of column 2 with the mouse: put there, the grab ends.
    grab.position = Place("L7")->GetPositionAbsolute();
    grab.dropTarget = Place("L7");
    Place("L9")->HandleGrabEnd(grab);
    EXPECT_EQ(Shows("L7"), "x");
    EXPECT_FALSE(grab.keepGrabbing);
    // Over another key: exchanged, and the mouse grab stays alive while a key is carried.
    SGrabGestureEventInfo second;
    second.source = 1;
    Place("L7")->HandleGrabStart(second);
    second.position = Place("L2")->GetPositionAbsolute();
    second.dropTarget = Place("L2");
    Place("L7")->HandleGrabEnd(second);
    EXPECT_EQ(Shows("L2"), "x");
    EXPECT_TRUE(second.keepGrabbing);
    EXPECT_EQ(game->GetHeldLetter(), Place("L7"));
    // A cancel returns it: its home by symbol is the hidden stock place, whose twin lies on
    // the table, so the first free letter place takes it.
    Place("L7")->HandleGrabCancel(second);
    EXPECT_EQ(Shows("L3"), "o");
    EXPECT_FALSE(game->GetHeldLetter());
    // A drag ending on its own piece, near it: put back there.
    SDragGestureEventInfo drag;
    drag.source = 8;
    Place("N9")->HandleDragStart(drag);
    EXPECT_EQ(game->GetHeldNumber(), Place("N9"));
    drag.position = {100.0f, 100.0f};
    Place("N9")->HandleDragUpdate(drag);
    EXPECT_EQ(panel->GetPositionAbsolute().y, 70.0f) << "the drag offset is added";
    drag.position = Place("N9")->GetPositionAbsolute();
    drag.position.x += 10.0f;
    drag.dropTarget = Place("N8");
    Place("N9")->HandleDragEnd(drag);
    EXPECT_EQ(Shows("N9"), "1");
    EXPECT_EQ(Shows("N8"), "3");
    EXPECT_FALSE(game->GetHeldNumber());
}

TEST_F(SymbolsTest, AfterALoadEachGestureAndTheLeverReachTheirHandlersOnce) {
    game->Activate();
    game->Deactivate();
    CMemoryStreamWriter saved;
    hierarchy->SaveRaw(saved, *hierarchy->GetRoot());
    const auto copy = MakeSecondHierarchy();
    CMemoryStreamReader reader(saved.GetBytes());
    ASSERT_TRUE(copy->LoadRaw(reader));
    const auto loaded = DynamicCast<CSymbolsMinigame>(copy->FindObjectByPath("Machine"));
    ASSERT_TRUE(loaded);
    // The logging actions came with the save.
    log.clear();
    loaded->Activate();
    const auto piece = DynamicCast<CMinigameObject>(copy->FindObjectByPath("Machine.Letters.L9"));
    ASSERT_TRUE(piece);
    SGrabGestureEventInfo grab;
    grab.source = 1;
    piece->HandleGrabStart(grab);
    EXPECT_EQ(loaded->GetHeldLetter(), piece) << "taken once, not taken and put back";
    EXPECT_EQ(CountLog("On Grab key"), 1);
    loaded->ReleaseCursorObject();
    const auto loadedLever = DynamicCast<CWidget>(copy->FindObjectByPath("Machine.Lever"));
    loadedLever->MouseClick(0, {});
    EXPECT_EQ(CountLog("On lever pushed"), 1);
}

TEST_F(SymbolsTest, ASkipPlacesTheBuiltInSolutionPrintsItAndFinishes) {
    game->Activate();
    game->Skip();
    EXPECT_EQ(Row("L", 2, 9), "x l z g z o n o");
    EXPECT_EQ(Row("N", 2, 9), "6 2 9 5 1 4 1 3");
    EXPECT_TRUE(game->IsPrinting());
    float remaining = 0.0f;
    EXPECT_TRUE(game->IsAnimating(remaining));
    game->StopAnimations();
    EXPECT_EQ(Printed(), "ROSALIND");
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(CountLog("OnFinished"), 1);
}

TEST_F(SymbolsTest, TheSkipFinishesEvenWhenTheExpectedWordDiffers) {
    game->FindProperty("Expected word", "")->SetText("SOMEBODY");
    game->Activate();
    game->Skip();
    game->StopAnimations();
    EXPECT_EQ(Printed(), "ROSALIND");
    EXPECT_TRUE(game->IsFinished());
}

} // namespace
} // namespace Velto::Test
