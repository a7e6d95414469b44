#pragma once
// CCipherSlideField2: an endless strip of symbol pictures that scrolls on, vertically or
// horizontally, with the current symbol in the middle and some symbols shown before and
// after it. A finger drags it and flings it on to the next symbol; a click before or after
// the middle moves it by one symbol; it can also run to its first valid symbol by itself. At
// rest on a valid symbol it reports "OnSolved".
//
// Every slide has a goal, a symbol boundary some distance ahead: a click or a script step one
// symbol on, a solve the first valid symbol, a fling the symbol after the one nearest at the
// release. The strip keeps its speed until it reaches the goal and stops there exactly, so a
// fast frame cannot carry it past; a slide slower than two cells a second snaps to the
// nearest symbol at once.
#include "game/objects/game_object.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Velto {

class IGfxImage2D;

class CCipherSlideField2 : public CGameObject {
public:
    static constexpr std::int32_t kCursorLayer = 8;
    static constexpr std::int32_t kTouchSource = 8;
    static constexpr std::int32_t kFinishAllBit = 8;

    CCipherSlideField2();
    ~CCipherSlideField2() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool IsAnimating() const override;
    using CGameObject::IsAnimating;
    void StopAnimations() override;
    void Update(float seconds) override;
    void OnEnter() override;
    void OnLoaded() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    void UpdateGfxVisibility() override;
    void Destroy() override;
    void SimpleTouchStart(SGestureEventInfo& info) override;
    void SimpleTouchUpdate(SGestureEventInfo& info) override;
    void SimpleTouchEnd(SGestureEventInfo& info) override;
    void SimpleTouchCancel(SGestureEventInfo& info) override;
    void MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) override;
    void MouseLeave(const std::shared_ptr<CHierarchyObject>& next) override;
    void MouseMoveOver(const vec2& position) override;
    void MouseClick(std::int32_t button, const vec2& position) override;
    void GetExpectedGestures(std::set<std::int32_t>& kinds) const override;

    virtual void Solve();
    virtual bool IsSolved() const;
    virtual void SlideOneDown() { SlideForward(1); }
    virtual void SlideOneUp() { SlideBackward(1); }
    virtual void SlideBackward(std::int32_t count);
    virtual void SlideForward(std::int32_t count);

    vec2 CellSize() const;
    float StripLength() const;
    float OffsetOfIndex(std::int32_t index) const;
    std::int32_t IndexAtOffset(float offset) const;
    std::int32_t NearestIndex(float offset) const { return IndexAtOffset(offset + Cell() * 0.5f); }
    void RebuildImages();
    void ConfigureImages();
    void AssignTextures(std::int32_t index);
    void Layout(float fraction);

    std::int32_t GetSymbolCount() const { return static_cast<std::int32_t>(textures_.size()); }
    std::int32_t GetCurrentPosition() const { return current_; }
    float GetOffset() const { return offset_; }
    float GetSpeed() const { return speed_; }
    bool IsTouching() const { return touching_; }
    bool IsAutoSliding() const { return autoSlide_; }
    const std::vector<std::shared_ptr<IGfxImage2D>>& GetImages() const { return images_; }

private:
    enum class CursorState { None, Up, Down };

    float Cell() const;
    float Axis(const vec2& value) const { return horizontal_ ? value.x : value.y; }
    // Each side shows at most every symbol once: a stored count is not a number of pictures.
    std::int32_t Before() const { return std::clamp(before_, 0, GetSymbolCount()); }
    std::int32_t After() const { return std::clamp(after_, 0, GetSymbolCount()); }
    std::size_t Places() const { return static_cast<std::size_t>(Before()) + 1 + static_cast<std::size_t>(After()); }
    // The goal `count` symbols on from the nearest symbol, in the speed's direction.
    void SetGoal(std::int32_t count);
    void SetAtRest();
    void PlayChangeSound();
    float TouchCoordinate(const SGestureEventInfo& info) const;
    bool IsStripTouch(const SGestureEventInfo& info) const;
    // The pointer's place along the axis, from the middle of the field.
    float FromMiddle(const vec2& position) const;
    void CursorFor(const vec2& position);
    void SetCursorState(CursorState state);
    void ForgetCellSize() { cellKnown_ = false; }

    std::string cursorUp_;
    std::string cursorDown_;
    std::vector<std::string> textures_ = std::vector<std::string>(10);
    std::int32_t initial_ = 0;
    std::int32_t current_ = 0;
    std::vector<std::int32_t> valid_{0};
    std::int32_t before_ = 1;
    std::int32_t after_ = 1;
    bool horizontal_ = false;
    bool stretch_ = false;
    std::string changeSound_;
    std::int32_t slideWithTap_ = 4;

    std::vector<std::shared_ptr<IGfxImage2D>> images_;
    // What each image was last given, so an unchanged layout is not sent again.
    std::vector<vec2> placed_;
    vec2 laidSize_{-1.0f, -1.0f};
    mutable vec2 cellSize_;
    mutable bool cellKnown_ = false;
    float offset_ = 0.0f;
    float speed_ = 0.0f;
    bool touching_ = false;
    bool autoSlide_ = false;
    bool solvedSent_ = false;
    bool hasGoal_ = false;
    // Distance along the motion still to go to the goal.
    float remaining_ = 0.0f;
    float touchStart_ = 0.0f;
    float touchDelta_ = 0.0f;
    float touchStartOffset_ = 0.0f;
    float lastTouchTime_ = 0.0f;
    CursorState cursorState_ = CursorState::None;
};

} // namespace Velto
