/*
 * Ties a tracking session to an object in the scene tree. Creation and loading both end in
 * StartTrackingSession, which passes the id to the hub's tracking service; only an object that had
 * to make its own id announces a new session.
 */
#include "featurepack/tracking/event_tracking_session.h"

#include "core/feature_pack.h"
#include "core/kyve_guid.h"
#include "core/kyve_interface.h"
#include "core/value_text.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CEventTrackingSession, CHierarchyObject, "CEventTrackingSession", 0);

bool CEventTrackingSession::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CEventTrackingSession;
    // Run-time state: saved with the game, not authored.
    const std::shared_ptr<CClassField> field =
        classInfo->AddField(CreateStringField("", "Session ID", VELTO_FIELD_OFFSET(C, sessionId)));
    return field != nullptr && ApplyFieldFlags(field, kFieldFlagReported) != nullptr;
}

// An id set beforehand is kept, and the session then counts as continued.
void CEventTrackingSession::OnCreated(bool createdWhileLoading) {
    CHierarchyObject::OnCreated(createdWhileLoading);
    // A load follows with OnLoaded.
    if (createdWhileLoading)
        return;
    bool newSession = false;
    if (sessionId.empty()) {
        sessionId = FormatGuid(CreateGuid());
        newSession = true;
    }
    StartTrackingSession(newSession);
}

void CEventTrackingSession::OnLoaded() {
    CHierarchyObject::OnLoaded();
    // Passing false keeps a loaded game from being reported as a new one. A save without an id
    // starts no session, since none is made here.
    StartTrackingSession(false);
}

void CEventTrackingSession::StartTrackingSession(bool newSession) {
    if (sessionId.empty())
        return;
    IKyve* core = GetEngineCore();
    const std::shared_ptr<IFeaturePack> hub = core ? core->GetFeaturePack() : nullptr;
    if (const std::shared_ptr<IEventTrackingService> tracking = hub ? hub->GetEventTrackingService() : nullptr)
        tracking->StartSession(sessionId, newSession);
}

} // namespace Velto
