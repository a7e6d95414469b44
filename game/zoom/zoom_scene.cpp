/*
 * Runs the close-ups of a scene: one content is active at a time, and its exact class name picks
 * the node and the keys used for it. A loaded scene enters a list of weak entries, through which
 * other code finds the visible scene and its open content, and Destroy takes it out. SetContent
 * must come before ShowFrames, which reads the active content. HideExpired, ApplyForceOneScene and
 * StopAnimations all end in Hide when their conditions hold. AttachZoomContents gathers stray
 * contents under the scene, and ReleaseChildContents sends them home.
 */
#include "game/zoom/zoom_scene.h"

#include "game/inventory/inventory.h"
#include "game/objects/game_services.h"
#include "game/zoom/zoom_content.h"
#include "core/log.h"
#include "core/string_utils.h"
#include "hierarchy/data_check.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/field_property.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"
#include "reflection/trigger.h"
#include "reflection/typed_field.h"
#include "scene/typed_keys.h"
#include "widgets/frame.h"

#include <algorithm>
#include <vector>

namespace Velto {

VELTO_RTTI_CLASS(CZoomScene, CPanel, "CZoomScene", 0);

namespace {

constexpr const char* kEditorText = "Zoom";
constexpr const char* kLocationZooming = "Location Zooming";
// Clicks of the left button and touch taps.
constexpr std::int32_t kClickLeft = 0;
constexpr std::int32_t kClickTap = 3;

// Weak entries: a scene freed without Destroy simply expires and is passed over.
std::vector<std::weak_ptr<CZoomScene>>& SceneList() {
    // Built on the first call, so the list exists whatever the order in which other globals are
    // initialised. Entries keep the order of loading, and the searches return the first match.
    static std::vector<std::weak_ptr<CZoomScene>> list;
    return list;
}

class CZoomSceneListPeer final : public IZoomSceneList {
public:
    // Hierarchies are compared by address and the first match wins. With a hidden scene loaded
    // before a visible one in the same hierarchy, visibleOnly false gives the hidden one and true
    // gives the visible one.
    std::shared_ptr<CHierarchyObject> FindZoomSceneByHierarchy(const CHierarchy* hierarchy,
                                                                bool visibleOnly) override {
        for (const auto& entry : SceneList()) {
            const std::shared_ptr<CZoomScene> scene = entry.lock();
            if (scene && scene->GetOwningHierarchy() == hierarchy && (!visibleOnly || scene->IsVisible()))
                return scene;
        }
        return nullptr;
    }
    // Only the first visible scene is asked. If it has no content, or an inactive one, the answer
    // is empty even when a later visible scene has an active content.
    std::shared_ptr<CHierarchyObject> GetOpenZoomContent() override {
        const std::shared_ptr<CZoomScene> scene = GetVisibleZoomScene();
        std::shared_ptr<CZoomContent> content = scene ? scene->GetContent() : nullptr;
        return content && content->IsActive() ? content : nullptr;
    }
};

// Inheritance plays no part: a CPopUpContent is a CZoomContent in C++, yet it gives false for
// kZoomClass. The key getters and SetContent rely on this to keep the three kinds apart.
bool IsClass(const CRttiClass& object, const char* className) { return object.GetClassName() == className; }

// An object without the property is left as it is and nothing is reported, so a misspelt name here
// goes unnoticed.
void WriteBool(CHierarchyObject& object, const char* name, bool value) {
    if (const std::shared_ptr<IProperty> property = object.FindProperty(name, ""))
        property->SetBool(value);
}

// Takes the result of Lock() or GetParent() directly; an empty pointer is skipped.
void WriteBool(const std::shared_ptr<CHierarchyObject>& object, const char* name, bool value) {
    if (object)
        WriteBool(*object, name, value);
}

// Stops at the first visible object in the collection's order. An unset node, a missing class or a
// search without a result all give an empty pointer.
std::shared_ptr<CZoomContent> FirstVisibleOfClass(const std::shared_ptr<CHierarchyObject>& node,
                                                  const std::shared_ptr<CClassTypeInfo>& classInfo) {
    if (!node || !classInfo)
        return nullptr;
    const std::shared_ptr<CHierarchyObjectCollection> found = node->CollectDescendantsOfClass(classInfo);
    if (!found)
        return nullptr;
    for (const std::shared_ptr<CHierarchyObject>& object : found->GetObjects())
        if (object->IsVisible())
            return DynamicCast<CZoomContent>(object);
    return nullptr;
}

std::shared_ptr<CZoomContent> AsContent(const std::shared_ptr<CHierarchyObject>& object) {
    return DynamicCast<CZoomContent>(object);
}

// An item selected in either inventory counts: the service is asked first, then the CInventory
// instance. Either may be absent, and with both absent nothing is selected.
bool IsItemSelected() {
    if (IInventoryService* inventory = GetInventoryService(); inventory != nullptr && inventory->HasSelectedItem())
        return true;
    const std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    return inventory && inventory->HasSelectedItem();
}

} // namespace

bool CZoomScene::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CZoomScene;
    // Fields added through this helper share the editor text; the "Location Zooming" fields
    // further down go straight to AddField and do without it. A null description leaves the field
    // without one.
    const auto add = [&](std::shared_ptr<CClassField> field, const char* description) {
        field = classInfo->AddField(std::move(field));
        if (description != nullptr)
            SetFieldDescription(field, description);
        return SetFieldThirdText(field, kEditorText);
    };
    constexpr const char* kZoomKeys = "Keys that are changed in zooms - only position";
    constexpr const char* kPopUpKeys = "Keys that are changed in PopUps: position, scale, rotation";
    constexpr const char* kMiniZoomKeys = "Keys that are changed in Minizooms - only position";
    bool ok = true;
    // The result only accumulates: one null field makes ok false for good, but the remaining
    // fields are still registered.
    const auto check = [&ok](const std::shared_ptr<CClassField>& field) { ok = field != nullptr && ok; };
    check(add(CreateReferenceField<CHierarchyObject>("", "Content Node", VELTO_FIELD_OFFSET(C, contentNode_)),
              "The node where the content of a Zoom will be displayed."));
    check(add(CreateReferenceField<CHierarchyObject>("", "Prev Content Node", VELTO_FIELD_OFFSET(C, prevContentNode_)),
              "The node where the previous content of a Zoom will be displayed."));
    check(add(CreateReferenceField<CHierarchyObject>("", "Show Next Node", VELTO_FIELD_OFFSET(C, showNextNode_)),
              "The node where the next content of a Zoom will be displayed."));
    check(add(CreateReferenceField<CHierarchyObject>("", "MiniZoom Node", VELTO_FIELD_OFFSET(C, miniZoomNode_)),
              "The node where the contents of a Minizoom will be displayed."));
    check(add(CreateReferenceField<CHierarchyObject>("", "PopUp Node", VELTO_FIELD_OFFSET(C, popUpNode_)),
              "The node where the contents of a PopUp will be displayed."));
    check(add(CreateReferenceField<CHierarchyObject>("", "PopUp Particle Node",
                                                     VELTO_FIELD_OFFSET(C, popUpParticleNode_)),
              "The node where the Particle FX od a PopUp will be displayed."));
    check(add(CreateReferenceField<CHierarchyObject2D>("", "Anim Group", VELTO_FIELD_OFFSET(C, animGroup_)),
              "The node which scale will be restored to identity after hiding a zoom"));
    check(add(CreateReferenceField<CKeyVec2>("Zoom", "Position First Key", VELTO_FIELD_OFFSET(C, zoomPositionFirstKey_)),
              kZoomKeys));
    check(add(CreateReferenceField<CKeyVec2>("Zoom", "Position Last Key", VELTO_FIELD_OFFSET(C, zoomPositionLastKey_)),
              kZoomKeys));
    check(add(CreateReferenceField<CKeyVec2>("PopUp", "Scale First Key", VELTO_FIELD_OFFSET(C, popUpScaleFirstKey_)),
              kPopUpKeys));
    check(add(CreateReferenceField<CKeyVec2>("PopUp", "Scale Last Key", VELTO_FIELD_OFFSET(C, popUpScaleLastKey_)),
              kPopUpKeys));
    check(add(CreateReferenceField<CKeyVec2>("PopUp", "Position First Key",
                                             VELTO_FIELD_OFFSET(C, popUpPositionFirstKey_)),
              kPopUpKeys));
    check(add(CreateReferenceField<CKeyVec2>("PopUp", "Position Last Key", VELTO_FIELD_OFFSET(C, popUpPositionLastKey_)),
              kPopUpKeys));
    check(add(CreateReferenceField<CKeyFloat>("PopUp", "Rotation First Key",
                                              VELTO_FIELD_OFFSET(C, popUpRotationFirstKey_)),
              kPopUpKeys));
    check(add(CreateReferenceField<CKeyFloat>("PopUp", "Rotation Last Key",
                                              VELTO_FIELD_OFFSET(C, popUpRotationLastKey_)),
              kPopUpKeys));
    check(add(CreateReferenceField<CKeyVec2>("MiniZooms", "Position First Key",
                                             VELTO_FIELD_OFFSET(C, miniZoomPositionFirstKey_)),
              kMiniZoomKeys));
    check(add(CreateReferenceField<CKeyVec2>("MiniZooms", "Position Last Key",
                                             VELTO_FIELD_OFFSET(C, miniZoomPositionLastKey_)),
              kMiniZoomKeys));
    check(add(CreateReferenceField<CKeyVec2>("MiniZooms", "Position Last Key Show",
                                             VELTO_FIELD_OFFSET(C, miniZoomPositionLastKeyShow_)),
              kMiniZoomKeys));
    check(add(CreateReferenceField<CKeyVec2>("MiniZooms", "Position First Key Hide",
                                             VELTO_FIELD_OFFSET(C, miniZoomPositionFirstKeyHide_)),
              kMiniZoomKeys));
    // The table's order, not the members': top and bottom come before left and right.
    check(add(CreateFloatField("MiniZooms", "Min top", VELTO_FIELD_OFFSET(C, miniZoomMinTop_)), nullptr));
    check(add(CreateFloatField("MiniZooms", "Max bottom", VELTO_FIELD_OFFSET(C, miniZoomMaxBottom_)), nullptr));
    check(add(CreateFloatField("MiniZooms", "Min left", VELTO_FIELD_OFFSET(C, miniZoomMinLeft_)), nullptr));
    check(add(CreateFloatField("MiniZooms", "Max right", VELTO_FIELD_OFFSET(C, miniZoomMaxRight_)), nullptr));
    check(add(CreateBoolField("", "HideAllOnLeave", VELTO_FIELD_OFFSET(C, hideAllOnLeave_)),
              "Select this flag to force closing the Zoom when location is switched"));
    check(add(CreateReferenceField<CWidget>("", "Frame", VELTO_FIELD_OFFSET(C, frame_)),
              "Select an object used as a frame for the zoom."));
    check(add(CreateReferenceField<CWidget>("", "MiniHOFrame", VELTO_FIELD_OFFSET(C, miniHOFrame_)),
              "Select an object used as a frame for the Mini HO."));
    check(SetFieldStep(SetFieldPrecision(add(CreateFloatField("", "Default PopUp Rotation",
                                                              VELTO_FIELD_OFFSET(C, defaultPopUpRotation_)),
                                             "Default final rotation value for PopUp closing animation."),
                                         2),
                       0.01f));
    check(add(CreateBoolField("", "Use Default PopUp Rotation", VELTO_FIELD_OFFSET(C, useDefaultPopUpRotation_)),
              "Select this field to use default PopUp rotation."));
    check(add(CreateBoolField("", "Was Visible", VELTO_FIELD_OFFSET(C, wasVisible_)), nullptr));
    check(add(CreateBoolField("", "Allow Custom Size Zooms", VELTO_FIELD_OFFSET(C, allowCustomSizeZooms_)), nullptr));
    check(add(CreateVec2Field("", "Default Zoom Size", VELTO_FIELD_OFFSET(C, defaultZoomSize_)), nullptr));
    check(classInfo->AddField(CreateBoolField(kLocationZooming, "Enabled", VELTO_FIELD_OFFSET(C, locationZoomingEnabled_))));
    check(classInfo->AddField(
        CreateFloatField(kLocationZooming, "Max Zoom Percentage", VELTO_FIELD_OFFSET(C, maxZoomPercentage_))));
    check(classInfo->AddField(
        CreateFloatField(kLocationZooming, "Min Zoom Percentage", VELTO_FIELD_OFFSET(C, minZoomPercentage_))));
    check(classInfo->AddField(
        CreateFloatField(kLocationZooming, "Animation Time", VELTO_FIELD_OFFSET(C, locationZoomingSeconds_))));

