#pragma once
// CZoomScene: the panel that shows close-ups over a location. It owns no pictures: the
// close-ups are zoom contents (game/zoom/zoom_content.h) that live elsewhere and move into one of
// its nodes when opened. The scene picks the node, the frame and the scenario keys by the
// content's exact class name, fires the named events that the project's scenarios animate
// from, and keeps the covered zooms of a zoom opened over a zoom. Every loaded scene is in the
// process-wide zoom-scene list, through which the rest of the game asks whether a close-up is
// open and which content it shows.
#include "reflection/reference_ptr.h"
#include "scene/zoom_peers.h"
#include "widgets/panel.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Velto {

class CBaseScene2D;
class CHierarchyObject2D;
class CKeyFloat;
class CKeyVec2;
class CZoomContent;
struct SZoomTransition;

class CZoomScene : public CPanel, public IZoomScenePeer {
public:
    CZoomScene();
    ~CZoomScene() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Registered "HideExpired": closes an expired content the visible scene shows.
    virtual void HideExpired();
    // Called by the content just before it asks the scene to show.
    virtual void SetContent(const std::shared_ptr<CZoomContent>& content);
    virtual void ShowFrames(bool hostsMiniHO);
    // The steps the project's scenarios call when their animation ends.
    virtual void AfterShow();
    virtual void AfterHide();
    virtual void AfterShowNext();
    virtual void AfterShowPrev();
    // Moves the hierarchy's contents that lie outside a zoom scene into this one.
    virtual void AttachZoomContents();
    // Every content in the scene's subtree goes back under its home parent.
    virtual void ReleaseChildContents();
    virtual std::shared_ptr<CHierarchyObject> GetMiniZoomNode() const;

    // Closes what the scene shows; popUpOnly spares a zoom, a mini-zoom and a pop-up whose
    // "Dynamic.Force One Scene" is true. True when the scene was asked to hide.
    bool ApplyForceOneScene(bool popUpOnly) override;
    void ReleaseZoomContents() override { ReleaseChildContents(); }
    void BindZoomContents() override { AttachZoomContents(); }

    std::shared_ptr<CZoomContent> GetContent() const { return activeContent_; }
    // The frame that holds the close button of the active content.
    std::shared_ptr<CWidget> GetCloseButtonHost() const;
    // The first visible zoom content (mini-zoom) in the subtree of "Content Node" ("MiniZoom
    // Node"), the node itself first.
    std::shared_ptr<CZoomContent> GetVisibleZoomContent() const;
    std::shared_ptr<CZoomContent> GetVisibleMiniZoom() const;
    bool IsInTransition() const { return inTransition_; }
    // A content is shown, no transition runs, and either "HideAllOnLeave" is set or the
    // hierarchy's last finish pass was told (bit 0) that the hierarchy is being left.
    bool MustCloseOnLeave() const;
    // The location scene whose camera the first show moved; empty when none did.
    std::shared_ptr<CBaseScene2D> GetZoomedLocationScene() const { return zoomedLocationScene_.lock(); }
    const rect& GetSavedLocationView() const { return savedLocationView_; }

    // Selectors by the content's exact class name; empty for any other class or when the
    // reference does not resolve.
    std::shared_ptr<CHierarchyObject> GetContentNode(const std::string& className) const;
    std::shared_ptr<CKeyVec2> GetPositionFirstKey(const CZoomContent& content) const;
    std::shared_ptr<CKeyVec2> GetPositionLastKey(const CZoomContent& content) const;
    std::shared_ptr<CKeyVec2> GetScaleFirstKey(const CZoomContent& content) const;
    std::shared_ptr<CKeyVec2> GetScaleLastKey(const CZoomContent& content) const;
    std::shared_ptr<CKeyFloat> GetRotationFirstKey(const CZoomContent& content) const;
    std::shared_ptr<CKeyFloat> GetRotationLastKey(const CZoomContent& content) const;
    std::shared_ptr<CKeyVec2> GetMiniZoomShowKey(const CZoomContent& content) const;
    std::shared_ptr<CKeyVec2> GetMiniZoomHideKey(const CZoomContent& content) const;

    bool AllowsCustomSizeZooms() const { return allowCustomSizeZooms_; }
    const vec2& GetDefaultZoomSize() const { return defaultZoomSize_; }

