// The zoom scene's show and hide sequence. The scene switches nodes and frames, writes keys
// and fires events; the project's scenarios animate from them and end by calling "AfterShow",
// "AfterHide", "AfterShowNext" or "AfterShowPrev". Until then the scene is in transition and
// refuses to hide.
#include "game/objects/game_services.h"
#include "game/zoom/zoom_content.h"
#include "game/zoom/zoom_scene.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_owner.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "scene/base_scene_2d.h"
#include "scene/typed_keys.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace Velto {
namespace {

// Exact name match: an object of a derived class with its own name takes none of the class
// branches below.
bool IsClass(const CRttiClass& object, const char* className) { return object.GetClassName() == className; }

// A null object or a missing property is passed over silently, so callers hand in unresolved node
// references without checking them first.
void WriteBool(const std::shared_ptr<CHierarchyObject>& object, const char* name, bool value) {
    if (object)
        if (const std::shared_ptr<IProperty> property = object->FindProperty(name, ""))
            property->SetBool(value);
}

std::shared_ptr<CHierarchyObject> ParentOf(const std::shared_ptr<CHierarchyObject>& object) {
    return object ? object->GetParent() : nullptr;
}

// The value's type picks the setter: a vec2 goes through SetVec2, anything else through SetFloat,
// which is how the rotation keys are written. A key that the project left unset is skipped.
template <class Key, class Value>
void WriteKey(const std::shared_ptr<Key>& key, const Value& value) {
    if (!key)
        return;
    if (const std::shared_ptr<IProperty> property = key->FindProperty("Position", "")) {
        if constexpr (std::is_same_v<Value, vec2>)
            property->SetVec2(value);
        else
            property->SetFloat(value);
    }
}

float Clamp(float value, float low, float high) {
    if (value < low)
        return low;
    if (value > high)
        return high;
    return value;
}

// Gives 0 when the property is missing, so an opener without "Width" yields a scale of 0 in that
// axis, while ReadScale falls back to 1:1.
float ReadFloat(const CHierarchyObject& object, const char* name) {
    float value = 0.0f;
    if (const std::shared_ptr<IProperty> property = object.FindProperty(name, ""))
        property->GetFloat(value);
    return value;
}

vec2 ReadScale(const CHierarchyObject& object) {
    vec2 value{1.0f, 1.0f};
    if (const std::shared_ptr<IProperty> property = object.FindProperty("Scale", "Transformation"))
        property->GetVec2(value);
    return value;
}

// The scale that makes the pop-up cover its opener; 0:0 unless asked for, or without an
// opener or a content size.
vec2 ComputePopUpScale(const CZoomContent& content, const SZoomTransition& record, bool first) {
    const std::shared_ptr<CWidget> opener = record.opener.lock();
    const bool asked = first ? record.scaleFromOpenerOnShow != 0 : record.scaleFromOpenerOnHide != 0;
    if (!opener || !asked || content.GetWidth() <= 0.0f || content.GetHeight() <= 0.0f)
        return vec2{};
    const vec2 scale = ReadScale(*opener);
    const float width = record.useCustomSize != 0 ? record.customWidth : ReadFloat(*opener, "Width");
    const float height = record.useCustomSize != 0 ? record.customHeight : ReadFloat(*opener, "Height");
    // An opener 200 wide at scale 0.5 over a content 400 wide gives 0.5 * 200 / 400 = 0.25. A
    // custom size replaces the opener's width and height, but the opener's scale still applies.
    return vec2{scale.x * width / content.GetWidth(), scale.y * height / content.GetHeight()};
}

void MoveUnder(const std::shared_ptr<CHierarchyObject>& object, const std::shared_ptr<CHierarchyObject>& parent) {
    if (object && parent)
        if (CHierarchy* hierarchy = object->GetOwningHierarchy())
            hierarchy->ReparentObject(object, parent, false);
}

void CancelHint() {
    if (IHintService* hints = GetHintService())
        hints->CancelHint();
}

// Looks at strict ancestors only: an object is not its own ancestor.
bool IsAncestorOf(const CHierarchyObject& ancestor, const CHierarchyObject& object) {
    for (std::shared_ptr<CHierarchyObject> up = object.GetParent(); up; up = up->GetParent())
        if (up.get() == &ancestor)
            return true;
    return false;
}

float Diagonal(float width, float height) { return std::sqrt(width * width + height * height); }

} // namespace