    // WarnOfDataMistakes searches the data for calls of "AfterShow" and "AfterHide" by these very
    // names, so a rename has to be made in both places.
    classInfo->AddFunction(MakeFunctionDef("AfterShow", &C::AfterShow));
    classInfo->AddFunction(MakeFunctionDef("AfterHide", &C::AfterHide));
    classInfo->AddFunction(MakeFunctionDef("AfterShowNext", &C::AfterShowNext));
    classInfo->AddFunction(MakeFunctionDef("AfterShowPrev", &C::AfterShowPrev));
    classInfo->AddFunction(MakeFunctionDef("HideExpired", &C::HideExpired));
    // Adding functions and triggers does not touch ok, so the return value speaks for the fields
    // alone.
    for (const char* event :
         {"OnShowNext", "OnShowPrev", "OnShowFirst", "OnHideLast", "OnShowPopUp", "OnHidePopUp", "OnShowNextPopUp",
          "OnHideNextPopUp", "OnShowPopUpOverMiniZoom", "OnHidePopUpOverMiniZoom", "OnShowPopUpOnlyOverMiniZoom",
          "OnHidePopUpOnlyOverMiniZoom", "OnShowMiniZoom", "OnHideMiniZoom", "OnShowMiniZoomOver",
          "OnHideMiniZoomOver"})
        classInfo->AddTrigger(CreateVoidTriggerDef(event));
    return ok;
}

