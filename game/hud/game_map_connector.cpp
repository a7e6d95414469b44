/*
 * Drives a map link from the state of its two end locations, which are looked up through Lock at
 * each use and may be gone. OnCreated builds a blank marker image, OnLoaded gives it the map's
 * texture and size, and Update works out markerShown_ from the visited and reachable flags of the
 * ends. UpdateGfxVisibility applies that flag again when visibility changes. The marker may fail
 * to be created, so the methods here test it before use.
 */
#include "game/hud/game_map_connector.h"

#include "game/hud/game_map.h"
#include "game/hud/game_map_location.h"
#include "hierarchy/gfx_hooks.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CGameMapConnector, CPanel, "CGameMapConnector", 0);

namespace {

bool ConnectorInEditor(const CHierarchyObject& object) {
    const CHierarchy* hierarchy = object.GetOwningHierarchy();
    return hierarchy != nullptr && hierarchy->IsEditorMode();
}

// A missing end counts as closed. Whether the end is reachable plays no part here.
bool OpenEnd(const std::shared_ptr<CGameMapLocation>& end) { return end && !end->locked && end->revealed; }

} // namespace

bool CGameMapConnector::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CGameMapConnector;
    bool ok = true;
    const auto add = [&](std::shared_ptr<CClassField> field, std::uint32_t flags = 0) {
        if (field && flags != 0)
            field = ApplyFieldFlags(field, flags);
        // AddField stands before ok in the expression, so a field that fails does not stop the
        // later ones from being registered.
        ok = classInfo->AddField(field) != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateReferenceField<CGameMapLocation>("", "Start Location", VELTO_FIELD_OFFSET(C, startLocation)));
    add(CreateReferenceField<CGameMapLocation>("", "End Location", VELTO_FIELD_OFFSET(C, endLocation)));
    add(CreateBoolField("", "One Way Connection", VELTO_FIELD_OFFSET(C, oneWay)));
    add(CreateBoolField("", "Show Available Location", VELTO_FIELD_OFFSET(C, showAvailableLocation)));
    add(CreateVec2Field("", "Location Available Offset", VELTO_FIELD_OFFSET(C, locationAvailableOffset)));
    add(CreateBoolField("", "First Load", VELTO_FIELD_OFFSET(C, firstLoad)), kFieldFlagReported);
    add(CreateBoolField("", "Locked", VELTO_FIELD_OFFSET(C, locked)), kFieldFlagReported);
    return ok;
}

CGameMapConnector::CGameMapConnector() = default;

CGameMapConnector::~CGameMapConnector() = default;

std::shared_ptr<CGameMapLocation> CGameMapConnector::GetStartLocation() const { return startLocation.Lock(); }

std::shared_ptr<CGameMapLocation> CGameMapConnector::GetEndLocation() const { return endLocation.Lock(); }

bool CGameMapConnector::CanPassForward() const {
    // Both ends must be open whichever way the player goes, so CanPassBackward can reuse this test
    // and add the direction.
    return !locked && OpenEnd(GetStartLocation()) && OpenEnd(GetEndLocation());
}

bool CGameMapConnector::CanPassBackward() const { return !oneWay && CanPassForward(); }

void CGameMapConnector::OnCreated(bool createdWhileLoading) {
    CPanel::OnCreated(createdWhileLoading);
    marker_ = std::dynamic_pointer_cast<IGfxImage2D>(CreateImage2D());
    if (!marker_)
        return;
    marker_->SetImage(std::string());
    marker_->SetBlendMode(GfxBlendNormal);
    marker_->SetColor(color{1.0f, 1.0f, 1.0f, 1.0f});
    marker_->SetSize(100.0f, 100.0f);
    marker_->SetVisible(showAvailableLocation && markerShown_);
}

void CGameMapConnector::OnLoaded() {
    CPanel::OnLoaded();
    // In the editor the link stays visible and firstLoad stays unspent, so the hiding below still
    // happens at the first load in the game.
    if (ConnectorInEditor(*this))
        return;
    const std::shared_ptr<CGameMap> map = FindOwningGameMap(*this);
    map_ = map;
    if (firstLoad) {
        Hide();
        firstLoad = false;
    }
    if (marker_ && map) {
        marker_->SetImage(map->GetSubLocationAvailableTexture());
        marker_->SetSize(map->GetSubLocationAvailableSize().x, map->GetSubLocationAvailableSize().y);
        // Placement reads the marker's width and height, so it has to follow SetSize.
        OnTransformUpdated();
        marker_->SetVisible(showAvailableLocation && markerShown_ && IsVisible());
    }
}

void CGameMapConnector::Update(float seconds) {
    CPanel::Update(seconds);
    if (!showAvailableLocation)
        return;
    markerShown_ = false;
    const std::shared_ptr<CGameMapLocation> start = GetStartLocation();
    const std::shared_ptr<CGameMapLocation> end = GetEndLocation();
    if (oneWay) {
        // A one-way link looks at its end alone: the marker shows even when the start has not been
        // visited.
        if (end)
            markerShown_ = !end->visited && end->reachable;
    } else if (start && end) {
        // Exactly one end must be visited and the other reachable. With start visited and end
        // reachable but new, the marker shows; once both are visited it goes away.
        markerShown_ = (start->visited && !end->visited && end->reachable) ||
                       (end->visited && !start->visited && start->reachable);
    }
    if (marker_)
        marker_->SetVisible(markerShown_ && IsVisible());
}

void CGameMapConnector::Render() {
    CPanel::Render();
    if (!ConnectorInEditor(*this))
        return;
    const std::shared_ptr<CGameMapLocation> start = GetStartLocation();
    const std::shared_ptr<CGameMapLocation> end = GetEndLocation();
    if (!start || !end)
        return;
    if (IGfxRenderer* renderer = GetGfxRendererPointer())
        renderer->AddDebugLine(start->GetPositionAbsolute(), end->GetPositionAbsolute(), color{1.0f, 0.0f, 0.0f, 1.0f});
}

void CGameMapConnector::UpdateGfxVisibility() {
    CPanel::UpdateGfxVisibility();
    if (marker_)
        marker_->SetVisible(showAvailableLocation && markerShown_ && IsVisible());
}

void CGameMapConnector::OnTransformUpdated() {
    CPanel::OnTransformUpdated();
    if (!marker_)
        return;
    // Centres the image on pivot plus offset. With a width of 100, a pivot of 50 and an offset of
    // 10, the left edge lies at 10 - 50 + 50 = 10 and the centre at 60.
    const vec2& pivot = GetPivot();
    // Not corrected for the connector's scale, unlike the location markers.
    marker_->SetMatrix(Matrix4::MakeTranslation(vec3{locationAvailableOffset.x - marker_->GetWidth() / 2.0f + pivot.x,
                                                     locationAvailableOffset.y - marker_->GetHeight() / 2.0f + pivot.y,
                                                     0.0f}));
}

} // namespace Velto
