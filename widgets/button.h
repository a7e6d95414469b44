#pragma once
// CButton: the push button. It shows one of three state images (up, over, down) with a
// localized caption above them, follows the pointer and the touch press gesture with its
// look, sets a cursor and the HUD's cursor text while the pointer is over it, plays its
// mechanics sounds and runs the "OnMouseEnter" and "OnMouseLeave" action groups. Clicks are
// reported by CWidget; the button turns a finished press gesture into a left click.
#include "widgets/widget.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Velto {

class IGfxImage2D;
class IGfxText2D;

class CButton : public CWidget {
public:
    static constexpr std::uint32_t kPlaysMechanicsSounds = 0x800;
    static constexpr std::uint32_t kPressed = 0x1000;
    static constexpr std::int32_t kCursorLayer = 3;
    static constexpr std::int32_t kDialogCursorLayer = 18;
    // A down texture of this name stands for "no down image of its own".
    static constexpr const char* kPlaceholderDownTexture = "button_down.png";

    CButton();
    ~CButton() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Through the property interface, so that the notification localizes and lays it out.
    virtual void SetCaption(const std::string& key);
    virtual std::string GetCaption() const;
    virtual void RefreshStateImages();

    void Update(float seconds) override;
    void CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) override;
    void SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) override;
    void OnCreated(bool createdWhileLoading) override;
    void OnLoaded() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    void UpdateGfxVisibility() override;
    // The caption takes one more number, so it is drawn above the state images.
    void UpdateGfxLayer(bool changed) override;
    void UpdateGfxObjects() override;
    void RefreshTexts() override;
    void SimpleTouchStart(SGestureEventInfo& info) override;
    void SimpleTouchEnd(SGestureEventInfo& info) override;
    void SimpleTouchCancel(SGestureEventInfo& info) override;
    void MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) override;
    void MouseLeave(const std::shared_ptr<CHierarchyObject>& next) override;
    void MouseButtonDown(std::int32_t key) override;
    void MouseButtonUp(std::int32_t key) override;
    void MouseClick(std::int32_t button, const vec2& position) override;
    void GetExpectedGestures(std::set<std::int32_t>& kinds) const override;

    bool IsPressed() const { return (objectFlags_ & kPressed) != 0; }
    bool IsPointerOver() const { return over_; }
    bool PlaysMechanicsSounds() const { return (objectFlags_ & kPlaysMechanicsSounds) != 0; }
    std::int32_t GetCursorLayer() const { return cursorLayer_; }
    const std::shared_ptr<IGfxImage2D>& GetUpImage() const { return upImage_; }
    const std::shared_ptr<IGfxImage2D>& GetDownImage() const { return downImage_; }
    const std::shared_ptr<IGfxImage2D>& GetOverImage() const { return overImage_; }
    const std::shared_ptr<IGfxText2D>& GetCaptionText() const { return caption_; }
    const std::string& GetUpTextureName() const { return upTexture_; }
    const std::string& GetDownTextureName() const { return downTexture_; }
    const std::string& GetOverTextureName() const { return overTexture_; }
    // The nearest ancestor of the class "CDialog", or empty.
    std::shared_ptr<CHierarchyObject> FindDialogAncestor() const;
    void LayoutCaption();

protected:
    // The chosen image shown (the first existing one when it is empty, unless noFallback),
    // the other state images hidden, the caption following the button's visibility.
    void ShowStateImage(const std::shared_ptr<IGfxImage2D>& chosen, bool noFallback);
    void SetPressedBit(bool pressed);
    void SetPointerOver(bool over) { over_ = over; }
    void MarkLayout() { layoutPending_ = true; }
    bool IsEditorHierarchyMode() const;
    // The touch press gesture: source and kind both 8.
    static bool IsPressGesture(const SGestureEventInfo& info);
    // The up or over image shows another texture than its property names; the property stays.
    void ApplyUpImage(const std::string& textureName) { ApplyStateImage(upImage_, textureName); }
    void ApplyOverImage(const std::string& textureName) { ApplyStateImage(overImage_, textureName); }

private:
    void ApplyStateImage(std::shared_ptr<IGfxImage2D>& slot, const std::string& textureName);
    void Rebuild();
    void ShowCursorContext();
    void HideCursorContext();
    void RequestCursor(const std::string& name);
    std::string LocalizedCaption() const;
    color ImageTint() const;
    color CaptionTint() const;

    bool layoutPending_ = true;
    bool over_ = false;
    std::int32_t cursorLayer_ = kCursorLayer;
    std::string cursorContextText_;
    std::string cursor_ = "Default";
    color cursorContextColor_{1.0f, 1.0f, 1.0f, 1.0f};
    std::string cursorContextBackground_;
    std::string fontName_ = "Default";
    std::string captionKey_;
    color textColor_{1.0f, 1.0f, 1.0f, 1.0f};
    std::uint32_t alphaBlendMode_ = 0;
    std::int32_t horizontalAlign_ = 2;
    std::int32_t verticalAlign_ = 2;
    std::shared_ptr<IGfxText2D> caption_;
    color imageColor_{1.0f, 1.0f, 1.0f, 1.0f};
    std::string upTexture_;
    std::shared_ptr<IGfxImage2D> upImage_;
    std::string downTexture_;
    std::shared_ptr<IGfxImage2D> downImage_;
    std::string overTexture_;
    std::shared_ptr<IGfxImage2D> overImage_;
    vec2 captionOffset_{};
    std::uint8_t pressFlash_ = 0;
};

} // namespace Velto
