#pragma once
// CWidgetFader: one running fade of a widget's alpha, owned by the widget. It lasts its
// duration from whatever alpha the widget has, keeps the widget disabled meanwhile and, at its
// end, gives back the widget's "Enabled" state and lets the widget fire its finished event.
#include <algorithm>
#include <memory>

namespace Velto {

class CWidget;

class CWidgetFader {
public:
    // The rate that takes the widget's alpha to its end in the duration; durations of
    // 0.0001 s or less are taken as 0.0001 s.
    CWidgetFader(const std::shared_ptr<CWidget>& widget, float seconds, bool fadeIn);
    // Saves "Enabled", disables the widget and, fading in, shows it at once; called once the
    // widget holds the fader.
    void Start();

    // Nothing once ended or when the widget is gone.
    void Update(float seconds);
    // Update by the widget the fader was made for, while the caller holds the widget.
    void UpdateHeld(CWidget& widget, float seconds);
    // The alpha one step takes the widget's alpha to, and whether the fade ends there: what
    // UpdateHeld sets and decides, for a caller that holds the widget only for an ending step.
    // Inline: a fading widget asks it every frame.
    float StepAlpha(float alpha, float seconds) const { return std::clamp(alpha + rate_ * seconds, 0.0f, 1.0f); }
    bool EndsAt(float alpha) const { return (rate_ < 0.0f && alpha <= 0.0f) || (rate_ > 0.0f && alpha >= 1.0f); }
    // UpdateHeld's ending: the widget has the alpha of the step already.
    void FinishHeld(CWidget& widget) { Finish(widget); }
    // Far past any end: the alpha reaches its end and the fade finishes in this one step.
    void FinishNow() { Update(10000.0f); }
    bool IsRunning() const { return running_; }
    bool IsFadingIn() const { return rate_ > 0.0f; }
    // Units of alpha per second; negative fading out.
    float GetRate() const { return rate_; }
    // "Enabled" as the fade will give it back.
    bool GetSavedEnabled() const { return savedEnabled_; }

private:
    void Finish(CWidget& widget);

    std::weak_ptr<CWidget> widget_;
    float rate_ = 1.0f;
    bool running_ = true;
    bool savedEnabled_ = true;
};

} // namespace Velto
