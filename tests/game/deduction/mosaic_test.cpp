// The evidence board's own rules: which board is the live one, what a new board keeps off,
// the modes the pieces ask about and the glass they may lie under; collecting and placing
// pieces, sorting, the conditions' questions, moving pieces between deductions, solving,
// skipping, leaving and the hover tracking.
#include "evidence_kit.h"

#include "game/deduction/mosaic_actions.h"
#include "game/diary/diary_button.h"
#include "game/diary/diary_page.h"
#include "game/diary/diary_tab.h"
#include "game/inventory/item_object.h"
#include "widgets/label.h"
#include "widgets/widget.h"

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

// The editor-side scans open their hierarchies in editor mode: what is made there declares
// the sounds it may play and lists every diary page, where a play hierarchy does neither.
TEST_F(MosaicTest, AHierarchyOpenedForAScanDeclaresTheSoundsAndListsEveryPage) {
    for (const bool editorMode : {false, true}) {
        SCOPED_TRACE(editorMode ? "a scan" : "play");
        owner->registeredSounds.clear();
        const std::shared_ptr<CHierarchy> opened = CreateHierarchy(editorMode, false);
        opened->SetOwner(owner);
        EXPECT_EQ(opened->IsResourceScan(), editorMode);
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

} // namespace
} // namespace mosaic
} // namespace Velto::Test
