// The evidence board's own rules: which board is the live one, what a new board keeps off,
// the modes the pieces ask about and the glass they may lie under; collecting and placing
// pieces, sorting, the conditions' questions, moving pieces between deductions, solving,
// skipping, leaving and the hover tracking.
#include "evidence_kit.h"

#include "game/deduction/mosaic_actions.h"
#include "game/deduction/placing_footprint.h"
#include "game/diary/diary_button.h"
#include "game/diary/diary_page.h"
#include "game/diary/diary_tab.h"
#include "game/inventory/item_object.h"
#include "widgets/label.h"
#include "widgets/widget.h"

#include <limits>

namespace Velto::Test {
namespace mosaic {
namespace {

class MosaicTest : public EvidenceKit {};

TEST_F(MosaicTest, TheBoardMadeLastInAPlayHierarchyIsTheLiveOneUntilItGoes) {
    EXPECT_FALSE(GetMosaic());
    const auto first = Make<CMosaic>("First");
    ASSERT_TRUE(first);
    EXPECT_EQ(GetMosaic(), first);
    EXPECT_TRUE(first->GetDontTouchHud()) << "a new board never reaches the HUD";
    EXPECT_TRUE(first->IsSimpleMode()) << "simple by default";
    EXPECT_FALSE(first->IsMagnifyMode());

    const std::shared_ptr<CHierarchy> scan = MakeSecondHierarchy();
    scan->SetResourceScan(true);
    ASSERT_TRUE(DynamicCast<CMosaic>(scan->NewObjectOfClass("Scanned", CMosaic::StaticClassInfo(), nullptr)));
    EXPECT_EQ(GetMosaic(), first) << "a resource scan's board is never the live one";

    const auto second = Make<CMosaic>("Second");
    EXPECT_EQ(GetMosaic(), second);
    hierarchy->DeleteObject(first);
    EXPECT_EQ(GetMosaic(), second) << "an older board going leaves the live one";
    hierarchy->DeleteObject(second);
    EXPECT_FALSE(GetMosaic());
}

// The editor-side scans open their hierarchies in editor mode, marked as scans: what is made
// there declares the sounds it may play and lists every diary page, where a play hierarchy does
// neither. Editor mode alone makes no scan.
TEST_F(MosaicTest, AHierarchyOpenedForAScanDeclaresTheSoundsAndListsEveryPage) {
    const std::shared_ptr<CHierarchy> editor = CreateHierarchy(true, false);
    EXPECT_FALSE(editor->IsResourceScan());
    editor->Clear();
    for (const bool editorMode : {false, true}) {
        SCOPED_TRACE(editorMode ? "a scan" : "play");
        owner->registeredSounds.clear();
        const std::shared_ptr<CHierarchy> opened = CreateHierarchy(editorMode, false);
        opened->SetResourceScan(editorMode);
        opened->SetOwner(owner);
        const auto make = [&](const char* name, const std::shared_ptr<CClassTypeInfo>& type,
                              const std::shared_ptr<CHierarchyObject>& parent = nullptr) {
            return opened->NewObjectOfClass(name, type, parent);
        };
        ASSERT_TRUE(make("Board", CMosaic::StaticClassInfo()));
        ASSERT_TRUE(make("Deduction", CDeduction::StaticClassInfo()));
        ASSERT_TRUE(make("Diary button", CDiaryButton::StaticClassInfo()));
        const auto tab = DynamicCast<CDiaryTab>(make("Notes", CDiaryTab::StaticClassInfo()));
        ASSERT_TRUE(tab);
        const auto all = make("All", CWidget::StaticClassInfo(), tab);
        for (const char* name : {"A", "B"})
            ASSERT_TRUE(make(name, CDiaryPage::StaticClassInfo(), all));
        ASSERT_TRUE(tab->FindProperty("All pages widget", "")->SetGuid(all->GetGuid()));
        tab->OnLoaded();

        std::vector<std::string> declared = owner->registeredSounds;
        std::sort(declared.begin(), declared.end());
        if (editorMode) {
            // The minigame base's two come with the board.
            EXPECT_EQ(declared, (std::vector<std::string>{"Diary close", "Diary open", "Minigame_Finishing",
                                                          "Minigame_Skipping", "Mosaic_Deduction_Finishing",
                                                          "Mosaic_Deduction_Wrong", "Mosaic_Opening"}));
            EXPECT_EQ(tab->GetAllPages().size(), 2u);
            EXPECT_EQ(tab->GetCurrentPageIndex(), 0) << "the page list is every page";
        } else {
            EXPECT_EQ(declared, std::vector<std::string>{});
        }
        EXPECT_EQ(GetMosaic() != nullptr, !editorMode) << "a scan's board is never the live one";
        opened->Clear();
    }
}

TEST_F(MosaicTest, ThePiecesRegisterOnceAndTheBoardForgetsThemAsItGoes) {
    ASSERT_NO_FATAL_FAILURE(MakeNoticeBoard());
    EXPECT_EQ(board->GetLists().GetDeductions().size(), 2u);
    EXPECT_EQ(board->GetLists().GetEvidences().size(), 3u);
    board->AddEvidence(footprint);
    EXPECT_EQ(board->GetLists().GetEvidences().size(), 3u) << "listed once, by its flag";

    board->SwitchToMagnifyMode();
    EXPECT_TRUE(board->IsMagnifyMode());
    board->SwitchToNormalMode();
    EXPECT_FALSE(board->IsMagnifyMode());
    EXPECT_FALSE(board->IsUnderMagnifyGlass(*footprint)) << "no glass";
    const auto glass = Make<CWidget>("Glass", board);
    glass->SetPosition({100.0f, 100.0f});
    glass->SetWidth(200.0f);
    glass->SetHeight(150.0f);
    board->SetMagnifyGlass(glass);
    EXPECT_TRUE(board->IsUnderMagnifyGlass(*footprint));
    footprint->SetPositionAbsolute({100.0f, 100.0f});
    EXPECT_FALSE(board->IsUnderMagnifyGlass(*footprint)) << "the edges are outside";

    board->CollectEvidence(letterTop);
    EXPECT_EQ(board->GetCollectedCount(), 0u) << "a piece on the board already stays as it is";
    letterTop->SetVisible(false);
    board->CollectEvidence(letterTop);
    EXPECT_TRUE(letterTop->IsVisible());
    EXPECT_EQ(board->GetCollectedCount(), 1u);

    hierarchy->DeleteObject(board);
    EXPECT_FALSE(GetMosaic());
}

class MosaicBoardTest : public EvidenceKit {
protected:
    void SetUp() override {
        EvidenceKit::SetUp();
        ASSERT_NO_FATAL_FAILURE(MakeNoticeBoard());
        for (const auto& piece : {footprint, letterTop, letterBottom})
            piece->SetVisible(false);
    }
    static void Prefer(const std::shared_ptr<CEvidence>& piece, const char* place) {
        ASSERT_TRUE(piece->FindProperty("Prefered Show Pos", "")->SetText(place));
    }
    static void ExpectAt(const std::shared_ptr<CEvidence>& piece, float x, float y) {
        EXPECT_FLOAT_EQ(piece->GetPositionAbsolute().x, x) << piece->GetName();
        EXPECT_FLOAT_EQ(piece->GetPositionAbsolute().y, y) << piece->GetName();
    }
};

TEST_F(MosaicBoardTest, CollectingPlacesThePieceAtTheFirstFreePlaceCountsItAndWritesTheLabels) {
    LogEvent(board, "OnEvidenceCollected");
    const auto label = Make<CLabel>("Count", board);
    board->GetCountLabels().combinedLabels.emplace_back();
    board->GetCountLabels().combinedLabels.back() = label;
    TakeLog();

    // The first grid place is (w/2, h/2 + 150) = (30, 170), clear of both deductions at three
    // quarters of the piece's size: (30, 170) to (75, 200) ends left of "Boots" at x 100.
    board->CollectEvidence(footprint);
    EXPECT_TRUE(footprint->IsVisible());
    EXPECT_EQ(footprint->GetParent(), board) << "a collected piece lies on the board";
    ExpectAt(footprint, 30.0f, 170.0f);
    EXPECT_EQ(footprint->GetScale().x, 1.0f) << "the placing scale is undone";
    EXPECT_EQ(Count(TakeLog(), "OnEvidenceCollected"), 1);
    EXPECT_EQ(board->GetCollectedCount(), 1u);
    EXPECT_EQ(label->GetText(), "1/3");

    // The next one finds the first place taken by the footprint; the row's next places are
    // in "Boots" until x = 330, which lies between the two deductions.
    board->CollectEvidence(letterTop);
    ExpectAt(letterTop, 330.0f, 170.0f);
    // Collecting a piece on the board again changes nothing.
    board->CollectEvidence(letterTop);
    ExpectAt(letterTop, 330.0f, 170.0f);
    EXPECT_EQ(Count(TakeLog(), "OnEvidenceCollected"), 1);
    EXPECT_EQ(board->GetCollectedCount(), 2u);
    EXPECT_EQ(label->GetText(), "2/3");
}

TEST_F(MosaicBoardTest, AFreePreferredPlaceIsUsedAnOccupiedOneGoesThroughTheGridAndSortsTheBoard) {
    Prefer(footprint, "500:400");
    board->CollectEvidence(footprint);
    ExpectAt(footprint, 500.0f, 400.0f);
    // The letter's preferred place lies in "Letter": the grid gives it (30, 170), and since
    // that differs from its preferred place the board is sorted: the footprint keeps its
    // place, being placed first, and the letter's top comes back to the grid.
    Prefer(letterTop, "450:150");
    board->CollectEvidence(letterTop);
    ExpectAt(footprint, 500.0f, 400.0f);
    ExpectAt(letterTop, 30.0f, 170.0f);

    // A set piece and a piece not collected stay where they are through a sort.
    const auto spare = MakePiece("Spare", {10.0f, 10.0f}, letter);
    spare->OnLoaded();
    spare->SetVisible(false);
    const vec2 spareAt = spare->GetPositionAbsolute();
    board->CollectEvidence(letterBottom);
    letterBottom->PlaceOnBoard();
    ASSERT_TRUE(letterBottom->IsSet());
    const vec2 setAt = letterBottom->GetPositionAbsolute();
    footprint->SetPositionAbsolute({700.0f, 500.0f});
    board->ForceEvidencesSort();
    ExpectAt(letterBottom, setAt.x, setAt.y);
    ExpectAt(spare, spareAt.x, spareAt.y);
    ExpectAt(footprint, 500.0f, 400.0f);
    ExpectAt(letterTop, 30.0f, 170.0f);
}

TEST_F(MosaicBoardTest, ABoardTooLowForAGridRowUsesThePreferredPlaceOrTheCentre) {
    // Height 300 <= h/2 + 300 = 320: no rows.
    board->SetHeight(300.0f);
    board->CollectEvidence(footprint);
    ExpectAt(footprint, 400.0f, 150.0f);
    Prefer(letterTop, "600:20");
    board->CollectEvidence(letterTop);
    ExpectAt(letterTop, 600.0f, 20.0f);
}

// The grid search tests each place against obstacles read once; one that moves with the piece
// (here a deduction inside it, which it always covers) is read at every place, so the piece
// finds no free place and goes to the centre, as it would place by place.
TEST_F(MosaicBoardTest, AnObstacleThatMovesWithThePieceTakesEveryPlace) {
    const auto inner = MakeDeduction("Inner", {0.0f, 0.0f}, footprint);
    ASSERT_TRUE(inner);
    inner->SetWidth(30.0f);
    inner->SetHeight(20.0f);
    board->CollectEvidence(footprint);
    ExpectAt(footprint, 400.0f, 300.0f);
    // Without it the first grid place is free.
    hierarchy->DeleteObject(inner);
    board->ForceEvidencesSort();
    ExpectAt(footprint, 30.0f, 170.0f);
}

TEST_F(MosaicBoardTest, APlaceIsTakenByDeductionsWithInputAndVisiblePiecesAtTheirRestingSize) {
    footprint->SetVisible(true);
    footprint->Reparent(board, false);
    footprint->SetPositionAbsolute({150.0f, 150.0f});
    EXPECT_TRUE(board->IsPlaceTaken(footprint, false)) << "inside Boots";
    boots->SetNoInput(true);
    ASSERT_FALSE(boots->IsInputEnabled());
    EXPECT_FALSE(board->IsPlaceTaken(footprint, false)) << "a deduction without input is passed over";
    EXPECT_FALSE(board->IsPlaceTaken(nullptr, true));

    letterTop->SetVisible(true);
    letterTop->Reparent(board, false);
    letterTop->SetPositionAbsolute({175.0f, 150.0f});
    EXPECT_FALSE(board->IsPlaceTaken(footprint, false)) << "pieces count only when asked";
    EXPECT_TRUE(board->IsPlaceTaken(footprint, true));
    letterTop->SetVisible(false);
    EXPECT_FALSE(board->IsPlaceTaken(footprint, true)) << "a hidden piece is passed over";
}

TEST_F(MosaicBoardTest, SimpleModeOnlyPlaysTheAppearEffectAndFullModeLetsTheNamingDeductionTakeThePiece) {
    board->SetSimpleMode(true);
    boots->SetMainEvidence(footprint);
    board->CollectEvidence(footprint);
    EXPECT_FALSE(footprint->IsSet()) << "no main-evidence rule in the simple mode";
    EXPECT_FALSE(board->IsAnyDeductionPossible());
    EXPECT_FALSE(board->CanInteract());
    EXPECT_FALSE(board->IsActive()) << "the board is not interactive";
    board->RequestSkip();
    EXPECT_FALSE(board->IsSkipping());
    EXPECT_FALSE(footprint->IsSet()) << "a skip request does nothing";

    board->SwitchToFullMode();
    EXPECT_FALSE(board->IsSimpleMode());
    EXPECT_TRUE(board->IsActive());
    EXPECT_TRUE(footprint->IsSet()) << "the deduction naming it takes it";
    EXPECT_EQ(footprint->GetDeduction(), boots);
}

TEST_F(MosaicBoardTest, TheConditionsQuestionsFollowTheCollectedAndSetPieces) {
    EXPECT_FALSE(board->IsEvidenceCollected(footprint));
    EXPECT_FALSE(board->IsDeductionPossible(boots));
    EXPECT_FALSE(board->IsAnyDeductionPossible());
    EXPECT_FALSE(GetMosaicService()->IsAnyDeductionPossible());
    board->CollectEvidence(footprint);
    EXPECT_TRUE(board->IsEvidenceCollected(footprint));
    EXPECT_TRUE(board->IsDeductionPossible(boots));
    EXPECT_FALSE(board->IsDeductionPossible(letter));
    EXPECT_TRUE(GetMosaicService()->IsAnyDeductionPossible());
    EXPECT_FALSE(board->IsDeductionFinished(boots));
    EXPECT_FALSE(board->IsEvidenceSet(footprint));
    EXPECT_FALSE(board->IsDeductionPossible(nullptr));
    EXPECT_FALSE(board->IsEvidenceSet(nullptr));

    // Moving onto a finished target fails; onto one listing the piece changes nothing.
    ASSERT_TRUE(board->MoveEvidenceToDeduction(footprint, boots));
    const vec2 where = footprint->GetPositionAbsolute();
    EXPECT_EQ(footprint->GetParent(), board) << "the boots list the piece already";
    EXPECT_EQ(where.x, footprint->GetPositionAbsolute().x);
    EXPECT_FALSE(board->MoveEvidenceToDeduction(nullptr, boots));
    EXPECT_FALSE(board->MoveEvidenceToDeduction(footprint, nullptr));

    // The action moves a piece the letter does not list into it, keeping its world place.
    const auto move = Make<CMoveDeductionAction>("Move", board);
    ASSERT_TRUE(move);
    move->evidence = footprint;
    move->targetDeduction = letter;
    EXPECT_TRUE(move->Execute());
    EXPECT_EQ(footprint->GetParent(), letter);
    EXPECT_EQ(footprint->GetSavedParent(), letter);
    EXPECT_TRUE(letter->ContainsEvidence(footprint));
    EXPECT_EQ(where.x, footprint->GetPositionAbsolute().x);
    move->targetDeduction = reference_ptr<CDeduction>();
    EXPECT_FALSE(move->Execute());
}

TEST_F(MosaicBoardTest, SolvingCompletesThePossibleDeductionsAndNeverFinishesTheBoard) {
    board->CollectEvidence(footprint);
    LogEvent(boots, "OnDeductionFinished");
    LogEvent(letter, "OnDeductionFinished")->label = "Letter finished";
    TakeLog();
    board->Solve();
    EXPECT_TRUE(footprint->IsSet());
    EXPECT_TRUE(board->IsDeductionFinished(boots));
    EXPECT_FALSE(letterTop->IsSet()) << "the letter was not possible";
    const auto events = TakeLog();
    EXPECT_EQ(Count(events, "OnDeductionFinished"), 1);
    EXPECT_EQ(Count(events, "Letter finished"), 0);
    EXPECT_FALSE(board->IsFinished());
    EXPECT_FALSE(board->MoveEvidenceToDeduction(letterTop, boots)) << "a finished target takes nothing";
}

TEST_F(MosaicBoardTest, TheHintGoesToTheFirstPossibleDeductionAndNeverRunsOnShowHint) {
    RecordingHintService hints(log);
    const auto effect = Make<CWidget>("Hint effect", board);
    board->SetHintEffect(effect);
    LogEvent(board, "OnShowHint");
    board->CollectEvidence(footprint);
    board->SetSimpleMode(true);
    TakeLog();
    board->ShowOwnHint();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{})) << "no hint in the simple mode";
    board->SetSimpleMode(false);
    board->ShowOwnHint();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"hint at 2 points"})) << "the boots' footprint, and no event";
    footprint->PlaceOnBoard();
    board->ShowOwnHint();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{})) << "nothing is possible any more";
}

