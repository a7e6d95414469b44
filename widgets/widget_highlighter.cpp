/*
 * Turns elapsed time into the look of a highlight. The constructor measures the widget on screen,
 * fixes the largest scale from that and builds the image layers; Update then advances a pulse, a
 * wobble and a scale, and derives the layer colours and the widget's transform from them. Restart
 * and BeginShrink only set the flags that tell the next Update which way the scale moves.
 */
#include "widgets/widget_highlighter.h"

#include "hierarchy/gfx_interfaces.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "scene/base_scene_2d.h"
#include "widgets/widget.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Velto {
namespace {

constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
constexpr color kBrighteningTint{1.0f, 1.0f, 1.0f, 1.0f};
constexpr color kGlowTint{0.75f, 0.66f, 0.008f, 1.0f};

// Built on first use, so a maker can be installed even while other files' globals are being
// initialised.
WidgetHighlighterMaker& InstalledMaker() {
    static WidgetHighlighterMaker maker;
    return maker;
}

// A null widget or a missing property leaves the name empty; the constructor then makes no layers.
std::string ReadTextureName(const CWidget* widget) {
    std::string name;
    if (widget)
        if (const std::shared_ptr<IProperty> property = widget->FindProperty("Texture Name", ""))
            property->GetString(name);
    return name;
}

std::int32_t ReadBlendMode(const CWidget& widget) {
    std::int32_t mode = GfxBlendNormal;
    if (const std::shared_ptr<IProperty> property = widget.FindProperty("Alpha Blend Mode", ""))
        property->GetInt(mode);
    return mode;
}

} // namespace

// A size of 100 gives about 1.316. The lower bound also keeps the maximum above 1: Update and
// GetShrinkTime divide by the maximum less 1.
float HighlightMaxScale(float onScreenSize) {
    const double scale = 1.5263158 - 0.0021052631 * static_cast<double>(onScreenSize);
    return std::clamp(static_cast<float>(scale), 1.05f, 1.4f);
}

CWidgetHighlighter::CWidgetHighlighter(CWidget& widget, bool scaleWidget) : scaleWidget_(scaleWidget) {
    const std::shared_ptr<CWidget> self = std::static_pointer_cast<CWidget>(widget.GetSelf());
    widget_ = self;
    if (!self)
        return;
    const std::shared_ptr<CBaseScene2D> scene = DynamicCast<CBaseScene2D>(self->GetScene());
    // Out of a scene it has no size on screen; it leaves the widget alone, as a gone one.
    if (!scene) {
        widget_.reset();
        return;
    }
    // At least 1, because MakeLayers divides each side by the other.
    const float width = std::max(self->GetWidth(), 1.0f);
    const float height = std::max(self->GetHeight(), 1.0f);
    const vec2 onScreen = scene->ScreenToLocalVector(self->LocalVectorToWorld({width, height}));
    const float size = std::max(onScreen.x, onScreen.y);
    maxScale_ = HighlightMaxScale(size);
    textureName_ = ReadTextureName(self.get());
    if (!textureName_.empty())
        MakeLayers(*self, width, height, size);
    pulsePhase_ = 0.0f;
    growing_ = true;
    shrinking_ = false;
    scale_ = 1.0f;
    if (scaleWidget_) {
        baseScale_ = self->GetScale();
        baseRotation_ = self->GetRotation();
    }
}

// A derived class's Detach does not run from here; what an override adds needs that class's own
// destructor.
CWidgetHighlighter::~CWidgetHighlighter() { CWidgetHighlighter::Detach(); }

void CWidgetHighlighter::MakeLayers(CWidget& widget, float width, float height, float onScreenSize) {
    const auto makeLayer = [&](std::int32_t blendMode) {
        auto layer = std::dynamic_pointer_cast<IGfxImage2D>(widget.CreateImage2D());
        if (layer) {
            layer->SetBlendMode(blendMode);
            layer->SetImage(textureName_);
        }
        return layer;
    };
    if ((copyLayer_ = makeLayer(ReadBlendMode(widget)))) {
        copyLayer_->SetSize(widget.GetWidth(), widget.GetHeight());
        copyLayer_->Play(true);
    }
    if ((brighteningLayer_ = makeLayer(GfxBlendAdditive))) {
        brighteningLayer_->SetSize(widget.GetWidth(), widget.GetHeight());
        brighteningLayer_->SetColor(color{0.0f, 0.0f, 0.0f, 1.0f});
        brighteningLayer_->Play(true);
    }
    if ((glowLayer_ = makeLayer(GfxBlendAdditive))) {
        // The same margin on both axes: k times the larger side.
        const float k = std::clamp(6.0f / onScreenSize, 0.001f, 0.1f);
        // For a 200 by 100 widget that is 200 on screen, k is 0.03, ry 1 and rx 2: both sides grow
        // by 6, and the shift of -3 on each axis keeps the glow centred.
        const float rx = std::max(width / height, 1.0f);
        const float ry = std::max(height / width, 1.0f);
        glowLayer_->SetSize((1.0f + k * ry) * width, (1.0f + k * rx) * height);
        glowLayer_->SetMatrix(Matrix4::MakeTranslation({-(k * ry) * width / 2.0f, -(k * rx) * height / 2.0f, 0.0f}));
        glowLayer_->SetColor(color{1.0f, 1.0f, 1.0f, 1.0f});
        glowLayer_->Play(true);
    }
}

