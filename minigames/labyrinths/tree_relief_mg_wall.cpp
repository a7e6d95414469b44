/*
 * Places wall and gap pieces on their rings and reports where they stand. A change of size, ring
 * or angle sends a piece through PlaceAt, which puts it straight below the centre, moves its pivot
 * to that centre and then rotates it along the ring. Queries go the other way: the centre angle is
 * read back from the live transform and so includes the board's own turn. Both need the labyrinth
 * link; without it a piece stays where it is and reports an angle of 0.
 */
#include "minigames/labyrinths/tree_relief_mg_wall.h"

#include "core/engine_core_access.h"
#include "core/kyve_interface.h"
#include "game/objects/game_objects_library.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy.h"
#include "minigames/labyrinths/tree_relief_mg_labyrinth.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"

#include <string>

namespace Velto {

VELTO_RTTI_CLASS(CTreeReliefMGWall, CPanel, "CTreeReliefMGWall", 0);
VELTO_RTTI_CLASS(CTreeReliefMGGap, CPanel, "CTreeReliefMGGap", 0);

namespace {

constexpr float kDegrees = 3.1415927f / 180.0f;

IKyve* PieceHost() {
    IKyve* host = GameObjectsLibrary::GetHost();
    return host != nullptr ? host : GetEngineCore();
}

// Null outside the editor, without a hierarchy or without a host, which is how both Render methods
// leave out their marks during play.
std::shared_ptr<IGfxRenderer> EditorRenderer(const CHierarchyObject& object) {
    const CHierarchy* hierarchy = object.GetOwningHierarchy();
    if (hierarchy == nullptr || !hierarchy->IsEditorMode())
        return nullptr;
    IKyve* core = PieceHost();
    return core != nullptr ? core->GetRenderer() : nullptr;
}

// The offsets are passed in because each class holds its own ring and angle. IsPlacingField looks
// for the same two names, and PlaceAt takes the angle in degrees.
bool RegisterPiece(const std::shared_ptr<CClassTypeInfo>& classInfo, std::size_t ringOffset, std::size_t angleOffset) {
    CClassTypeInfo::BeginGroup("");
    bool ok = classInfo->AddField(CreateUIntField("", "Ring", ringOffset)) != nullptr;
    ok = classInfo->AddField(CreateFloatField("", "Angle", angleOffset)) != nullptr && ok;
    return ok;
}

} // namespace

namespace TreeRelief {

float CenterAngleOf(CPanel& piece, const CTreeReliefMGLabyrinth& labyrinth) {
    // The middle's absolute place, measured from the upper-left corner: the same point the
    // pivot would sit on when centred, without touching the pivot.
    return labyrinth.GetAngleOfPoint(piece.LocalToWorld({piece.GetWidth() / 2.0f, piece.GetHeight() / 2.0f}, true));
}

// The size must be set beforehand, since the pivot is derived from it. A wall 10 wide and 20 high
// at radius 110 gets the pivot (5, -100), which is 100 above its top edge and 110 above its
// middle.
void SetUpNew(CPanel& piece, float radius) {
    piece.SetPivotInCenter(true);
    piece.SetPosition({0.0f, radius});
    piece.SetPivotInCenter(false);
    // The pivot moves to the rings' centre; the piece stays where it is.
    piece.SetPivot({piece.GetWidth() / 2.0f, piece.GetHeight() / 2.0f - radius});
}

void PlaceAt(CPanel& piece, float radius, float angleDegrees) {
    // SetUpNew's offsets are meant for an unrotated piece, so an earlier angle is cleared first.
    // With the pivot at the rings' centre, the final rotation changes the angle and keeps the
    // radius.
    piece.SetRotation(0.0f);
    SetUpNew(piece, radius);
    piece.SetRotation(angleDegrees * kDegrees);
}

bool IsPlacingField(const std::shared_ptr<CClassField>& field) {
    if (!field)
        return false;
    const std::string& name = field->GetName();
    // PlaceAt writes only position, pivot and rotation, none of which is listed, so its own writes
    // do not start another placing.
    return name == "Width" || name == "Height" || name == "Angle" || name == "Ring";
}

} // namespace TreeRelief

// Walls.

bool CTreeReliefMGWall::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CTreeReliefMGWall;
    return RegisterPiece(classInfo, VELTO_FIELD_OFFSET(C, ring_), VELTO_FIELD_OFFSET(C, angle_));
}

