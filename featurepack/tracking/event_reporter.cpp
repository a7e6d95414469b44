/*
 * Turns game reports into the JSON fields inside a record and hands them to the hub's tracking
 * service. Apart from ReportTouchUsed, the fragments come from Base, Location or LocationWithData.
 * The usual routes are SendPlain, which needs only the service, SendSession, which also needs a
 * live project with suitable content, and SendAuto, which picks one of them by content kind. The
 * project is held weakly and supplies content kind, game time and scene name, so no session record
 * leaves before SetProject. The service may call back into ReportStartNewGame while it handles a
 * session record.
 */
#include "featurepack/tracking/event_reporter.h"

#include "core/feature_pack.h"
#include "core/kyve_interface.h"
#include "featurepack/tracking/event_tracking_service.h"
#include "game/project/project.h"
#include "hierarchy/hierarchy.h"
#include "reflection/rtti_cast.h"

namespace Velto {

namespace {

// Looked up anew for each send. A missing core, hub or service gives an empty pointer, and the
// callers then drop the event silently.
std::shared_ptr<IEventTrackingService> TrackingService() {
    IKyve* core = GetEngineCore();
    const std::shared_ptr<IFeaturePack> hub = core ? core->GetFeaturePack() : nullptr;
    return hub ? hub->GetEventTrackingService() : nullptr;
}

// Game content kinds whose events are no session's.
bool DropsSessionEvents(int kind) { return kind == 2 || kind == CProject::kNoGameContent; }

// Writes one name and value pair without a comma; the callers place those. The name goes in
// unescaped, so it must be plain text. Numbers become strings too: 1500 is written as
// "eventdata":"1500".
void AppendField(std::string& out, const char* name, const std::string& value) {
    out += '"';
    out += name;
    out += "\":\"";
    AppendJsonEscaped(out, value);
    out += '"';
}

// Cuts the path after the first underscore that follows the prefix: "Save01_Attic.Box" and
// "SaveCE01_Attic.Box" both become "Attic.Box". Without such an underscore the path stays whole.
std::string StripSavePrefix(std::string path) {
    if (path.rfind("Save", 0) != 0)
        return path;
    // The search starts two characters past "Save" or "SaveCE", so an underscore within those two
    // is passed over: "Save_Attic" is returned unchanged.
    const std::size_t from = path.rfind("SaveCE", 0) == 0 ? 8 : 6;
    const std::size_t underscore = path.find('_', from);
    return underscore == std::string::npos ? path : path.substr(underscore + 1);
}

} // namespace

// "Save01_Attic.Box.Lid" gives location "Attic" and object "Box.Lid", since later dots stay in the
// object. Without a dot the whole text is the location; null gives two empty halves.
CEventReporter::PathHalves CEventReporter::SplitPath(const char* path) {
    const std::string text = StripSavePrefix(path ? path : "");
    const std::size_t dot = text.find('.');
    if (dot == std::string::npos)
        return {text, std::string()};
    return {text.substr(0, dot), text.substr(dot + 1)};
}

void CEventReporter::SetProject(const std::shared_ptr<CHierarchyObject>& project) {
    project_ = DynamicCast<CProject>(project);
}

// A vanished project also reads as kind 0, which is a real kind for ReportStartNewGame. Where the
// difference matters, the methods lock the project themselves.
std::int32_t CEventReporter::GameContentKind() const {
    const std::shared_ptr<CProject> project = project_.lock();
    return project ? project->GetGameContentType() : 0;
}

std::string CEventReporter::Base(const char* event) const {
    std::string out;
    AppendField(out, "event", event ? event : "");
    out += ',';
    AppendField(out, "gamecontent", std::to_string(GameContentKind()));
    return out;
}

// A null path leaves out the location and object fields, while an empty one writes both with empty
// values.
std::string CEventReporter::Location(const char* event, const char* path) const {
    if (path == nullptr)
        return Base(event);
    const PathHalves halves = SplitPath(path);
    std::string out;
    AppendField(out, "event", event ? event : "");
    out += ',';
    AppendField(out, "location", halves.location);
    out += ',';
    AppendField(out, "object", halves.object);
    out += ',';
    AppendField(out, "gamecontent", std::to_string(GameContentKind()));
    return out;
}

// Unlike Location, this keeps the location and object fields for a null path, both empty. The
// settings reports rely on that to send a number without a place.
std::string CEventReporter::LocationWithData(const char* event, const char* path, std::int32_t data) const {
    const PathHalves halves = SplitPath(path);
    std::string out;
    AppendField(out, "event", event ? event : "");
    out += ',';
    AppendField(out, "location", halves.location);
    out += ',';
    AppendField(out, "object", halves.object);
    out += ',';
    AppendField(out, "eventdata", std::to_string(data));
    out += ',';
    AppendField(out, "gamecontent", std::to_string(GameContentKind()));
    return out;
}

std::string CEventReporter::CurrentSceneName() const {
    const std::shared_ptr<CProject> project = project_.lock();
    const std::shared_ptr<CHierarchy> scene = project ? project->GetCurrentScene() : nullptr;
    return scene ? scene->GetName() : std::string();
}

void CEventReporter::SendPlain(const std::string& fragment) {
    if (const std::shared_ptr<IEventTrackingService> tracking = TrackingService())
        tracking->TrackEvent(fragment);
}

// Drops the event without a project or with a content kind that has no session. The service
// applies its own conditions afterwards, such as a started session.
void CEventReporter::SendSession(const std::string& fragment) const {
    const std::shared_ptr<CProject> project = project_.lock();
    if (!project || DropsSessionEvents(project->GetGameContentType()))
        return;
    // The project's content value travels as the record's game time, narrowed to 32 bits.
    if (const std::shared_ptr<IEventTrackingService> tracking = TrackingService())
        tracking->TrackSessionEvent(fragment, static_cast<std::int32_t>(project->GetGameContentValue()));
}

// Kind 2 takes the session route here and is dropped by SendSession; it does not fall back to a
// plain record.
void CEventReporter::SendAuto(const std::string& fragment) const {
    const std::shared_ptr<CProject> project = project_.lock();
    if (project && project->GetGameContentType() != CProject::kNoGameContent)
        SendSession(fragment);
    else
        SendPlain(fragment);
}

// Puts the given location in front of the item's path and lets the usual split take it apart.
// "Attic" with "Save01_Hall.Key" joins to "Attic.Hall.Key": location "Attic", object "Hall.Key". A
// null data pointer leaves out the eventdata field.
void CEventReporter::SendItem(const char* event, const char* path, const char* locationName,
                              const std::int32_t* data) const {
    // The item's prefix must go before joining, because the later strip looks only at the start of
    // the joined text.
    const std::string joined = std::string(locationName ? locationName : "") + "." + StripSavePrefix(path ? path : "");
    SendSession(data ? LocationWithData(event, joined.c_str(), *data) : Location(event, joined.c_str()));
}

// Only content kind 0 reports a new game. It calls the service directly instead of using
// SendSession, so the game time is 0 whatever the project's content value is.
void CEventReporter::ReportStartNewGame() {
    const std::shared_ptr<CProject> project = project_.lock();
    if (!project || project->GetGameContentType() != 0)
        return;
    if (const std::shared_ptr<IEventTrackingService> tracking = TrackingService())
        tracking->TrackSessionEvent(Base("startnewgame"), 0);
}

void CEventReporter::ReportShowHelpDialog() { SendAuto(Base("showhelpdialog")); }

// Routes as SendAuto does, but the fragment differs too: only the session form names the current
// scene.
void CEventReporter::ReportShowAchievementsDialog() {
    const std::shared_ptr<CProject> project = project_.lock();
    if (project && project->GetGameContentType() != CProject::kNoGameContent) {
        const std::string scene = CurrentSceneName();
        SendSession(Location("showachievementsdialog", scene.c_str()));
    } else {
        SendPlain(Base("showachievementsdialog"));
    }
}

void CEventReporter::ReportEnterLocation(const char* path) { SendSession(Location("enterlocation", path)); }
void CEventReporter::ReportStartHo(const char* path) { SendSession(Location("startho", path)); }
// Uses the same event name as ReportStartHo, so the records do not tell the two apart.
void CEventReporter::ReportStartHoGame(const char* path) { SendSession(Location("startho", path)); }
void CEventReporter::ReportFinishHo(const char* path, std::int32_t milliseconds) {
    SendSession(LocationWithData("finishho", path, milliseconds));
}
void CEventReporter::ReportStartIhos(const char* path) { SendSession(Location("startihos", path)); }
void CEventReporter::ReportFinishIhos(const char* path, std::int32_t milliseconds) {
    SendSession(LocationWithData("finishihos", path, milliseconds));
}
void CEventReporter::ReportHoMinigameUsed(const char* path, std::int32_t milliseconds) {
    SendSession(LocationWithData("hominigameused", path, milliseconds));
}
void CEventReporter::ReportFinishMinigame(const char* path, std::int32_t milliseconds) {
    SendSession(LocationWithData("finishmg", path, milliseconds));
}
void CEventReporter::ReportSkipMinigame(const char* path, std::int32_t milliseconds) {
    SendSession(LocationWithData("skipmg", path, milliseconds));
}
void CEventReporter::ReportStartMinigame(const char* path) { SendSession(Location("startmg", path)); }

// While the project has a switch pending, a skipped cutscene is not reported.
void CEventReporter::ReportSkipCutscene(const char* path, std::int32_t milliseconds) {
    const std::shared_ptr<CProject> project = project_.lock();
    if (!project || project->IsSwitchPending())
        return;
    SendSession(LocationWithData("skipcutscene", path, milliseconds));
}

void CEventReporter::ReportStartCutscene(const char* path) { SendSession(Location("startcutscene", path)); }
void CEventReporter::ReportShowMap(const char* path) { SendSession(Location("showmap", path)); }
void CEventReporter::ReportSkipTutorial(const char* path) { SendSession(Location("skiptutorial", path)); }

// The session flag only picks the route; a session event still needs content that SendSession
// accepts.
void CEventReporter::ReportCustomEventWithData(const char* eventName, const char* path, std::int32_t data,
                                               bool session) {
    const std::string fragment = LocationWithData(eventName, path, data);
    if (session)
        SendSession(fragment);
    else
        SendPlain(fragment);
}

void CEventReporter::ReportCustomEvent(const char* eventName, const char* path, bool session) {
    const std::string fragment = Location(eventName, path);
    if (session)
        SendSession(fragment);
    else
        SendPlain(fragment);
}

void CEventReporter::ReportItemCollect(const char* itemPath, const char* locationName) {
    SendItem("itemcollect", itemPath, locationName, nullptr);
}

void CEventReporter::ReportItemGoodUse(const char* objectPath, const char* locationName, std::int32_t milliseconds) {
    SendItem("itemgooduse", objectPath, locationName, &milliseconds);
}

void CEventReporter::ReportUseHint(const char* path, bool countsAsHint) {
    SendSession(LocationWithData("usehint", path, countsAsHint ? 1 : 0));
}

void CEventReporter::ReportOpenDiary(const char* path) { SendSession(Location("opendiary", path)); }
void CEventReporter::ReportOpenStrategyGuide() { SendAuto(Base("openstrategyguide")); }

void CEventReporter::ReportShowRatePrompt(std::int32_t data) {
    // The scene name serves as the path, so a dot in it would split it into location and object.
    // Without a scene both fields are empty.
    const std::string scene = CurrentSceneName();
    SendAuto(LocationWithData("showrateprompt", scene.c_str(), data));
}

void CEventReporter::ReportRateAction() { SendAuto(Base("rateaction")); }
void CEventReporter::ReportVoiceOversEnabledChanged(bool enabled) {
    SendAuto(LocationWithData("voiceoversenabledchanged", nullptr, enabled ? 1 : 0));
}
void CEventReporter::ReportLeftHandedModeChanged(bool enabled) {
    SendAuto(LocationWithData("lefthandedmodechanged", nullptr, enabled ? 1 : 0));
}
void CEventReporter::ReportDifficultyChanged(std::int32_t difficulty) {
    SendAuto(LocationWithData("difficultychanged", nullptr, difficulty));
}
// Goes out plainly even during a game, so it carries no game time or session id.
void CEventReporter::ReportOpenNewsletter() { SendPlain(Base("opennewsletter")); }

void CEventReporter::ReportTouchUsed() {
    const std::shared_ptr<IEventTrackingService> tracking = TrackingService();
    if (!tracking)
        return;
    // The device record is queued unsent, so that it precedes the touch event and the final call
    // can send both together.
    tracking->TrackDeviceInfo(false);
    tracking->TrackEvent("\"event\":\"touchused\"");
    tracking->SendQueuedEvents();
}

} // namespace Velto