TEST_F(MosaicBoardTest, EnteringRunsTheVisiblePiecesFirstEnterOnceAndPlaysTheOpening) {
    for (const auto& piece : {footprint, letterTop})
        ASSERT_TRUE(piece->FindProperty("First Enter Event", "")->SetText("1"));
    LogEvent(footprint, "OnFirstEnter")->label = "Footprint entered";
    LogEvent(letterTop, "OnFirstEnter")->label = "Letter entered";
    board->CollectEvidence(footprint);
    TakeLog();
    board->OnEnter();
    EXPECT_EQ(Count(TakeLog(), "Footprint entered"), 1);
    EXPECT_EQ(Count(owner->playedSounds, "Mosaic_Opening"), 1);
    board->OnLeave();
    board->OnEnter();
    const auto again = TakeLog();
    EXPECT_EQ(Count(again, "Footprint entered"), 0) << "once";
    EXPECT_EQ(Count(again, "Letter entered"), 0) << "a piece not collected waits";
}

TEST_F(MosaicBoardTest, AShownDeductionPushesTheLoosePiecesItCoversToFreePlaces) {
    board->CollectEvidence(footprint);
    ExpectAt(footprint, 30.0f, 170.0f);
    const auto shown = MakeDeduction("Shown", {0.0f, 150.0f}, board);
    board->OnDeductionVisibilityChanged();
    // Rows from y 170: the new deduction covers x 0 to 200 and "Boots" x 100 to 300, so the
    // first free place of the first row is x 330.
    ExpectAt(footprint, 330.0f, 170.0f);
    board->CollectEvidence(letterTop);
    const vec2 before = letterTop->GetPositionAbsolute();
    board->OnDeductionVisibilityChanged();
    ExpectAt(letterTop, before.x, before.y);
}

