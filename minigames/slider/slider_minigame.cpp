/*
 * Picks one board out of those in its subtree and passes the framework's calls on to it.
 * InitMinigame has to run first, as it fills the board list and the current board; until then the
 * other methods find no board and skip that part of their work. The list holds weak references,
 * while the current board is kept alive by a shared one.
 */
#include "minigames/slider/slider_minigame.h"

#include "minigames/framework/collect_subtree.h"
#include "minigames/slider/slider_board.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CSliderMinigame, CBaseMinigame, "CSliderMinigame", 0);

bool CSliderMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CSliderMinigame;
    bool ok = true;
    const auto add = [&](std::shared_ptr<CClassField> field, std::uint32_t flags = 0) {
        const std::shared_ptr<CClassField> added = classInfo->AddField(std::move(field));
        // One refused field makes the whole result false, yet the remaining fields are still
        // added.
        ok = added != nullptr && ok;
        if (added && flags != 0)
            ApplyFieldFlags(added, flags);
        return added;
    };
    CClassTypeInfo::BeginGroup("");
    SetFieldDescription(add(CreateBoolField("", "Create hidden", VELTO_FIELD_OFFSET(C, createHidden_))),
                        "Set if game by default should be hidden.");
    SetFieldDescription(add(CreateBoolField("", "Show while starting", VELTO_FIELD_OFFSET(C, showWhileStarting_))),
                        "Set to show game while staring.");
    SetFieldDescription(add(CreateBoolField("", "Hide while finishing", VELTO_FIELD_OFFSET(C, hideWhileFinishing_))),
                        "Set to hide gama after finishing.");
    add(CreateUIntField("", "Current Board Index", VELTO_FIELD_OFFSET(C, currentBoardIndex_)), kFieldFlagReported);
    return ok;
}

CSliderMinigame::CSliderMinigame() = default;
CSliderMinigame::~CSliderMinigame() {
    boards_.clear();
    currentBoard_.reset();
}

void CSliderMinigame::CollectBoards(CHierarchyObject& root, std::vector<std::shared_ptr<CSliderBoard>>& outBoards) {
    CollectSubtreeObjects<CSliderBoard>(root, outBoards);
}

void CSliderMinigame::InitMinigame() {
    CBaseMinigame::InitMinigame();
    currentBoard_.reset();
    boards_.clear();
    std::vector<std::shared_ptr<CSliderBoard>> found;
    CollectBoards(*this, found);
    if (found.empty())
        return;
    for (const std::shared_ptr<CSliderBoard>& board : found)
        boards_.push_back(board);
    // An index beyond the boards found selects the first one.
    currentBoard_ = currentBoardIndex_ < found.size() ? found[currentBoardIndex_] : found.front();
    if (IsFirstTimeInitialized() && createHidden_)
        Hide();
    if (IsInteractive())
        StartCurrentBoard();
}

void CSliderMinigame::BuildBoard() {
    CBaseMinigame::BuildBoard();
    StartCurrentBoard();
}

void CSliderMinigame::StartCurrentBoard() {
    if (showWhileStarting_)
        ShowNow();
    if (!currentBoard_)
        return;
    // A first start puts the blocks at their initial positions; a later one places them where they
    // were stored, so progress survives.
    if (IsFirstTimeInitialized())
        currentBoard_->Reset();
    else
        currentBoard_->PlaceBlocks(false);
}

void CSliderMinigame::NextBoard() {
    // The empty test comes first because size() - 1 would wrap to a huge number for an empty list.
    // On the last board nothing changes.
    if (boards_.empty() || currentBoardIndex_ >= boards_.size() - 1)
        return;
    ++currentBoardIndex_;
    // Null if that board is gone, which is why users of currentBoard_ test it. The new board is
    // not started here.
    currentBoard_ = boards_[currentBoardIndex_].lock();
}

void CSliderMinigame::Solve() {
    if (currentBoard_) {
        currentBoard_->SetInputLocked(true);
        currentBoard_->CheckSolved();
    }
    // Finish repeats the lock and the test, so they also hold when it is called directly.
    Finish();
}

void CSliderMinigame::Finish() {
    if (currentBoard_) {
        currentBoard_->SetInputLocked(true);
        currentBoard_->CheckSolved();
    }
    if (hideWhileFinishing_)
        Hide();
    CBaseMinigame::Finish();
}

void CSliderMinigame::Reset() {
    if (currentBoard_)
        currentBoard_->Reset();
}

} // namespace Velto
