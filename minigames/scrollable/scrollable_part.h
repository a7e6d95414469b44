#pragma once
// CScrollablePart: one vertical strip of the scrollable parts minigame. Its texture is drawn
// wrapped around at the offset S (texture pixels, 0 <= S < "Total height") by two bands, the
// texture from S down and the part above S below it. Vertical drags scroll it and, through
// the owner, its geared strips; the owner's snap makes it glide 0.3 s to "End offset".
#include "minigames/framework/minigame_object.h"

#include <cstdint>
#include <memory>

namespace Velto {

class CMatchScrollablePartsMinigame;
class IGfxImage2D;

class CScrollablePart : public CMinigameObject {
public:
    static constexpr float kGlideSeconds = 0.3f;

    CScrollablePart();
    ~CScrollablePart() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Update(float seconds) override;
    void Destroy() override;
    void OnLoaded() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    void UpdateGfxVisibility() override;
    void UpdateGfxLayer(bool changed) override;
    void DragStart(SDragGestureEventInfo& info) override;
    void DragUpdate(SDragGestureEventInfo& info) override;
    void DragEnd(SDragGestureEventInfo& info) override;
    void DragCancel(SDragGestureEventInfo& info) override;

    // Whole pixels, at least one for any non-zero amount, wrapped into 0..T-1; the owner is
    // not told.
    void ScrollBy(float amount);
    // The distance on the wrapped strip from S to E.
    std::int32_t DistanceToTarget() const;
    void UpdateView();
    // Both bands from the name; an empty name removes them.
    void SetStripImage(const std::string& name);
    std::shared_ptr<CMatchScrollablePartsMinigame> GetOwner() const;
    // Starts the glide to "End offset" from the current offset.
    void StartGlide();

    // Stored for the editor only.
    std::int32_t GetVisiblePartHeight() const { return visibleHeight_; }
    std::int32_t GetTotalHeight() const { return totalHeight_; }
    std::int32_t GetOffset() const { return offset_; }
    void SetOffset(std::int32_t offset) { offset_ = offset; }
    std::int32_t GetEndOffset() const { return endOffset_; }
    bool IsGliding() const { return gliding_; }
    const std::shared_ptr<IGfxImage2D>& GetUpperBand() const { return upper_; }
    const std::shared_ptr<IGfxImage2D>& GetLowerBand() const { return lower_; }

private:
    void SetBandImage(std::shared_ptr<IGfxImage2D>& band, const std::string& name);

    std::int32_t visibleHeight_ = 50;
    std::int32_t totalHeight_ = 100;
    std::int32_t offset_ = 0;
    std::int32_t endOffset_ = 50;
    bool gliding_ = false;
    float glideTime_ = 0.0f;
    std::int32_t glideStart_ = 0;
    std::shared_ptr<IGfxImage2D> upper_;
    std::shared_ptr<IGfxImage2D> lower_;
    mutable std::weak_ptr<CMatchScrollablePartsMinigame> owner_;
    bool dragStarting_ = false;
};

} // namespace Velto