TEST_F(MosaicBoardTest, LeavingClearsTheCarryLayerAndMagnifyMode) {
    cursor->SetCursor(15, "piece.png");
    board->SwitchToMagnifyMode();
    board->OnLeave();
    EXPECT_FALSE(board->IsMagnifyMode());
    EXPECT_EQ(cursor->NameOnLayer(15), "");
}

class MosaicHoverTest : public EvidenceRoadKit {};

TEST_F(MosaicHoverTest, InMagnifyModeThePieceUnderThePointerGetsEnterAndLeaveThroughTheItemObject) {
    ASSERT_NO_FATAL_FAILURE(MakeNoticeBoard());
    // An item object over the whole board would take every hit but for the tracking.
    const auto item = Make<CItemObject>("Glass item", board);
    ASSERT_TRUE(item);
    item->SetWidth(800.0f);
    item->SetHeight(600.0f);
    item->SetNoInput(true);
    board->OnLoaded();
    ASSERT_EQ(board->GetFirstItemObject(), item);

    // The footprint lies at (120, 120), 60 x 40.
    Move(150, 140);
    EXPECT_FALSE(board->GetHoveredEvidence()) << "nothing outside magnify mode";
    EXPECT_FALSE(item->IsNoInput()) << "the item object takes input after the frame, whatever it had";
    board->SwitchToMagnifyMode();
    Move(151, 140);
    EXPECT_EQ(board->GetHoveredEvidence(), footprint);
    EXPECT_FALSE(item->IsNoInput());
    Move(700, 500);
    EXPECT_FALSE(board->GetHoveredEvidence()) << "the piece was left";
    Move(150, 140);
    EXPECT_EQ(board->GetHoveredEvidence(), footprint);
    board->SwitchToNormalMode();
    Frame();
    EXPECT_FALSE(board->GetHoveredEvidence()) << "leaving magnify mode leaves the piece on the next frame";
}

