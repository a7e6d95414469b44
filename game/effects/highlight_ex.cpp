/*
 * Darkens the screen except for a square hole at each spot object among the highlight's
 * descendants, and takes the darkness through a fade-in, a timed hold and a fade-out.
 * StartHighlight moves the object under the HUD's highlight parent and blocks the inventory;
 * StepSpots, called from Update, then drives alpha_ until FinishSpots undoes both. The shade is
 * one custom shape: ComputeDarkRects cuts the area around the holes into rectangles, and
 * BuildSpotsMesh turns holes and rectangles into quads. Both read spots_, so CollectSpots has to
 * run whenever the children change.
 */
#include "game/effects/highlight_ex.h"

#include "game/effects/highlight_spot.h"
#include "game/inventory/inventory.h"
#include "game/objects/game_services.h"
#include "game/project/project.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/image_file_filter.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scene/base_scene_2d.h"
#include "scripting/action_logic.h"

#include <algorithm>
#include <utility>

namespace Velto {

VELTO_RTTI_CLASS(CHighLightEx, CLogicObject, "CHighLightEx", 0);

namespace {

// Holds the "Max alpha" field object that RegisterMembers stores, so that OnNotification can
// recognise it by pointer. It is null until registration has run.
std::shared_ptr<CClassField>& WatchedMaxAlpha() {
    static std::shared_ptr<CClassField> field;
    return field;
}

std::shared_ptr<CBaseScene2D> SceneOfOverlay(const CHierarchyObject& object) {
    return DynamicCast<CBaseScene2D>(object.GetScene());
}

} // namespace

bool CHighLightEx::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CHighLightEx;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field) {
        const std::shared_ptr<CClassField> added = classInfo->AddField(field);
        // The new result is tested before the old one, so one failed field makes the total false
        // without skipping the fields after it.
        ok = added != nullptr && ok;
        return added;
    };
    SetFieldSecondText(ApplyFieldFlags(add(CreateStringField("", "Spot texture", VELTO_FIELD_OFFSET(C, spotTexture))),
                                       kFieldFlagFileName),
                       kImageFileFilter);
    add(CreateFloatField("", "Show time", VELTO_FIELD_OFFSET(C, showTime)));
    WatchedMaxAlpha() = add(CreateIntField("", "Max alpha", VELTO_FIELD_OFFSET(C, maxAlpha)));
    add(CreateBoolField("", "Hide on click", VELTO_FIELD_OFFSET(C, hideOnClick)));
    add(CreateFloatField("", "Fade time", VELTO_FIELD_OFFSET(C, fadeTime)));
    ApplyFieldFlags(add(CreateReferenceField<CHierarchyObject>("", "ParentObject", VELTO_FIELD_OFFSET(C, parentObject))),
                    kFieldFlagReported);
    for (const char* event : {"OnShow", "OnStepForward", "OnHLFinished"})
        ok = AddActionGroupField(classInfo, "Events", event) != nullptr && ok;
    return ok;
}

CHighLightEx::CHighLightEx() { objectFlags_ |= kFirstEnterLeave; }

CHighLightEx::~CHighLightEx() = default;

bool CHighLightEx::IsInEditor() const {
    const CHierarchy* hierarchy = GetOwningHierarchy();
    return hierarchy != nullptr && hierarchy->IsEditorMode();
}

// Ignored from the start of the fade-in to the end of the fade-out, so a running highlight cannot
// be restarted halfway.
void CHighLightEx::StartHighlight() {
    if (fadingIn_ || active_)
        return;
    PrepareSpots();
    active_ = true;
    fadingIn_ = true;
    fadingOut_ = false;
    // locking_ pairs each AddBlocker with one RemoveBlocker. Without an inventory it stays false
    // and nothing is released later.
    if (const std::shared_ptr<CInventory> inventory = CInventory::GetInstance(); inventory && !locking_) {
        inventory->AddBlocker(GetSelf());
        locking_ = true;
    }
}

// Reparenting comes first because the absolute position has to be set under the new parent. The
// object's origin then lies on the screen's top left corner, expressed in scene coordinates.
void CHighLightEx::PrepareSpots() {
    if (IGameHud* hud = GetGameHud())
        if (const std::shared_ptr<CHierarchyObject> parent = hud->GetHighlightParent())
            if (CHierarchy* hierarchy = GetOwningHierarchy(); hierarchy != nullptr && parent != GetParent())
                hierarchy->ReparentObject(GetSelf(), parent, false);
    SetPivot({0.0f, 0.0f});
    const std::shared_ptr<CBaseScene2D> scene = SceneOfOverlay(*this);
    SetPositionAbsolute(scene ? scene->ScreenToLocal({0.0f, 0.0f}) : vec2{});
    const vec2 native = CProject::GetNativeResolution();
    SetWidth(native.x);
    SetHeight(native.y);
    ShowNow();
}

