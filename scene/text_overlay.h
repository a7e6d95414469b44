#pragma once
// CTextOverlay: a light 2D object that draws one line of localised text in a font of the
// font script, without the widget machinery (no input, no fades). Its size is the text's:
// "Width" and "Height" are set from the text every frame.
#include "hierarchy/hierarchy_object_2d.h"

#include <memory>
#include <string>

namespace Velto {

class IGfxText2D;

class CTextOverlay : public CHierarchyObject2D {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Text, font, size, colour and visibility onto the text object; nothing without one.
    void RefreshText();

    float GetSpaceWidth() const { return spaceWidth_; }
    const std::string& GetFontName() const { return fontName_; }
    const std::string& GetCaption() const { return caption_; }
    const std::shared_ptr<IGfxText2D>& GetTextObject() const { return textObject_; }

    void SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) override;
    void OnCreated(bool createdWhileLoading) override;
    void OnLoaded() override;
    void Update(float seconds) override;
    void Destroy() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    // The dictionary changed: the caption is looked up again.
    void RefreshTexts() override;
    // The size follows the text, so the editor's handles do not resize it.
    void ResizeByHandle(const vec2& worldDelta, std::int32_t handle) override;

private:
    // The caption through the locale service; the key itself without one.
    std::string LocalizedCaption() const;
    void TakeSizeFromText();

    float spaceWidth_ = 1.0f;
    std::string fontName_ = "Default";
    std::string caption_;
    std::shared_ptr<IGfxText2D> textObject_;
};

} // namespace Velto
