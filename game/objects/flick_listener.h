#pragma once
// CFlickListener: runs its "OnFlick" actions when the player flicks starting on it, in any
// direction or only in the one of "Direction". It hears flicks as a gesture listener of the
// widgets input manager, registered from the frame after it becomes visible until it is
// hidden, left or destroyed; never in an editor hierarchy.
#include "widgets/widget.h"

#include <cstdint>
#include <memory>

namespace Velto {

class CFlickListener : public CWidget {
public:
    // The y axis points down the screen; kAny also stands for a diagonal or a zero velocity.
    enum Direction : std::int32_t { kLeft = 0, kRight = 1, kUp = 2, kDown = 3, kAny = 4 };

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    CFlickListener();
    ~CFlickListener() override;

    static std::int32_t DirectionOf(const vec2& velocity);

    // Deferred: the next Update registers.
    void RequestListening(bool deferred);
    void StopListening();
    bool IsListening() const { return registered_; }

    void Update(float seconds) override;
    void OnEnter() override;
    void OnLeave() override;
    void Destroy() override;
    void OnGestureRecognized(const std::shared_ptr<CHierarchyObject>& widget, const SGestureEventInfo& event) override;
    void UpdateGfxVisibility() override;
    void Show(const SEventCallInfo& info) override;
    void ShowNow() override;
    void Hide() override;

    std::int32_t direction = kAny;
    bool inputActive = false;
    bool blockedByDialogs = false;

private:
    bool InEditor() const;
    // A target that is not a widget is taken to have claimed the gesture.
    static bool TakesFlicks(const std::shared_ptr<CHierarchyObject>& widget);

    bool registered_ = false;
    bool registrationWanted_ = false;
};

} // namespace Velto