// Also cuts a fade-in short. The fade-out starts from the alpha reached so far, so stopping at
// half of full takes half of "Fade time".
void CHighLightEx::StopHighlight() {
    if (!active_ || fadingOut_)
        return;
    fadingIn_ = false;
    fadingOut_ = true;
}

void CHighLightEx::Update(float seconds) {
    CLogicObject::Update(seconds);
    StepSpots(seconds);
}

// Handles one phase per call and carries no leftover time into the next, however large the step.
// With a full alpha of 0.8 and a fade time of 0.4, a step of 0.1 seconds changes alpha_ by 0.2.
void CHighLightEx::StepSpots(float seconds) {
    if (!active_)
        return;
    const float full = GetFullAlpha();
    if (fadingIn_) {
        // A fade of no length completes at once, whatever the frame time.
        alpha_ = fadeTime > 0.0f ? alpha_ + seconds * full / fadeTime : full;
        if (alpha_ >= full) {
            alpha_ = full;
            fadingIn_ = false;
            // Set before the event so that its actions see the hold already begun. A "Show time"
            // of zero or less starts no countdown, and the shade stays until StopHighlight is
            // called.
            showLeft_ = showTime;
            RunEventActions("OnShow");
        }
        UpdateColors();
    } else if (fadingOut_) {
        alpha_ = fadeTime > 0.0f ? alpha_ - seconds * full / fadeTime : 0.0f;
        if (alpha_ <= 0.0f) {
            fadingOut_ = false;
            alpha_ = 0.0f;
            // The state is cleared and the object put back before "OnHLFinished" runs, so an
            // action of that event can start the highlight again.
            active_ = false;
            FinishSpots();
            RunEventActions("OnHLFinished");
        }
        UpdateColors();
    } else if (showLeft_ > 0.0f) {
        showLeft_ -= seconds;
        if (showLeft_ <= 0.0f) {
            StopHighlight();
            showLeft_ = 0.0f;
        }
    }
}

// The object's own color gets the fade as a share from 0 to 1, while the shade gets the alpha
// itself: at alpha_ 0.4 of a full 0.8 they are 0.5 and 0.4. In the editor the shade is shown at
// full strength even when inactive.
void CHighLightEx::UpdateColors() {
    const float full = GetFullAlpha();
    color tint = GetColor();
    tint.a = full > 0.0f ? alpha_ / full : 0.0f;
    SetColor(tint);
    if (shade_)
        shade_->SetColor(color{1.0f, 1.0f, 1.0f, IsInEditor() ? full : alpha_});
}

// Returns the object to the parent remembered in OnLoaded. If that parent no longer exists, the
// object stays where it is but is still hidden and releases the inventory.
void CHighLightEx::FinishSpots() {
    if (const std::shared_ptr<CHierarchyObject> parent = parentObject.Lock())
        if (CHierarchy* hierarchy = GetOwningHierarchy(); hierarchy != nullptr && parent != GetParent())
            hierarchy->ReparentObject(GetSelf(), parent, false);
    const vec2 native = CProject::GetNativeResolution();
    SetWidth(native.x);
    SetHeight(native.y);
    SetPivot({0.0f, 0.0f});
    SetPositionAbsolute({0.0f, 0.0f});
    Hide();
    if (locking_) {
        if (const std::shared_ptr<CInventory> inventory = CInventory::GetInstance())
            inventory->RemoveBlocker(GetSelf());
        locking_ = false;
    }
}

void CHighLightEx::MouseClick(std::int32_t button, const vec2& position) {
    CLogicObject::MouseClick(button, position);
    if (button != 0 && button != 3)
        return;
    if (hideOnClick)
        StopHighlight();
    // Fires for both accepted buttons even when "Hide on click" is off, so actions can advance on
    // a click without closing the shade.
    RunEventActions("OnStepForward");
}

// Runs the highlight to its end at once. A step of 1000 seconds normally completes a phase, so a
// few rounds suffice; the limit of 100 ends the loop when nothing closes the shade, or when the
// event's actions keep restarting it.
void CHighLightEx::StopAnimations() {
    CLogicObject::StopAnimations();
    for (int step = 0; step < 100 && active_; ++step) {
        StepSpots(1000.0f);
        if (hideOnClick)
            StopHighlight();
        RunEventActions("OnStepForward");
    }
}

