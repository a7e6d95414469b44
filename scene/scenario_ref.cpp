/*
 * Narrows general objects, references and GUIDs to scenarios. Resolution and the validity test
 * both end in the same RTTI cast, so an object of another class gives the same answer as a missing
 * one.
 */
#include "scene/scenario_ref.h"

#include "core/kyve_interface.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scene/scenario.h"

namespace Velto {

std::shared_ptr<CClassField> CreateScenarioRefField(const std::string& group, const std::string& name,
                                                    std::uint16_t offset) {
    return CreateReferenceField<CScenario>(group, name, offset);
}

std::shared_ptr<CScenario> CastToScenario(const std::shared_ptr<CRttiClass>& object) {
    return DynamicCast<CScenario>(object);
}

std::shared_ptr<CScenario> ResolveScenarioRef(const reference_ptr<CScenario>& reference) {
    return CastToScenario(reference.LockUnchecked());
}

bool IsValidScenarioRef(const KYVE_GUID& guid) {
    IKyve* core = GetEngineCore();
    // Without an engine core every GUID counts as invalid.
    if (core == nullptr || IsNullGuid(guid))
        return false;
    return CastToScenario(core->FindObjectByGuid(guid)) != nullptr;
}

} // namespace Velto
