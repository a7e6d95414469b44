#pragma once
// The two 2D scene classes the game uses: CWideScene2D for wide screens, with
// an optional full-screen background image and a second one to swap to, and
// CNonWideScene2D with a fixed 1024 x 768 scene and an authored visible
// rectangle.
#include "scene/base_scene_2d.h"

namespace Velto {

class IGfxWideImage2D;

class CWideScene2D : public CBaseScene2D {
public:
    CWideScene2D();
    ~CWideScene2D() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    SceneZoomOptions GetDefaultZoomOptions() const override;
    // The authored visible rectangle becomes the whole scene.
    virtual void ResetVisibleRect();

    void UpdateBackground();
    // Through the property, so the property-changed path runs.
    void SetCurrentBackground(std::int32_t index);
    void ToggleBackground();
    std::int32_t GetCurrentBackground() const { return currentBackground_; }
    void FitRuntimeZoomOptions();
    const std::shared_ptr<IGfxWideImage2D>& GetBackgroundImage() const { return backgroundImage_; }
    const SceneZoomOptions& GetAuthoredZoomOptions() const { return authoredZoomOptions_; }
    SceneZoomOptions& AuthoredZoomOptions() { return authoredZoomOptions_; }
    void SetUseAuthoredOptions(bool on) { useAuthoredOptions_ = on; }

    void SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) override;
    void OnCreated(bool createdWhileLoading) override;
    void OnLoaded() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void Destroy() override;
    void Render() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;

protected:
    void CreateBackgroundImage();

    std::string backgroundTexture_;
    std::string alternativeBackgroundTexture_;
    std::int32_t currentBackground_ = 0;
    SceneZoomOptions authoredZoomOptions_;
    SceneZoomOptions fittedZoomOptions_;
    bool useAuthoredOptions_ = true;
    std::shared_ptr<IGfxWideImage2D> backgroundImage_;
};

class CNonWideScene2D : public CBaseScene2D {
public:
    CNonWideScene2D();
    ~CNonWideScene2D() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    vec2 GetSceneSize() const override { return {1024.0f, 768.0f}; }
    SceneZoomOptions GetDefaultZoomOptions() const override { return zoomOptions_; }
    bool IsDeformationAllowed() const override;
    SceneZoomOptions& ZoomOptions() { return zoomOptions_; }

protected:
    SceneZoomOptions zoomOptions_;
    // Reflection reaches the visible rectangle's corners through it.
    SceneZoomOptions* zoomOptionsRef_ = &zoomOptions_;
};

} // namespace Velto
