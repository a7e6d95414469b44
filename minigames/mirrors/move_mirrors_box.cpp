/*
 * Keeps the references of one board field and carries out the taps that move mirrors between
 * fields. Pieces are placed by giving them the box's position, on loading, on insertion and when
 * the solution is applied. A tap asks the owning minigame for the selected mirror and its present
 * box, empties and refills the two boxes, then has the owner update the lasers.
 */
#include "minigames/mirrors/move_mirrors_box.h"

#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy.h"
#include "minigames/mirrors/mirrors_services.h"
#include "minigames/mirrors/move_mirrors_emiter.h"
#include "minigames/mirrors/move_mirrors_minigame.h"
#include "minigames/mirrors/move_mirrors_mirror.h"
#include "minigames/mirrors/move_mirrors_target.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CMoveMirrorsMGBox, CMinigameObject, "CMoveMirrorsMGBox", 0);

namespace {

constexpr std::int32_t kBoxTouchButton = 3;

} // namespace

bool CMoveMirrorsMGBox::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CMoveMirrorsMGBox;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field, const char* description) {
        const std::shared_ptr<CClassField> added = classInfo->AddField(field);
        // One refused field makes the result false for good, yet the remaining fields are still
        // added.
        ok = added != nullptr && ok;
        if (added && description != nullptr)
            SetFieldDescription(added, description);
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateReferenceField<CMoveMirrorsMGMirror>("", "Mirror in box", VELTO_FIELD_OFFSET(C, mirror_)),
        "Mirror that should be inserted to the box at game start");
    add(CreateReferenceField<CMoveMirrorsMGEmiter>("", "Emiter in box", VELTO_FIELD_OFFSET(C, emiter_)), nullptr);
    add(CreateReferenceField<CMoveMirrorsMGTarget>("", "Target in box", VELTO_FIELD_OFFSET(C, target_)), nullptr);
    add(CreateReferenceField<CMoveMirrorsMGMirror>("", "Proper mirror", VELTO_FIELD_OFFSET(C, properMirror_)),
        "Mirror that should be inserted to the box on skip");
    add(CreateIntField("", "Board position X", VELTO_FIELD_OFFSET(C, boardX_)), "Position on the board");
    add(CreateIntField("", "Board position Y", VELTO_FIELD_OFFSET(C, boardY_)), "Position on the board");
    return ok;
}

CMoveMirrorsMGBox::CMoveMirrorsMGBox() = default;
CMoveMirrorsMGBox::~CMoveMirrorsMGBox() = default;

std::shared_ptr<CMoveMirrorsMGMirror> CMoveMirrorsMGBox::GetMirror() const { return mirror_.Lock(); }
std::shared_ptr<CMoveMirrorsMGEmiter> CMoveMirrorsMGBox::GetEmiter() const { return emiter_.Lock(); }
std::shared_ptr<CMoveMirrorsMGTarget> CMoveMirrorsMGBox::GetTarget() const { return target_.Lock(); }
std::shared_ptr<CMoveMirrorsMGMirror> CMoveMirrorsMGBox::GetProperMirror() const { return properMirror_.Lock(); }

void CMoveMirrorsMGBox::SetEmiter(const std::shared_ptr<CMoveMirrorsMGEmiter>& emiter) { emiter_ = emiter; }
void CMoveMirrorsMGBox::SetTarget(const std::shared_ptr<CMoveMirrorsMGTarget>& target) { target_ = target; }
void CMoveMirrorsMGBox::SetProperMirror(const std::shared_ptr<CMoveMirrorsMGMirror>& mirror) { properMirror_ = mirror; }

std::shared_ptr<CMoveMirrorsMinigame> CMoveMirrorsMGBox::GetOwner() const {
    // The search starts at the parent and climbs, so the nearest enclosing minigame is the owner.
    for (std::shared_ptr<CHierarchyObject> node = GetParent(); node; node = node->GetParent())
        if (auto minigame = DynamicCast<CMoveMirrorsMinigame>(node))
            return minigame;
    return nullptr;
}

