#include "game/objects/game_objects_library.h"

#include "game/charcoal/charcoal.h"
#include "game/charcoal/charcoal_sub_region.h"
#include "game/charcoal/charcoal_target.h"
#include "game/charcoal/charcoal_target_hint_hook.h"
#include "game/inventory/morvandel2_cheated_item_box.h"
#include "game/objects/aaa.h"
#include "game/objects/book_passive_element.h"
#include "game/objects/m2_dialog_list.h"
#include "game/rope/rope_hint_hook.h"
#include "game/rope/rope_object.h"
#include "reflection/class_type_info.h"
#include "reflection/rtti_system.h"

#include <algorithm>
#include <iterator>

namespace Velto {

namespace {

// Main thread only.
std::weak_ptr<GameObjectsLibrary>& Instance() {
    static std::weak_ptr<GameObjectsLibrary> instance;
    return instance;
}

using ClassInfoGetter = GameObjectsLibrary::ClassInfoGetter;

// One row per class, in the library's order. A class that brings others along (an option,
// a hook) is followed by them. The evidence classes (pieces, objects, their actions and
// conditions), built above this library, add their rows after CAaa, and the pair-matching and
// labyrinth minigames theirs after the evidence conditions. Not built yet, and left out until
// it is: the game's inventory (between CAaa and the cheated box).
constexpr ClassInfoGetter kLibraryClasses[] = {
    &CAaa::StaticClassInfo,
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

// Main thread only.
std::vector<ClassInfoGetter>& Rows() {
    static std::vector<ClassInfoGetter> rows(std::begin(kLibraryClasses), std::end(kLibraryClasses));
    return rows;
}

} // namespace

void GameObjectsLibrary::AddLibraryRows(const std::string& afterClassName,
                                        std::initializer_list<ClassInfoGetter> getters) {
    std::vector<ClassInfoGetter>& rows = Rows();
    auto at = rows.begin();
    while (at != rows.end() && (*at)()->GetName() != afterClassName)
        ++at;
    if (at != rows.end())
        ++at;
    for (const ClassInfoGetter getter : getters) {
        if (std::find(rows.begin(), rows.end(), getter) != rows.end())
            continue;
        at = rows.insert(at, getter) + 1;
    }
}

std::vector<std::string> GameObjectsLibrary::GetRowNames() {
    std::vector<std::string> names;
    for (const ClassInfoGetter classInfo : Rows())
        names.push_back(classInfo()->GetName());
    return names;
}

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
    for (const ClassInfoGetter classInfo : Rows())
        classInfo();
    // Registers the classes described since the registry was last brought up to date.
    InitAllTypes();
}

} // namespace Velto
