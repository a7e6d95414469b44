#pragma once
// The game's event reporter as the game's own classes reach it. The reporter lives in the
// feature pack, above the game, and installs itself here; until then the slot is empty and
// nothing is reported. The reporter applies its own suppress condition.
#include <cstdint>
#include <string>

namespace Velto {

class IEventReporter {
public:
    virtual ~IEventReporter() = default;
    // "startcutscene" with the invoker's full path.
    virtual void ReportStartCutscene(const std::string& path) = 0;
    // "skipcutscene" with the path and the milliseconds since its start.
    virtual void ReportSkipCutscene(const std::string& path, std::uint32_t milliseconds) = 0;
    // "startmg" with the minigame's full path.
    virtual void ReportStartMinigame(const std::string& /*path*/) {}
    // "finishmg" with the path and the minigame's elapsed milliseconds.
    virtual void ReportFinishMinigame(const std::string& /*path*/, std::int32_t /*milliseconds*/) {}
    // "skipmg" with the path and the elapsed milliseconds less the par time's.
    virtual void ReportSkipMinigame(const std::string& /*path*/, std::int32_t /*milliseconds*/) {}
    // "startho" with the hidden-object instance's full path.
    virtual void ReportStartHO(const std::string& /*path*/) {}
    // "finishho" with the path and the instance's reported play milliseconds.
    virtual void ReportFinishHO(const std::string& /*path*/, std::int32_t /*milliseconds*/) {}
    // "startihos" with the interactive hidden-object game's full path.
    virtual void ReportStartIHOS(const std::string& /*path*/) {}
    // "finishihos" with the path and the game's play milliseconds.
    virtual void ReportFinishIHOS(const std::string& /*path*/, std::int32_t /*milliseconds*/) {}
    // "hominigameused" with the path and the minigame's milliseconds.
    virtual void ReportHOMinigameUsed(const std::string& /*path*/, std::int32_t /*milliseconds*/) {}
    // "itemcollect" with the collected item's name and the name of its inventory's hierarchy.
    virtual void ReportItemCollected(const std::string& /*itemName*/, const std::string& /*hierarchyName*/) {}
    // "opendiary" with the diary's path up to its first ".".
    virtual void ReportOpenDiary(const std::string& /*path*/) {}
    // "openstrategyguide".
    virtual void ReportOpenStrategyGuide() {}
};

// Null while none is installed; the installer clears the slot before it goes away.
IEventReporter* GetEventReporter();
void SetEventReporter(IEventReporter* reporter);

} // namespace Velto
