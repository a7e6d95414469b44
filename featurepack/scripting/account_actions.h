#pragma once
// Actions that log the player in to and out of an online service, and post a text to the
// social network for them. This platform has none of those services: the hub answers empty.
#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "hierarchy/hierarchy_object.h"
#include "reflection/reference_ptr.h"
#include "scripting/action_logic.h"

namespace Velto {

class CAchievementItemPanel;

// Logs in to the credentials service of kind "Service" and runs "On Success Actions" or
// "On Failure Actions" on its answer, which may come before Execute returns. A run while
// a login of this action is pending is refused.
class CFPServiceLoginAction : public CActionLogic {
public:
    static constexpr const char* kOnSuccessName = "On Success Actions";
    static constexpr const char* kOnFailureName = "On Failure Actions";
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Execute() override;
    virtual void OnLoginResult(bool success, const std::string& userName);

    bool IsLoginPending() const { return loginPending_; }

    std::int32_t service = 0;
    reference_ptr<CHierarchyObject> usernameLabel;

private:
    bool loginPending_ = false;
};

// False without the service.
class CFPServiceLogoutAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Execute() override;

    std::int32_t service = 0;
};

// The text of "Message" ("json:KEY" or a locale key) with every "[Username]" replaced.
std::string BuildSocialPostText(const std::string& message, const std::string& userName);

// Posts every run; with an "Achievement" panel the answer marks it posted and runs a group.
class CFPPostToFacebookAction : public CActionLogic {
public:
    static constexpr const char* kOnSuccessName = "On Success Actions";
    static constexpr const char* kOnFailureName = "On Failure Actions";
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Execute() override;
    virtual void OnPostResult(const std::string& result);

    std::string message;
    reference_ptr<CAchievementItemPanel> achievement;
};

// Posts at most once per "Key". The marks live for the run only: there is no lasting store.
class CFPPostOnceToFacebookAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Execute() override;
    // Forgets every mark (tests start afresh).
    static void ForgetPostedKeys();

    std::string key;
    std::string message;
};

} // namespace Velto