bool CHighLightEx::IsAnimating(float& remainingSeconds) const {
    if (active_) {
        // A fixed large value, not a computed remainder: the hold may have no end of its own.
        remainingSeconds = 1000.0f;
        return true;
    }
    return CLogicObject::IsAnimating(remainingSeconds);
}

// The shade.
void CHighLightEx::CreateSpotsShade() {
    if (shade_)
        RemoveGfxObject(shade_);
    shade_ = std::dynamic_pointer_cast<IGfxCustom2D>(CreateCustom2D());
    if (!shade_)
        return;
    const vec2 native = CProject::GetNativeResolution();
    SetWidth(native.x);
    SetHeight(native.y);
    SetPivot({0.0f, 0.0f});
    SetPositionAbsolute({0.0f, 0.0f});
    shade_->SetImage(spotTexture);
    shade_->SetBlendMode(1);
    shade_->SetVisible(IsVisible());
    CollectSpots();
    BuildSpotsMesh();
}

// spots_ owns its entries, so a removed spot stays alive and keeps its hole until the list is
// collected again.
void CHighLightEx::CollectSpots() {
    spots_.clear();
    const std::shared_ptr<CHierarchyObjectCollection> found =
        CollectDescendantsOfClass(CHighLightSpot::StaticClassInfo());
    if (!found)
        return;
    for (const std::shared_ptr<CHierarchyObject>& object : found->GetObjects())
        if (std::shared_ptr<CHighLightSpot> spot = DynamicCast<CHighLightSpot>(object))
            spots_.push_back(std::move(spot));
}

std::vector<rect> CHighLightEx::ComputeDarkRects() {
    std::vector<rect> rects;
    ComputeDarkRects(rects);
    return rects;
}

// Works in scene coordinates and converts to the object's own at the end. It also reorders spots_,
// which the left-to-right walk below relies on.
void CHighLightEx::ComputeDarkRects(std::vector<rect>& rects) {
    vec2 size = CProject::GetNativeResolution();
    if (const std::shared_ptr<CBaseScene2D> scene = SceneOfOverlay(*this))
        size = scene->ScreenToLocal(size);
    const float w = size.x;
    const float h = size.y;
    // An insertion sort: stable like the last frame's order, and it allocates nothing.
    for (std::size_t i = 1; i < spots_.size(); ++i)
        for (std::size_t j = i; j > 0 && CompareSpotsByLeft(*spots_[j], *spots_[j - 1]); --j)
            std::swap(spots_[j], spots_[j - 1]);
    // Kept between calls so that a frame's rebuild allocates nothing once grown.
    ys_.clear();
    for (const std::shared_ptr<CHighLightSpot>& spot : spots_) {
        const float r = spot->GetRadius();
        if (r <= 0.0f)
            continue;
        const vec2 c = spot->GetSpotCenter();
        ys_.push_back(c.y - r);
        ys_.push_back(c.y + r);
    }
    // The bottom edge keeps ys_ from being empty: with no usable spot, the first rectangle alone
    // covers the whole area.
    ys_.push_back(h);
    std::sort(ys_.begin(), ys_.end());
    rects.clear();
    rects.push_back({0.0f, 0.0f, w, ys_[0]});
    // Bands are cut at every spot's top and bottom, so a spot fills a band's height or misses it.
    // For a 1024 by 768 area and a spot at (512, 384) with radius 100, ys_ is 284, 484, 768. The
    // middle band gives x from 0 to 412 and from 612 to 1024; with the full-width bands above and
    // below, that makes four rectangles.
    for (std::size_t i = 1; i < ys_.size(); ++i) {
        const rect band{0.0f, ys_[i - 1], w, ys_[i]};
        float x = 0.0f;
        for (const std::shared_ptr<CHighLightSpot>& spot : spots_) {
            const float r = spot->GetRadius();
            if (r <= 0.0f)
                continue;
            const vec2 c = spot->GetSpotCenter();
            const rect hit = band.Intersect({c.x - r, c.y - r, c.x + r, c.y + r});
            // A spot that merely touches the band's edge has an overlap of zero height and must
            // not split it.
            if (hit.right - hit.left != 0.0f && hit.bottom - hit.top != 0.0f) {
                rects.push_back({x, ys_[i - 1], c.x - r, ys_[i]});
                x = c.x + r;
            }
        }
        rects.push_back({x, ys_[i - 1], w, ys_[i]});
    }
    for (rect& r : rects) {
        const vec2 a = WorldToLocal({r.left, r.top}, false);
        const vec2 b = WorldToLocal({r.right, r.bottom}, false);
        r = {a.x, a.y, b.x, b.y};
    }
}

