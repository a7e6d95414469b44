#pragma once
// CScenarioEx: a scenario whose tracks keep their keys as key objects when
// the hierarchy is saved, instead of a compact store.
#include "scene/scenario.h"

namespace Velto {

class CScenarioEx : public CScenario {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;

    bool AllowsCompactTracks() const override { return false; }
};

} // namespace Velto
