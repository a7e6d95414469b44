/*
 * Fills the board's cells with copies of templates and tracks what each cell holds. Copies made
 * here come from CloneTemplate, are fitted to the cell by DressClone, and then get scenarios of
 * their own in most paths. An empty currentGem_ is what makes Update ask the board for a refill,
 * while a settled tile lets its updates go idle; the methods here that clear currentGem_ therefore
 * also call WakeUpdate. gem_ and shield_ name the templates, currentGem_ and currentShield_ the
 * objects in play.
 */
#include "minigames/matchmany/mm_tile.h"

#include "game/effects/particle_effect_2d.h"
#include "hierarchy/hierarchy.h"
#include "minigames/framework/template_copy_scope.h"
#include "minigames/matchmany/match_many_minigame.h"
#include "minigames/matchmany/mm_common.h"
#include "minigames/matchmany/mm_gem.h"
#include "minigames/matchmany/mm_obstacle.h"
#include "minigames/matchmany/mm_shield.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"
#include "reflection/typed_field.h"
#include "scene/scenario.h"
#include "scene/track.h"

namespace Velto {

VELTO_RTTI_CLASS(CMMTile, CPanel, "CMMTile", 0);

namespace {

constexpr const char* kPreviewWithoutGem = "tile_template.png";

template <class T>
void ClearReference(reference_ptr<T>& reference) {
    reference = reference_ptr<T>();
}

// The class is looked up by its registered name, so this file needs no header for it; an
// unregistered name gives false.
bool IsOfClassNamed(const CRttiClass& object, const char* className) {
    const std::shared_ptr<CClassTypeInfo> info = FindClass(className);
    return info && object.IsKindOf(info);
}

// Only tracks directly under the scenario are redirected, not those deeper in its tree.
void PointTracksAt(const CScenario& scenario, const std::shared_ptr<CHierarchyObject>& target) {
    for (CHierarchyObject* child : scenario.GetChildren())
        if (const std::shared_ptr<CTrack> track = DynamicCast<CTrack>(child->GetSelf()))
            track->SetTargetObject(target);
}

// Sets the reference through the object's named property, as the callers here hold no typed access
// to it; an object without that property is left as it is.
void SetReferenceProperty(CHierarchyObject& object, const char* name, const KYVE_GUID& guid) {
    if (const std::shared_ptr<IProperty> property = object.FindProperty(name, ""))
        property->SetGuid(guid);
}

} // namespace

bool CMMTile::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CMMTile;
    bool ok = true;
    // Adds a field and its flags, if it has some. One failure makes ok false for good, but the
    // remaining fields are still added.
    const auto add = [&](const std::shared_ptr<CClassField>& field, std::uint32_t flags) {
        std::shared_ptr<CClassField> added = classInfo->AddField(field);
        if (added && flags != 0)
            added = ApplyFieldFlags(added, flags);
        ok = added != nullptr && ok;
        return added;
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateReferenceField<CMMObject>("", "Gem", VELTO_FIELD_OFFSET(C, gem_)), 0);
    add(CreateReferenceField<CMMShield>("", "Shield", VELTO_FIELD_OFFSET(C, shield_)), 0);
    add(CreateReferenceField<CMMObject>("", "current gem", VELTO_FIELD_OFFSET(C, currentGem_)), kFieldFlagReported);
    add(CreateReferenceField<CMMShield>("", "current shield", VELTO_FIELD_OFFSET(C, currentShield_)),
        kFieldFlagReported);
    add(CreateBoolField("", "Is HO generation point", VELTO_FIELD_OFFSET(C, hoGenerationPoint_)), 0);
    add(CreateBoolField("", "HOPickItem generate at start", VELTO_FIELD_OFFSET(C, pickItemAtStart_)), 0);
    // The left side of && runs first, so the ok read at the end already includes the result of
    // add.
    ok = SetFieldDescription(add(CreateBoolField("", "Is Gem Drop Target", VELTO_FIELD_OFFSET(C, gemDropTarget_)), 0),
                             "When selected, new gems can be generated above and dropped on this tile.") != nullptr &&
         ok;
    return ok;
}

