/*
 * Supplies the defaults that a derived hook inherits, so a subclass overrides just the questions
 * it can answer with something other than a refusal.
 */
#include "game/objects/hint_logic_object_hook.h"

#include "reflection/class_registration.h"

namespace Velto {

VELTO_RTTI_CLASS(CHintLogicObjectHook, CHierarchyObject, "CHintLogicObjectHook", 0);

CHintLogicObjectHook::CHintLogicObjectHook() = default;

CHintLogicObjectHook::~CHintLogicObjectHook() = default;

std::string CHintLogicObjectHook::GetTargetName() const { return GetName(); }

std::string CHintLogicObjectHook::GetTargetPath() const { return GetFullPath(); }

bool CHintLogicObjectHook::HasHint() { return false; }

bool CHintLogicObjectHook::TryItemV2(const std::shared_ptr<CHierarchyObject>&) { return false; }

bool CHintLogicObjectHook::TryItem(const std::shared_ptr<CHierarchyObject>&) { return false; }

// PerformHint() forwards here through the virtual call, so overriding this method also changes
// what auto-play's step does and reports.
bool CHintLogicObjectHook::Complete() { return false; }

bool CHintLogicObjectHook::ShowItemV2Hint(const std::shared_ptr<CHierarchyObject>&) { return false; }

bool CHintLogicObjectHook::ShowItemHint(const std::shared_ptr<CHierarchyObject>&) { return false; }

bool CHintLogicObjectHook::ShowHint() { return false; }

} // namespace Velto