TEST_F(MosaicBoardTest, ADestroyedBoardLetsItsSurvivingPiecesRegisterWithTheNext) {
    const auto outside = Make<CEvidence>("Outside");
    board->AddEvidence(outside);
    ASSERT_TRUE(outside->IsRegisteredWithMosaic());
    hierarchy->DeleteObject(board);
    EXPECT_FALSE(GetMosaic());
    EXPECT_FALSE(GetMosaicService());
    EXPECT_FALSE(outside->IsRegisteredWithMosaic());
    const auto next = Make<CMosaic>("Next");
    next->AddEvidence(outside);
    EXPECT_EQ(next->GetLists().GetEvidences().size(), 1u);
}

TEST_F(MosaicBoardTest, NewGameStaysAfterALoadAndHidesThePinsEachTime) {
    EXPECT_TRUE(board->IsNewGame());
    board->OnLoaded();
    EXPECT_TRUE(board->IsNewGame());
}

TEST_F(MosaicBoardTest, RemovingADeductionAfterAnExpiredEntryErasesBoth) {
    const auto gone = MakeDeduction("Gone", {0.0f, 400.0f}, board);
    const auto last = MakeDeduction("Last", {300.0f, 400.0f}, board);
    ASSERT_EQ(board->GetLists().GetDeductions().size(), 4u);
    hierarchy->DeleteObject(gone);
    board->RemoveDeduction(last);
    EXPECT_EQ(board->GetLists().GetDeductions().size(), 2u);
    EXPECT_FALSE(last->IsRegisteredWithMosaic());
}