CMMTile::CMMTile() = default;
CMMTile::~CMMTile() = default;

std::shared_ptr<CMMObject> CMMTile::GetCurrentGem() const { return currentGem_.Lock(); }
std::shared_ptr<CMMShield> CMMTile::GetCurrentShield() const { return currentShield_.Lock(); }
std::shared_ptr<CMMObject> CMMTile::GetGemTemplate() const { return gem_.Lock(); }
std::shared_ptr<CMMShield> CMMTile::GetShieldTemplate() const { return shield_.Lock(); }
bool CMMTile::HasNoGemTemplate() const { return !gem_.Lock(); }
bool CMMTile::HasHeldObject() const { return currentGem_.Lock() != nullptr; }
std::shared_ptr<CMMObject> CMMTile::GetHeldObject() const { return currentGem_.Lock(); }
void CMMTile::SetGemTemplate(const std::shared_ptr<CMMObject>& gem) {
    gem_ = gem;
    // A tile without a template may be idle; it must wake to ask for a refill now that it has one.
    WakeUpdate();
}
void CMMTile::SetShieldTemplate(const std::shared_ptr<CMMShield>& shield) { shield_ = shield; }
void CMMTile::SetCurrentGem(const std::shared_ptr<CMMObject>& gem) {
    currentGem_ = gem;
    WakeUpdate();
}

std::shared_ptr<CMatchManyMinigame> CMMTile::GetMinigame() const {
    // The board is cached after the first walk up the parents. The pointer is weak, so a tile
    // doesn't keep its board alive, and a failed search is repeated at the next call.
    if (std::shared_ptr<CMatchManyMinigame> known = minigame_.lock())
        return known;
    std::shared_ptr<CMatchManyMinigame> found;
    for (std::shared_ptr<CHierarchyObject> at = GetParent(); at && !found; at = at->GetParent())
        found = DynamicCast<CMatchManyMinigame>(at);
    minigame_ = found;
    return found;
}

void CMMTile::OnCreated(bool createdWhileLoading) {
    CPanel::OnCreated(createdWhileLoading);
    SetAlphaBlendMode(1);
}

void CMMTile::ApplyPreview() {
    // A template with no stages clears the texture; only a missing template shows the placeholder.
    if (const std::shared_ptr<CMMObject> gem = gem_.Lock())
        SetTexture(gem->GetTextureStageCount() > 0 ? gem->GetTextureStageName(0) : std::string());
    else
        SetTexture(kPreviewWithoutGem);
}

void CMMTile::OnNotification(const std::shared_ptr<CClassField>& field) {
    WakeUpdate();
    CPanel::OnNotification(field);
    if (field && field->GetName() == "Gem")
        ApplyPreview();
}

void CMMTile::OnLoaded() {
    CPanel::OnLoaded();
    // An inspected tile shows only its preview: no copies are made and initialised_ stays false.
    if (IsInInspectionHierarchy(*this)) {
        ApplyPreview();
        return;
    }
    // A second load call must not reset the tile or make more copies.
    if (initialised_)
        return;
    // In play the tile draws no preview of its own, since the copied gem is what shows.
    SetTexture(std::string());
    SetPivot({GetWidth() / 2.0f, GetHeight() / 2.0f});
    // A current gem that already resolves is kept; copying the template too would put two gems in
    // one cell. The shield below follows the same rule.
    if (!currentGem_.Lock())
        if (const std::shared_ptr<CMMObject> gem = gem_.Lock())
            Instantiate(gem, false);
    if (!currentShield_.Lock())
        if (const std::shared_ptr<CMMShield> shield = shield_.Lock())
            Instantiate(shield, true);
    initialised_ = true;
}

