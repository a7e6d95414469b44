#pragma once
// The pop-up switchers: a zoom switcher whose target is a pop-up content. It fills the pop-up's
// transition record (growing out of the switcher, turning, flying back into the hide target),
// fades itself out once picked and takes no items. CSGPopupSwitcher also hands the pop-up its
// picture, by default the switcher's own texture without "_thumb".
#include "game/zoom/zoom_switcher.h"

#include <string>

namespace Velto {

class CPopupSwitcher : public CZoomSwitcher {
public:
    CPopupSwitcher();
    ~CPopupSwitcher() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Shows the target without testing whether it is visible, then fades out when asked.
    void OpenZoom() override;
    std::int32_t GetCursorType() const override { return cursor_; }
    bool AcceptsItems() const override { return false; }
    void AdjustZoomParameters(SZoomTransition& transition) override;
    // A dragged item never arms a pop-up switcher.
    void ObjectDragEnter(const std::shared_ptr<CHierarchyObject>&, SDragGestureEventInfo&) override {}
    // Placed anew or cloned, it stops glimmering after its first opening.
    void OnCreated(bool createdWhileLoading) override;
    void FireUseEvent() override;

private:
    reference_ptr<CWidget> hideTarget_;
    float startRotation_ = 0.0f;
    float startWidth_ = 0.0f;
    float startHeight_ = 0.0f;
    bool fadeOnPick_ = true;
    bool useCustomSize_ = true;
    std::int32_t cursor_ = kCloseUpCursor;
};

class CSGPopupSwitcher : public CPopupSwitcher {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // The target shows "Popup Texture Name", then the pop-up switcher's opening.
    void OpenZoom() override;
    void OnLoaded() override;
    const std::string& GetPopupTextureName() const { return popupTextureName_; }
    void SetPopupTextureName(const std::string& name) { popupTextureName_ = name; }

private:
    std::string popupTextureName_;
};

// The name with its last "_thumb" removed; unchanged without one.
std::string WithoutThumbSuffix(const std::string& textureName);

} // namespace Velto
