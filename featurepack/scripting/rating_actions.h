#pragma once
// Actions on the rating service: the rate prompt (the platform's own or an in-game dialog),
// and recording a rating, a ban, a reset or a significant event. False without the service.
#include <cstdint>
#include <memory>

#include "reflection/reference_ptr.h"
#include "scripting/action_logic.h"

namespace Velto {

class CDialog;

class CFPShowRatePromptAction : public CActionLogic {
public:
    static constexpr const char* kOnRatedActionsName = "On Rated Actions";
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Execute() override;
    // The platform prompt's answer: 0 runs "On Rated Actions", anything else cancels the
    // current scene's dialogs.
    void OnRateResult(std::int32_t result);

    bool useNativeDialog = true;
    reference_ptr<CDialog> targetDialog;
    bool showUntilRated = true;
};

class CFPRateAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    bool Execute() override;
};

class CFPBanRateAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    bool Execute() override;
};

class CFPResetRateMyAppAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    bool Execute() override;
};

class CFPNotifyAboutSignificantEventAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Execute() override;

    bool canPrompt = true;
};

} // namespace Velto