CZoomScene::CZoomScene() = default;

CZoomScene::~CZoomScene() = default;

// Takes a class name instead of a content. An unknown name, a derived class's name and a node
// reference that does not resolve all give empty, and the caller cannot tell them apart.
std::shared_ptr<CHierarchyObject> CZoomScene::GetContentNode(const std::string& className) const {
    if (className == CZoomContent::kZoomClass)
        return contentNode_.Lock();
    if (className == CZoomContent::kPopUpClass)
        return popUpNode_.Lock();
    if (className == CZoomContent::kMiniZoomClass)
        return miniZoomNode_.Lock();
    return nullptr;
}

// Position keys exist for all three kinds of content, while scale and rotation keys exist for
// pop-ups alone. The result is empty for any other class or an unset reference, so check it before
// changing the key.
std::shared_ptr<CKeyVec2> CZoomScene::GetPositionFirstKey(const CZoomContent& content) const {
    if (IsClass(content, CZoomContent::kZoomClass))
        return zoomPositionFirstKey_.Lock();
    if (IsClass(content, CZoomContent::kPopUpClass))
        return popUpPositionFirstKey_.Lock();
    if (IsClass(content, CZoomContent::kMiniZoomClass))
        return miniZoomPositionFirstKey_.Lock();
    return nullptr;
}

