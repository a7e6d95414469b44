#pragma once
// CHOSurvey: a panel for play tests of hidden-object scenes. Once entered it sits under the
// HUD, turns every click on a hidden-object item into a question shown in the panel, and
// appends each answer to a semicolon-separated log in the working directory before the item
// is picked. Returning to the location it was placed in adds "Survey_" games to scenes whose
// games are used up.
#include "core/kyve_guid.h"
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <utility>

namespace Velto {

class CHierarchySwitcher;
class CHOItemBase;
struct SEventCallInfo;

class CHOSurvey : public CPanel {
public:
    CHOSurvey();
    ~CHOSurvey() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // The survey that loaded last, while it lives.
    static std::shared_ptr<CHOSurvey> GetActiveSurvey();

    void OnLoaded() override;
    void OnEnter() override;
    void Update(float seconds) override;

    virtual void ShowPanel(std::shared_ptr<CHierarchyObject> clicked);
    virtual void LogSurvey(std::shared_ptr<CHierarchyObject> button);
    virtual bool IsSurveyMode() const { return surveyMode_; }
    virtual void RefreshSurveyRounds(bool checkOnly);
    virtual bool EnsureSurveyRound(const std::shared_ptr<CHierarchyObject>& scene, bool checkOnly,
                                   const std::shared_ptr<CHierarchySwitcher>& switcher);

    void HookSceneItems();
    // (found, all) of the scene's hidden-object items.
    static std::pair<std::int32_t, std::int32_t> CountSceneItems(const std::shared_ptr<CHierarchyObject>& scene);

    // "SL_<owner, first 25 bytes, made one safe path component>_<seconds>.csv".
    static std::string MakeLogFileName(const std::string& ownerName, std::time_t seconds);
    // One log line, LF-terminated; the names are quoted with embedded quotes doubled.
    static std::string FormatLogLine(std::int64_t calendarSeconds, double hierarchySeconds, double sinceLast,
                                     const std::string& scene, const std::string& item, const std::string& answer,
                                     std::int32_t clicks);

    const std::string& GetLogFileName() const { return logFileName_; }
    std::int32_t GetClickCount() const { return clickCount_; }
    const std::string& GetSceneName() const { return sceneName_; }
    std::shared_ptr<CHOItemBase> GetCurrentItem() const { return currentItem_; }

private:
    void ShowPanelFromEvent(const SEventCallInfo& info, vec2 position);
    void LogSurveyFromEvent(const SEventCallInfo& info, vec2 position);
    CHierarchy* CurrentHierarchy() const;
    std::string SceneNameOf(const CHierarchy* hierarchy) const;
    double HierarchyTime() const;

    reference_ptr<CHierarchyObject> imagePanel_;
    reference_ptr<CHierarchyObject> nameLabel_;
    reference_ptr<CHierarchyObject> dialog_;
    std::shared_ptr<CHOItemBase> currentItem_;
    std::string sceneName_;
    std::string itemName_;
    std::string logFileName_;
    bool surveyMode_ = false;
    std::int32_t clickCount_ = 0;
    double lastAnswerTime_ = 0.0;
    KYVE_GUID origin_{};
};

} // namespace Velto
