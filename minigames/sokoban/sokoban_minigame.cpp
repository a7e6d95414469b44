/*
 * Connects the minigame framework's calls to a sokoban board and applies the three visibility
 * options. InitMinigame must find the board first; the other methods skip their board step while
 * none is held, but still run the rest.
 */
#include "minigames/sokoban/sokoban_minigame.h"

#include "minigames/framework/collect_subtree.h"
#include "minigames/sokoban/sokoban_board.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"

#include <vector>

namespace Velto {

VELTO_RTTI_CLASS(CSokobanMinigame, CBaseMinigame, "CSokobanMinigame", 0);

bool CSokobanMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CSokobanMinigame;
    bool ok = true;
    const auto add = [&](std::shared_ptr<CClassField> field, const char* description) {
        const std::shared_ptr<CClassField> added = classInfo->AddField(std::move(field));
        ok = added != nullptr && ok;
        if (added)
            SetFieldDescription(added, description);
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateBoolField("", "Create hidden", VELTO_FIELD_OFFSET(C, createHidden_)),
        "Set if game by default should be hidden.");
    add(CreateBoolField("", "Show while starting", VELTO_FIELD_OFFSET(C, showWhileStarting_)),
        "Set to show game while staring.");
    add(CreateBoolField("", "Hide while finishing", VELTO_FIELD_OFFSET(C, hideWhileFinishing_)),
        "Set to hide gama after finishing.");
    return ok;
}

CSokobanMinigame::CSokobanMinigame() = default;
CSokobanMinigame::~CSokobanMinigame() { board_.reset(); }

void CSokobanMinigame::InitMinigame() {
    CBaseMinigame::InitMinigame();
    // Dropped before the search, so a repeated start that finds no board does not go on driving
    // the previous one.
    board_.reset();
    std::vector<std::shared_ptr<CSokobanBoard>> found;
    CollectSubtreeObjects<CSokobanBoard>(*this, found);
    // Without a board the method ends here, so "Create hidden" has no effect then.
    if (found.empty())
        return;
    board_ = found.front();
    if (createHidden_)
        Hide();
}

void CSokobanMinigame::BuildBoard() {
    CBaseMinigame::BuildBoard();
    // Undoes the hiding done by "Create hidden"; with this option off, the board is reset but the
    // game's visibility is left alone.
    if (showWhileStarting_)
        ShowNow();
    if (board_)
        board_->Reset();
}

void CSokobanMinigame::Solve() {
    if (board_)
        board_->Skip();
    CBaseMinigame::Solve();
}

void CSokobanMinigame::Finish() {
    // Solve also calls Skip, but a game can finish without it. The board is dealt with before the
    // game is hidden and the base class finishes.
    if (board_)
        board_->Skip();
    if (hideWhileFinishing_)
        Hide();
    CBaseMinigame::Finish();
}

void CSokobanMinigame::Reset() {
    if (board_)
        board_->Reset();
}

} // namespace Velto