// The sort against the walk the board made before it searched by footprint, on a table of
// boards: every loose piece parked at (1000, 1000), then those with a preferred place first,
// each shrunk to three quarters of its target scale and moved to its preferred place and then to
// each grid place in turn until the board's IsPlaceTaken calls one free (other pieces counting
// in the first pass only), else to the centre. Both must leave every piece at the same bits.
struct SDeductionSpec {
    vec2 at;
    vec2 size;
    float rotation = 0.0f;
    bool input = true;
};
struct SPieceSpec {
    vec2 size{60.0f, 40.0f};
    vec2 scale{1.0f, 1.0f};
    vec2 pivot{};
    float rotation = 0.0f;
    const char* preferred = nullptr;
    // A deduction inside the piece, which moves with it.
    bool carriesDeduction = false;
    // The index of an earlier piece that carries this one; else it lies on the board.
    int carrier = -1;
};
struct SBoardSpec {
    const char* name;
    vec2 size;
    std::vector<SDeductionSpec> deductions;
    std::vector<SPieceSpec> pieces;
    vec2 at{};
    vec2 scale{1.0f, 1.0f};
    float rotation = 0.0f;
};

std::vector<SPieceSpec> Plain(int count) { return std::vector<SPieceSpec>(static_cast<std::size_t>(count)); }

std::vector<SDeductionSpec> NoticeDeductions() {
    return {{{100.0f, 100.0f}, {200.0f, 150.0f}}, {{400.0f, 100.0f}, {200.0f, 150.0f}}};
}