std::shared_ptr<CKeyVec2> CZoomScene::GetPositionLastKey(const CZoomContent& content) const {
    if (IsClass(content, CZoomContent::kZoomClass))
        return zoomPositionLastKey_.Lock();
    if (IsClass(content, CZoomContent::kPopUpClass))
        return popUpPositionLastKey_.Lock();
    if (IsClass(content, CZoomContent::kMiniZoomClass))
        return miniZoomPositionLastKey_.Lock();
    return nullptr;
}

// A zoom or a mini zoom gets an empty pointer here, as it does from the three getters that follow,
// because only pop-ups have these keys.
std::shared_ptr<CKeyVec2> CZoomScene::GetScaleFirstKey(const CZoomContent& content) const {
    return IsClass(content, CZoomContent::kPopUpClass) ? popUpScaleFirstKey_.Lock() : nullptr;
}

std::shared_ptr<CKeyVec2> CZoomScene::GetScaleLastKey(const CZoomContent& content) const {
    return IsClass(content, CZoomContent::kPopUpClass) ? popUpScaleLastKey_.Lock() : nullptr;
}

std::shared_ptr<CKeyFloat> CZoomScene::GetRotationFirstKey(const CZoomContent& content) const {
    return IsClass(content, CZoomContent::kPopUpClass) ? popUpRotationFirstKey_.Lock() : nullptr;
}

