#pragma once
// Actions that report game screens and named events to the event reporter, and the two
// platform hooks (the publisher's cross-promotion report and the native achievement dialog)
// that this platform lacks.
#include <memory>
#include <string>

#include "reflection/reference_ptr.h"
#include "hierarchy/hierarchy_object.h"
#include "scripting/action_logic.h"

namespace Velto {

// Each reports its screen when there is a reporter; true in every case.
class CFPReportShowAchievementsDialogAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    bool Execute() override;
};

class CFPReportShowHelpDialogAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    bool Execute() override;
};

class CFPReportOpenStrategyGuideAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    bool Execute() override;
};

// Reports "Event Name" with the live "Object"'s full path (none otherwise), as a session or
// a game event. True in every case.
class CFPReportCustomEventAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Execute() override;

    std::string eventName;
    reference_ptr<CHierarchyObject> object;
    bool sessionEvent = false;
};

// Hands the localised "Argument" to the publisher's report, which this platform does not
// have; false without a core or a locale system.
class CFPK4ReportAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Execute() override;

    std::string argument;
};

// The platform's own achievement dialog; there is none here, so it always answers false.
class CFPShowNativeAchievementDialogAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
};

} // namespace Velto
