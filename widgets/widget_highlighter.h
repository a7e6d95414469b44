#pragma once
// CWidgetHighlighter: the pulsing glow of a highlighted widget, owned by the widget. Three
// images made from the widget's own texture lie over it (a copy, a brightening copy and an
// enlarged golden glow) whose strength pulses once a second; with "scale widget" the widget
// itself swells to a size-dependent maximum, wobbles in rotation and shrinks back at the end.
// It reads the widget's "Texture Name" and "Alpha Blend Mode" by name, so any textured widget
// can carry it.
#include "core/math_types.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CWidget;
class IGfxImage2D;

class CWidgetHighlighter {
public:
    // The swell takes this long each way.
    static constexpr float kSwellSeconds = 0.2f;

    CWidgetHighlighter(CWidget& widget, bool scaleWidget);
    // Detach.
    virtual ~CWidgetHighlighter();
    CWidgetHighlighter(const CWidgetHighlighter&) = delete;
    CWidgetHighlighter& operator=(const CWidgetHighlighter&) = delete;

    // Nothing once the widget is gone.
    virtual void Update(float seconds);
    // Grows again from the current scale, keeping the layers.
    virtual void Restart();
    // Shrinks back to scale 1.
    virtual void BeginShrink();
    // Seconds the shrinking still takes: 0.2 at full swell, 0 at scale 1.
    virtual float GetShrinkTime() const;
    // Whether the widget's "Texture Name" is still the one the layers were made from.
    virtual bool HasSameTexture() const;
    // Takes the layers off a widget that still exists and gives back the scale and rotation
    // it animated; then holds nothing. Once only.
    virtual void Detach();

    bool IsScalingWidget() const { return scaleWidget_; }
    // The widgets whose highlight ends together with this one.
    std::vector<std::weak_ptr<CWidget>>& LinkedWidgets() { return linked_; }

    float GetMaxScale() const { return maxScale_; }
    float GetScale() const { return scale_; }
    bool IsGrowing() const { return growing_; }
    bool IsShrinking() const { return shrinking_; }
    const std::string& GetTextureName() const { return textureName_; }
    const std::shared_ptr<IGfxImage2D>& GetCopyLayer() const { return copyLayer_; }
    const std::shared_ptr<IGfxImage2D>& GetBrighteningLayer() const { return brighteningLayer_; }
    const std::shared_ptr<IGfxImage2D>& GetGlowLayer() const { return glowLayer_; }

private:
    void MakeLayers(CWidget& widget, float width, float height, float onScreenSize);

    std::weak_ptr<CWidget> widget_;
    std::vector<std::weak_ptr<CWidget>> linked_;
    std::string textureName_;
    std::shared_ptr<IGfxImage2D> copyLayer_;
    std::shared_ptr<IGfxImage2D> brighteningLayer_;
    std::shared_ptr<IGfxImage2D> glowLayer_;
    // Seconds within the current one-second pulse.
    float pulsePhase_ = 0.0f;
    float scale_ = 1.0f;
    // Radians.
    float wobblePhase_ = 0.0f;
    float maxScale_ = 1.2f;
    float glowStrength_ = 0.9f;
    float wobbleAmplitude_ = 0.01f;
    bool scaleWidget_ = false;
    bool growing_ = false;
    bool shrinking_ = false;
    vec2 baseScale_{1.0f, 1.0f};
    float baseRotation_ = 0.0f;
};

// The maximum swell of a widget whose larger on-screen side is the size: 1.4 up to 60,
// falling linearly to 1.05 at about 226.
float HighlightMaxScale(float onScreenSize);

// What SetHighlight makes; a test may install another maker, null restores the default.
using WidgetHighlighterMaker = std::function<std::unique_ptr<CWidgetHighlighter>(CWidget&, bool scaleWidget)>;
void SetWidgetHighlighterMaker(WidgetHighlighterMaker maker);
std::unique_ptr<CWidgetHighlighter> MakeWidgetHighlighter(CWidget& widget, bool scaleWidget);

} // namespace Velto
