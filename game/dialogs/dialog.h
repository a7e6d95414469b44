#pragma once
// CDialog: the base of every modal dialog. Show moves the dialog over the scene the player
// sees (into that hierarchy's top scene when it lives elsewhere, at the same place and size
// on screen), pushes it on that hierarchy's stack of open dialogs and fades it in; Hide
// closes it and every dialog above it as accepted or cancelled; the end of the fade-out
// takes it off the stack and puts it back where it was. It may draw a tinted background
// over the whole screen and, once fully shown, let nothing behind it be drawn.
#include "game/project/project_peers.h"
#include "hierarchy/open_dialog.h"
#include "reflection/reference_ptr.h"
#include "scripting/targets/dialogs.h"
#include "widgets/panel.h"

#include <cstddef>
#include <memory>
#include <string>

namespace Velto {

class CHierarchy;
class IGfxImage2D;

class CDialog : public CPanel, public IOpenDialog, public IProjectDialog, public IDialogTarget {
public:
    // Buttons and the project close dialogs over this time.
    static constexpr float kFadeSeconds = 0.125f;
    // The draw group of shown dialogs, above the scene's 7.
    static constexpr std::int32_t kDialogGfxParam = 13;
    static constexpr const char* kWhiteTexture = "_whiteTex.png";

    CDialog();
    ~CDialog() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Over the hierarchy the player sees, whatever hierarchy is given; nothing with an empty
    // one, while the dialog is shown away from home, while it is open already, or when the
    // scene it would move into has a child of its name (a warning says so).
    void Show(const std::shared_ptr<CHierarchy>& over, float fadeSeconds) override;
    using CPanel::Show;
    // Closes the dialog and every dialog above it with the outcome (only the top one fades),
    // then fires "OnDialogHide", also when the dialog was not open.
    void Hide(bool cancel, float fadeSeconds) override;
    // The end of the closing (the fade-out's end, and the script function "Hide"): "OnHide",
    // "OnDialogHiden", off the stack, and back under its former parent at its former place.
    void Hide() override;
    // The screen shade's picture, while "Screen Background" is on.
    void CollectCodePictureNames(std::vector<std::string>& pictures) const override {
        if (screenBackgroundOn)
            pictures.emplace_back(kWhiteTexture);
    }
    virtual bool CancelsOnEscape() const;
    virtual bool AcceptsOnEnter() const;
    virtual bool IsPermanent() const;
    // Whether the project counts the dialog as open (the scene stands still meanwhile).
    virtual bool CountsAsOpenDialog() const;
    // Between the outcome's trigger and its action list.
    virtual void OnCancelled();
    virtual void OnAccepted();
    // The exit widget's click: the click sound, then a cancelling hide.
    virtual void OnExitClick();
    virtual void OnWidgetOver();
    // Exchanges the accept and cancel widgets; nothing here.
    virtual void SwapButtons();

    // The first dialog of the class (or derived) the project has for the current content;
    // empty without a project or such a dialog.
    std::shared_ptr<CDialog> FindDialogByClass(const std::string& className) const;
    void PlayClickSound();
    // Exchanges the positions of two widgets of one parent; nothing otherwise.
    static void SwapWidgetPositions(const std::shared_ptr<CWidget>& a, const std::shared_ptr<CWidget>& b);
    // Creates, tints or destroys the full-screen background as "Screen Background" says.
    void UpdateScreenBackground();
    const std::shared_ptr<IGfxImage2D>& GetScreenBackground() const { return screenBackground_; }
    // Set exactly while Show has moved the dialog into another hierarchy.
    std::shared_ptr<CHierarchy> GetHomeHierarchy() const { return homeHierarchy_.lock(); }

    void OnLoaded() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    void UpdateGfxLayer(bool changed) override;
    void UpdateGfxObjects() override;
    // A fade of 0.001 seconds or less ends within the call.
    void FadeOut(float seconds) override;

    // The hierarchy's stack of open dialogs.
    void FadeIn(float seconds) override;
    bool IsFading() const override { return CWidget::IsFading(); }
    void OnCancelHook() override { OnCancelled(); }
    void OnAcceptHook() override { OnAccepted(); }
    // The project's key handling and per-frame check.
    bool ClosesOnBackKey() const override { return CancelsOnEscape(); }
    bool ClosesOnEnterKey() const override { return AcceptsOnEnter(); }
    bool PausesGame() const override { return CountsAsOpenDialog(); }

    std::string widgetOverSound;
    std::string widgetClickSound;
    bool screenBackgroundOn = false;
    bool treatAsFullScreen = false;
    bool permanent = false;
    bool allowReversedButtons = false;
    bool buttonsAlreadyReversed = false;
    color screenBackgroundColor{0.0f, 0.0f, 0.0f, 200.0f / 255.0f};
    reference_ptr<CWidget> exitWidget;

protected:
    bool IsInspectionHierarchy() const;
    // The trigger to the function, once; nothing for an empty widget.
    void ConnectWidget(const std::shared_ptr<CWidget>& widget, const char* clickFunction);
    // An OK and a Cancel widget to "OnOKClick" and "OnCancelClick", unless loaded for
    // inspection; and the two exchanged where both resolve under one parent.
    void ConnectOkCancel(const reference_ptr<CWidget>& ok, const reference_ptr<CWidget>& cancel);
    static void SwapOkCancel(const reference_ptr<CWidget>& ok, const reference_ptr<CWidget>& cancel);

private:
    // The script functions take the click's point and drop it.
    void OnExitClickAt(vec2) { OnExitClick(); }
    void OnWidgetOverScript() { OnWidgetOver(); }
    void OnExitClickScript() { OnExitClick(); }
    // Where the dialog stood before Show moved it, and how it was placed: the closing puts
    // exactly these back.
    void RememberPlace();
    void RestorePlace();
    void PlaceOnScreenOf(const std::shared_ptr<CHierarchyObject>& oldScene);

    std::weak_ptr<CHierarchy> homeHierarchy_;
    // Set exactly while the dialog is away from its own hierarchy, also should that go.
    bool away_ = false;
    // Set by Show until the closing has put the place back.
    bool placeSaved_ = false;
    std::shared_ptr<IGfxImage2D> screenBackground_;
    std::weak_ptr<CHierarchyObject> savedParent_;
    std::size_t savedChildIndex_ = 0;
    vec2 savedPosition_{};
    vec2 savedScale_{1.0f, 1.0f};
};

} // namespace Velto