// Needs an active content, so SetContent has to come first. Nodes, frames and keys are all written
// before the first event, because the scenarios started by the events animate from those keys.
void CZoomScene::ShowNow() {
    const std::shared_ptr<CZoomContent> content = activeContent_;
    if (!content)
        return;
    WriteBool(content, "Visible", true);
    // Content and scene stay disabled while the show animation runs; AfterShow enables both again.
    WriteBool(content, "Enabled", false);
    const std::shared_ptr<CHierarchyObject> self = GetSelf();
    WriteBool(self, "Visible", true);
    WriteBool(self, "Enabled", false);
    WriteBool(self, "Was Visible", true);
    // A copy taken before OnZoomShown runs, so everything below works from the values as they
    // stood at this point.
    const SZoomTransition record = content->GetTransition();
    if (record.hideOpenerOnShow != 0)
        if (const std::shared_ptr<CWidget> opener = record.opener.lock())
            opener->Hide();
    ShowFrames(record.hostsMiniHO != 0);
    if (IsClass(*content, CZoomContent::kZoomClass)) {
        WriteBool(ParentOf(contentNode_.Lock()), "Visible", true);
        WriteBool(ParentOf(popUpNode_.Lock()), "Visible", false);
    }
    content->OnZoomShown();

    WriteKey(GetPositionFirstKey(*content), record.startPosition);
    // Written here without looking at hasHideTarget; Hide writes this key again and falls back to
    // the start position when there is no hide target.
    WriteKey(GetPositionLastKey(*content), record.hideTargetPosition);
    const std::shared_ptr<CKeyVec2> miniShow = GetMiniZoomShowKey(*content);
    const std::shared_ptr<CKeyVec2> miniHide = GetMiniZoomHideKey(*content);
    // Both keys must resolve, otherwise neither is written. With the default limits a start
    // position of 100:600 becomes 250:518, which keeps a mini-zoom opened near the edge inside the
    // allowed area.
    if (miniShow && miniHide) {
        const vec2 clamped{Clamp(record.startPosition.x, miniZoomMinLeft_, miniZoomMaxRight_),
                           Clamp(record.startPosition.y, miniZoomMinTop_, miniZoomMaxBottom_)};
        WriteKey(miniShow, clamped);
        WriteKey(miniHide, clamped);
    }
    // With rotation in use the first key takes the record's angle, and the last key takes the
    // default angle unless that default is switched off. Without it both keys are reset to 0, so
    // no angle is left over from an earlier content.
    const float firstRotation = record.useRotation != 0 ? record.rotation : 0.0f;
    const float lastRotation =
        record.useRotation != 0 ? (useDefaultPopUpRotation_ ? defaultPopUpRotation_ : record.rotation) : 0.0f;
    WriteKey(GetRotationFirstKey(*content), firstRotation);
    WriteKey(GetRotationLastKey(*content), lastRotation);
    WriteKey(GetScaleFirstKey(*content), ComputePopUpScale(*content, record, true));
    WriteKey(GetScaleLastKey(*content), ComputePopUpScale(*content, record, false));

    // Set before any event fires: a step that is called from inside an event can then clear the
    // flag, and nothing later in this method sets it again.
    inTransition_ = true;
    bool first = false;
    const std::shared_ptr<CHierarchyObject> showNext = showNextNode_.Lock();
    // A single child in the show-next node is the zoom being covered; AfterShowNext moves it on to
    // the node of covered zooms. The scene is already open in that case, so ShowFirst is left out.
    if (showNext && showNext->GetChildCount() == 1) {
        FireTrigger("OnShowNext");
    } else {
        std::shared_ptr<CZoomContent> visible = GetVisibleZoomContent();
        if (!visible)
            visible = GetVisibleMiniZoom();
        // The content was made visible above and may find itself here, so only a different visible
        // close-up means that this one is not the first.
        if (!visible || visible == content) {
            ShowFirst(record);
            first = true;
        }
    }
    if (IsClass(*content, CZoomContent::kZoomClass)) {
        FireTrigger("OnShow");
    } else if (IsClass(*content, CZoomContent::kPopUpClass)) {
        FireTrigger("OnShowPopUp");
        // A pop-up over a mini-zoom gets one of two events, depending on whether a zoom lies below
        // as well. Over a zoom alone it gets "OnShowNextPopUp", and as the first close-up nothing
        // beyond "OnShowPopUp".
        const bool overMiniZoom = GetVisibleMiniZoom() != nullptr;
        if (overMiniZoom)
            FireTrigger(GetVisibleZoomContent() ? "OnShowPopUpOverMiniZoom" : "OnShowPopUpOnlyOverMiniZoom");
        else if (!first)
            FireTrigger("OnShowNextPopUp");
        WriteBool(ParentOf(popUpNode_.Lock()), "Visible", true);
        WriteBool(popUpParticleNode_.Lock(), "Visible", record.showParticles != 0);
    } else if (IsClass(*content, CZoomContent::kMiniZoomClass)) {
        const std::shared_ptr<CHierarchyObject> node = miniZoomNode_.Lock();
        // Without a first position key no scenario start point carries the position, so the node's
        // parent is placed directly.
        if (const auto holder = DynamicCast<CWidget>(ParentOf(node)); holder && !miniZoomPositionFirstKey_.Lock())
            holder->SetPositionAbsolute(record.startPosition);
        FireTrigger("OnShowMiniZoom");
        if (!first)
            FireTrigger("OnShowMiniZoomOver");
        WriteBool(ParentOf(node), "Visible", true);
    }
}

