#pragma once
// What the scripts call on the classes of the second item system.
#include "scripting/targets/script_target.h"

namespace Velto {

inline const CNamedClass kItemV2OwnerClass("CItemV2Owner");

class IItemV2OwnerTarget {
public:
    virtual void SetActive(bool active) = 0;

protected:
    ~IItemV2OwnerTarget() = default;
};

} // namespace Velto