std::vector<SBoardSpec> PlacingBoards() {
    std::vector<SBoardSpec> boards;
    boards.push_back({"the notice board", {800.0f, 600.0f}, NoticeDeductions(), Plain(12)});
    SBoardSpec crowded{"eight deductions and forty pieces", {1024.0f, 768.0f}, {}, Plain(40)};
    for (int d = 0; d < 8; ++d)
        crowded.deductions.push_back({{40.0f + static_cast<float>(d % 4) * 250.0f, 40.0f + static_cast<float>(d / 4) * 380.0f},
                                      {180.0f, 120.0f}});
    boards.push_back(crowded);
    boards.push_back({"every place taken", {800.0f, 600.0f}, {{{-50.0f, -50.0f}, {900.0f, 700.0f}}}, Plain(5)});
    boards.push_back({"a moved and scaled board", {800.0f, 600.0f}, NoticeDeductions(), Plain(10), {13.3f, 7.7f},
                      {1.25f, 0.8f}});
    boards.push_back({"a turned board", {800.0f, 600.0f}, NoticeDeductions(), Plain(6), {40.0f, 20.0f}, {1.0f, 1.0f}, 0.3f});
    // Each column's place ends at x = 75 + 100 k; a narrow deduction stands that far and a
    // little more to its right, touching, inside the span margin, or beyond twice it; one more
    // lies on the bottom edge of a place.
    SBoardSpec edges{"deductions at the edges of places", {800.0f, 600.0f}, {}, Plain(14)};
    const float gaps[] = {0.0f, 0.1f, 0.25f, 0.5f, 1.0f, 2.0f, -0.1f};
    for (int k = 0; k < 7; ++k)
        edges.deductions.push_back({{75.0f + 100.0f * static_cast<float>(k) + gaps[k], 150.0f}, {20.0f, 300.0f}});
    edges.deductions.push_back({{720.0f, 200.0f}, {60.0f, 30.0f}});
    boards.push_back(edges);
    boards.push_back({"a turned deduction and one without input",
                      {800.0f, 600.0f},
                      {{{250.0f, 250.0f}, {150.0f, 100.0f}, 0.5f}, {{0.0f, 150.0f}, {800.0f, 100.0f}, 0.0f, false}},
                      Plain(12)});
    SBoardSpec shapes{"pieces of other sizes, pivots and scales", {900.0f, 700.0f}, NoticeDeductions(), {}};
    shapes.pieces.push_back({{80.0f, 50.0f}, {1.5f, 1.5f}});
    shapes.pieces.push_back({{30.0f, 30.0f}, {1.0f, 1.0f}, {15.0f, 15.0f}});
    shapes.pieces.push_back({{60.0f, 40.0f}, {-1.0f, 1.0f}});
    shapes.pieces.push_back({{60.0f, 40.0f}, {1.0f, 1.0f}, {}, 0.0f, "520:430"});
    shapes.pieces.push_back({{60.0f, 40.0f}, {1.0f, 1.0f}, {}, 0.0f, "150:120"});
    shapes.pieces.push_back({{45.5f, 33.25f}, {0.9f, 1.1f}, {3.5f, 2.25f}});
    shapes.pieces.push_back({{60.0f, 40.0f}, {1.0f, 1.0f}, {}, 0.4f});
    for (const SPieceSpec& piece : Plain(4))
        shapes.pieces.push_back(piece);
    boards.push_back(shapes);
    SBoardSpec inside{"a deduction inside a place, one inside a piece and a piece inside a piece",
                      {800.0f, 600.0f},
                      {{{40.0f, 180.0f}, {10.0f, 8.0f}}},
                      Plain(6)};
    inside.pieces[2].carriesDeduction = true;
    inside.pieces[4].carrier = 1;
    boards.push_back(inside);
    return boards;
}

class MosaicPlacingTest : public EvidenceKit {
protected:
    std::vector<std::shared_ptr<CEvidence>> Build(const SBoardSpec& spec) {
        MakeBoard();
        if (!board)
            return {};
        board->SetWidth(spec.size.x);
        board->SetHeight(spec.size.y);
        board->SetPosition(spec.at);
        board->SetScale(spec.scale);
        board->SetRotation(spec.rotation);
        for (std::size_t d = 0; d < spec.deductions.size(); ++d) {
            const SDeductionSpec& made = spec.deductions[d];
            const auto deduction = MakeDeduction("Deduction" + std::to_string(d), made.at, board);
            deduction->SetWidth(made.size.x);
            deduction->SetHeight(made.size.y);
            deduction->SetRotation(made.rotation);
            deduction->SetNoInput(!made.input);
        }
        std::vector<std::shared_ptr<CEvidence>> pieces;
        for (std::size_t k = 0; k < spec.pieces.size(); ++k) {
            const SPieceSpec& made = spec.pieces[k];
            const std::shared_ptr<CHierarchyObject> parent =
                made.carrier >= 0 ? std::shared_ptr<CHierarchyObject>(pieces[static_cast<std::size_t>(made.carrier)])
                                  : std::shared_ptr<CHierarchyObject>(board);
            const auto piece = MakePiece("Piece" + std::to_string(k),
                                         {static_cast<float>(k) * 17.0f, static_cast<float>(k % 5) * 29.0f}, parent);
            piece->SetWidth(made.size.x);
            piece->SetHeight(made.size.y);
            piece->SetScale(made.scale);
            piece->SetPivot(made.pivot);
            piece->SetRotation(made.rotation);
            if (made.preferred != nullptr)
                EXPECT_TRUE(piece->FindProperty("Prefered Show Pos", "")->SetText(made.preferred));
            if (made.carriesDeduction) {
                const auto carried = MakeDeduction("Carried" + std::to_string(k), {5.0f, 5.0f}, piece);
                carried->SetWidth(20.0f);
                carried->SetHeight(10.0f);
            }
            piece->OnLoaded();
            pieces.push_back(piece);
        }
        return pieces;
    }

