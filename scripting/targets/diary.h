#pragma once
// What the scripts ask of the diary (classes of game/).
#include "scripting/targets/script_target.h"

#include <cstdint>

namespace Velto {

inline const CNamedClass kDiaryObjectiveClass("CDiaryObjective");

class IDiaryObjectiveTarget {
public:
    // 0 not yet unlocked, 1 unlocked, 2 completed.
    virtual std::int32_t GetState() const = 0;

protected:
    ~IDiaryObjectiveTarget() = default;
};

} // namespace Velto
