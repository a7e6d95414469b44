#pragma once
// What the hierarchy's stack of open dialogs asks of a modal dialog, which
// lives in the widgets layer: the dialog class implements this beside its
// hierarchy-object base.
namespace Velto {

class IOpenDialog {
public:
    virtual ~IOpenDialog() = default;
    virtual void FadeIn(float seconds) = 0;
    // A fade-out of at most 0.001 seconds ends at once.
    virtual void FadeOut(float seconds) = 0;
    virtual bool IsFading() const = 0;
    virtual void OnCancelHook() = 0;
    virtual void OnAcceptHook() = 0;
};

} // namespace Velto
