#pragma once
// The information dialogs: one OK button that accepts, Enter accepts too. The subclasses add
// nothing but their class names, by which the code that needs one finds it.
#include "game/dialogs/dialog.h"

namespace Velto {

class CInfoDialog : public CDialog {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // The click sound, then an accepting hide.
    virtual void OnOKClick();

    bool AcceptsOnEnter() const override { return true; }
    // The OK widget's click and pointer, unless loaded for inspection.
    void OnLoaded() override;

    reference_ptr<CWidget> okWidget;

private:
    void OnOKClickAt(vec2) { OnOKClick(); }
    void OnOKClickScript() { OnOKClick(); }
};

// Shown when a new profile is asked for while the profile list is full.
class CInfoListFullDialog : public CInfoDialog {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
};

class CInfoBadProfileNameDialog : public CInfoDialog {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
};

class CInfoNoProfileSelectedDialog : public CInfoDialog {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
};

// Shown by the project when windowed mode is asked for on a desktop smaller than the window.
class CInfoBadScreenSizeDialog : public CInfoDialog {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
};

class CInfoNoSoundCardDialog : public CInfoDialog {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
};

} // namespace Velto
