#pragma once
// CProgressBar: the progress drawn as a bar image growing from the top-left corner of the
// inner area (the widget less its margins), between a background and a foreground image.
// Every change that moves the bar only marks the layout; the next update lays it out once.
#include "widgets/base_progress_bar.h"

#include <memory>
#include <string>

namespace Velto {

class IGfxImage2D;

class CProgressBar : public CBaseProgressBar {
public:
    // The size a bar gets when it is placed into a hierarchy.
    static constexpr float kDefaultWidth = 212.0f;
    static constexpr float kDefaultHeight = 33.0f;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void LayoutBar();
    // Each image shows when its source is set and the widget is visible.
    void UpdateImageVisibility();
    void ApplyTextures();

    void Update(float seconds) override;
    // Makes the three images and gives the widget its default size; a load then overwrites
    // the size with the stored one.
    void SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) override;
    void OnCreated(bool createdWhileLoading) override;
    void OnLoaded() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    void UpdateGfxVisibility() override;
    // The background keeps the widget's own number; the bar, then the foreground, take the
    // next ones, so the bar is drawn between them.
    void UpdateGfxLayer(bool changed) override;
    void UpdateGfxObjects() override;
    void UpdateProgress() override { layoutPending_ = true; }

    bool IsLayoutPending() const { return layoutPending_; }
    const std::shared_ptr<IGfxImage2D>& GetBackgroundImage() const { return background_; }
    const std::shared_ptr<IGfxImage2D>& GetBarImage() const { return bar_; }
    const std::shared_ptr<IGfxImage2D>& GetForegroundImage() const { return foreground_; }

private:
    std::shared_ptr<IGfxImage2D> MakeImage(const std::string& source);
    void ApplyTexture(const std::shared_ptr<IGfxImage2D>& image, const std::string& source);

    bool horizontal_ = true;
    bool wrapBarUV_ = false;
    float topMargin_ = 2.0f;
    float bottomMargin_ = 2.0f;
    float leftMargin_ = 3.0f;
    float rightMargin_ = 3.0f;
    std::string backgroundSource_ = "progress_background.png";
    std::string barSource_ = "progress_bar.png";
    std::string foregroundSource_ = "progress_foreground.png";
    bool layoutPending_ = true;
    std::shared_ptr<IGfxImage2D> background_;
    std::shared_ptr<IGfxImage2D> foreground_;
    std::shared_ptr<IGfxImage2D> bar_;
};

} // namespace Velto
