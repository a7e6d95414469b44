/*
 * Spreads power from a fragment to the connectors around it. EmitPower starts a spread and
 * ReceivePower continues one coming from a connector; both set passMark_, which ApplyPowerState
 * later compares with powered_ to fire an event only on a change.
 */
#include "minigames/flow/circuit_fragment.h"

#include "minigames/flow/circuit_connector.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"

namespace Velto {

VELTO_RTTI_CLASS(CCircuitFragment, CMinigameObject, "CCircuitFragment", 0);

bool CCircuitFragment::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CCircuitFragment;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field, std::uint32_t flags) {
        ok = ApplyFieldFlags(classInfo->AddField(field), flags) != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(SetFieldDescription(CreateBoolField("", "Is Power Source", VELTO_FIELD_OFFSET(C, powerSource_)),
                            "Determines if this part of circuit generates voltage"),
        0);
    add(CreateBoolField("", "Is Powered", VELTO_FIELD_OFFSET(C, powered_)), kFieldFlagReported);
    for (const char* event : {kPowerOn, kPowerOff})
        ok = AddActionGroupField(classInfo, "Events", event) != nullptr && ok;
    return ok;
}

CCircuitFragment::CCircuitFragment() = default;
CCircuitFragment::~CCircuitFragment() = default;

void CCircuitFragment::OnLoaded() {
    CMinigameObject::OnLoaded();
    // A source starts out powered, so a first pass that marks it finds no change and fires no
    // event.
    if (powerSource_)
        powered_ = true;
}

void CCircuitFragment::SpreadPower(const CCircuitConnector* from) {
    const std::uint64_t epoch = GetLinkEpoch();
    // The raw pointers are reused while the link epoch stands. AddConnector does not touch this
    // cache, so the length is compared too. Connectors that are gone are stored as null and
    // skipped below.
    if (epoch != connectorsEpoch_ || liveConnectors_.size() != connectors_.size()) {
        liveConnectors_.resize(connectors_.size());
        for (std::size_t i = 0; i < connectors_.size(); ++i)
            liveConnectors_[i] = connectors_[i].lock().get();
        connectorsEpoch_ = epoch;
    }
    // What the counted self would compare as: nothing once no pointer owns this.
    const CCircuitFragment* const self = IsSelfGone() ? nullptr : this;
    for (std::size_t i = 0; i < liveConnectors_.size(); ++i) {
        CCircuitConnector* const connector = liveConnectors_[i];
        if (connector == nullptr || connector == from)
            continue;
        if (connector->ConnectsTo(*this))
            connector->PassPower(self);
    }
}

void CCircuitFragment::ReceivePower(const CCircuitConnector* from) {
    if (passMark_)
        return;
    // Marked before spreading, which ends the recursion on a loop: when power comes round to this
    // fragment again, it returns at the check above.
    passMark_ = true;
    SpreadPower(from);
}

void CCircuitFragment::EmitPower() {
    // No check of the mark here: a fragment already reached by power still spreads, and to all its
    // connectors, as there is none to leave out.
    passMark_ = true;
    SpreadPower(nullptr);
}

void CCircuitFragment::AddConnector(const std::shared_ptr<CCircuitConnector>& connector) {
    connectors_.push_back(connector);
}

void CCircuitFragment::ApplyPowerState() {
    if (passMark_ == powered_)
        return;
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    // Copied so that the event and the stored state agree even if the actions change the mark;
    // powered_ keeps its old value while they run.
    const bool mark = passMark_;
    RunEventActions(mark ? kPowerOn : kPowerOff);
    powered_ = mark;
}

} // namespace Velto