void CMoveMirrorsMGBox::MoveOntoBox(const std::shared_ptr<CHierarchyObject>& piece) const {
    // A piece that is not a 2D object is left alone. The position is handed over as it is, with no
    // conversion between parents.
    if (const std::shared_ptr<CHierarchyObject2D> object = DynamicCast<CHierarchyObject2D>(piece))
        object->SetPosition(GetPosition());
}

bool CMoveMirrorsMGBox::PutMirror(const std::shared_ptr<CMoveMirrorsMGMirror>& mirror) {
    // A box whose mirror is gone counts as empty here. The mirror's former box is not told, so the
    // caller has to clear it.
    if (!mirror || GetMirror() || GetEmiter() || GetTarget())
        return false;
    mirror_ = mirror;
    MoveOntoBox(mirror);
    return true;
}

void CMoveMirrorsMGBox::ClearMirror() { mirror_ = std::shared_ptr<CMoveMirrorsMGMirror>(); }

void CMoveMirrorsMGBox::ApplySolution() {
    const std::shared_ptr<CMoveMirrorsMGMirror> proper = GetProperMirror();
    // Assigned directly, since PutMirror would refuse an occupied box. With no proper mirror set,
    // the box ends up empty.
    mirror_ = proper;
    if (proper)
        MoveOntoBox(proper);
}

void CMoveMirrorsMGBox::OnLoaded() {
    CMinigameObject::OnLoaded();
    SetExpectTap(MirrorsOnMobilePlatform());
    MoveOntoBox(GetMirror());
    MoveOntoBox(GetEmiter());
    MoveOntoBox(GetTarget());
}

void CMoveMirrorsMGBox::Render() {
    CMinigameObject::Render();
    // Only in the editor is the box marked, by its two diagonals in blue; a box without a
    // hierarchy draws none.
    const CHierarchy* hierarchy = GetOwningHierarchy();
    if (hierarchy == nullptr || !hierarchy->IsEditorMode())
        return;
    const std::shared_ptr<IGfxRenderer> renderer = MirrorsRenderer();
    if (!renderer)
        return;
    const float w = GetWidth();
    const float h = GetHeight();
    const color blue{0.0f, 0.0f, 1.0f, 1.0f};
    renderer->AddDebugLine(LocalToWorld({w, h}, true), LocalToWorld({0.0f, 0.0f}, true), blue);
    renderer->AddDebugLine(LocalToWorld({w, 0.0f}, true), LocalToWorld({0.0f, h}, true), blue);
}

void CMoveMirrorsMGBox::MouseClick(std::int32_t button, const vec2& position) {
    CMinigameObject::MouseClick(button, position);
    if (button != kBoxTouchButton)
        return;
    const std::shared_ptr<CMoveMirrorsMinigame> owner = GetOwner();
    if (!owner || !owner->IsActive())
        return;
    const std::shared_ptr<CMoveMirrorsMGMirror> selected = owner->GetSelectedMirror();
    if (!selected || GetEmiter() || GetTarget())
        return;
    // Holds this box alive until the function returns, whatever the calls into the owner lead to.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    // The selection is dropped before the source is looked up, so a mirror that lies in no box is
    // merely deselected.
    owner->SelectMirror(nullptr);
    const std::shared_ptr<CMoveMirrorsMGBox> source = owner->FindBoxOfMirror(selected);
    if (!source)
        return;
    const std::shared_ptr<CMoveMirrorsMGMirror> old = GetMirror();
    // Both boxes must be empty before either PutMirror, which refuses an occupied one. If A holds
    // M1 and B holds M2, tapping B with M1 selected clears A and B, then puts M1 in B and M2 in A.
    // Tapping the mirror's own box puts it back, and the second PutMirror is refused.
    source->ClearMirror();
    if (old)
        ClearMirror();
    PutMirror(selected);
    if (old)
        source->PutMirror(old);
    // Comes after both moves, so the lasers are not updated with a swap half done.
    owner->UpdateLasers();
}

} // namespace Velto
