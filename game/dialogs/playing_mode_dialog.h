#pragma once
// CPlayingModeDialog: a question's OK and Cancel buttons, but Enter does not close it (the
// player picks a mode with the pointer). The other dialogs here are project data only:
// found by class name (help, more information, extras) or pausing the game while shown
// when asked to (a collectible's).
#include "game/dialogs/dialog.h"

namespace Velto {

class CPlayingModeDialog : public CDialog {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // The click sound, then a cancelling hide.
    virtual void OnCancelClick();
    // The click sound, then an accepting hide.
    virtual void OnOKClick();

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

class CMoreInfoDialog : public CDialog {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
};

class CHelpDialog : public CDialog {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
};

class CExtrasDialog : public CDialog {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
};

class CCollectibleDialog : public CDialog {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // "Pausing game".
    bool CountsAsOpenDialog() const override { return pausingGame; }

    bool pausingGame = false;
};

} // namespace Velto
