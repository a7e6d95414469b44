#include "game/dialogs/question_skip_minigame_dialog.h"

#include "reflection/class_registration.h"
#include "reflection/field_offset.h"

namespace Velto {

VELTO_RTTI_CLASS(CQuestionSkipMinigameDialog, CQuestionDialog, "CQuestionSkipMinigameDialog", 0);

void CQuestionSkipMinigameDialog::OnAccepted() {
    const std::shared_ptr<CHierarchyObject> minigame = minigame_.lock();
    if (auto* peer = dynamic_cast<IMinigamePeer*>(minigame.get()))
        peer->RequestSkip();
}

} // namespace Velto