std::shared_ptr<CKeyFloat> CZoomScene::GetRotationLastKey(const CZoomContent& content) const {
    return IsClass(content, CZoomContent::kPopUpClass) ? popUpRotationLastKey_.Lock() : nullptr;
}

// Mini zooms have two position keys beyond the usual first and last: this one, registered as
// "Position Last Key Show", and the one below, registered as "Position First Key Hide". Other
// classes get empty.
std::shared_ptr<CKeyVec2> CZoomScene::GetMiniZoomShowKey(const CZoomContent& content) const {
    return IsClass(content, CZoomContent::kMiniZoomClass) ? miniZoomPositionLastKeyShow_.Lock() : nullptr;
}

std::shared_ptr<CKeyVec2> CZoomScene::GetMiniZoomHideKey(const CZoomContent& content) const {
    return IsClass(content, CZoomContent::kMiniZoomClass) ? miniZoomPositionFirstKeyHide_.Lock() : nullptr;
}

std::shared_ptr<CHierarchyObject> CZoomScene::GetMiniZoomNode() const { return miniZoomNode_.Lock(); }

// Chooses between the two frames by the active content's transition record, where any value but 0
// means the mini HO frame. Empty without an active content or when the chosen frame is unset.
std::shared_ptr<CWidget> CZoomScene::GetCloseButtonHost() const {
    if (!activeContent_)
        return nullptr;
    return activeContent_->GetTransition().hostsMiniHO != 0 ? miniHOFrame_.Lock() : frame_.Lock();
}

// Searches under the node instead of reading activeContent_, so it can find a zoom that lies
// beneath an active pop-up.
std::shared_ptr<CZoomContent> CZoomScene::GetVisibleZoomContent() const {
    return FirstVisibleOfClass(contentNode_.Lock(), CZoomContent::StaticClassInfo());
}

std::shared_ptr<CZoomContent> CZoomScene::GetVisibleMiniZoom() const {
    return FirstVisibleOfClass(miniZoomNode_.Lock(), CMiniZoomContent::StaticClassInfo());
}

// An empty content changes nothing; this call cannot be used to clear the active one.
void CZoomScene::SetContent(const std::shared_ptr<CZoomContent>& content) {
    if (!content)
        return;
    // Disables the node that holds the current content, so a pop-up opened over a zoom switches
    // off the zoom's node. This has to happen before activeContent_ changes, as the old parent is
    // reached through it.
    if (activeContent_)
        WriteBool(activeContent_->GetParent(), "Enabled", false);
    const bool isZoom = IsClass(*content, CZoomContent::kZoomClass);
    // Must follow the step above. When one zoom opens over another, both belong under
    // contentNode_, which has just been disabled; in the reverse order the new zoom would sit
    // under a disabled node.
    if (isZoom)
        WriteBool(contentNode_.Lock(), "Enabled", true);
    const std::shared_ptr<CHierarchyObject> showNext = showNextNode_.Lock();
    // Only the new content has to be a plain zoom; the covered one may be of any class. Without a
    // "Show Next Node" this branch is skipped, and the last test keeps the current content active.
    if (activeContent_ && showNext && isZoom) {
        // A zoom opened from inside a zoom: the covered one waits under "Show Next Node".
        if (CHierarchy* hierarchy = activeContent_->GetOwningHierarchy())
            hierarchy->ReparentObject(activeContent_, showNext, false);
        WriteBool(showNext->GetParent(), "Visible", true);
        // Replaced only now, because the move above still needs the old content and its hierarchy.
        activeContent_ = content;
        return;
    }
    // Pop-ups and mini zooms take over from whatever is active. A content of any other class gets
    // here as the active one only when there is none yet.
    if (IsClass(*content, CZoomContent::kPopUpClass) || IsClass(*content, CZoomContent::kMiniZoomClass) ||
        !activeContent_)
        activeContent_ = content;
}

