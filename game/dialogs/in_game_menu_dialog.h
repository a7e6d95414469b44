#pragma once
// CInGameMenuDialog: the menu the player opens in a running game. Its buttons continue the
// game (an accepting close), open the options or the help over it, or ask the back-to-menu
// question, whose accept closes the menu as accepted too. Escape closes it as cancelled;
// Enter does nothing.
#include "game/dialogs/dialog.h"

namespace Velto {

struct SEventCallInfo;

class CInGameMenuDialog : public CDialog {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // The four buttons' clicks and pointer, once, unless loaded for inspection.
    void OnLoaded() override;

    void OnContinueClick();
    void OnOptionsClick();
    void OnHelpClick();
    void OnQuitClick();
    // For project data that connects a child dialog's "OnDialogHide": the menu shows again.
    void OnChildHide(const SEventCallInfo& info);
    // The back-to-menu question was accepted.
    void OnQuitToMenu(const SEventCallInfo& info);

    reference_ptr<CWidget> continueWidget;
    reference_ptr<CWidget> optionsWidget;
    reference_ptr<CWidget> helpWidget;
    reference_ptr<CWidget> backToMenuWidget;

private:
    // The click sound, then the dialog of the class over the menu; nothing connected.
    void ShowChild(const char* className);
    void OnContinueClickAt(vec2) { OnContinueClick(); }
    void OnOptionsClickAt(vec2) { OnOptionsClick(); }
    void OnHelpClickAt(vec2) { OnHelpClick(); }
    void OnQuitClickAt(vec2) { OnQuitClick(); }
};

} // namespace Velto