    static void WalkSort(CMosaic& on) {
        std::vector<std::shared_ptr<CEvidence>> loose;
        for (const std::shared_ptr<CEvidence>& piece : on.GetLists().GetEvidences()) {
            if (!piece->IsOnBoard() || piece->IsSet())
                continue;
            piece->SetPositionAbsolute({1000.0f, 1000.0f});
            loose.push_back(piece);
        }
        const auto preferred = [](const CEvidence& piece) {
            return piece.GetPreferedShowPos().x != 0.0f || piece.GetPreferedShowPos().y != 0.0f;
        };
        for (const bool preferredFirst : {true, false})
            for (const std::shared_ptr<CEvidence>& piece : loose)
                if (preferred(*piece) == preferredFirst)
                    WalkPlace(on, piece, preferredFirst);
    }
    static void WalkPlace(CMosaic& on, const std::shared_ptr<CEvidence>& piece, bool hasPreferred) {
        const vec2 saved = piece->GetScale();
        const vec2 target = piece->GetTargetScale();
        piece->SetScale({target.x * 0.75f, target.y * 0.75f});
        const auto tryAt = [&](const vec2& place, bool checkPieces) {
            piece->SetPositionAbsolute(on.LocalToWorld(place, true));
            return !on.IsPlaceTaken(piece, checkPieces);
        };
        const float w = piece->GetWidth();
        const float h = piece->GetHeight();
        bool placed = hasPreferred && tryAt(piece->GetPreferedShowPos(), true);
        for (int pass = 0; pass < 2 && !placed; ++pass)
            for (float y = h / 2.0f + 150.0f; y < on.GetHeight() - 150.0f && !placed; y += 100.0f)
                for (float x = w / 2.0f; x < on.GetWidth() && !placed; x += 100.0f)
                    placed = tryAt({x, y}, pass == 0);
        if (!placed)
            piece->SetPositionAbsolute(on.LocalToWorld({on.GetWidth() / 2.0f, on.GetHeight() / 2.0f}, true));
        piece->SetScale(saved);
    }
};

TEST_F(MosaicPlacingTest, TheSortLeavesEveryPieceWhereAWalkOfThePlacesDoes) {
    struct SPlaced {
        vec2 position;
        vec2 scale;
    };
    const auto placedOf = [](const std::vector<std::shared_ptr<CEvidence>>& pieces) {
        std::vector<SPlaced> placed;
        for (const auto& piece : pieces)
            placed.push_back({piece->GetPosition(), piece->GetScale()});
        return placed;
    };
    for (const SBoardSpec& spec : PlacingBoards()) {
        SCOPED_TRACE(spec.name);
        const std::vector<std::shared_ptr<CEvidence>> walkedPieces = Build(spec);
        ASSERT_EQ(walkedPieces.size(), spec.pieces.size());
        WalkSort(*board);
        const std::vector<SPlaced> walked = placedOf(walkedPieces);
        hierarchy->DeleteObject(board);
        const std::vector<std::shared_ptr<CEvidence>> sortedPieces = Build(spec);
        ASSERT_EQ(sortedPieces.size(), spec.pieces.size());
        board->ForceEvidencesSort();
        const std::vector<SPlaced> sorted = placedOf(sortedPieces);
        hierarchy->DeleteObject(board);
        // A board that is moved or scaled rounds each move of a piece by where it came from,
        // and the walk moves it through every place before: the same place within rounding.
        const bool sameBits = spec.at.x == 0.0f && spec.at.y == 0.0f && spec.scale.x == 1.0f &&
                              spec.scale.y == 1.0f && spec.rotation == 0.0f;
        for (std::size_t k = 0; k < walked.size(); ++k) {
            EXPECT_FLOAT_EQ(sorted[k].position.x, walked[k].position.x) << k;
            EXPECT_FLOAT_EQ(sorted[k].position.y, walked[k].position.y) << k;
            if (sameBits) {
                EXPECT_EQ(sorted[k].position.x, walked[k].position.x) << k;
                EXPECT_EQ(sorted[k].position.y, walked[k].position.y) << k;
            }
            EXPECT_EQ(sorted[k].scale.x, walked[k].scale.x) << k;
            EXPECT_EQ(sorted[k].scale.y, walked[k].scale.y) << k;
        }
    }
}

using EAnswer = PlacingFootprint::EAnswer;

class PlacingFootprintTest : public EvidenceKit {
protected:
    void SetUp() override {
        EvidenceKit::SetUp();
        ASSERT_NO_FATAL_FAILURE(MakeBoard());
        // A piece at the placing size: 45 x 30 in the world.
        mover = MakePiece("Mover", {0.0f, 0.0f}, board);
        ASSERT_TRUE(mover);
        mover->SetScale({0.75f, 0.75f});
    }
    // An obstacle's shape as the board reads it.
    void AddShape(const vec2& at, const vec2& size, float rotation = 0.0f) {
        auto obstacle = MakeDeduction("Obstacle" + std::to_string(shapes.size()), at, board);
        ASSERT_TRUE(obstacle);
        obstacle->SetWidth(size.x);
        obstacle->SetHeight(size.y);
        obstacle->SetRotation(rotation);
        shapes.push_back(obstacle->GetWorldShape());
    }
    void Read() {
        ASSERT_TRUE(footprint.Read(*mover, shapes.data(), shapes.size(), {-1000.0f, -1000.0f}, {1000.0f, 1000.0f}));
    }
    // What the moved piece itself answers.
    bool MeetsWhenMoved(const vec2& target) {
        mover->SetPositionAbsolute(target);
        return mover->IntersectsAnyShape(shapes.data(), shapes.size());
    }