std::shared_ptr<CMMObject> CMMTile::CloneTemplate(const std::shared_ptr<CMMObject>& source) {
    CHierarchy* hierarchy = GetOwningHierarchy();
    if (!source || hierarchy == nullptr)
        return nullptr;
    // A template that holds tiles (a damaged scene's) would clone itself without end as each
    // copied tile loads, or double with each tile it holds.
    if (!MayCopyTemplate(*source, *this))
        return nullptr;
    // A named local, so the scope lasts until the clone in the return statement is finished.
    const CTemplateCopyScope copying;
    return DynamicCast<CMMObject>(hierarchy->CloneObject(source, GetSelf()));
}

// Must run before BindOwnScenarios, which reads the destruction type that is set on the clone
// here.
void CMMTile::DressClone(CMMObject& clone, const CMMObject& source) const {
    clone.SetTexture(source.GetTextureStageName(0));
    clone.SetWidth(GetWidth());
    clone.SetHeight(GetHeight());
    // The pivot is half the tile's size, so a 64 by 48 tile gives (32, 24), the same centre the
    // tile uses for itself.
    clone.SetPivot({GetWidth() / 2.0f, GetHeight() / 2.0f});
    clone.SetPosition({0.0f, 0.0f});
    clone.SetTemplateObject(DynamicCast<CMMObject>(source.GetSelf()));
    clone.SetDestructionType(source.GetDestructionType());
    clone.SetVisible(true);
}

// The clone arrives with copies of the template's children. Its scenario references and their
// tracks are turned to those copies, so that playing them moves the clone and not the template.
void CMMTile::BindOwnScenarios(CMMObject& clone, const CMMObject& source) const {
    const std::shared_ptr<CHierarchyObject> target = clone.GetSelf();
    if (const std::shared_ptr<CScenario> destroy = source.GetDestroyScenario()) {
        const std::shared_ptr<CScenario> own = DynamicCast<CScenario>(clone.FindChild(destroy->GetName()));
        // The destroy scenario matters only to an object of the custom destruction type; the idle
        // scenario below is bound for every type.
        if (own && clone.GetDestructionType() == CMMObject::kCustomScenario) {
            SetReferenceProperty(clone, "Destroy scenario", own->GetGuid());
            PointTracksAt(*own, target);
        }
    }
    if (const std::shared_ptr<CScenario> idle = source.GetIdleScenario())
        if (const std::shared_ptr<CScenario> own = DynamicCast<CScenario>(clone.FindChild(idle->GetName()))) {
            SetReferenceProperty(clone, "Idle scenario", own->GetGuid());
            PointTracksAt(*own, target);
        }
}

// Used for objects placed during play. CloneForTarget makes each scenario with the clone as
// target, so no search by name and no PointTracksAt is needed.
void CMMTile::CopyScenarios(CMMObject& clone, const CMMObject& source) const {
    const std::shared_ptr<CHierarchyObject> target = clone.GetSelf();
    if (source.GetDestructionType() == CMMObject::kCustomScenario)
        if (const std::shared_ptr<CScenario> destroy = source.GetDestroyScenario())
            if (const std::shared_ptr<CScenario> copy = destroy->CloneForTarget(target, target))
                SetReferenceProperty(clone, "Destroy scenario", copy->GetGuid());
    if (const std::shared_ptr<CScenario> idle = source.GetIdleScenario())
        if (const std::shared_ptr<CScenario> copy = idle->CloneForTarget(target, target))
            SetReferenceProperty(clone, "Idle scenario", copy->GetGuid());
}

void CMMTile::Instantiate(const std::shared_ptr<CMMObject>& source, bool shield) {
    const std::shared_ptr<CMMObject> clone = CloneTemplate(source);
    if (shield)
        currentShield_ = DynamicCast<CMMShield>(clone);
    else
        currentGem_ = clone;
    // Tests the typed reference, not the clone, so a shield template whose copy isn't a CMMShield
    // stops here too. Past this point the clone is not null.
    if (!(shield ? currentShield_.Lock() != nullptr : currentGem_.Lock() != nullptr))
        return;
    DressClone(*clone, *source);
    BindOwnScenarios(*clone, *source);
}

void CMMTile::RemoveChildAt(std::size_t index) {
    WakeUpdate();
    CPanel::RemoveChildAt(index);
}

