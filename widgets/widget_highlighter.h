#pragma once
// CWidgetHighlighter: the glow a highlighted widget carries, owned by the widget. This is the
// least the widget relies on (advance, restart, begin ending, ending time, detach, the list of
// widgets highlighted with it); the glow images and the pulse come with the highlighter's own
// work, in place, under this name. Until then it draws nothing and ends at once.
#include <functional>
#include <memory>
#include <vector>

namespace Velto {

class CWidget;

class CWidgetHighlighter {
public:
    CWidgetHighlighter(CWidget& widget, bool pulse);
    virtual ~CWidgetHighlighter();
    CWidgetHighlighter(const CWidgetHighlighter&) = delete;
    CWidgetHighlighter& operator=(const CWidgetHighlighter&) = delete;

    virtual void Update(float seconds);
    // Whether it was made for the widget's current look; a widget that changed its texture
    // gets a new highlighter.
    virtual bool IsForCurrentLook() const;
    // Grows again after an ending began.
    virtual void Restart();
    // Shrinks its pulse back to rest.
    virtual void StartEnding();
    // Seconds the ending still takes, at most 0.2.
    virtual float GetFadeTime() const;
    // Takes its glow off the widget and gives back the scale and rotation it animated.
    virtual void Detach();

    bool IsPulse() const { return pulse_; }
    CWidget& GetWidget() const { return widget_; }
    // The descendants highlighted together with this widget.
    std::vector<std::weak_ptr<CWidget>>& LinkedWidgets() { return linked_; }

private:
    CWidget& widget_;
    bool pulse_;
    std::vector<std::weak_ptr<CWidget>> linked_;
};

// What SetHighlight makes; a test may install another maker, null restores the default.
using WidgetHighlighterMaker = std::function<std::unique_ptr<CWidgetHighlighter>(CWidget&, bool pulse)>;
void SetWidgetHighlighterMaker(WidgetHighlighterMaker maker);
std::unique_ptr<CWidgetHighlighter> MakeWidgetHighlighter(CWidget& widget, bool pulse);

} // namespace Velto
