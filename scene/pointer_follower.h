#pragma once
// IPointerFollower: an object in a scene that feeds the scene's edge scrolling itself while
// it follows the pointer (a flashlight). The scene asks its registered followers; while any
// says yes, a drag no longer sets or clears the edge scrolling from the pointer.
namespace Velto {

class IPointerFollower {
public:
    virtual bool IsFollowingCursor() const = 0;

protected:
    ~IPointerFollower() = default;
};

} // namespace Velto
