#pragma once
// The engine's reports of player events to event tracking. Every report does nothing
// here; a tracking service overrides the ones it sends. Without a reporter nothing is
// reported.
#include <cstdint>
#include <string>

namespace Velto {

class CEventReporter {
public:
    virtual ~CEventReporter() = default;
    // "startnewgame": tracked before the first session record of a new session.
    virtual void ReportStartNewGame() {}
    // "difficultychanged"
    virtual void ReportDifficultyChanged(std::int32_t /*difficulty*/) {}
    // "voiceoversenabledchanged"
    virtual void ReportVoiceoversEnabledChanged(bool /*enabled*/) {}
    // "lefthandedmodechanged"
    virtual void ReportLeftHandedModeChanged(bool /*enabled*/) {}
    // "itemgooduse": the item's full path, the hierarchy's name and its running time.
    virtual void ReportItemGoodUse(const std::string& /*itemPath*/, const std::string& /*hierarchyName*/,
                                   std::int32_t /*milliseconds*/) {}
    // "usehint": the full path of what the hint points at (empty when it points at nothing
    // with a path) and whether that object counts as a hint.
    virtual void ReportUseHint(const std::string& /*targetPath*/, bool /*countsAsHint*/) {}
    // "showmap": the full path of the game map shown.
    virtual void ReportShowMap(const std::string& /*mapPath*/) {}
    // "skiptutorial": the full path of the tutorial step skipped.
    virtual void ReportSkipTutorial(const std::string& /*tutorialPath*/) {}
    // "itemcollect": the item's full path and the name of its hierarchy's location (empty
    // when there is none).
    virtual void ReportItemCollect(const std::string& /*itemPath*/, const std::string& /*locationName*/) {}
};

} // namespace Velto
