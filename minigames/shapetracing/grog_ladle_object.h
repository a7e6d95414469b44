#pragma once
// CGrogLadleObject: the pointer of the shape-tracing puzzle. A click takes it onto the cursor,
// a drag or grab moves it over the symbol while it reports the focus object under the pointer,
// and after the gesture it flies back to where the gesture began. A second click or the right
// button puts it down. It must be a direct child of its CGrogMinigame.
#include "minigames/framework/minigame_object.h"

#include <memory>
#include <string>

namespace Velto {

class CGrogFocusObject;
class CGrogMinigame;

class CGrogLadleObject : public CMinigameObject {
public:
    static constexpr std::int32_t kTakenCursorLayer = 8;
    static constexpr std::int32_t kHoverCursorLayer = 3;
    static constexpr const char* kDefaultCursor = "Default";

    CGrogLadleObject();
    ~CGrogLadleObject() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Update(float seconds) override;
    void OnLeave() override;
    void OnLoaded() override;
    void DragStart(SDragGestureEventInfo& info) override;
    void DragUpdate(SDragGestureEventInfo& info) override;
    void DragEnd(SDragGestureEventInfo& info) override;
    void DragCancel(SDragGestureEventInfo& info) override;
    void GrabStart(SGrabGestureEventInfo& info) override;
    void GrabUpdate(SGrabGestureEventInfo& info) override;
    void GrabEnd(SGrabGestureEventInfo& info) override;
    void GrabCancel(SGrabGestureEventInfo& info) override;
    void MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) override;
    void MouseLeave(const std::shared_ptr<CHierarchyObject>& next) override;
    void MouseClick(std::int32_t button, const vec2& position) override;

    virtual bool IsTaken() const { return taken_; }
    virtual void OnOutOfBounds(bool cancel);
    virtual void UpdateFocus(const std::shared_ptr<CHierarchyObject>& object);

    // Takes the ladle up, or puts it down when it is taken.
    void TakeUp();
    // Nothing while it lies or during a grab.
    void PutDown();
    std::shared_ptr<CGrogMinigame> GetOwnerMinigame() const;
    bool IsGrabInProgress() const { return grabbing_; }
    const vec2& GetHomePosition() const { return home_; }

private:
    void SetLyingExpectations();
    void FlyHome();

    std::string cursorTexture_;
    vec2 cursorHotspot_{};
    float flightTime_ = 0.33f;
    bool cancelOutOfBounds_ = true;
    bool useDrag_ = true;
    std::string cursor_ = kDefaultCursor;
    bool overrideClick_ = false;

    bool taken_ = false;
    bool grabbing_ = false;
    vec2 home_{};
    mutable std::weak_ptr<CGrogMinigame> owner_;
    std::shared_ptr<CGrogFocusObject> currentFocus_;
};

} // namespace Velto
