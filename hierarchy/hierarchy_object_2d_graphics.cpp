// The graphics objects of a 2D object, its graphics scene, draw order, the
// state it passes on to them, and its flight.
#include "hierarchy/gfx_hooks.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "hierarchy/object_2d_flight.h"
#include "hierarchy/pass_prefetch.h"

#include <algorithm>
#include <string>
#include <utility>

namespace Velto {

// Out of line: the graphics objects and the flight are complete only here.
CHierarchyObject2D::~CHierarchyObject2D() {
    // In this order whatever the members' order: the flight, the scene link, then the list,
    // whose graphics objects held by nobody else go and leave their scene.
    flight_.reset();
    scene_.reset();
    ClearGfxList();
}

bool CHierarchyObject2D::IsHierarchyClearing() const {
    const CHierarchy* hierarchy = GetOwningHierarchy();
    return hierarchy != nullptr && hierarchy->IsClearing();
}

std::shared_ptr<IGfxScene2D> CHierarchyObject2D::FindEnclosingGfxScene(bool& outFound) const {
    const std::shared_ptr<CHierarchyObject> scene = GetScene();
    outFound = scene != nullptr;
    const auto* source = dynamic_cast<const IGfxSceneSource*>(scene.get());
    return source ? source->GetGfxScene() : nullptr;
}

std::shared_ptr<IGfxObject2D> CHierarchyObject2D::AddGfxObject(std::shared_ptr<IGfxObject2D> object) {
    if (!object)
        return nullptr;
    object->SetOwner(GetSelf());
    object->SetGroup(static_cast<std::uint32_t>(gfxParam_));
    gfxObjects_.push_back(object);
    SyncSoleGfxObject();
    WakeUpdate();
    // The scene link is left alone: it follows attachment (SetParent) and the scene passed down.
    bool inScene = false;
    if (const std::shared_ptr<IGfxScene2D> scene = FindEnclosingGfxScene(inScene))
        scene->AddObject(object);
    const CHierarchy* hierarchy = GetOwningHierarchy();
    if (hierarchy != nullptr && hierarchy->IsActive())
        object->Activate();
    return object;
}

template <class Create>
std::shared_ptr<IGfxObject2D> CHierarchyObject2D::Created(Create create) {
    const std::shared_ptr<IGfxRenderer> renderer = GetGfxRenderer();
    if (!renderer)
        return nullptr;
    return AddGfxObject((renderer.get()->*create)());
}

std::shared_ptr<IGfxObject2D> CHierarchyObject2D::CreateGfxObject(std::int32_t kind) {
    switch (kind) {
    case kGfxImage:
        return CreateImage2D();
    case kGfxText:
        return CreateText2D();
    case kGfxCustom:
        return CreateCustom2D();
    case kGfxParticleEmitter:
        return CreateParticleEmitter2D();
    default:
        return CVisibleObject::CreateGfxObject(kind);
    }
}

std::shared_ptr<IGfxObject2D> CHierarchyObject2D::CreateImage2D() { return Created(&IGfxRenderer::CreateImage2D); }
std::shared_ptr<IGfxObject2D> CHierarchyObject2D::CreateText2D() { return Created(&IGfxRenderer::CreateText2D); }
std::shared_ptr<IGfxObject2D> CHierarchyObject2D::CreateCustom2D() {
    return Created(&IGfxRenderer::CreateCustom2D);
}
std::shared_ptr<IGfxObject2D> CHierarchyObject2D::CreateAnimatedCustom2D() {
    return Created(&IGfxRenderer::CreateAnimatedCustom2D);
}
std::shared_ptr<IGfxObject2D> CHierarchyObject2D::CreateParticleEmitter2D() {
    return Created(&IGfxRenderer::CreateParticleEmitter2D);
}
std::shared_ptr<IGfxObject2D> CHierarchyObject2D::CreateWideImage2D() {
    return Created(&IGfxRenderer::CreateWideImage2D);
}

void CHierarchyObject2D::RemoveGfxObject(const std::shared_ptr<IGfxObject2D>& object) {
    if (IsHierarchyClearing())
        return;
    const auto found = std::find(gfxObjects_.begin(), gfxObjects_.end(), object);
    if (found == gfxObjects_.end())
        return;
    // Not left pointing at an object the erase may destroy.
    soleGfxObject_ = nullptr;
    gfxObjects_.erase(found);
    SyncSoleGfxObject();
}

void CHierarchyObject2D::RemoveGfxObjects(std::vector<const IGfxObject2D*> objects) {
    if (IsHierarchyClearing() || objects.empty())
        return;
    std::sort(objects.begin(), objects.end());
    // Let go only once the list is whole again, as a single removal does.
    std::vector<std::shared_ptr<IGfxObject2D>> removed;
    soleGfxObject_ = nullptr;
    auto kept = gfxObjects_.begin();
    for (std::shared_ptr<IGfxObject2D>& object : gfxObjects_) {
        if (std::binary_search(objects.begin(), objects.end(), object.get())) {
            removed.push_back(std::move(object));
            continue;
        }
        if (&*kept != &object)
            *kept = std::move(object);
        ++kept;
    }
    gfxObjects_.erase(kept, gfxObjects_.end());
    SyncSoleGfxObject();
    for (std::shared_ptr<IGfxObject2D>& object : removed)
        object.reset();
}

void CHierarchyObject2D::DestroyAllGfxObjects() {
    if (!IsHierarchyClearing() && GetScene())
        SetScene(nullptr, false);
    ClearGfxList();
}

void CHierarchyObject2D::Destroy() {
    if (IsHierarchyClearing())
        ClearGfxList();
    else
        DestroyAllGfxObjects();
    CVisibleObject::Destroy();
    // Someone may still hold the object after its parent has gone: it must not read that parent.
    // It keeps answering its last place until it is moved.
    parent2D_ = nullptr;
}

void CHierarchyObject2D::SetScene(const std::shared_ptr<IGfxScene2D>& scene, bool recurse) {
    const std::shared_ptr<IGfxScene2D> old = scene_.lock();
    if (old == scene)
        return;
    if (old) {
        for (const auto& object : gfxObjects_)
            old->RemoveObject(object);
    }
    if (scene) {
        for (const auto& object : gfxObjects_)
            scene->AddObject(object);
    }
    scene_ = scene;
    CVisibleObject::SetScene(scene, recurse);
}

void CHierarchyObject2D::SetParent(const std::shared_ptr<CHierarchyObject>& parent) {
    CVisibleObject::SetParent(parent);
    bool inScene = false;
    const std::shared_ptr<IGfxScene2D> scene = FindEnclosingGfxScene(inScene);
    if (inScene)
        SetScene(scene, true);
    UpdateParent2D();
}

void CHierarchyObject2D::SetLayer(std::int32_t layer) {
    if (layer == layer_)
        return;
    layer_ = layer;
    UpdateGfxLayer(true);
}

void CHierarchyObject2D::UpdateGfxLayer(bool) {
    IGfxRenderer* renderer = GetGfxRendererPointer();
    if (renderer == nullptr)
        return;
    ForEachGfxObject([renderer](IGfxObject2D& object) { object.SetOrder(static_cast<std::uint32_t>(renderer->NextId())); });
}

void CHierarchyObject2D::Render() {
    bool changed = false;
    if (IGfxRenderer* renderer = GetGfxRendererPointer()) {
        const std::int32_t number = renderer->NextId();
        if (number != layer_) {
            layer_ = number;
            changed = true;
        }
    }
    UpdateGfxLayer(changed);
    if (NeedsMatrixNow())
        RefreshWorldMatrix();
    if (colorDirty_)
        GetColorAbsolute();
    // Replaces the base pass.
    const std::vector<CHierarchyObject*>& children = GetChildren();
    if (children.empty())
        return;
    CHierarchyObject* const* const end = children.data() + children.size();
    CPassPrefetch::Start(children.data(), end);
    for (CHierarchyObject* const* cursor = children.data(); cursor != end; ++cursor) {
        CPassPrefetch::Advance(cursor, end);
        (*cursor)->Render();
    }
}

void CHierarchyObject2D::UpdateGfxVisibility() {
    const bool visible = IsVisible();
    for (const auto& object : gfxObjects_)
        object->SetVisible(visible);
}

void CHierarchyObject2D::UpdateGfxObjects() {
    const color& tint = GetColorAbsolute();
    ForEachGfxObject([&tint](IGfxObject2D& object) { object.SetColor(tint); });
}

void CHierarchyObject2D::RefreshPlainColor() const {
    combinedColor_ = (parent2D_ ? parent2D_->CollectForcedColor() : color{1.0f, 1.0f, 1.0f, 1.0f}).Multiply(color_);
    colorDirty_ = false;
    // UpdateGfxObjects's tint: the colour just made, as its GetColorAbsolute would answer.
    const color& tint = combinedColor_;
    ForEachGfxObject([&tint](IGfxObject2D& object) { object.SetColor(tint); });
}

void CHierarchyObject2D::SetGfxParam(std::int32_t param) {
    gfxParam_ = param;
    for (const auto& object : gfxObjects_)
        object->SetGroup(static_cast<std::uint32_t>(param));
}

void CHierarchyObject2D::SetGfxParamInSubtree(std::int32_t param) {
    std::vector<CHierarchyObject2D*> list;
    std::vector<CHierarchyObject*> pending{this};
    while (!pending.empty()) {
        CHierarchyObject* object = pending.back();
        pending.pop_back();
        if (CHierarchyObject2D* object2D = object->AsObject2D())
            list.push_back(object2D);
        const auto& children = object->GetChildren();
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    for (CHierarchyObject2D* object : list)
        object->SetGfxParam(param);
}

void CHierarchyObject2D::OnActivate() {
    CVisibleObject::OnActivate();
    for (const auto& object : gfxObjects_)
        object->Activate();
}

void CHierarchyObject2D::OnDeactivate() {
    CVisibleObject::OnDeactivate();
    for (const auto& object : gfxObjects_)
        object->Deactivate();
}

void CHierarchyObject2D::SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) {
    CVisibleObject::SetHierarchy(hierarchy);
    const std::shared_ptr<CHierarchyObject> self = GetSelf();
    for (const auto& object : gfxObjects_)
        object->SetOwner(self);
}

namespace {
// The children whose lines an update asks for before its own work.
constexpr std::size_t kChildrenAhead = 4;
} // namespace

void CHierarchyObject2D::Update(float seconds) {
    // The first children's lines, which the walk below reads first: they come while this
    // object makes its own matrix and updates its graphics objects. Idle or not: telling would
    // wait for the line.
    const std::vector<CHierarchyObject*>& children = GetChildren();
    for (std::size_t index = 0; index < children.size() && index < kChildrenAhead; ++index)
        children[index]->PrefetchLinks();
    if (flight_) {
        // Held for the call: the flight's events may start another flight.
        const std::shared_ptr<CObject2DFlight> flight = flight_;
        flight->Update(seconds);
        if (flight_ == flight && !flight->IsRunning())
            flight_.reset();
    }
    if (NeedsMatrixNow())
        RefreshWorldMatrix();
    // A fade or a fader changes the colour every frame.
    if (colorDirty_) {
        if (HasPlainColorCalls())
            RefreshPlainColor();
        else
            GetColorAbsolute();
    }
    // A board of many still pictures would otherwise make as many calls a frame for nothing.
    if (GetGfxUpdates() == GfxUpdates::Busy) {
        ForEachGfxObject([seconds](IGfxObject2D& object) { object.Update(seconds); });
    } else if (GetGfxUpdates() == GfxUpdates::Unknown) {
        // Set first: a wake during these updates asks again next frame.
        SetGfxUpdates(GfxUpdates::Idle);
        bool idle = true;
        ForEachGfxObject([seconds, &idle](IGfxObject2D& object) {
            object.Update(seconds);
            idle = idle && object.IsUpdateIdle();
        });
        if (!idle && GetGfxUpdates() == GfxUpdates::Idle)
            SetGfxUpdates(GfxUpdates::Busy);
    }
    CVisibleObject::Update(seconds);
    MarkUpdateIdleIf<CHierarchyObject2D>([this] { return HasNothingToUpdate(); });
}

bool CHierarchyObject2D::HasNothingToUpdate() const {
    if (flight_ || matrixDirty_ || colorDirty_ || !ChildrenIdle())
        return false;
    if (GetGfxUpdates() == GfxUpdates::Idle)
        return true;
    bool idle = true;
    ForEachGfxObject([&idle](IGfxObject2D& object) { idle = idle && object.IsUpdateIdle(); });
    return idle;
}

bool CHierarchyObject2D::FlyTo(const vec2& from, const vec2& to, float value, bool absolute, std::int32_t kind,
                               const std::shared_ptr<CObject2DFlight>& flight) {
    // Assigned from the given flight itself: a copy made first would be counted up and down again.
    if (!flight)
        flight_ = std::make_shared<CObject2DFlight>();
    else if (flight_ != flight || flight_.owner_before(flight) || flight.owner_before(flight_))
        flight_ = flight;
    WakeUpdate();
    // A start only works out the path's duration, which every path does by plain sums: nothing
    // it calls could drop the flight, so it is not held again for the call.
    CObject2DFlight* const started = flight_.get();
    const bool running =
        started->IsTargeting(this)
            ? started->Restart(from, to, value, absolute, kind)
            : started->Start(std::static_pointer_cast<CHierarchyObject2D>(GetSelf()), from, to, value, absolute, kind);
    if (!running && flight_.get() == started)
        flight_.reset();
    return running;
}

bool CHierarchyObject2D::IsFlightActive() const { return flight_ && flight_->IsRunning(); }

void CHierarchyObject2D::CancelFlight() {
    if (!flight_)
        return;
    const std::shared_ptr<CObject2DFlight> flight = flight_;
    // This object outlives the call, as the read of its flight below needs: a flight that
    // targets it finishes without a counted copy of it.
    if (flight->IsTargeting(this))
        flight->FinishOn(*this);
    else
        flight->Finish();
    // A flight started by "OnFlightFinished" is kept, also the same flight started again.
    if (flight_ == flight && !flight->IsRunning())
        flight_.reset();
}

void CHierarchyObject2D::FireFlightFinished() {
    // Made once: the name is too long for a string's own buffer, and every flight ends here.
    static const std::string kFlightFinished = "OnFlightFinished";
    FireTrigger(kFlightFinished);
    OnFlightFinishedHook();
}

void CHierarchyObject2D::OnFlightFinishedHook() {}

bool CHierarchyObject2D::IsAnimating() const { return IsFlightActive(); }

void CHierarchyObject2D::PoseForSave(bool atMoveEnd) {
    CVisibleObject::PoseForSave(atMoveEnd);
    if (flight_)
        flight_->PoseForSave(atMoveEnd);
}

void CHierarchyObject2D::StopAnimations() {
    if (IsFlightActive())
        CancelFlight();
}

} // namespace Velto