void CMMTile::Update(float seconds) {
    CPanel::Update(seconds);
    // What the tile holds is read first: a tile that holds an object asks nothing of the board.
    // Nothing runs between the look-up and the check below while it holds one.
    const CMMObject* const held = heldFound_.Get(currentGem_);
    // A refill made here isn't seen in held, which was read before it. The tile thus stays awake
    // for at least one more update.
    if (held == nullptr)
        RefillFromBoard();
    // Holding a child of its own, whose leaving wakes it, or with nothing to refill from.
    MarkUpdateIdleIf<CMMTile>([&] {
        return HasNothingToUpdateAsPanel() && (held ? held->GetParentObject() == this : gem_.IsNull());
    });
}

void CMMTile::RefillFromBoard() {
    const std::shared_ptr<CMatchManyMinigame> minigame = GetMinigame();
    // A board that isn't ready or is frozen leaves the tile empty; having a template, it stays
    // awake and asks again next update.
    if (!minigame || !minigame->IsBoardReady() || minigame->IsTimeFrozen())
        return;
    // The template acts as a switch: a cell without one is never refilled. The board chooses the
    // object, and an empty answer leaves the cell empty for another try.
    if (gem_.Lock())
        currentGem_ = minigame->RefillTile(std::static_pointer_cast<CMMTile>(GetSelf()));
}

void CMMTile::DestroyShield(float delay) {
    const std::shared_ptr<CMMShield> shield = currentShield_.Lock();
    if (!shield)
        return;
    shield->StartDestruction(delay);
    // The template goes at once, but currentShield_ stays set until the shield reports its end
    // through OnObjectDestroyed.
    ClearReference(shield_);
}

void CMMTile::OnObjectDestroyed(const std::shared_ptr<CMMObject>& object) {
    // The board's handling may remove this tile, so it is held until the method returns.
    const std::shared_ptr<CHierarchyObject> keep = GetSelf();
    if (const std::shared_ptr<CMatchManyMinigame> minigame = GetMinigame())
        minigame->OnObjectDestroyed(object);
    if (!object)
        return;
    // Compared by GUID, and an object that is neither the current gem nor the current shield, such
    // as a gem already detached, changes nothing here.
    if (const std::shared_ptr<CMMObject> gem = currentGem_.Lock();
        gem && GuidEquals(gem->GetGuid(), object->GetGuid())) {
        ClearReference(currentGem_);
        WakeUpdate();
    } else if (const std::shared_ptr<CMMShield> shield = currentShield_.Lock();
               shield && GuidEquals(shield->GetGuid(), object->GetGuid())) {
        // The shield's template is dropped with it, so the shield doesn't come back. The gem
        // branch keeps gem_, which lets the cell refill. No wake is needed, as Update never looks
        // at the shield.
        ClearReference(currentShield_);
        ClearReference(shield_);
    }
}

void CMMTile::ClearTile() {
    // Counting down keeps the remaining indexes valid as children go: three children are deleted
    // as 2, 1, 0.
    if (CHierarchy* hierarchy = GetOwningHierarchy())
        for (std::size_t index = GetChildCount(); index > 0; --index)
            if (const std::shared_ptr<CHierarchyObject> child = GetChild(index - 1))
                hierarchy->DeleteObject(child);
    ClearReference(currentGem_);
    WakeUpdate();
    ClearReference(currentShield_);
    ClearReference(shield_);
}

// Unlike ClearTile this keeps shield_ as well as the children, so the template can still be read
// afterwards.
void CMMTile::ForgetObjects() {
    ClearReference(currentGem_);
    WakeUpdate();
    ClearReference(currentShield_);
}

