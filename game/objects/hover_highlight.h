#pragma once
// The hover highlight of active and passive elements: a copy of the element's picture drawn
// additively over it, faded in while the pointer is over the element and out when it leaves.
// Its values come from one group of the highlight settings; the copy is made on the first
// highlighted hover and kept for the element's lifetime.
#include <cstdint>
#include <memory>

namespace Velto {

class CPanel;
class IGfxImage2D;
struct SHighlightGroupSettings;

class CHoverHighlight {
public:
    enum EMode : std::int32_t { kFadingIn = 0, kFadingOut = 1, kIdle = 2 };

    // groupName must outlive the highlight (a literal).
    explicit CHoverHighlight(const char* groupName) : groupName_(groupName) {}

    // False without settings or their group; the one look-up of a frame.
    bool ReadSettings(SHighlightGroupSettings& outSettings) const;
    // The pointer came over the panel: the overlay is made when needed and fades in.
    void Enter(CPanel& panel);
    // The pointer left: an existing overlay fades out.
    void Leave();
    // Advances the level by the frame and recolours; nothing without settings.
    void Update(CPanel& panel, float seconds);
    // Recolours without advancing.
    void Refresh(const CPanel& panel);
    void Resize(float width, float height);
    void TakeNextLayer();
    void Release();

    float GetLevel() const { return level_; }
    std::int32_t GetMode() const { return mode_; }
    const std::shared_ptr<IGfxImage2D>& GetOverlay() const { return overlay_; }

private:
    void Recolor(const CPanel& panel, float intensity);

    const char* groupName_;
    std::shared_ptr<IGfxImage2D> overlay_;
    float level_ = 0.0f;
    std::int32_t mode_ = kIdle;
};

} // namespace Velto