void CHighLightEx::BuildSpotsMesh() {
    if (!shade_)
        return;
    // Has to precede the count, since it fills rects_. One spot and four rectangles make 5 quads:
    // 20 vertices and 10 triangles.
    ComputeDarkRects(rects_);
    const std::size_t n = spots_.size() + rects_.size();
    const auto vertices = static_cast<std::uint32_t>(4 * n);
    const auto triangles = static_cast<std::uint32_t>(2 * n);
    shade_->Resize(kGfxShapeTriangles, vertices, triangles);
    shade_->SetPrimitiveCount(triangles);
    shade_->BeginUpdate();
    // Indices are 16 bits wide, which leaves room for 16384 quads.
    std::uint16_t first = 0;
    const auto quad = [&](float l, float t, float r, float b, float u0, float v0, float u1, float v1) {
        const float corners[4][4] = {{l, t, u0, v0}, {r, t, u1, v0}, {r, b, u1, v1}, {l, b, u0, v1}};
        for (const auto& corner : corners) {
            shade_->AddVertex(corner[0], corner[1]);
            shade_->AddColor(color{1.0f, 1.0f, 1.0f, 1.0f});
            shade_->AddTexCoord(corner[2], corner[3]);
        }
        shade_->AddQuad(first, static_cast<std::uint16_t>(first + 1), static_cast<std::uint16_t>(first + 2),
                        static_cast<std::uint16_t>(first + 3));
        first = static_cast<std::uint16_t>(first + 4);
    };
    // A spot of radius zero still gets a quad, without area, so the number of quads matches the
    // size reserved above.
    for (const std::shared_ptr<CHighLightSpot>& spot : spots_) {
        const vec2 c = spot->GetSpotCenter();
        const float r = spot->GetRadius();
        const vec2 a = WorldToLocal({c.x - r, c.y - r}, false);
        const vec2 b = WorldToLocal({c.x + r, c.y + r}, false);
        quad(a.x, a.y, b.x, b.y, 0.1f, 0.1f, 0.9f, 0.9f);
    }
    // The dark rectangles stretch a thin strip near the texture's top edge, so holes and darkness
    // share one image and one shape.
    for (const rect& r : rects_)
        quad(r.left, r.top, r.right, r.bottom, 0.05f, 0.05f, 0.95f, 0.1f);
    shade_->EndUpdate();
}

// Life cycle.
void CHighLightEx::Render() {
    CLogicObject::Render();
    if (active_ || IsInEditor()) {
        // Rebuilt each time because spots can move or change radius without notifying the
        // highlight.
        BuildSpotsMesh();
        UpdateColors();
    }
}

void CHighLightEx::OnCreated(bool createdWhileLoading) {
    CLogicObject::OnCreated(createdWhileLoading);
    // A loading object gets its shade in OnLoaded instead.
    if (!createdWhileLoading) {
        SetForceColor(true);
        CreateSpotsShade();
    }
}

void CHighLightEx::OnLoaded() {
    CLogicObject::OnLoaded();
    CreateSpotsShade();
    if (!IsInEditor())
        Hide();
    // Replaces any value the property had with the parent at load time, which FinishSpots returns
    // to.
    parentObject = GetParent();
}

void CHighLightEx::OnNotification(const std::shared_ptr<CClassField>& field) {
    CLogicObject::OnNotification(field);
    if (IsInEditor() && field && field == WatchedMaxAlpha())
        UpdateColors();
}

void CHighLightEx::AddChild(const std::shared_ptr<CHierarchyObject>& child) {
    CLogicObject::AddChild(child);
    // Collected after the base class has added the child, so that a new spot is found. Before the
    // shade exists, only the list is updated.
    CollectSpots();
    BuildSpotsMesh();
}

void CHighLightEx::RemoveChildAt(std::size_t index) {
    CLogicObject::RemoveChildAt(index);
    CollectSpots();
    BuildSpotsMesh();
}

void CHighLightEx::Destroy() {
    spots_.clear();
    // Destroying a running highlight skips FinishSpots, so the inventory is released here, while
    // the object is still intact.
    if (locking_) {
        if (const std::shared_ptr<CInventory> inventory = CInventory::GetInstance())
            inventory->RemoveBlocker(GetSelf());
        locking_ = false;
    }
    CLogicObject::Destroy();
    shade_.reset();
}

void CHighLightEx::UpdateGfxVisibility() {
    CLogicObject::UpdateGfxVisibility();
    if (shade_)
        shade_->SetVisible(IsVisible());
}

void CHighLightEx::UpdateGfxObjects() {
    CLogicObject::UpdateGfxObjects();
    UpdateColors();
}

} // namespace Velto
