#pragma once
// The contents of close-ups. A content lives where the designer put it; "Show" finds the zoom
// scene that will display it, moves it under that scene's node for its class, hands it to the
// scene and lets the scene animate it. It runs its event actions ("OnShow", "OnFirstShow",
// "OnHiding", "OnHide", "OnExpired"), keeps an expiry counter that closes the zoom for good at
// zero, records the transition for the scene and finds the close button of the open zoom.
// CMiniZoomContent (a small close-up over a zoom) and CPopUpContent (a pop-up) differ only in
// the places said below; the zoom scene tells the three apart by their exact class names.
#include "game/objects/logic_object.h"
#include "game/zoom/zoom_transition.h"
#include "reflection/reference_ptr.h"
#include "scene/zoom_peers.h"
#include "scripting/targets/zooms.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Velto {

class CZoomScene;

class CZoomContent : public CLogicObject, public IZoomContentPeer, public IZoomContentTarget {
public:
    static constexpr std::uint32_t kShown = 0x100000;
    // The class names the zoom scene tells apart.
    static constexpr const char* kZoomClass = "CZoomContent";
    static constexpr const char* kMiniZoomClass = "CMiniZoomContent";
    static constexpr const char* kPopUpClass = "CPopUpContent";

    CZoomContent();
    ~CZoomContent() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // The zoom scene's notifications: its show begins, its hide begins, it has hidden us.
    virtual void OnZoomShown();
    virtual void OnZoomHiding();
    virtual void OnZoomHidden();
    // Remembers the home parent, moves under the scene's node for the class and places itself.
    virtual void AttachToZoomScene(const std::shared_ptr<CZoomScene>& scene);
    // Back under the home parent; an unknown home leaves the content where it is.
    virtual void DetachFromZoomScene();
    virtual void PlayCloseSound();
    // The counter is exactly 0.
    bool IsExpired() const override;
    // Registered "DecExpiredCounter": at 0 the zoom closes and "OnExpired" runs.
    void DecExpiredCounter() override;
    // "OnExpired" in advance, at a counter of 1; the counter is kept.
    void FireLastUse() override;
    virtual std::shared_ptr<CWidget> GetCloseButton() const;

    void Show(const SEventCallInfo& info) override;
    void ShowNow() override;
    void Hide() override;
    // The forced-shown flag answers true for all four.
    bool IsVisible() const override;
    bool IsEnabled() const override;
    bool IsInputEnabled() const override;
    bool IsActive() const override;

    void SetInHOGame(bool inHOGame) override { hoZoom_ = inHOGame; }

    // Opens the content; the opener is the object that asked (a switcher, or empty).
    void ShowFrom(const std::shared_ptr<CRttiClass>& opener);
    void SetForcedShown(bool forced) override { forcedShown_ = forced; }
    bool IsForcedShown() const override { return forcedShown_; }
    bool WasShown() const override { return (objectFlags_ & kShown) != 0; }
    bool ContainsHOInstance() const;
    bool IsHOZoom() const { return hoZoom_; }
    // "Dynamic.Force One Scene", which only stored data add; false when the content has none.
    bool ReadForceOneScene(bool& outValue) const;
    bool ApplyUnknownProperty(const std::string& name, const std::string& group, const std::string& text) override;
    bool IsShared() const { return shared_; }
    std::int32_t GetExpiredCounter() const { return expiredCounter_; }
    const SZoomTransition& GetTransition() const { return transition_; }
    SZoomTransition& GetTransition() { return transition_; }
    const std::string& GetOpenSoundName() const { return openSound_; }
    const std::string& GetCloseSoundName() const { return closeSound_; }

protected:
    // The pop-up's sounds.
    void SetSoundNames(const char* openSound, const char* closeSound);

private:
    // Resume or suspend every logic object of the subtree, then the hidden-object inventory's step.
    void ForEachLogicObject(void (CLogicObject::*step)());

    std::int32_t expiredCounter_ = -1;
    bool forcedShown_ = false;
    std::string openSound_ = "Zoom_in";
    std::string closeSound_ = "Zoom_out";
    reference_ptr<CHierarchyObject> contentNode_;
    vec2 positionOffset_{};
    bool shared_ = false;
    bool hoZoom_ = false;
    SZoomTransition transition_;
    std::optional<bool> forceOneScene_;
};

class CMiniZoomContent : public CZoomContent {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    // Searched in the parent of the visible scene's "MiniZoom Node".
    std::shared_ptr<CWidget> GetCloseButton() const override;
};

class CPopUpContent : public CZoomContent {
public:
    CPopUpContent();

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    // Searched in the pop-up itself.
    std::shared_ptr<CWidget> GetCloseButton() const override;
    // Its pictures run only while it is visible.
    void OnActivate() override;
    void UpdateGfxVisibility() override;
};

// The close button under the root: an image button, else a plain button; of several the first
// visible one, else the first. Empty without a root or a button.
std::shared_ptr<CWidget> FindCloseButton(const std::shared_ptr<CHierarchyObject>& root);

// The graphics objects of the object follow its visibility while its hierarchy is active.
// The pop-up content shares this step with the movie panels.
void ActivateGfxWithVisibility(CHierarchyObject2D& object);

} // namespace Velto
