#pragma once
// What the scripts call on the classes of hidden-object games.
#include "scripting/targets/script_target.h"

namespace Velto {

inline const CNamedClass kHOItemBaseClass("CHOItemBase");

class IHOItemTarget {
public:
    virtual void Activate() = 0;
    virtual void Deactivate() = 0;

protected:
    ~IHOItemTarget() = default;
};

} // namespace Velto