    void ShowNow() override;
    void Hide() override;
    void OnLoaded() override;
    // A zoom scene whose tree never calls its "AfterShow" or "AfterHide" (the ends of its show
    // and hide scenarios) never finishes opening or closing a close-up.
    void WarnOfDataMistakes() const override;
    void Destroy() override;
    bool IsAnimating() const override;
    bool IsAnimating(float& remainingSeconds) const override;
    // The panel's, then the scene closes when it must close on leave.
    void StopAnimations() override;
    // Swallowed while an inventory item is selected; only left clicks and taps count.
    void MouseClick(std::int32_t button, const vec2& position) override;

private:
    // Fires "OnShowFirst" and pushes the opener's location camera in towards it.
    void ShowFirst(const SZoomTransition& record);
    // Fires "OnHideLast" and takes the location camera back to where it was.
    void HideLast();

    std::shared_ptr<CZoomContent> activeContent_;
    reference_ptr<CHierarchyObject> contentNode_;
    reference_ptr<CHierarchyObject> prevContentNode_;
    reference_ptr<CHierarchyObject> showNextNode_;
    reference_ptr<CHierarchyObject> miniZoomNode_;
    reference_ptr<CHierarchyObject> popUpNode_;
    reference_ptr<CHierarchyObject> popUpParticleNode_;
    reference_ptr<CHierarchyObject2D> animGroup_;
    reference_ptr<CWidget> frame_;
    reference_ptr<CWidget> miniHOFrame_;
    reference_ptr<CKeyVec2> zoomPositionFirstKey_;
    reference_ptr<CKeyVec2> zoomPositionLastKey_;
    reference_ptr<CKeyVec2> popUpScaleFirstKey_;
    reference_ptr<CKeyVec2> popUpScaleLastKey_;
    reference_ptr<CKeyVec2> popUpPositionFirstKey_;
    reference_ptr<CKeyVec2> popUpPositionLastKey_;
    reference_ptr<CKeyFloat> popUpRotationFirstKey_;
    reference_ptr<CKeyFloat> popUpRotationLastKey_;
    float defaultPopUpRotation_ = 0.5f;
    bool useDefaultPopUpRotation_ = true;
    reference_ptr<CKeyVec2> miniZoomPositionFirstKey_;
    reference_ptr<CKeyVec2> miniZoomPositionLastKey_;
    reference_ptr<CKeyVec2> miniZoomPositionLastKeyShow_;
    reference_ptr<CKeyVec2> miniZoomPositionFirstKeyHide_;
    float miniZoomMinLeft_ = 250.0f;
    float miniZoomMinTop_ = 250.0f;
    float miniZoomMaxRight_ = 774.0f;
    float miniZoomMaxBottom_ = 518.0f;
    bool hideAllOnLeave_ = false;
    bool wasVisible_ = false;
    bool keepExpiredOnHide_ = false;
    bool inTransition_ = false;
    bool allowCustomSizeZooms_ = false;
    vec2 defaultZoomSize_{640.0f, 480.0f};
    bool locationZoomingEnabled_ = true;
    float maxZoomPercentage_ = 130.0f;
    float minZoomPercentage_ = 115.0f;
    float locationZoomingSeconds_ = 0.5f;
    std::weak_ptr<CBaseScene2D> zoomedLocationScene_;
    // Left, top, right, bottom in scene units.
    rect savedLocationView_{};
};

// Look-ups over the zoom-scene list, in load order; expired entries are passed over. Only
// the first visible scene answers whether a close-up is open. FindZoomSceneByHierarchy and
// GetOpenZoomContent (scene/zoom_peers.h) answer through the same list.
std::shared_ptr<CZoomScene> GetVisibleZoomScene();
bool IsZoomOpen();
std::shared_ptr<CZoomContent> GetOpenZoomContentOfHierarchy(const CHierarchy* hierarchy);
// For widgets inside a zoom: the nearest ancestor that is a zoom scene, and its hide.
std::shared_ptr<CZoomScene> FindZoomSceneAncestor(const CHierarchyObject& widget);
void HideZoomSceneOf(const CHierarchyObject& widget);
// Forgets every registered scene; tests start from an empty list.
void ResetZoomSceneList();
// The list as the layers below reach it; RegisterGameClasses installs it.
IZoomSceneList& GetZoomSceneListPeer();

} // namespace Velto
