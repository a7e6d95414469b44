#pragma once
// The one place game code announces player events to event tracking. Callers fetch the
// reporter from the engine core at the moment of the event and do nothing without one.
// A path may be null; "location" and "object" are its halves before and after the first ".".
#include <cstdint>
#include <memory>

namespace Velto {

class CHierarchyObject;

class IEventReporter {
public:
    virtual ~IEventReporter() = default;
    // "startnewgame": before the first session record of a new session, main game only.
    virtual void ReportStartNewGame() = 0;
    virtual void ReportShowHelpDialog() = 0;
    // With the current scene's name as the location while a game content is current.
    virtual void ReportShowAchievementsDialog() = 0;
    virtual void ReportEnterLocation(const char* path) = 0;
    virtual void ReportStartHo(const char* path) = 0;
    virtual void ReportStartHoGame(const char* path) = 0;
    // The integer arguments are play times in milliseconds unless said otherwise.
    virtual void ReportFinishHo(const char* path, std::int32_t milliseconds) = 0;
    virtual void ReportStartIhos(const char* path) = 0;
    virtual void ReportFinishIhos(const char* path, std::int32_t milliseconds) = 0;
    virtual void ReportHoMinigameUsed(const char* path, std::int32_t milliseconds) = 0;
    virtual void ReportFinishMinigame(const char* path, std::int32_t milliseconds) = 0;
    virtual void ReportSkipMinigame(const char* path, std::int32_t milliseconds) = 0;
    virtual void ReportStartMinigame(const char* path) = 0;
    // Silent while a location switch is pending.
    virtual void ReportSkipCutscene(const char* path, std::int32_t milliseconds) = 0;
    virtual void ReportStartCutscene(const char* path) = 0;
    virtual void ReportShowMap(const char* path) = 0;
    virtual void ReportSkipTutorial(const char* path) = 0;
    // session: a session record when set, a plain one otherwise.
    virtual void ReportCustomEventWithData(const char* eventName, const char* path, std::int32_t data,
                                           bool session) = 0;
    virtual void ReportCustomEvent(const char* eventName, const char* path, bool session) = 0;
    // The location name becomes the location, the item's path the object.
    virtual void ReportItemCollect(const char* itemPath, const char* locationName) = 0;
    virtual void ReportItemGoodUse(const char* objectPath, const char* locationName, std::int32_t milliseconds) = 0;
    virtual void ReportUseHint(const char* path, bool countsAsHint) = 0;
    virtual void ReportOpenDiary(const char* path) = 0;
    virtual void ReportOpenStrategyGuide() = 0;
    virtual void ReportShowRatePrompt(std::int32_t data) = 0;
    virtual void ReportRateAction() = 0;
    virtual void ReportVoiceOversEnabledChanged(bool enabled) = 0;
    virtual void ReportLeftHandedModeChanged(bool enabled) = 0;
    virtual void ReportDifficultyChanged(std::int32_t difficulty) = 0;
    virtual void ReportOpenNewsletter() = 0;
    // The first touch of the run: sent at once with the device record and whatever is queued.
    virtual void ReportTouchUsed() = 0;
    // The root of the project just loaded; the reporter keeps it weakly.
    virtual void SetProject(const std::shared_ptr<CHierarchyObject>& project) = 0;
};

// The engine core's reporter now, or null without a core or a reporter.
std::shared_ptr<IEventReporter> GetCoreEventReporter();

} // namespace Velto