void CZoomScene::ShowFrames(bool hostsMiniHO) {
    const std::shared_ptr<CWidget> frame = frame_.Lock();
    const std::shared_ptr<CWidget> miniHOFrame = miniHOFrame_.Lock();
    std::shared_ptr<CFrame> fitted;
    // The frame to be resized is the "Frame" widget itself if it is a CFrame, else its first child
    // if that is one. Otherwise fitted stays empty and the size is left alone.
    if (allowCustomSizeZooms_ && frame) {
        fitted = DynamicCast<CFrame>(frame);
        if (!fitted && frame->GetChildCount() > 0)
            fitted = DynamicCast<CFrame>(frame->GetChild(0));
    }
    // A pop-up or a mini zoom leaves both frames as they are, so the frame of a zoom beneath it
    // keeps its visibility and size.
    if (!activeContent_ || !IsClass(*activeContent_, CZoomContent::kZoomClass))
        return;
    // The two frames get opposite values, so with both set exactly one is made visible.
    if (frame)
        WriteBool(*frame, "Visible", !hostsMiniHO);
    if (miniHOFrame)
        WriteBool(*miniHOFrame, "Visible", hostsMiniHO);
    if (fitted) {
        // Fits the frame around the content; its position stays.
        const vec2& margin = fitted->GetMargin();
        // The margin counts on both sides: a content 600 wide with a margin of 20 gives 640. A
        // negative margin may push the sum below zero, as 30 with -20 gives -10, and the size then
        // becomes 0.
        fitted->SetWidth(std::max(0.0f, activeContent_->GetWidth() + 2.0f * margin.x));
        fitted->SetHeight(std::max(0.0f, activeContent_->GetHeight() + 2.0f * margin.y));
    }
}

// A content with the default counter of -1 is not expired and stays open; only a counter of
// exactly 0 closes it.
void CZoomScene::HideExpired() {
    if (activeContent_ && IsVisibleLocal() && activeContent_->IsExpired())
        Hide();
}

// Returns true when it has called Hide. With popUpOnly false any active content is closed; with
// true only an exact pop-up is, unless its stored data exempt it.
bool CZoomScene::ApplyForceOneScene(bool popUpOnly) {
    if (!activeContent_)
        return false;
    if (popUpOnly) {
        bool forceOneScene = false;
        // Both parts are needed: a pop-up without the stored value, or with a stored false, is
        // still closed.
        if (activeContent_->ReadForceOneScene(forceOneScene) && forceOneScene)
            return false;
        if (!IsClass(*activeContent_, CZoomContent::kPopUpClass))
            return false;
    }
    // Set before Hide so that the hide started here already sees it. It is written in both cases,
    // so a call with popUpOnly false also clears what an earlier call left.
    keepExpiredOnHide_ = popUpOnly;
    Hide();
    return true;
}

