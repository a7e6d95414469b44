#pragma once
// The tracking session of one playthrough, kept in the scene tree so that it is saved and
// loaded with the game: a new object starts a new session, a loaded one continues its own.
#include <memory>
#include <string>

#include "hierarchy/hierarchy_object.h"

namespace Velto {

class CEventTrackingSession : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Outside a load: a fresh id when there is none, then the session starts.
    void OnCreated(bool createdWhileLoading) override;
    void OnLoaded() override;
    // Nothing without an id, a hub or its tracking service.
    void StartTrackingSession(bool newSession);

    const std::string& GetSessionId() const { return sessionId; }
    void SetSessionId(const std::string& id) { sessionId = id; }

    std::string sessionId;
};

} // namespace Velto
