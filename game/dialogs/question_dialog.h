#pragma once
// The question dialogs: an OK button that accepts and a Cancel button that cancels; Enter
// accepts, Escape cancels. The quit and back-to-menu questions add nothing but their class
// names: what follows their closing comes from their action lists and from the connections
// callers make.
#include "game/dialogs/dialog.h"

namespace Velto {

class CQuestionDialog : public CDialog {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // The click sound, then a cancelling hide, as the exit widget's.
    virtual void OnCancelClick();
    // The click sound, then an accepting hide.
    virtual void OnOKClick();

    bool AcceptsOnEnter() const override { return true; }
    // Exchanges the OK and Cancel widgets when both resolve under one parent.
    void SwapButtons() override;
    // The OK and Cancel widgets' clicks and pointer, unless loaded for inspection.
    void OnLoaded() override;

    reference_ptr<CWidget> okWidget;
    reference_ptr<CWidget> cancelWidget;

private:
    template <class C>
    friend void RegisterOkCancelButtons(const std::shared_ptr<CClassTypeInfo>& classInfo);
    void OnCancelClickAt(vec2) { OnCancelClick(); }
    void OnCancelClickScript() { OnCancelClick(); }
    void OnOKClickAt(vec2) { OnOKClick(); }
    void OnOKClickScript() { OnOKClick(); }
};

// Asked by the project's Escape and Back keys where they leave the game.
class CQuestionQuitDialog : public CQuestionDialog {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
};

// Asked by the in-game menu before it goes back to the main menu.
class CQuestionBackToMenuDialog : public CQuestionDialog {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
};

} // namespace Velto
