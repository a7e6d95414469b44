#pragma once
// The check-solution minigame watches a list of pieces and finishes on the first update at
// which every listed piece that still exists reports itself solved. The puzzle lives in the
// pieces and the scene's scripts; a skip tells each piece to take its solved state.
#include "minigames/framework/base_minigame.h"
#include "reflection/live_reference.h"
#include "reflection/reference_ptr.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Velto {

class CMinigameObject;

class CCheckSolutionMinigame : public CBaseMinigame {
public:
    CCheckSolutionMinigame();
    ~CCheckSolutionMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Update(float seconds) override;
    // The pieces take their solved state; the next update finishes.
    void Solve() override;

    std::vector<reference_ptr<CMinigameObject>>& Connectors() { return connectors_; }

private:
    std::vector<reference_ptr<CMinigameObject>> connectors_;
    // What the references answered at the last update, good while the link epoch stays there.
    std::vector<CLiveReference<CMinigameObject>> liveConnectors_;
    std::uint64_t liveEpoch_ = 0;
};

} // namespace Velto