// The event fires even when location zooming is off or the opener has no location scene; only the
// camera move depends on those.
void CZoomScene::ShowFirst(const SZoomTransition& record) {
    FireTrigger("OnShowFirst");
    if (!locationZoomingEnabled_)
        return;
    const std::shared_ptr<CWidget> opener = record.opener.lock();
    const std::shared_ptr<CBaseScene2D> scene = opener ? DynamicCast<CBaseScene2D>(opener->GetScene()) : nullptr;
    // A zoom scene inside the opener's own scene object would zoom itself along.
    if (!scene || IsAncestorOf(*scene, *this))
        return;
    zoomedLocationScene_ = scene;
    const vec2 position = scene->GetCameraPosition();
    const vec2 size = scene->GetCameraSize();
    // Stored as corners: a camera at 100:50 with size 1024:768 gives 100, 50, 1124, 818. HideLast
    // zooms back to this rectangle.
    savedLocationView_ = rect{position.x, position.y, position.x + size.x, position.y + size.y};

    // The push-in is strongest for an unzoomed camera and weakest at the maximum zoom.
    const float maxFactor = std::max(1.0f, maxZoomPercentage_ / 100.0f);
    const float minFactor = std::max(1.0f, minZoomPercentage_ / 100.0f);
    // With 130 and 115 percent and a maximum zoom of 2, a camera at ratio 1 gets factor 1.3, at
    // 1.5 it gets 1.225 and at 2 it gets 1.15. A maximum zoom of 1 leaves t at 0 and avoids a
    // division by zero.
    const float maxZoom = std::max(1.0f, scene->GetMaxZoomFactor());
    const float ratio = std::max(1.0f, scene->GetVisibleRectScale().y);
    const float t = maxZoom > 1.0f ? (ratio - 1.0f) / (maxZoom - 1.0f) : 0.0f;
    const float factor = maxFactor + (minFactor - maxFactor) * t;

    const rect full = scene->GetDefaultZoomOptions().visible;
    const float fullDiagonal = Diagonal(RectWidth(full), RectHeight(full));
    const float viewDiagonal = std::max(1.0f, Diagonal(size.x, size.y) / factor);
    // The zoom is relative to the full default view, not to the current one: a full diagonal of
    // 1000, a current one of 500 and a factor of 1.25 give a view of 400 and a zoom of 2.5.
    const float zoom = fullDiagonal / viewDiagonal;
    const vec2 about = scene->ScreenToLocal(opener->GetPositionAbsolute());
    rect target;
    scene->ComputeZoomRect(about, vec2{zoom, zoom}, false, target);
    scene->SetVisibleRectOverride(target, locationZoomingSeconds_);
}

// The scene is held weakly, so when the location has gone in the meantime only the event fires.
// The reference is dropped at the end, and the next first show records a fresh view.
void CZoomScene::HideLast() {
    FireTrigger("OnHideLast");
    if (const std::shared_ptr<CBaseScene2D> scene = zoomedLocationScene_.lock()) {
        scene->ClearVisibleRectOverride(0.0f, false);
        scene->ZoomToRect(savedLocationView_, locationZoomingSeconds_, true);
    }
    zoomedLocationScene_.reset();
}

