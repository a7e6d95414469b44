#pragma once
// CCursorObject: the drawn cursor. When the system cannot show a cursor picture (too large,
// scaled, rotated), the cursor service shows it through this 2D object, which draws it with
// an image drawable in draw group 14 and keeps it under the pointer.
#include <map>
#include <memory>
#include <string>

#include "hierarchy/hierarchy_object_2d.h"

namespace Velto {

class IGfxImage2D;

class CCursorObject : public CHierarchyObject2D {
public:
    // The draw group of the cursor's drawables, above the scene's.
    static constexpr std::int32_t kCursorGfxGroup = 14;

    CCursorObject();
    ~CCursorObject() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;

    virtual void SetCursorVisible(bool visible);
    // hotSpot from the picture's centre; rotation in degrees. False when the picture is neither
    // a file nor in an atlas.
    virtual bool SetCursorImage(const std::string& picture, const vec2& hotSpot, const vec2& scale, float rotation,
                                const color& colour);

    void Update(float seconds) override;
    void Render() override;
    void SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) override;
    // Only the current drawable shows, and only while the cursor is visible.
    void UpdateGfxVisibility() override;
    void UpdateGfxObjects() override;

    bool IsCursorVisible() const { return cursorVisible_; }
    const vec2& GetPictureSize() const { return size_; }
    const std::shared_ptr<IGfxImage2D>& GetDrawable() const { return drawable_; }
    const std::map<std::string, std::shared_ptr<IGfxImage2D>>& GetPictureCache() const { return pictureCache_; }

private:
    // Window coordinates of the pointer: the input mapping undone.
    void FollowPointer();
    std::shared_ptr<IGfxImage2D> MakeDrawable(const std::string& picture);

    std::shared_ptr<IGfxImage2D> drawable_;
    std::map<std::string, std::shared_ptr<IGfxImage2D>> pictureCache_;
    bool cursorVisible_ = false;
    vec2 size_{};
    color colour_{1.0f, 1.0f, 1.0f, 1.0f};
};

} // namespace Velto
