#pragma once
// CTextureOverlay: a light 2D object that draws one texture with a blend mode and a texture
// rectangle, without the widget machinery (no input, no fades). Its image is made when it
// joins a hierarchy and follows its size, colour, visibility and properties; a texture name
// that is not a safe relative path reaches the image as no texture.
#include "hierarchy/hierarchy_object_2d.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Velto {

class IGfxImage2D;

class CTextureOverlay : public CHierarchyObject2D {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Size, texture, visibility, blend mode, texture rectangle and colour onto the image;
    // nothing without one.
    void RefreshImage();
    // Steps the one phase all texture overlays share and sets "Color" to |sin(phase)| on
    // every channel through the property system.
    void FadeTest();

    const std::string& GetTextureName() const { return textureName_; }
    std::uint32_t GetAlphaBlendMode() const { return alphaBlendMode_; }
    rect GetTextureRect() const { return coords_; }
    const std::shared_ptr<IGfxImage2D>& GetImage() const { return image_; }
    // The shared phase of FadeTest, for tests.
    static float GetFadeTestPhase();
    static void SetFadeTestPhase(float phase);

    void SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) override;
    void OnCreated(bool createdWhileLoading) override;
    void OnLoaded() override;
    void Destroy() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;

private:
    std::string textureName_;
    std::string colorTexture_;
    std::uint32_t alphaBlendMode_ = 0;
    // Left, top, right, bottom: handed to the image as one rectangle.
    rect coords_{0.0f, 0.0f, 1.0f, 1.0f};
    std::shared_ptr<IGfxImage2D> image_;
};

} // namespace Velto
