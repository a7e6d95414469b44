#include "game/objects/game_objects_library.h"

#include "game/charcoal/charcoal.h"
#include "game/charcoal/charcoal_sub_region.h"
#include "game/charcoal/charcoal_target.h"
#include "game/charcoal/charcoal_target_hint_hook.h"
#include "game/deduction/deduction.h"
#include "game/deduction/evidence.h"
#include "game/deduction/evidence_pin.h"
#include "game/deduction/mosaic_circle_widget.h"
#include "game/inventory/morvandel2_cheated_item_box.h"
#include "game/objects/aaa.h"
#include "game/objects/book_passive_element.h"
#include "game/objects/m2_dialog_list.h"
#include "game/rope/rope_hint_hook.h"
#include "game/rope/rope_object.h"
#include "reflection/rtti_system.h"

namespace Velto {

namespace {

// Main thread only.
std::weak_ptr<GameObjectsLibrary>& Instance() {
    static std::weak_ptr<GameObjectsLibrary> instance;
    return instance;
}

using ClassInfoGetter = const std::shared_ptr<CClassTypeInfo>& (*)();

// One row per class, in the library's order. A class that brings others along (an option,
// a hook) is followed by them. Not built yet, and left out until they are: the game's
// inventory, the evidence board, the evidence objects, the evidence actions and conditions,
// the pair-matching and labyrinth minigames (between CAaa and the cheated box).
constexpr ClassInfoGetter kLibraryClasses[] = {
    &CAaa::StaticClassInfo,
    &CEvidence::StaticClassInfo,
    &CEvidencePin::StaticClassInfo,
    &CDeduction::StaticClassInfo,
    // The evidence classes the list above brings along.
    &CMinorDeduction::StaticClassInfo,
    &CIsEvidencePicked::StaticClassInfo,
    &CMosaicCircleWidget::StaticClassInfo,
    &CMorvandel2CheatedItemBox::StaticClassInfo,
    &CM2DialogList::StaticClassInfo,
    &CM2DialogOption::StaticClassInfo,
    &CM2DialogListHintHook::StaticClassInfo,
    &CCharcoalTarget::StaticClassInfo,
    &CCharcoal::StaticClassInfo,
    &CCharcoalSubRegion::StaticClassInfo,
    &CCharcoalTargetHintHook::StaticClassInfo,
    &CRopeObject::StaticClassInfo,
    &CRopeHintHook::StaticClassInfo,
    &CBookPassiveElement::StaticClassInfo,
};

} // namespace

std::shared_ptr<IObjectLibrary> GameObjectsLibrary::Create(IKyve* core) {
    if (Instance().lock())
        return nullptr;
    std::shared_ptr<GameObjectsLibrary> library(new GameObjectsLibrary(core));
    SetInstance(library);
    RegisterClasses();
    return library;
}

std::shared_ptr<GameObjectsLibrary> GameObjectsLibrary::GetInstance() { return Instance().lock(); }

IKyve* GameObjectsLibrary::GetHost() {
    const std::shared_ptr<GameObjectsLibrary> library = Instance().lock();
    return library ? library->core_ : nullptr;
}

void GameObjectsLibrary::SetInstance(const std::shared_ptr<GameObjectsLibrary>& library) { Instance() = library; }

void GameObjectsLibrary::RegisterClasses() {
    for (const ClassInfoGetter classInfo : kLibraryClasses)
        classInfo();
    // Registers the classes described since the registry was last brought up to date.
    InitAllTypes();
}

} // namespace Velto
