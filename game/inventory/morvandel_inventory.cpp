/*
 * Update asks the mosaic service each frame whether a deduction is possible and compares the
 * answer with two flags. The registered one, deductionHintDisplayed_, gates the scenario; the
 * run-time one, deductionShown_, gates the sound and the particle. After loading with the first
 * true and a deduction still possible, the scenario is therefore not repeated, but the sound and
 * emitters start again. The hover handlers read deductionShown_, so their text depends on Update
 * having run first.
 */
#include "game/inventory/morvandel_inventory.h"

#include "game/effects/particle_effect_2d.h"
#include "game/objects/game_services.h"
#include "game/objects/mosaic_service.h"
#include "game/zoom/zoom_scene.h"
#include "hierarchy/hierarchy.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scene/scenario.h"
#include "scene/scenario_ref.h"
#include "scripting/edition_suffix.h"

namespace Velto {

VELTO_RTTI_CLASS(CMorvandelInventory, CInventory, "CMorvandelInventory", 0);

namespace {

constexpr const char* kNewDeductionContext = "New Deduction Context";
// The cursor text's tint.
constexpr color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

} // namespace

bool CMorvandelInventory::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CMorvandelInventory;
    bool ok = true;
    // One field that could not be added turns the result false, yet the remaining fields are still
    // registered.
    const auto add = [&](const std::shared_ptr<CClassField>& field) {
        ok = field != nullptr && ok;
        return field;
    };
    add(ApplyFieldFlags(classInfo->AddField(CreateStringField("", kNewDeductionContext,
                                                              VELTO_FIELD_OFFSET(C, newDeductionContext_))),
                        kFieldFlagStringEditor14));
    add(classInfo->AddField(CreateReferenceField<CHierarchyObject>("", "New Deduction Particle",
                                                                   VELTO_FIELD_OFFSET(C, newDeductionParticle_))));
    add(classInfo->AddField(
        CreateScenarioRefField("", "New deduction scenario", VELTO_FIELD_OFFSET(C, newDeductionScenario_))));
    add(ApplyFieldFlags(classInfo->AddField(CreateBoolField("", "Deduction Hint Displayed",
                                                            VELTO_FIELD_OFFSET(C, deductionHintDisplayed_))),
                        kFieldFlagReported));
    // The call stands left of the && so that the function is registered even when ok is already
    // false.
    ok = classInfo->AddFunction(MakeFunctionDef("OnMosaicButtonEnter", &C::OnMosaicButtonEnter)) && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("OnMosaicButtonLeave", &C::OnMosaicButtonLeave)) && ok;
    return ok;
}

CMorvandelInventory::CMorvandelInventory() = default;

CMorvandelInventory::~CMorvandelInventory() = default;

void CMorvandelInventory::OnMosaicButtonEnter() {
    IGameHud* hud = GetGameHud();
    if (newDeductionContext_.empty() || hud == nullptr)
        return;
    // An item selected in the inventory keeps the text away.
    if (!HasSelectedItem() && deductionShown_)
        hud->ShowCursorText(newDeductionContext_, kWhite, std::string());
}

void CMorvandelInventory::OnMosaicButtonLeave() {
    IGameHud* hud = GetGameHud();
    if (newDeductionContext_.empty() || hud == nullptr)
        return;
    // Neither the selection nor deductionShown_ is tested here: both may have changed since the
    // pointer entered, and text already showing must still go.
    hud->HideCursorText();
}

void CMorvandelInventory::PlayNewDeductionScenario() {
    if (IsZoomOpen()) {
        scenarioPending_ = true;
        return;
    }
    if (const std::shared_ptr<CScenario> scenario = ResolveScenarioRef(newDeductionScenario_))
        scenario->Play();
    // Cleared even when the reference resolves to no scenario; otherwise Update would try again
    // every frame.
    scenarioPending_ = false;
}

void CMorvandelInventory::Update(float seconds) {
    CInventory::Update(seconds);
    if (CHierarchy* hierarchy = GetOwningHierarchy(); hierarchy != nullptr && hierarchy->IsEditorMode())
        return;
    // Without a live board there is nothing to watch; the saved announcement stays as it is.
    const IMosaicService* mosaic = GetMosaicService();
    if (mosaic == nullptr)
        return;
    const bool available = mosaic->IsAnyDeductionPossible();
    // Only a change from false to true plays the scenario. A change back just records false, which
    // lets the next deduction announce itself.
    if (available != deductionHintDisplayed_) {
        deductionHintDisplayed_ = available;
        if (available)
            PlayNewDeductionScenario();
    }
    // Retries a scenario held back by a close-up; while that stays open the call merely sets the
    // flag again.
    if (scenarioPending_)
        PlayNewDeductionScenario();
    if (available == deductionShown_)
        return;
    // Set before the particle is looked up, so the hover text works without one, while the sound
    // and emitters need a reference that resolves to a CParticleEffect2D.
    deductionShown_ = available;
    const std::shared_ptr<CParticleEffect2D> particle = DynamicCast<CParticleEffect2D>(newDeductionParticle_.Lock());
    if (!particle)
        return;
    if (available) {
        PlayNamedSound(kNewDeductionSound);
        particle->StartEmitters();
    } else {
        particle->StopEmitters();
    }
}

bool CMorvandelInventory::CollectPropertyValues(const std::string& propertyName, std::int32_t index,
                                                std::vector<std::string>& list, const std::string& characters) {
    if (propertyName == kNewDeductionContext) {
        list.push_back("CursorContext" + GetEditionSuffix(index));
        return true;
    }
    return CInventory::CollectPropertyValues(propertyName, index, list, characters);
}

void CMorvandelInventory::CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) {
    CInventory::CollectPropertyPairs(list);
    std::string font;
    // Without a HUD or a cursor label font the list keeps only the base class's pairs.
    if (IGameHud* hud = GetGameHud(); hud != nullptr && hud->GetCursorLabelFont(font))
        list.emplace_back(font, newDeductionContext_);
}

} // namespace Velto
