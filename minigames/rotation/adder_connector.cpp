#include "minigames/rotation/adder_connector.h"

#include "minigames/rotation/adder_element.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"

namespace Velto {

VELTO_RTTI_CLASS(CAdderConnector, CMinigameObject, "CAdderConnector", 0);

bool CAdderConnector::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CAdderConnector;
    bool ok = true;
    CClassTypeInfo::BeginGroup("");
    ok = classInfo->AddField(CreateIntField("", "Solution number", VELTO_FIELD_OFFSET(C, solutionNumber_))) != nullptr &&
         ok;
    ok = classInfo->AddField(
             CreateReferenceVectorField<CAdderElement>("", "Elements list", VELTO_FIELD_OFFSET(C, elements_))) != nullptr &&
         ok;
    ok = classInfo->AddField(CreateBoolField("", "combination_set", VELTO_FIELD_OFFSET(C, combinationSet_))) != nullptr &&
         ok;
    for (const char* event : {kSetEvent, kFailedEvent})
        ok = AddActionGroupField(classInfo, "Events", event) != nullptr && ok;
    return ok;
}

CAdderConnector::CAdderConnector() = default;
CAdderConnector::~CAdderConnector() = default;

void CAdderConnector::Update(float seconds) {
    CMinigameObject::Update(seconds);
    MarkUpdateIdleIf<CAdderConnector>([this] { return !IsPulsing() && HasNothingToUpdateAsPanel(); });
}

bool CAdderConnector::IsSolved() const {
    // No object died or was relinked since the last check: the references' answers then still
    // stand unless a reference itself changed, which the live references see. The sum runs no
    // event, so nothing moves the epoch before the answer.
    const std::uint64_t epoch = GetLinkEpoch();
    const bool known = liveKnown_ && epoch == liveEpoch_ && liveElements_.size() == elements_.size();
    liveElements_.resize(elements_.size());
    // Known at this epoch only once every entry has been read at it: a turning tile ends the
    // reading early.
    liveKnown_ = false;
    liveEpoch_ = epoch;
    // Wide, so that no authored numbers overflow the sum.
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < elements_.size(); ++i) {
        CLiveReference<CAdderElement>& live = liveElements_[i];
        const CAdderElement* element = known ? live.GetKnownLive(elements_[i]) : live.Get(elements_[i]);
        if (element == nullptr)
            continue;
        if (element->IsTurning()) {
            liveKnown_ = known;
            return false;
        }
        sum += element->GetActiveNumber();
    }
    liveKnown_ = true;
    const bool correct = sum == static_cast<std::int64_t>(solutionNumber_);
    if (correct == combinationSet_)
        return correct;
    combinationSet_ = correct;
    if (const std::shared_ptr<CRttiClass> self = LockSelf())
        self->RunEventActions(correct ? kSetEvent : kFailedEvent);
    return correct;
}

void CAdderConnector::ApplySolution() {
    for (const reference_ptr<CAdderElement>& entry : elements_)
        if (const std::shared_ptr<CAdderElement> element = entry.Lock())
            element->ApplySolutionState();
}

} // namespace Velto
