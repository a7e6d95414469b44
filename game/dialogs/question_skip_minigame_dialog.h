#pragma once
// CQuestionSkipMinigameDialog: the question the HUD's skip button asks before a minigame is
// skipped. The HUD hands it the minigame; an accepting close asks that minigame to skip,
// which it does only when it allows it then. While it is open the scene stands still.
#include "game/dialogs/question_dialog.h"

namespace Velto {

class CQuestionSkipMinigameDialog : public CQuestionDialog, public ISkipMinigameDialogPeer {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;

    // Kept until the next showing hands another.
    void SetMinigame(const std::shared_ptr<CHierarchyObject>& minigame) override { minigame_ = minigame; }
    std::shared_ptr<CHierarchyObject> GetMinigame() const { return minigame_.lock(); }

    bool CountsAsOpenDialog() const override { return true; }
    // Nothing when the minigame has gone.
    void OnAccepted() override;

private:
    std::weak_ptr<CHierarchyObject> minigame_;
};

} // namespace Velto
