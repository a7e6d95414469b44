#pragma once
// CCipherSlideField: one symbol strip of a cipher, an endless strip of up to twelve symbol
// pictures seen three at a time (previous, current, next). A click below the middle of the
// current symbol slides the strip up by one, above it down by one; each slide is animated by
// moving the whole field a quarter of its height per symbol, and its end reports whether the
// new symbol is one of the two solution symbols.
#include "game/objects/game_object.h"

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>

namespace Velto {

class IGfxImage2D;

class CCipherSlideField : public CGameObject {
public:
    static constexpr std::int32_t kMaxSymbols = 12;
    static constexpr std::size_t kSlots = 4;
    static constexpr std::int32_t kCursorLayer = 8;

    enum class Slide { Idle, Down, Up };

    CCipherSlideField();
    ~CCipherSlideField() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool IsAnimating() const override;
    using CGameObject::IsAnimating;
    void StopAnimations() override;
    // A strip saved while it slides is written at the slide's end: "current" at "target" and
    // the strip at rest, as a load can start no slide while the two differ.
    void PoseForSave(bool atMoveEnd) override;
    void Update(float seconds) override;
    void OnLoaded() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    void UpdateGfxVisibility() override;
    void Destroy() override;
    void DragStart(SDragGestureEventInfo& info) override;
    void DragUpdate(SDragGestureEventInfo& info) override;
    void DragEnd(SDragGestureEventInfo& info) override;
    void MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) override;
    void MouseLeave(const std::shared_ptr<CHierarchyObject>& next) override;
    void MouseMoveOver(const vec2& position) override;
    void MouseClick(std::int32_t button, const vec2& position) override;
    void GetExpectedGestures(std::set<std::int32_t>& kinds) const override;

    virtual void Solve();

    void SlideUpBy(std::int32_t count);
    void SlideDownBy(std::int32_t count);
    void SlideUp() { SlideUpBy(1); }
    void SlideDown() { SlideDownBy(1); }
    void SlideToInitial() { SlideDirectTo(initial_); }
    void SlideToSolution() { SlideDirectTo(solution_); }
    bool IsCorrectSymbol() const { return current_ == solution_ || current_ == solution2_; }
    bool ShowsSolution() const { return IsCorrectSymbol(); }
    bool IsSliding() const { return slide_ != Slide::Idle; }
    void RefreshImages();
    float GetDividingLine() const;
    // Into 0 ... "Symbol count" - 1.
    std::int32_t Wrap(std::int32_t index) const;

    std::int32_t GetCurrent() const { return current_; }
    std::int32_t GetTarget() const { return target_; }
    std::int32_t GetSymbolCount() const { return symbolCount_; }
    Slide GetSlide() const { return slide_; }
    const std::shared_ptr<IGfxImage2D>& GetImage(std::size_t slot) const { return images_[slot]; }

private:
    enum class CursorState { None, Up, Down };

    void SlideDirectTo(std::int32_t symbol);
    void StartDownStep();
    void EndAtRest();
    void SetupImage(IGfxImage2D& image, std::size_t slot);
    void ShowOuterSlots(bool firstShown);
    void SetCursorFor(float pointerY, bool onlyOnChange);
    // The count read from a stream or an edit, into 1 ... 12.
    std::int32_t SafeCount() const;

    std::array<std::string, kMaxSymbols> textures_;
    std::int32_t cursorUp_ = 0;
    std::int32_t cursorDown_ = 0;
    std::int32_t initial_ = 0;
    std::int32_t solution_ = 0;
    std::int32_t solution2_ = -1;
    std::int32_t symbolCount_ = 10;
    std::int32_t current_ = 0;
    std::int32_t target_ = 0;
    bool loadedFromSave_ = false;
    float switchTime_ = 1.0f;

    std::array<std::shared_ptr<IGfxImage2D>, kSlots> images_;
    Slide slide_ = Slide::Idle;
    float elapsed_ = 0.0f;
    float stepDuration_ = 0.0f;
    vec2 start_;
    vec2 end_;
    bool posed_ = false;
    std::int32_t posedCurrent_ = 0;
    vec2 posedPosition_;
    CursorState cursorState_ = CursorState::None;
};

} // namespace Velto