std::shared_ptr<CMMObject> CMMTile::DetachGem(const std::shared_ptr<CHierarchyObject>& newParent) {
    const std::shared_ptr<CMMObject> gem = currentGem_.Lock();
    CHierarchy* hierarchy = GetOwningHierarchy();
    // Everything that can refuse is tested before the first change, so an empty result means the
    // tile still holds what it held.
    if (!newParent || !gem || hierarchy == nullptr || !DynamicCast<CMMGem>(gem))
        return nullptr;
    const std::int32_t state = gem->GetState();
    if (state != CMMObject::kResting && state != CMMObject::kEffectRunning)
        return nullptr;
    // From here the tile counts as empty, and its next update may ask the board for another gem.
    ClearReference(currentGem_);
    WakeUpdate();
    // Read before the move, because a local position means something else under the new parent; it
    // is written back right after.
    const vec2 at = gem->GetPositionAbsolute();
    hierarchy->ReparentObject(gem, newParent, false);
    gem->SetPositionAbsolute(at);
    // Steps the gem back among its new siblings until it can go no further.
    while (gem->MoveBackward()) {
    }
    // Comes last, so the board sees the tile without the gem and the gem in its new place.
    if (const std::shared_ptr<CMatchManyMinigame> minigame = GetMinigame())
        minigame->RefreshGemHighlights();
    return gem;
}

void CMMTile::PlaceObstacle(const std::shared_ptr<CMMObstacle>& source) {
    // An occupied tile is left alone; replacing its object would leave the old one as a child that
    // no reference names.
    if (currentGem_.Lock() || !source)
        return;
    const std::shared_ptr<CMMObject> clone = DynamicCast<CMMObstacle>(CloneTemplate(source));
    currentGem_ = clone;
    if (!currentGem_.Lock())
        return;
    DressClone(*clone, *source);
    CopyScenarios(*clone, *source);
}

void CMMTile::PlacePickItem(const std::shared_ptr<CMMObject>& source, bool atBoardBuild) {
    if (currentGem_.Lock() || !source)
        return;
    std::shared_ptr<CMMObject> clone = CloneTemplate(source);
    if (clone && !IsOfClassNamed(*clone, "CMMHOPickItem"))
        clone = nullptr;
    currentGem_ = clone;
    if (currentGem_.Lock()) {
        DressClone(*clone, *source);
        // At the board build the item only raises its barricades, if it implements the interface.
        // During play it gets scenario copies, and its effect is moved out.
        if (atBoardBuild) {
            if (auto* builder = dynamic_cast<IMMBarricadeBuilder*>(clone.get()))
                builder->BuildBarricadesNow();
        } else {
            CopyScenarios(*clone, *source);
            MoveBarricadeEffectToGarbage(*clone, *source);
        }
    }
    // Only the template is dropped; a shield already on the tile stays in currentShield_.
    ClearReference(shield_);
}

void CMMTile::MoveBarricadeEffectToGarbage(CMMObject& clone, const CMMObject& source) const {
    CHierarchy* hierarchy = GetOwningHierarchy();
    const std::shared_ptr<IProperty> property = source.FindProperty("Barricade particle effect", "");
    KYVE_GUID guid{};
    // An object without this property, or with no GUID to read from it, has no effect to move.
    if (hierarchy == nullptr || !property || !property->GetGuid(guid))
        return;
    const std::shared_ptr<CParticleEffect2D> effect = DynamicCast<CParticleEffect2D>(hierarchy->FindObjectByGuid(guid));
    if (!effect)
        return;
    // The copy still bears the template effect's name at this point, so this search has to come
    // before the rename below.
    const std::shared_ptr<CParticleEffect2D> copy = DynamicCast<CParticleEffect2D>(clone.FindChild(effect->GetName()));
    if (!copy)
        return;
    // The reference is by GUID, so it doesn't depend on the effect's name or on its place under
    // the clone.
    SetReferenceProperty(clone, "Barricade particle effect", copy->GetGuid());
    RenameWithGuid(*copy);
    const std::shared_ptr<CMatchManyMinigame> minigame = GetMinigame();
    // Once moved, the effect is no longer a child of the clone and isn't deleted along with it.
    // Without a board or its garbage object it stays under the clone.
    if (const std::shared_ptr<CHierarchyObject> garbage = minigame ? minigame->GetGarbage() : nullptr)
        hierarchy->MoveObject(copy, garbage);
}

} // namespace Velto
