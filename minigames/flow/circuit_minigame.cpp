/*
 * Runs a circuit puzzle from its first power check to its finish. InitMinigame gathers the
 * connectors, fragments and sources into lists, and BuildBoard then spreads power over them, so
 * the lists must be filled first. RecomputePower runs a power pass and hands over to
 * CheckIfFinished, which arms a timer once the targets have power. Update counts that timer up and
 * calls Finish, while StopAnimations takes the same step at once.
 */
#include "minigames/flow/circuit_minigame.h"

#include "minigames/flow/circuit_connector.h"
#include "minigames/flow/circuit_fragment.h"
#include "minigames/framework/collect_subtree.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function.h"
#include "reflection/function_def_impl.h"
#include "reflection/typed_field.h"

#include <algorithm>

namespace Velto {

VELTO_RTTI_CLASS(CCircuitMinigame, CBaseMinigame, "CCircuitMinigame", 0);

void RunPowerPass(const CircuitFragments& fragments, const CircuitFragments& sources,
                  const CircuitConnectors& connectors) {
    // The spread stops at a fragment that is already marked, so marks left from the last pass must
    // go first or they would block power from passing through.
    for (const std::shared_ptr<CCircuitFragment>& fragment : fragments)
        if (!fragment->IsPowerSource())
            fragment->SetPassMark(false);
    for (const std::shared_ptr<CCircuitFragment>& source : sources)
        source->EmitPower();
    // Changes are announced only after the last source has spread, so a fragment that loses one
    // source but is reached by another fires no off event in between.
    for (const std::shared_ptr<CCircuitFragment>& fragment : fragments)
        fragment->ApplyPowerState();
    for (const std::shared_ptr<CCircuitConnector>& connector : connectors)
        connector->ApplyPowerState();
}

bool CCircuitMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CCircuitMinigame;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field, std::uint32_t flags) {
        ok = ApplyFieldFlags(classInfo->AddField(field), flags) != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    for (int n = 0; n < 3; ++n)
        add(CreateReferenceField<CCircuitFragment>(
                "", "Target " + std::to_string(n + 1),
                static_cast<std::uint16_t>(VELTO_FIELD_OFFSET(C, oldTargets_) +
                                           static_cast<std::size_t>(n) * sizeof(reference_ptr<CCircuitFragment>))),
            kFieldFlagReported);
    add(SetFieldDescription(CreateReferenceVectorField<CCircuitFragment>("", "Targets", VELTO_FIELD_OFFSET(C, targets_)),
                            "Targets to check for power"),
        0);
    ok = classInfo->AddFunction(MakeFunctionDef("CheckIfFinished", &C::CheckIfFinished)) != nullptr && ok;
    return ok;
}

CCircuitMinigame::CCircuitMinigame() = default;
CCircuitMinigame::~CCircuitMinigame() = default;

void CCircuitMinigame::OnLoaded() {
    CBaseMinigame::OnLoaded();
    // Old targets go in behind the listed ones and without duplicates: old A, A, B with Targets
    // holding B gives B, A. Loading a second time therefore adds nothing.
    for (const reference_ptr<CCircuitFragment>& old : oldTargets_) {
        if (!old.Lock())
            continue;
        if (std::none_of(targets_.begin(), targets_.end(),
                         [&old](const reference_ptr<CCircuitFragment>& entry) { return entry == old; }))
            targets_.push_back(old);
    }
}

void CCircuitMinigame::CollectConnectors() { CollectSubtreeObjects<CCircuitConnector>(*this, connectors_); }
void CCircuitMinigame::CollectFragments() { CollectSubtreeObjects<CCircuitFragment>(*this, fragments_); }

void CCircuitMinigame::InitMinigame() {
    CBaseMinigame::InitMinigame();
    CollectConnectors();
    CollectFragments();
    // Sources are picked once, in fragment order, so a fragment made a source after this point is
    // not in the list that starts the spread.
    for (const std::shared_ptr<CCircuitFragment>& fragment : fragments_)
        if (fragment->IsPowerSource())
            sources_.push_back(fragment);
}

void CCircuitMinigame::BuildBoard() {
    CBaseMinigame::BuildBoard();
    RecomputePower();
}

void CCircuitMinigame::RecomputePower() {
    // Power events can run actions that drop the last outside reference to this object, so it
    // holds itself until the finish check is done.
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    RunPowerPass(fragments_, sources_, connectors_);
    CheckIfFinished();
}

bool CCircuitMinigame::AreTargetsPowered() const {
    for (const reference_ptr<CCircuitFragment>& target : targets_)
        if (const std::shared_ptr<CCircuitFragment> fragment = target.Lock())
            if (!fragment->IsPowered() && !fragment->IsPowerSource())
                return false;
    return true;
}

void CCircuitMinigame::CheckIfFinished() {
    if (!AreTargetsPowered())
        return;
    finishing_ = true;
    finishTimer_ = 0.0f;
    for (const std::shared_ptr<CCircuitConnector>& connector : connectors_)
        connector->SetNoInput(true);
}

void CCircuitMinigame::Update(float seconds) {
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    CBaseMinigame::Update(seconds);
    if (!finishing_)
        return;
    finishTimer_ += seconds;
    // The flag falls before Finish, so anything Finish calls already sees no finish pending. At
    // exactly 1.0 second the comparison still waits for the next update.
    if (finishTimer_ > kFinishDelay) {
        finishing_ = false;
        Finish();
    }
}

void CCircuitMinigame::StopAnimations() {
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    CBaseMinigame::StopAnimations();
    if (finishing_) {
        finishing_ = false;
        Finish();
    }
}

bool CCircuitMinigame::IsAnimating(float& remainingSeconds) const {
    if (finishing_) {
        // A timer at 0.25 leaves 0.75 seconds; the clamp keeps an overrun from showing as negative
        // time.
        remainingSeconds = std::max(0.0f, kFinishDelay - finishTimer_);
        return true;
    }
    return CBaseMinigame::IsAnimating(remainingSeconds);
}

void CCircuitMinigame::Solve() {
    for (const std::shared_ptr<CCircuitConnector>& connector : connectors_)
        connector->StartSolveRotation();
}

void CCircuitMinigame::Destroy() {
    CBaseMinigame::Destroy();
    fragments_.clear();
    sources_.clear();
    connectors_.clear();
}

} // namespace Velto