CTreeReliefMGWall::CTreeReliefMGWall() = default;
CTreeReliefMGWall::~CTreeReliefMGWall() = default;

float CTreeReliefMGWall::GetCenterAngle() {
    const std::shared_ptr<CTreeReliefMGLabyrinth> labyrinth = labyrinth_.lock();
    return labyrinth ? TreeRelief::CenterAngleOf(*this, *labyrinth) : 0.0f;
}

void CTreeReliefMGWall::OnNotification(const std::shared_ptr<CClassField>& field) {
    CPanel::OnNotification(field);
    if (!TreeRelief::IsPlacingField(field))
        return;
    if (const std::shared_ptr<CTreeReliefMGLabyrinth> labyrinth = labyrinth_.lock())
        TreeRelief::PlaceAt(*this, labyrinth->GetRingCenterRadius(ring_), angle_);
}

void CTreeReliefMGWall::Render() {
    CPanel::Render();
    // The line runs along the middle of the width, at the angle FindBlockingWall tests.
    if (const std::shared_ptr<IGfxRenderer> renderer = EditorRenderer(*this))
        renderer->AddDebugLine(LocalToWorld({GetWidth() / 2.0f, 0.0f}, true),
                               LocalToWorld({GetWidth() / 2.0f, GetHeight()}, true), color{1.0f, 0.0f, 0.0f, 1.0f});
}

// Gaps.

bool CTreeReliefMGGap::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CTreeReliefMGGap;
    return RegisterPiece(classInfo, VELTO_FIELD_OFFSET(C, ring_), VELTO_FIELD_OFFSET(C, angle_));
}

CTreeReliefMGGap::CTreeReliefMGGap() = default;
CTreeReliefMGGap::~CTreeReliefMGGap() = default;

float CTreeReliefMGGap::GetCenterAngle() {
    const std::shared_ptr<CTreeReliefMGLabyrinth> labyrinth = labyrinth_.lock();
    return labyrinth ? TreeRelief::CenterAngleOf(*this, *labyrinth) : 0.0f;
}

void CTreeReliefMGGap::OnNotification(const std::shared_ptr<CClassField>& field) {
    CPanel::OnNotification(field);
    if (!TreeRelief::IsPlacingField(field))
        return;
    // A gap sits on the outer edge of its ring, so ring 0 means the opening between rings 0 and 1:
    // radius 100 + 20 * 1 = 120 by default, where a wall of that ring sits at 110.
    if (const std::shared_ptr<CTreeReliefMGLabyrinth> labyrinth = labyrinth_.lock())
        TreeRelief::PlaceAt(*this,
                            labyrinth->GetInnerRadius() +
                                labyrinth->GetCorridorWidth() * (static_cast<float>(ring_) + 1.0f),
                            angle_);
}

void CTreeReliefMGGap::Render() {
    CPanel::Render();
    const std::shared_ptr<IGfxRenderer> renderer = EditorRenderer(*this);
    if (!renderer)
        return;
    const float w = GetWidth(), h = GetHeight();
    const vec2 corners[4] = {LocalToWorld({0.0f, 0.0f}, true), LocalToWorld({w, 0.0f}, true),
                             LocalToWorld({w, h}, true), LocalToWorld({0.0f, h}, true)};
    // The modulo joins the last corner back to the first and closes the outline.
    for (int i = 0; i < 4; ++i)
        renderer->AddDebugLine(corners[i], corners[(i + 1) % 4], color{0.0f, 0.0f, 1.0f, 1.0f});
}

} // namespace Velto
