#pragma once
// The game's events as records of the hub's tracking service: each report becomes the inside
// of a record's "data" object, every inserted text escaped as a JSON string, and goes out
// plainly, as a session record, or as a session record only while a game content is current.
#include <cstdint>
#include <memory>
#include <string>

#include "core/event_reporter_interface.h"

namespace Velto {

class CProject;
class IEventTrackingService;

class CEventReporter final : public IEventReporter {
public:
    void ReportStartNewGame() override;
    void ReportShowHelpDialog() override;
    void ReportShowAchievementsDialog() override;
    void ReportEnterLocation(const char* path) override;
    void ReportStartHo(const char* path) override;
    void ReportStartHoGame(const char* path) override;
    void ReportFinishHo(const char* path, std::int32_t milliseconds) override;
    void ReportStartIhos(const char* path) override;
    void ReportFinishIhos(const char* path, std::int32_t milliseconds) override;
    void ReportHoMinigameUsed(const char* path, std::int32_t milliseconds) override;
    void ReportFinishMinigame(const char* path, std::int32_t milliseconds) override;
    void ReportSkipMinigame(const char* path, std::int32_t milliseconds) override;
    void ReportStartMinigame(const char* path) override;
    void ReportSkipCutscene(const char* path, std::int32_t milliseconds) override;
    void ReportStartCutscene(const char* path) override;
    void ReportShowMap(const char* path) override;
    void ReportSkipTutorial(const char* path) override;
    void ReportCustomEventWithData(const char* eventName, const char* path, std::int32_t data,
                                   bool session) override;
    void ReportCustomEvent(const char* eventName, const char* path, bool session) override;
    void ReportItemCollect(const char* itemPath, const char* locationName) override;
    void ReportItemGoodUse(const char* objectPath, const char* locationName, std::int32_t milliseconds) override;
    void ReportUseHint(const char* path, bool countsAsHint) override;
    void ReportOpenDiary(const char* path) override;
    void ReportOpenStrategyGuide() override;
    void ReportShowRatePrompt(std::int32_t data) override;
    void ReportRateAction() override;
    void ReportVoiceOversEnabledChanged(bool enabled) override;
    void ReportLeftHandedModeChanged(bool enabled) override;
    void ReportDifficultyChanged(std::int32_t difficulty) override;
    void ReportOpenNewsletter() override;
    void ReportTouchUsed() override;
    void SetProject(const std::shared_ptr<CHierarchyObject>& project) override;

    // A path's location and object: a "Save..._" prefix dropped, then split at the first ".".
    struct PathHalves {
        std::string location;
        std::string object;
    };
    static PathHalves SplitPath(const char* path);

private:
    std::int32_t GameContentKind() const;
    std::string Base(const char* event) const;
    std::string Location(const char* event, const char* path) const;
    std::string LocationWithData(const char* event, const char* path, std::int32_t data) const;
    std::string CurrentSceneName() const;

    static void SendPlain(const std::string& fragment);
    void SendSession(const std::string& fragment) const;
    void SendAuto(const std::string& fragment) const;
    void SendItem(const char* event, const char* path, const char* locationName, const std::int32_t* data) const;

    std::weak_ptr<CProject> project_;
};

} // namespace Velto