// Only starts the closing; the content stays visible and active until the scenario calls
// AfterHide. A call during a transition is dropped, not queued.
void CZoomScene::Hide() {
    const std::shared_ptr<CZoomContent> content = activeContent_;
    if (inTransition_ || !content)
        return;
    inTransition_ = true;
    content->OnZoomHiding();
    WriteBool(GetSelf(), "Enabled", false);
    content->FireTrigger("OnHiding");
    content->PlayCloseSound();
    WriteBool(content, "Enabled", false);
    content->RunEventActions("OnHiding");

    const SZoomTransition record = content->GetTransition();
    vec2 position = record.hasHideTarget != 0 ? record.hideTargetPosition : record.startPosition;
    // Recomputes the target scale from the opener's size at closing time. With a custom size the
    // key keeps what ShowNow wrote.
    if (record.useCustomSize == 0 && record.scaleFromOpenerOnHide != 0) {
        vec2 scale{};
        const std::shared_ptr<CWidget> opener = record.opener.lock();
        if (opener)
            position.y -= 1.1f;
        // A content without a size gets 0:0 rather than a division by zero.
        if (opener && content->GetWidth() > 0.0f && content->GetHeight() > 0.0f) {
            const vec2 openerScale = ReadScale(*opener);
            // The extra unit is added before scaling: an opener 99 wide at scale 1 over a content
            // 400 wide gives 100 / 400 = 0.25.
            scale = vec2{openerScale.x * (ReadFloat(*opener, "Width") + 1.0f) / content->GetWidth(),
                         openerScale.y * (ReadFloat(*opener, "Height") + 1.0f) / content->GetHeight()};
        }
        WriteKey(GetScaleLastKey(*content), scale);
    }
    WriteKey(GetPositionLastKey(*content), position);

    const bool isZoom = IsClass(*content, CZoomContent::kZoomClass);
    // The closing content is still visible here, so a mini-zoom can count itself as covered. That
    // is why the branch for the last close-up tests mini-zooms separately.
    const bool covering = !isZoom && (GetVisibleMiniZoom() || GetVisibleZoomContent());
    const std::shared_ptr<CHierarchyObject> prev = prevContentNode_.Lock();
    const std::shared_ptr<CHierarchyObject> next = showNextNode_.Lock();
    bool last = false;
    // The last child of the covered zooms comes back first. It waits in the show-next node during
    // the animation, and AfterHide then moves it under the content node.
    if (next && prev && prev->GetChildCount() > 0 && !covering) {
        MoveUnder(prev->GetChild(prev->GetChildCount() - 1), next);
        // Counted after the move, so the holder is hidden only once no covered zoom is left in it.
        if (prev->GetChildCount() == 0)
            WriteBool(prev->GetParent(), "Visible", false);
        WriteBool(next->GetParent(), "Visible", true);
        FireTrigger("OnShowPrev");
    } else if ((prev && prev->GetChildCount() == 0 && !covering) ||
               (IsClass(*content, CZoomContent::kMiniZoomClass) && !GetVisibleZoomContent())) {
        HideLast();
        last = true;
    }

    if (isZoom) {
        FireTrigger("OnHide");
    } else if (IsClass(*content, CZoomContent::kPopUpClass)) {
        FireTrigger("OnHidePopUp");
        // The last pop-up gets no further event, since HideLast has already fired "OnHideLast".
        // Otherwise the events mirror the ones ShowNow fires over a zoom or mini-zoom.
        if (!last) {
            const bool overMiniZoom = GetVisibleMiniZoom() != nullptr;
            const bool overZoom = GetVisibleZoomContent() != nullptr;
            if (!overMiniZoom)
                FireTrigger("OnHideNextPopUp");
            else
                FireTrigger(overZoom ? "OnHidePopUpOverMiniZoom" : "OnHidePopUpOnlyOverMiniZoom");
        }
    } else if (IsClass(*content, CZoomContent::kMiniZoomClass)) {
        FireTrigger("OnHideMiniZoom");
        if (!last)
            FireTrigger("OnHideMiniZoomOver");
    }
    CancelHint();
}

// Ends the transition even without a content, so the scene can react again; from here on Hide is
// accepted.
void CZoomScene::AfterShow() {
    inTransition_ = false;
    WriteBool(GetSelf(), "Enabled", true);
    if (!activeContent_)
        return;
    WriteBool(activeContent_, "Enabled", true);
    WriteBool(GetContentNode(activeContent_->GetClassName()), "Enabled", true);
    activeContent_->FireTrigger("AfterShow");
}