// Brings contents that lie elsewhere in the hierarchy under this scene, hidden, ready to be
// opened. Without an owning hierarchy there is nothing to search.
void CZoomScene::AttachZoomContents() {
    CHierarchy* hierarchy = GetOwningHierarchy();
    if (hierarchy == nullptr)
        return;
    const std::shared_ptr<CHierarchyObjectCollection> contents =
        hierarchy->CollectObjectsOfClass(CZoomContent::StaticClassInfo());
    if (!contents)
        return;
    const auto self = std::static_pointer_cast<CZoomScene>(GetSelf());
    for (const std::shared_ptr<CHierarchyObject>& object : contents->GetObjects()) {
        const std::shared_ptr<CZoomContent> content = AsContent(object);
        if (!content)
            continue;
        // The nearest ancestor of exactly this class; derived zoom scenes do not count.
        std::shared_ptr<CHierarchyObject> owningScene;
        for (std::shared_ptr<CHierarchyObject> up = content->GetParent(); up; up = up->GetParent())
            if (up->IsClassExactly(StaticClassInfo().get())) {
                owningScene = up;
                break;
            }
        // Zooms and mini zooms are taken only when no scene holds them. A pop-up is also taken
        // from another scene: with scenes A and B, a run on A moves a pop-up lying under B but
        // leaves a zoom there.
        const bool attach = IsClass(*content, CZoomContent::kPopUpClass)
                                ? !owningScene || !GuidEquals(owningScene->GetGuid(), GetGuid())
                                : !owningScene;
        if (!attach)
            continue;
        // Hidden before the move, so that it does not appear under the scene's node before
        // something opens it.
        content->SetVisible(false);
        content->AttachToZoomScene(self);
    }
}

// Covers every content found below the scene, including any placed there by the designer; one
// without a known home stays where it is.
void CZoomScene::ReleaseChildContents() {
    const std::shared_ptr<CHierarchyObjectCollection> contents =
        CollectDescendantsOfClass(CZoomContent::StaticClassInfo());
    if (!contents)
        return;
    for (const std::shared_ptr<CHierarchyObject>& object : contents->GetObjects())
        if (const std::shared_ptr<CZoomContent> content = AsContent(object))
            content->DetachFromZoomScene();
}

// False during a transition, so a show or hide under way is not interrupted by another close. With
// hideAllOnLeave_ set, an open content otherwise gives true whatever the finish reason.
bool CZoomScene::MustCloseOnLeave() const {
    if (!activeContent_ || inTransition_)
        return false;
    const CHierarchy* hierarchy = GetOwningHierarchy();
    // Only the lowest bit matters: reasons 1 and 3 count as leaving, 2 does not.
    const bool leaving = hierarchy != nullptr && (hierarchy->GetFinishReason() & 1u) != 0;
    return leaving || hideAllOnLeave_;
}

// An open content that must close is reported as a running animation, so code that waits for
// animations does not pass the scene over. StopAnimations then turns that into a Hide.
bool CZoomScene::IsAnimating() const { return MustCloseOnLeave() || CPanel::IsAnimating(); }

bool CZoomScene::IsAnimating(float& remainingSeconds) const {
    if (MustCloseOnLeave()) {
        // The pending close has no duration to report, so the time is 0 and CPanel is not asked.
        remainingSeconds = 0.0f;
        return true;
    }
    return CPanel::IsAnimating(remainingSeconds);
}

// The base call comes first; the other way round it could stop the animation that Hide has just
// started. The test also sees inTransition_ as the base call leaves it.
void CZoomScene::StopAnimations() {
    CPanel::StopAnimations();
    if (MustCloseOnLeave())
        Hide();
}

// With an item selected every click is dropped here, whichever button it was. Otherwise only left
// clicks and taps reach CPanel.
void CZoomScene::MouseClick(std::int32_t button, const vec2& position) {
    if (IsItemSelected())
        return;
    if (button == kClickLeft || button == kClickTap)
        CPanel::MouseClick(button, position);
}

// Changes nothing and only logs: one warning for each of the two steps that no call in the scene's
// tree names.
void CZoomScene::WarnOfDataMistakes() const {
    const struct {
        const char* step;
        const char* effect;
    } steps[] = {{"AfterShow", "a close-up it opens takes no click, its close button's neither"},
                 {"AfterHide", "a close-up it closes stays on the screen"}};
    // The comparison with steps[0].step is between pointers, not texts. It works because step is
    // read from the same table, so the first row gives "show" and the other "hide".
    for (const auto& [step, effect] : steps)
        if (!TreeCallsFunction(*this, step))
            VELTO_LOG(LogWarning, "%s: nothing calls its %s (the end of its %s scenario): %s",
                      DataPlaceOf(*this).c_str(), Quoted(step).c_str(), step == steps[0].step ? "show" : "hide",
                      effect);
}

