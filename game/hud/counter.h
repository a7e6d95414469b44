#pragma once
// CCounter: a logic object that counts script events down. Actions decrement it; the
// decrement that takes it from 1 to 0 runs "OnExpired". At 0 or below it stays put until
// something sets a positive value again; the default -1 never expires.
#include "game/objects/logic_object.h"
#include "scripting/targets/hud_targets.h"

#include <cstdint>
#include <memory>

namespace Velto {

class CCounter : public CLogicObject, public ICounterTarget {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    CCounter();
    ~CCounter() override;

    void Decrement() override;

    // "Expired Counter".
    std::int32_t value = -1;
};

} // namespace Velto