void CZoomScene::AfterShowNext() {
    const std::shared_ptr<CHierarchyObject> next = showNextNode_.Lock();
    const std::shared_ptr<CHierarchyObject> prev = prevContentNode_.Lock();
    // Moves the covered zoom only when exactly one waits; the transition ends either way.
    if (next && prev && next->GetChildCount() == 1) {
        MoveUnder(next->GetChild(0), prev);
        WriteBool(next->GetParent(), "Visible", false);
        WriteBool(prev->GetParent(), "Visible", true);
    }
    inTransition_ = false;
}

// Moves nothing: the returning zoom is taken over by AfterHide.
void CZoomScene::AfterShowPrev() { inTransition_ = false; }

// Finishes the hidden content, then picks what is active next: a returning zoom, else a visible
// mini-zoom, else a visible zoom. With none of them the scene itself closes. The local reference
// keeps the hidden content alive past the reset, for its events at the end.
void CZoomScene::AfterHide() {
    const std::shared_ptr<CZoomContent> hidden = activeContent_;
    if (hidden) {
        // Must come before the look-ups below, which would otherwise find the closed content again
        // and make it active.
        WriteBool(hidden, "Visible", false);
        hidden->OnZoomHidden();
        if (IsClass(*hidden, CZoomContent::kPopUpClass))
            WriteBool(ParentOf(popUpNode_.Lock()), "Visible", false);
        else if (IsClass(*hidden, CZoomContent::kZoomClass))
            if (const std::shared_ptr<CHierarchyObject2D> group = animGroup_.Lock())
                group->SetScale(vec2{1.0f, 1.0f});
    }
    // Cleared before the opener is shown and before an expired content is told to hide, because
    // Hide refuses to run during a transition.
    inTransition_ = false;
    if (hidden) {
        const SZoomTransition record = hidden->GetTransition();
        if (record.showOpenerAfterHide != 0)
            if (const std::shared_ptr<CWidget> opener = record.opener.lock())
                opener->ShowNow();
    }
    activeContent_.reset();

    const std::shared_ptr<CHierarchyObject> next = showNextNode_.Lock();
    if (next && next->GetChildCount() == 1) {
        activeContent_ = DynamicCast<CZoomContent>(next->GetChild(0));
        const std::shared_ptr<CHierarchyObject> contentNode = contentNode_.Lock();
        MoveUnder(activeContent_, contentNode);
        const std::shared_ptr<CHierarchyObject> to = ParentOf(contentNode);
        const std::shared_ptr<CHierarchyObject> from = next->GetParent();
        // The content node's parent takes over scale and position from the show-next node's
        // parent, so the zoom keeps its place on screen when it changes parents.
        if (to && from) {
            vec2 value{};
            if (const auto scale = from->FindProperty("Scale", "Transformation"); scale && scale->GetVec2(value))
                if (const auto target = to->FindProperty("Scale", "Transformation"))
                    target->SetVec2(value);
            if (const auto position = from->FindProperty("Position", "Transformation");
                position && position->GetVec2(value))
                if (const auto target = to->FindProperty("Position", "Transformation"))
                    target->SetVec2(value);
        }
        WriteBool(from, "Visible", false);
    }
    if (!activeContent_) {
        // The mini-zoom is asked first: when a pop-up closes over a mini-zoom that itself lies
        // over a zoom, the mini-zoom becomes active again.
        activeContent_ = GetVisibleMiniZoom();
        if (!activeContent_)
            activeContent_ = GetVisibleZoomContent();
    }
    const std::shared_ptr<CHierarchyObject> self = GetSelf();
    if (activeContent_) {
        WriteBool(self, "Enabled", true);
        WriteBool(activeContent_, "Enabled", true);
        WriteBool(GetContentNode(activeContent_->GetClassName()), "Enabled", true);
    } else {
        WriteBool(self, "Was Visible", false);
        WriteBool(self, "Visible", false);
        const std::shared_ptr<CHierarchyObject> owner = GetHierarchyOwner();
        if (IHierarchyOwner* hooks = AsHierarchyOwner(owner.get()))
            hooks->MarkZoomClosed();
    }
    // An expired content that has just been uncovered is closed in turn, which starts a new
    // transition. The keep flag spares it for this one hide only and is then reset.
    if (activeContent_ && activeContent_->IsExpired() && !keepExpiredOnHide_)
        activeContent_->Hide();
    keepExpiredOnHide_ = false;
    if (hidden) {
        hidden->FireTrigger("OnHide");
        hidden->RunEventActions("OnHide");
    }
}

} // namespace Velto