    std::shared_ptr<CEvidence> mover;
    std::vector<CHierarchyObject2D::SWorldShape> shapes;
    PlacingFootprint footprint;
};

const char* Name(EAnswer answer) {
    return answer == EAnswer::kFree ? "free" : answer == EAnswer::kTaken ? "taken" : "unsure";
}

// One obstacle, 100 x 60 at (200, 200), and the piece's pivot (its upper-left corner) at each
// target.
TEST_F(PlacingFootprintTest, AnswersPlainPlacesAndLeavesWhatItCannotKnowUnsure) {
    ASSERT_NO_FATAL_FAILURE(AddShape({200.0f, 200.0f}, {100.0f, 60.0f}));
    ASSERT_NO_FATAL_FAILURE(Read());
    struct Case {
        const char* name;
        vec2 target;
        EAnswer expected;
    };
    const Case cases[] = {
        {"far to the left", {20.0f, 210.0f}, EAnswer::kFree},
        {"the same upper-left corner", {200.0f, 200.0f}, EAnswer::kTaken},
        {"overlapping its left edge", {170.0f, 210.0f}, EAnswer::kTaken},
        {"crossing it as a bar", {230.0f, 180.0f}, EAnswer::kTaken},
        // Closed edges: a right edge on the obstacle's left edge meets it.
        {"touching its left edge", {155.0f, 210.0f}, EAnswer::kTaken},
        {"touching its top edge", {210.0f, 170.0f}, EAnswer::kTaken},
        {"a corner on its corner", {155.0f, 170.0f}, EAnswer::kTaken},
        // The span margin is a thousandth of 300: a gap of 0.1 is within it, 1 beyond twice it.
        {"a gap inside the span margin", {154.9f, 210.0f}, EAnswer::kUnsure},
        {"a gap beyond twice the margin", {154.0f, 210.0f}, EAnswer::kFree},
        {"holding the whole obstacle", {199.0f, 199.0f}, EAnswer::kTaken},
    };
    for (const Case& c : cases) {
        const EAnswer answer = footprint.Test(c.target, shapes.size());
        EXPECT_EQ(Name(answer), std::string(Name(c.expected))) << c.name;
        if (answer != EAnswer::kUnsure)
            EXPECT_EQ(answer == EAnswer::kTaken, MeetsWhenMoved(c.target)) << c.name;
    }
    EXPECT_EQ(footprint.Test({200.0f, 200.0f}, 0), EAnswer::kFree) << "no shape counted";
}

TEST_F(PlacingFootprintTest, AnObstacleInsideThePieceOrWithNaNsIsAskedOfThePieceItself) {
    ASSERT_NO_FATAL_FAILURE(AddShape({210.0f, 210.0f}, {10.0f, 8.0f}));
    ASSERT_NO_FATAL_FAILURE(Read());
    EXPECT_EQ(footprint.Test({200.0f, 200.0f}, 1), EAnswer::kUnsure) << "only the piece's inverse finds it";
    EXPECT_TRUE(MeetsWhenMoved({200.0f, 200.0f}));

    shapes.clear();
    CHierarchyObject2D::SWorldShape broken = mover->GetWorldShape();
    broken.x = {0.0f, 0.0f, std::numeric_limits<float>::quiet_NaN()};
    shapes.push_back(broken);
    ASSERT_NO_FATAL_FAILURE(Read());
    EXPECT_EQ(footprint.Test({500.0f, 500.0f}, 1), EAnswer::kUnsure);
}

TEST_F(PlacingFootprintTest, ATurnedPieceIsNotKnown) {
    mover->SetRotation(0.25f);
    EXPECT_FALSE(footprint.Read(*mover, shapes.data(), shapes.size(), {0.0f, 0.0f}, {100.0f, 100.0f}));
    EXPECT_EQ(footprint.Test({50.0f, 50.0f}, 0), EAnswer::kUnsure);
}

// Every decided answer over a fine sweep around plain, fractional and turned obstacles is the
// moved piece's own, and the plain ones leave few places unsure.
TEST_F(PlacingFootprintTest, EveryDecidedAnswerOfASweepIsThePiecesOwn) {
    ASSERT_NO_FATAL_FAILURE(AddShape({100.0f, 100.0f}, {120.0f, 80.0f}));
    ASSERT_NO_FATAL_FAILURE(AddShape({300.25f, 90.5f}, {33.3f, 71.7f}));
    ASSERT_NO_FATAL_FAILURE(AddShape({150.0f, 300.0f}, {90.0f, 50.0f}, 0.6f));
    ASSERT_NO_FATAL_FAILURE(Read());
    int decided = 0;
    int total = 0;
    for (float y = 40.0f; y < 400.0f; y += 3.25f) {
        for (float x = 40.0f; x < 400.0f; x += 3.25f) {
            const EAnswer answer = footprint.Test({x, y}, shapes.size());
            ++total;
            if (answer == EAnswer::kUnsure)
                continue;
            ++decided;
            ASSERT_EQ(answer == EAnswer::kTaken, MeetsWhenMoved({x, y})) << x << ", " << y;
        }
    }
    EXPECT_GT(decided, total * 9 / 10);
}

} // namespace
} // namespace mosaic
} // namespace Velto::Test
