#pragma once
// Stands for an advertisement banner: the ad service draws it, the widget centres it at the
// top or bottom of its scene's visible area, starts and stops the service with its scene and
// with dialogs over it, and raises a script event after each step. This platform has no ad
// service, so in play the widget only places itself; it is never visible outside the editor.
#include <cstdint>
#include <memory>
#include <string>

#include "hierarchy/hierarchy_object_2d.h"

namespace Velto {

class IAdService;
class IGfxImage2D;

class CFPAdWidget : public CHierarchyObject2D {
public:
    static constexpr float kDefaultWidth = 768.0f;
    static constexpr float kDefaultHeight = 75.0f;
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void OnEnter() override;
    void OnLeave() override;
    void SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) override;
    void OnCreated(bool createdWhileLoading) override;
    void OnLoaded() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    bool IsVisible() const override;
    // Only the widget's own placement moves it.
    bool SetPosition(const vec2&) override { return false; }
    void SetPositionAbsolute(const vec2&) override {}
    void Move(const vec2&) override {}

    // 1 top, 2 bottom; 0 places like 1, any other kind at (0, 0).
    void Place(std::int32_t kind);
    std::int32_t PlacementKind() const { return placeAtTop ? 1 : 2; }
    void Pause();
    void Resume();
    void Skip();
    void DoShowDialogNotify();
    void DoHideDialogNotify();

    // The editor's placeholder; empty without a texture name.
    const std::shared_ptr<IGfxImage2D>& GetPlaceholder() const { return image_; }

    bool placeAtTop = true;
    std::string textureName;
    std::uint32_t alphaBlendMode = 0;

private:
    void ConnectDialogNotifications();
    void CreateImage();
    // Fires the trigger of that name, then runs the event group of that name.
    void Raise(const char* name);
    bool IsOverCurrentScene() const;

    std::shared_ptr<IGfxImage2D> image_;
};

} // namespace Velto
