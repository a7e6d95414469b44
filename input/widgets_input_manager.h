#pragma once
// What the input service hands its events to. The manager here only keeps the root: the
// widget dispatch and the gesture delegate replace it under the same name.
#include <cstdint>
#include <memory>

#include "core/math_types.h"

namespace Velto {

class IHierarchy;

// Positions are game coordinates.
class IHighInputEventsListener {
public:
    virtual ~IHighInputEventsListener() = default;
    virtual void OnKeyDown(std::int32_t key, std::int32_t modifiers) = 0;
    virtual void OnKeyUp(std::int32_t key, std::int32_t modifiers) = 0;
    virtual void OnChar(std::int32_t character) = 0;
    virtual void OnPointerDown(const vec2& position, std::int32_t button, std::int32_t modifiers) = 0;
    virtual void OnPointerUp(const vec2& position, std::int32_t button, std::int32_t modifiers) = 0;
    virtual void OnPointerMove(const vec2& position, std::int32_t modifiers) = 0;
    virtual void OnWheel(const vec2& position, float delta, std::int32_t modifiers) = 0;
    // A frame without events while the pointer is inside: the object under it is found again.
    virtual void RefreshPointerOver(std::uint32_t time) = 0;
};

class IWidgetsInputManager : public IHighInputEventsListener {
public:
    virtual void SetRoot(const std::shared_ptr<IHierarchy>& root) = 0;
    virtual std::shared_ptr<IHierarchy> GetRoot() = 0;
    virtual void BeginFrame() = 0;
    virtual void EndFrame() = 0;
    virtual void Reset() = 0;
};

// Stopgap: keeps the root and ignores every event.
class CWidgetsInputManager final : public IWidgetsInputManager {
public:
    void OnKeyDown(std::int32_t, std::int32_t) override {}
    void OnKeyUp(std::int32_t, std::int32_t) override {}
    void OnChar(std::int32_t) override {}
    void OnPointerDown(const vec2&, std::int32_t, std::int32_t) override {}
    void OnPointerUp(const vec2&, std::int32_t, std::int32_t) override {}
    void OnPointerMove(const vec2&, std::int32_t) override {}
    void OnWheel(const vec2&, float, std::int32_t) override {}
    void RefreshPointerOver(std::uint32_t) override {}
    void SetRoot(const std::shared_ptr<IHierarchy>& root) override { root_ = root; }
    std::shared_ptr<IHierarchy> GetRoot() override { return root_.lock(); }
    void BeginFrame() override {}
    void EndFrame() override {}
    void Reset() override {}

private:
    std::weak_ptr<IHierarchy> root_;
};

} // namespace Velto
