#include "minigames/pack_a/check_solution_minigame.h"

#include "minigames/framework/minigame_object.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CCheckSolutionMinigame, CBaseMinigame, "CCheckSolutionMinigame", 0);

bool CCheckSolutionMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CCheckSolutionMinigame;
    CClassTypeInfo::BeginGroup("");
    return classInfo->AddField(
               CreateReferenceVectorField<CMinigameObject>("", "Connectors", VELTO_FIELD_OFFSET(C, connectors_))) !=
           nullptr;
}

CCheckSolutionMinigame::CCheckSolutionMinigame() = default;
CCheckSolutionMinigame::~CCheckSolutionMinigame() = default;

void CCheckSolutionMinigame::Update(float seconds) {
    CBaseMinigame::Update(seconds);
    if (IsFinished())
        return;
    // Every entry is asked; one that no longer resolves does not block.
    bool solved = true;
    for (const reference_ptr<CMinigameObject>& entry : connectors_)
        if (const std::shared_ptr<CMinigameObject> piece = entry.Lock(); piece && !piece->IsSolved())
            solved = false;
    // Finish ends only an active minigame, so the check retries every frame until then.
    if (solved)
        Finish();
}

void CCheckSolutionMinigame::Solve() {
    const std::vector<reference_ptr<CMinigameObject>> entries = connectors_;
    for (const reference_ptr<CMinigameObject>& entry : entries)
        if (const std::shared_ptr<CMinigameObject> piece = entry.Lock())
            piece->ApplySolution();
}

} // namespace Velto
