#pragma once
// CBonusChapterUnlockedDialog: the question that announces the unlocked bonus chapter, once
// per profile. Showing it marks the announcement made in the active profile; an accepting
// close starts the bonus chapter's loading screen once its fade-out has ended.
#include "game/dialogs/question_dialog.h"

namespace Velto {

class CProject_CutSceneWorkingThread;

class CBonusChapterUnlockedDialog : public CQuestionDialog {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Always fades in over 0.125 seconds, whatever is asked.
    void Show(const std::shared_ptr<CHierarchy>& over, float fadeSeconds) override;
    using CQuestionDialog::Show;
    void OnAccepted() override;
    // The end of the closing; after an accepting one, the loading screen.
    void Hide() override;
    using CQuestionDialog::Hide;

    bool WasAccepted() const { return accepted_; }

    reference_ptr<CProject_CutSceneWorkingThread> loadingScreen;

private:
    bool accepted_ = false;
};

} // namespace Velto
