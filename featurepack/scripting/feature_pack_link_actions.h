#pragma once
// Actions that open the newsletter sign-up and support requests, web and mail links, and a
// message box whose closing runs actions.
#include <cstdint>
#include <memory>
#include <string>

#include "reflection/reference_ptr.h"
#include "scripting/action_logic.h"

namespace Velto {

// Shows the newsletter sign-up and reports it; false without the service.
class CFPDisplayNewsletterAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    bool Execute() override;
    // The texts of the message the sign-up prepares.
    void CollectCodeResourceNames(std::vector<std::string>& sounds, std::vector<std::string>& textKeys) const override;
};

class CFPResetNewsletterAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    bool Execute() override;
};

// "Kind" 0, 1 or 2 picks the request; another kind asks for nothing.
class CFPSupportAction : public CActionLogic {
public:
    static constexpr const char* kKindName = "Kind";
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Execute() override;

    std::int32_t kind = 0;
};

// Recommends the game; a recommendation made raises an achievement event (7, 3) with the
// current game content's play time in units of ten seconds.
class CFPTellAFriendAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    bool Execute() override;
};

class CHierarchyObject2D;

// Drives a more-games screen when "K4 More Games" is one ("Action" 0 shows it, any other
// value hides it); otherwise asks the more-games service, false without one.
class CFPShowMoreGamesAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Execute() override;

    std::int32_t action = 0;
    reference_ptr<CHierarchyObject2D> screen;
};

// "URL" is a "game.json" key whose text is the address, or the address itself. Always true.
class CFPOpenURLAction : public CActionLogic {
public:
    static constexpr const char* kURLName = "URL";
    static constexpr const char* kInternalBrowserName = "Internal Browser";
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Execute() override;

    std::string url;
    // Kept for the data; links open in the player's own programs.
    bool internalBrowser = false;
};

// The fields as stored; true when the mail link opened.
class CFPSendMailAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Execute() override;

    std::string recipient;
    std::string subject;
    std::string message;
};

// Shows a box with the localised title, message and one button on the next dispatch of the
// message loop; each box's close runs "On Close Actions" once. Nothing while the scene
// fast-forwards.
class CFPShowMessageBoxAction : public CActionLogic {
public:
    static constexpr const char* kOnCloseActionsName = "On Close Actions";
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Execute() override;
    // The pressed button does not matter.
    virtual void OnClose(std::int32_t button);

    std::string title;
    std::string message;
    std::string button;
};

} // namespace Velto
