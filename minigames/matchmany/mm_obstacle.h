#pragma once
// CMMObstacle: a blocker that never falls. Each hit shows its next texture stage at once;
// the hit on its last stage destroys it, and so does any hit while the board's win plays.
#include "minigames/matchmany/mm_object.h"

namespace Velto {

class CMMObstacle : public CMMObject {
public:
    CMMObstacle();
    ~CMMObstacle() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    void StartDestruction(float delay) override;
    // A restored obstacle shows the stage its hits reached, not its first.
    void OnLoaded() override;
};

} // namespace Velto