void CZoomScene::OnLoaded() {
    CPanel::OnLoaded();
    // A saved game keeps an open content shown but not which one is open: the one shown under
    // the scene's nodes is open again, so that what closes it (its shade, Escape, the return to
    // its place) finds it.
    if (!activeContent_ && IsVisible()) {
        // Searched from the top layer down: a pop-up can lie over a mini zoom, and a mini zoom
        // over a zoom. With a zoom and a pop-up both visible, the pop-up becomes active, as it
        // would after SetContent.
        activeContent_ = FirstVisibleOfClass(popUpNode_.Lock(), CPopUpContent::StaticClassInfo());
        if (!activeContent_)
            activeContent_ = GetVisibleMiniZoom();
        if (!activeContent_)
            activeContent_ = GetVisibleZoomContent();
    }
    auto& list = SceneList();
    const CZoomScene* self = this;
    // A second load of the same scene keeps its first place.
    const bool listed = std::any_of(list.begin(), list.end(), [self](const std::weak_ptr<CZoomScene>& entry) {
        // An expired entry locks to a null pointer, which never equals this scene, so dead entries
        // do no harm here.
        return entry.lock().get() == self;
    });
    // A scene for which GetSelf gives nothing stays out of the list, and the searches will not
    // find it.
    if (!listed)
        if (const auto shared = std::static_pointer_cast<CZoomScene>(GetSelf()))
            list.push_back(shared);
}

void CZoomScene::Destroy() {
    auto& list = SceneList();
    const CZoomScene* self = this;
    // Done before the rest is torn down, so no search can return a scene that is half destroyed.
    // Expired entries of other scenes are swept out in the same pass.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [self](const std::weak_ptr<CZoomScene>& entry) {
                                  const std::shared_ptr<CZoomScene> scene = entry.lock();
                                  return !scene || scene.get() == self;
                              }),
               list.end());
    activeContent_.reset();
    contentNode_.SetGuid(KYVE_GUID{});
    CPanel::Destroy();
}

// The result is an owning pointer, so the scene stays alive while the caller uses it, even if the
// list changes meanwhile.
std::shared_ptr<CZoomScene> GetVisibleZoomScene() {
    for (const auto& entry : SceneList()) {
        std::shared_ptr<CZoomScene> scene = entry.lock();
        if (scene && scene->IsVisible())
            return scene;
    }
    return nullptr;
}

// A visible scene alone is not enough: it must also have a content that answers IsActive with
// true, which a forced-shown content does.
bool IsZoomOpen() { return GetZoomSceneListPeer().GetOpenZoomContent() != nullptr; }

// Applies the same test as GetOpenZoomContent, but only to the first visible scene of the given
// hierarchy, so a zoom open in another hierarchy does not count.
std::shared_ptr<CZoomContent> GetOpenZoomContentOfHierarchy(const CHierarchy* hierarchy) {
    const auto scene = DynamicCast<CZoomScene>(GetZoomSceneListPeer().FindZoomSceneByHierarchy(hierarchy, true));
    std::shared_ptr<CZoomContent> content = scene ? scene->GetContent() : nullptr;
    return content && content->IsActive() ? content : nullptr;
}

// Empty when the widget lies under no zoom scene.
std::shared_ptr<CZoomScene> FindZoomSceneAncestor(const CHierarchyObject& widget) {
    return DynamicCast<CZoomScene>(widget.FindAncestorOfClass(CZoomScene::StaticClassInfo().get()));
}

// A widget outside any zoom scene is ignored, so callers need not check first.
void HideZoomSceneOf(const CHierarchyObject& widget) {
    if (const std::shared_ptr<CZoomScene> scene = FindZoomSceneAncestor(widget))
        scene->Hide();
}

// Drops living scenes as well as expired ones. A living scene can be found again only after its
// next OnLoaded.
void ResetZoomSceneList() { SceneList().clear(); }

// The peer has no state of its own; every call reads the shared list. Callers work through the
// interface and need not know CZoomScene.
IZoomSceneList& GetZoomSceneListPeer() {
    static CZoomSceneListPeer peer;
    return peer;
}

} // namespace Velto
