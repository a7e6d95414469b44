#pragma once
// CWidePanel: a widget drawing a texture too wide for one image through the graphics
// layer's wide image.
#include "widgets/widget.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Velto {

class IGfxWideImage2D;

class CWidePanel : public CWidget {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Stores the name and notifies "Texture Name" when it differs.
    virtual void SetTexture(const std::string& name);
    // Height, then width, from the wide image's picture.
    virtual void FitSizeToTexture();
    // For a new object whose class is exactly "CWidePanel": "No Input" on.
    virtual void ApplyDefaultProperties();

    const std::string& GetTextureName() const { return textureName_; }
    std::uint32_t GetAlphaBlendMode() const { return alphaBlendMode_; }
    const std::shared_ptr<IGfxWideImage2D>& GetImage() const { return image_; }

    void OnCreated(bool createdWhileLoading) override;
    void OnLoaded() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;

private:
    // The name when it is a safe relative path, else empty.
    std::string GetSafeTextureName() const;
    void LoadImage();
    void CreateAndSetUp(const std::string& name);

    std::string textureName_;
    std::uint32_t alphaBlendMode_ = 0;
    std::shared_ptr<IGfxWideImage2D> image_;
};

} // namespace Velto
