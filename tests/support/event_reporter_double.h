#pragma once
// Event reporters for tests: one whose every report does nothing, for doubles that watch a
// few, and one that puts itself into a null engine core's slot for its lifetime.
#include <cstdint>
#include <memory>
#include <string>

#include "core/event_reporter_interface.h"
#include "core/service_creators.h"
#include "support/null_engine_core.h"

namespace Velto::Test {

class NullEventReporter : public IEventReporter {
public:
    void ReportStartNewGame() override {}
    void ReportShowHelpDialog() override {}
    void ReportShowAchievementsDialog() override {}
    void ReportEnterLocation(const char*) override {}
    void ReportStartHo(const char*) override {}
    void ReportStartHoGame(const char*) override {}
    void ReportFinishHo(const char*, std::int32_t) override {}
    void ReportStartIhos(const char*) override {}
    void ReportFinishIhos(const char*, std::int32_t) override {}
    void ReportHoMinigameUsed(const char*, std::int32_t) override {}
    void ReportFinishMinigame(const char*, std::int32_t) override {}
    void ReportSkipMinigame(const char*, std::int32_t) override {}
    void ReportStartMinigame(const char*) override {}
    void ReportSkipCutscene(const char*, std::int32_t) override {}
    void ReportStartCutscene(const char*) override {}
    void ReportShowMap(const char*) override {}
    void ReportSkipTutorial(const char*) override {}
    void ReportCustomEventWithData(const char*, const char*, std::int32_t, bool) override {}
    void ReportCustomEvent(const char*, const char*, bool) override {}
    void ReportItemCollect(const char*, const char*) override {}
    void ReportItemGoodUse(const char*, const char*, std::int32_t) override {}
    void ReportUseHint(const char*, bool) override {}
    void ReportOpenDiary(const char*) override {}
    void ReportOpenStrategyGuide() override {}
    void ReportShowRatePrompt(std::int32_t) override {}
    void ReportRateAction() override {}
    void ReportVoiceOversEnabledChanged(bool) override {}
    void ReportLeftHandedModeChanged(bool) override {}
    void ReportDifficultyChanged(std::int32_t) override {}
    void ReportOpenNewsletter() override {}
    void ReportTouchUsed() override {}
    void SetProject(const std::shared_ptr<CHierarchyObject>&) override {}
};

// A null path as the text "(null)".
inline std::string PathText(const char* path) { return path ? path : "(null)"; }

// The core's reporter while it lives; the one before comes back after.
class InstalledEventReporter : public NullEventReporter {
public:
    explicit InstalledEventReporter(NullEngineCore& core) : core_(core), previous_(core.eventReporter) {
        core_.eventReporter = std::shared_ptr<IEventReporter>(this, [](IEventReporter*) {});
    }
    ~InstalledEventReporter() override { core_.eventReporter = previous_; }
    InstalledEventReporter(const InstalledEventReporter&) = delete;
    InstalledEventReporter& operator=(const InstalledEventReporter&) = delete;

private:
    NullEngineCore& core_;
    std::shared_ptr<IEventReporter> previous_;
};

// The reporter the next engine core made from the global creators takes in place of its own.
template <class Reporter>
std::shared_ptr<Reporter> ReporterForNextCore() {
    const auto reporter = std::make_shared<Reporter>();
    GetServiceCreators().eventReporter.create = [reporter](const SServiceContext&) -> std::shared_ptr<IEventReporter> {
        return reporter;
    };
    return reporter;
}

} // namespace Velto::Test