void CWidgetHighlighter::Update(float seconds) {
    const std::shared_ptr<CWidget> widget = widget_.lock();
    if (!widget)
        return;
    pulsePhase_ += seconds;
    // Only the fraction stays, so the sine rises and falls once a second without going negative;
    // at strength 0.9 the glow swings between 0.36 and 0.9.
    pulsePhase_ -= std::floor(pulsePhase_);
    const float pulse = std::sin(pulsePhase_ * kPi);
    const float glow = (pulse * 0.6f + 0.4f) * glowStrength_;

    wobblePhase_ += seconds * 10.0f;
    if (wobblePhase_ > kTwoPi)
        wobblePhase_ -= kTwoPi;
    const float wobble = std::sin(wobblePhase_) * wobbleAmplitude_;

    // Proportional to the whole swell, so every maximum is reached in the same time: with 1.4, a
    // frame of 0.05 s moves the scale by 0.1.
    const float step = seconds * (maxScale_ - 1.0f) / kSwellSeconds;
    if (growing_) {
        scale_ += step;
        if (scale_ >= maxScale_) {
            scale_ = maxScale_;
            growing_ = false;
        }
    } else if (shrinking_) {
        scale_ -= step;
        if (scale_ <= 1.0f) {
            scale_ = 1.0f;
            shrinking_ = false;
        }
    }

    if (scaleWidget_) {
        // Multiplies the saved scale, not the current one, so frames do not compound.
        widget->SetScale({scale_ * baseScale_.x, scale_ * baseScale_.y});
        widget->SetRotation(baseRotation_ + wobble);
    }

    // The layers fade with the swell even when the widget itself is not scaled: scale 1.2 of 1.4
    // with glow 0.9 gives 0.45.
    const float alpha = (scale_ - 1.0f) / (maxScale_ - 1.0f) * glow;
    if (brighteningLayer_)
        brighteningLayer_->SetColor(color{kBrighteningTint.r, kBrighteningTint.g, kBrighteningTint.b, alpha});
    if (glowLayer_)
        glowLayer_->SetColor(color{kGlowTint.r, kGlowTint.g, kGlowTint.b, alpha});
}

void CWidgetHighlighter::Restart() {
    growing_ = true;
    shrinking_ = false;
}

void CWidgetHighlighter::BeginShrink() {
    growing_ = false;
    shrinking_ = true;
}

float CWidgetHighlighter::GetShrinkTime() const { return (scale_ - 1.0f) / (maxScale_ - 1.0f) * kSwellSeconds; }

// The locked pointer lives to the end of the expression, so the widget stays alive while it is
// read. A gone widget reads as an empty name.
bool CWidgetHighlighter::HasSameTexture() const { return ReadTextureName(widget_.lock().get()) == textureName_; }

void CWidgetHighlighter::Detach() {
    // A widget being destroyed is already out of reach and keeps what it has.
    if (const std::shared_ptr<CWidget> widget = widget_.lock()) {
        for (const std::shared_ptr<IGfxImage2D>* layer : {&copyLayer_, &brighteningLayer_, &glowLayer_}) {
            if (*layer)
                widget->RemoveGfxObject(*layer);
        }
        if (scaleWidget_) {
            widget->SetScale(baseScale_);
            widget->SetRotation(baseRotation_);
        }
    }
    copyLayer_.reset();
    brighteningLayer_.reset();
    glowLayer_.reset();
    // With this empty, a second Detach, such as the destructor's, cannot overwrite a scale or
    // rotation set since.
    widget_.reset();
}

void SetWidgetHighlighterMaker(WidgetHighlighterMaker maker) { InstalledMaker() = std::move(maker); }

std::unique_ptr<CWidgetHighlighter> MakeWidgetHighlighter(CWidget& widget, bool scaleWidget) {
    // An empty function tests false, which selects the default below.
    if (const WidgetHighlighterMaker& maker = InstalledMaker())
        return maker(widget, scaleWidget);
    return std::make_unique<CWidgetHighlighter>(widget, scaleWidget);
}

} // namespace Velto
