#pragma once
// References to scenarios: the reflected field that classes pointing at a
// scenario register, its resolution and its validity test.
#include "reflection/reference_ptr.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Velto {

class CClassField;
class CScenario;

// A reference_ptr<CScenario> field at the offset.
std::shared_ptr<CClassField> CreateScenarioRefField(const std::string& group, const std::string& name,
                                                    std::uint16_t offset);
// The object as a scenario; empty when it is none.
std::shared_ptr<CScenario> CastToScenario(const std::shared_ptr<CRttiClass>& object);
// Empty when the reference is unset, its object is gone or is no scenario.
std::shared_ptr<CScenario> ResolveScenarioRef(const reference_ptr<CScenario>& reference);
// Whether the engine core knows an object of the GUID and it is a scenario.
bool IsValidScenarioRef(const KYVE_GUID& guid);

} // namespace Velto
