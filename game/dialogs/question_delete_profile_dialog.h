#pragma once
// CQuestionDeleteProfileDialog: asks before the selected profile goes. The question's pattern
// takes the profile's name for its first "$(PLAYER_NAME)"; accepting deletes the profile and
// its saves through the registered profile dialog.
#include "game/dialogs/question_dialog.h"

#include <string>

namespace Velto {

class CLabel;

class CQuestionDeleteProfileDialog : public CQuestionDialog {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Show(const std::shared_ptr<CHierarchy>& over, float fadeSeconds) override;
    using CQuestionDialog::Show;
    void OnAccepted() override;

    reference_ptr<CLabel> questionLabel;
    // Taken once from the label's own text, translated, while it is empty.
    std::string defaultQuestion;
};

} // namespace Velto
