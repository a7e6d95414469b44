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
    // Every entry is asked; one that no longer resolves does not block. While no object died
    // or was relinked since the last update, the references' answers stand unless a reference
    // changed, which the live references see; a piece's check may run events that delete or
    // relink, and the pieces after it are then resolved afresh.
    const std::uint64_t epoch = GetLinkEpoch();
    bool known = epoch == liveEpoch_ && liveConnectors_.size() == connectors_.size();
    liveConnectors_.resize(connectors_.size());
    liveEpoch_ = epoch;
    bool solved = true;
    for (std::size_t i = 0; i < connectors_.size(); ++i) {
        known = known && GetLinkEpoch() == epoch;
        CLiveReference<CMinigameObject>& live = liveConnectors_[i];
        CMinigameObject* piece = known ? live.GetKnownLive(connectors_[i]) : live.Get(connectors_[i]);
        if (piece != nullptr && !piece->IsSolved())
            solved = false;
    }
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
