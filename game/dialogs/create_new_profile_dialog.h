#pragma once
// CCreateNewProfileDialog: asks the name of a new profile and creates it through the
// registered profile dialog. It offers a free name built from "Default Player Name"; a refused
// name is reported over it. While no profile is active it cannot be closed but by creating
// one: its Cancel is greyed and disabled and Escape does nothing.
#include "game/dialogs/dialog.h"

#include <string>

namespace Velto {

class CEditBox;

class CCreateNewProfileDialog : public CDialog {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // The edit box's font; empty without an edit box.
    std::string GetEditBoxFontName() const;
    // The localised base name, followed by the first number from 1 that makes it unused.
    std::string MakeDefaultPlayerName() const;
    bool IsProfileCreated() const { return profileCreated_; }

    void OnOKClick();
    void OnCancelClick() { OnExitClick(); }

    void OnLoaded() override;
    void Show(const std::shared_ptr<CHierarchy>& over, float fadeSeconds) override;
    using CDialog::Show;
    // Ignored while no profile is active; a cancel leads back to the profile list.
    void Hide(bool cancel, float fadeSeconds) override;
    using CDialog::Hide;
    bool CancelsOnEscape() const override;
    void SwapButtons() override;

    std::string defaultPlayerName;
    reference_ptr<CEditBox> editBox;
    reference_ptr<CWidget> okWidget;
    reference_ptr<CWidget> cancelWidget;
    color inactiveCancelColor{1.0f, 1.0f, 1.0f, 1.0f};

private:
    void OnOKClickAt(vec2) { OnOKClick(); }
    void OnCancelClickAt(vec2) { OnCancelClick(); }

    color activeCancelColor_{1.0f, 1.0f, 1.0f, 1.0f};
    bool profileCreated_ = false;
};

} // namespace Velto
