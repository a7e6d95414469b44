#pragma once
// CZoomingRectangle: a 2D object without graphics that marks the part of its
// scene the camera may show. A scene whose "ExternalZoomingRectangle" names
// it, or that a zooming-rectangle action hands it to, takes its zoom options.
#include "hierarchy/hierarchy_object_2d.h"
#include "scene/scene_zoom_options.h"

namespace Velto {

class CZoomingRectangle : public CHierarchyObject2D {
public:
    CZoomingRectangle();
    ~CZoomingRectangle() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // The visible rectangle follows the object's corner and size, in scene units.
    void UpdateVisibleRect();
    const SceneZoomOptions& GetZoomOptions() const { return zoomOptions_; }

    void SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) override;
    void OnCreated(bool createdWhileLoading) override;
    void OnLoaded() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    void OnTransformUpdated() override;

private:
    SceneZoomOptions zoomOptions_;
};

} // namespace Velto
