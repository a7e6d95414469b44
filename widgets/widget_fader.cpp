/*
 * Fades a widget's alpha and holds the widget disabled meanwhile: Start saves the "Enabled" state,
 * so it must run before the updates, and Finish puts it back.
 */
#include "widgets/widget_fader.h"

#include "widgets/widget.h"

namespace Velto {

CWidgetFader::CWidgetFader(const std::shared_ptr<CWidget>& widget, float seconds, bool fadeIn) : widget_(widget) {
    // Negated so that NaN gets the floor too.
    if (!(seconds > 0.0001f))
        seconds = 0.0001f;
    const float alpha = widget->GetColor().a;
    const float distance = fadeIn ? 1.0f - alpha : alpha;
    // Alpha 0.5 faded out over 2 seconds ends as -0.25; without distance, the 1 still carries a
    // sign for the direction.
    rate_ = distance > 0.0f ? distance / seconds : 1.0f;
    if (!fadeIn)
        rate_ = -rate_;
}

void CWidgetFader::Start() {
    const std::shared_ptr<CWidget> widget = widget_.lock();
    if (!widget)
        return;
    savedEnabled_ = widget->IsEnabled();
    widget->SetEnabled(false);
    if (rate_ > 0.0f)
        widget->ShowNow();
    widget->OnFadeStarted();
}

void CWidgetFader::Update(float seconds) {
    if (!running_)
        return;
    const std::shared_ptr<CWidget> widget = widget_.lock();
    if (!widget)
        return;
    UpdateHeld(*widget, seconds);
}

void CWidgetFader::UpdateHeld(CWidget& widget, float seconds) {
    if (!running_)
        return;
    const float alpha = StepAlpha(widget.GetColor().a, seconds);
    widget.SetAlpha(alpha);
    if (EndsAt(alpha))
        Finish(widget);
}

void CWidgetFader::Finish(CWidget& widget) {
    running_ = false;
    const bool fadedIn = rate_ > 0.0f;
    if (!fadedIn)
        widget.Hide();
    // Restored before the finished event, so a fade started by its handler does not save the
    // disabled state.
    widget.SetEnabled(savedEnabled_);
    widget.OnFadeFinished(fadedIn);
}

} // namespace Velto
