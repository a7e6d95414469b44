/*
 * Enter() and Leave() choose a fade direction, Update() moves a level between 0 and 1 that way,
 * and Recolor() turns the level into the overlay's alpha. The settings are read afresh on each of
 * these steps except Leave(), so changed fade times or intensity act on a highlight already
 * running.
 */
#include "game/objects/hover_highlight.h"

#include "game/objects/highlight_settings_service.h"
#include "hierarchy/gfx_hooks.h"
#include "hierarchy/gfx_interfaces.h"
#include "widgets/panel.h"

#include <string>

namespace Velto {

namespace {

// A fade time at or below this completes the fade in one frame.
constexpr float kShortestFade = 0.0001f;

// The share of a whole fade that this frame covers: 0.05 s of a 0.25 s fade is 0.2. The floor
// keeps a zero fade time from dividing by zero and a negative one from reversing the fade; the
// large step that results is clamped in Update().
float FadeStep(float seconds, float fadeTime) { return seconds / (fadeTime > kShortestFade ? fadeTime : kShortestFade); }

} // namespace

bool CHoverHighlight::ReadSettings(SHighlightGroupSettings& outSettings) const {
    IHighlightSettingsService* settings = GetHighlightSettingsService();
    // The group names are short enough to build without allocating.
    return settings != nullptr && settings->GetGroup(std::string(groupName_), outSettings);
}

void CHoverHighlight::Enter(CPanel& panel) {
    SHighlightGroupSettings settings;
    if (!ReadSettings(settings) || !settings.enabled || panel.GetTextureName().empty())
        return;
    if (!overlay_) {
        overlay_ = std::dynamic_pointer_cast<IGfxImage2D>(panel.CreateImage2D());
        if (!overlay_)
            return;
        overlay_->SetBlendMode(GfxBlendAdditive);
        overlay_->SetImage(panel.GetTextureName());
        overlay_->SetSize(panel.GetWidth(), panel.GetHeight());
        // Dark until the next update gives it its colour.
        overlay_->SetColor(color{0.0f, 0.0f, 0.0f, 1.0f});
        overlay_->SetVisible(true);
    }
    // The level is not reset, so coming back during a fade-out at 0.4 climbs on from 0.4 without a
    // jump.
    mode_ = kFadingIn;
}

void CHoverHighlight::Leave() {
    if (overlay_)
        mode_ = kFadingOut;
}

void CHoverHighlight::Update(CPanel& panel, float seconds) {
    SHighlightGroupSettings settings;
    // Without the group, level and mode stay as they are, and an unfinished fade goes on from
    // there once the settings return.
    if (!ReadSettings(settings))
        return;
    if (mode_ == kFadingIn) {
        level_ += FadeStep(seconds, settings.fadeInTime);
        if (level_ >= 1.0f) {
            level_ = 1.0f;
            mode_ = kIdle;
        }
    } else if (mode_ == kFadingOut) {
        level_ -= FadeStep(seconds, settings.fadeOutTime);
        if (level_ <= 0.0f) {
            level_ = 0.0f;
            mode_ = kIdle;
        }
    }
    Recolor(panel, settings.intensity);
}

void CHoverHighlight::Refresh(const CPanel& panel) {
    SHighlightGroupSettings settings;
    if (overlay_ && ReadSettings(settings))
        Recolor(panel, settings.intensity);
}

void CHoverHighlight::Recolor(const CPanel& panel, float intensity) {
    if (!overlay_)
        return;
    // Starts from the panel's own colour each time, because scaling the overlay's last alpha would
    // compound from frame to frame. A panel alpha of 0.8 at level 0.5 and intensity 0.5 gives 0.2.
    color tint = panel.GetColorAbsolute();
    tint.a *= level_ * intensity;
    overlay_->SetColor(tint);
}

void CHoverHighlight::Resize(float width, float height) {
    if (overlay_)
        overlay_->SetSize(width, height);
}

void CHoverHighlight::TakeNextLayer() {
    if (IGfxRenderer* renderer = GetGfxRendererPointer(); renderer != nullptr && overlay_)
        overlay_->SetOrder(static_cast<std::uint32_t>(renderer->NextId()));
}

void CHoverHighlight::Release() { overlay_.reset(); }

} // namespace Velto
