// The evidence board's own rules so far: which board is the live one, what a new board keeps
// off, the modes the pieces ask about and the glass they may lie under.
#include "evidence_kit.h"

#include "widgets/widget.h"

namespace Velto::Test {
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

} // namespace
} // namespace Velto::Test
