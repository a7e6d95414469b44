/*
 * Queues event records as finished JSON text and joins them into batches for the sender. Init
 * decides whether this installation is tracked, and StartSession supplies the id that session
 * records need. TrackEvent and TrackSessionEvent wrap a caller's fragment and pass it to Append,
 * which tries to send once the queue is long enough. A batch leaves only with user id, app id and
 * version known; until then records wait, up to a limit that ends tracking.
 */
#include "featurepack/tracking/event_tracking_service.h"

#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

#include "core/engine_core_access.h"
#include "core/event_reporter_interface.h"
#include "core/kyve_interface.h"
#include "core/platform_helpers.h"
#include "io/json_manager.h"

namespace Velto {

void AppendJsonEscaped(std::string& out, const std::string& text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof(escaped), "\\u%04x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
}

namespace {

void AppendQuoted(std::string& out, const char* key, const std::string& value) {
    out += '"';
    out += key;
    out += "\":\"";
    AppendJsonEscaped(out, value);
    out += '"';
}

} // namespace

// Values found here take precedence: Init fills in only those still empty.
EventTrackingService::EventTrackingService() {
    IKyve* core = GetEngineCore();
    if (const std::shared_ptr<IJSONManager> json = core ? core->GetJSONManager() : nullptr) {
        appVersion_ = json->GetString("version");
        appId_ = json->GetString("AppID");
    }
}

void EventTrackingService::Init(const std::string& userId, const std::string& appId, const std::string& appVersion,
                                bool enabled, std::uint32_t trackedPercentage, std::uint32_t reportingEndLow,
                                std::uint32_t reportingEndHigh) {
    enabled_ = false;
    userId_ = userId;
    enabled_ = enabled;
    if (appVersion_.empty())
        appVersion_ = appVersion;
    if (appId_.empty())
        appId_ = appId;
    // With a percentage of 0 or an id of at most two characters, neither the sampling nor the end
    // date is applied, and the given flag stands.
    if (!enabled_ || trackedPercentage == 0 || userId_.size() <= 2)
        return;
    // The id's last two digits, skipping the separators before the last one.
    std::uint32_t tens = 0;
    // For "1:4:7" the loop skips the colon and finds 4, which with the final 7 makes 47. The first
    // character is never looked at.
    for (std::size_t i = userId_.size() - 2; i > 0; --i) {
        if (userId_[i] != ':') {
            tens = static_cast<std::uint32_t>(userId_[i] - '0') * 10u;
            break;
        }
    }
    const std::uint32_t units = static_cast<std::uint32_t>(userId_.back() - '0');
    // The same id gives the same number at each start, so an installation stays in or out while
    // the percentage is unchanged. 47 is tracked at 50 percent but not at 47.
    enabled_ = tens + units < trackedPercentage;
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    // An end of 0 means no end, and the end second itself is still tracked.
    const std::int64_t end =
        static_cast<std::int64_t>((static_cast<std::uint64_t>(reportingEndHigh) << 32) | reportingEndLow);
    if (enabled_ && end != 0 && Now() > end)
        enabled_ = false;
}

// The start of a new game is not recorded here; the flag waits for the first session event.
void EventTrackingService::StartSession(const std::string& sessionId, bool newSession) {
    sessionId_ = sessionId;
    TrackDeviceInfo(true);
    newSession_ = newSession;
}

std::int64_t EventTrackingService::Now() const { return static_cast<std::int64_t>(std::time(nullptr)); }

std::string EventTrackingService::TimeStamp() const {
    const std::time_t now = std::time(nullptr);
    char text[64] = {};
    // If the local time cannot be had, the zeroed buffer gives an empty stamp.
    if (const std::tm* local = std::localtime(&now))
        std::strftime(text, sizeof(text), "%Y-%m-%d %H:%M:%S", local);
    return text;
}

void EventTrackingService::Append(std::string record) {
    queue_.push_back(std::move(record));
    // While a batch cannot leave, the queue keeps its records and each further one tries again.
    if (queue_.size() >= kBatchRecords)
        SendQueuedEvents();
}

// The fragment is inserted as it is, so it must be valid JSON members with their values already
// escaped.
void EventTrackingService::TrackEvent(const std::string& fragment) {
    if (!enabled_)
        return;
    std::string record;
    record.reserve(fragment.size() + 48);
    record += "{\"data\":{";
    record += fragment;
    record += "},\"timestamp\":\"";
    record += TimeStamp();
    record += "\"}";
    Append(std::move(record));
}

void EventTrackingService::TrackSessionEvent(const std::string& fragment, std::int32_t gameTime) {
    if (!enabled_ || sessionId_.empty())
        return;
    if (newSession_) {
        // Cleared before the callback, because ReportStartNewGame enters this method again and
        // would otherwise recurse without end. It stays cleared even if no start record results.
        newSession_ = false;
        // The reporter's record comes back through here, so it is queued first.
        IKyve* core = GetEngineCore();
        if (const std::shared_ptr<IEventReporter> reporter = core ? core->GetEventReporter() : nullptr)
            reporter->ReportStartNewGame();
    }
    std::string record;
    record.reserve(fragment.size() + sessionId_.size() + 80);
    record += "{\"data\":{";
    record += fragment;
    record += "},\"timestamp\":\"";
    record += TimeStamp();
    record += "\",\"gametime\":\"";
    record += std::to_string(gameTime);
    record += "\",\"sessionid\":\"";
    AppendJsonEscaped(record, sessionId_);
    record += "\"}";
    Append(std::move(record));
}

void EventTrackingService::SendQueuedEvents() {
    // Desktop systems can always send.
    if (enabled_) {
        if (queue_.empty() || userId_.empty() || appVersion_.empty() || appId_.empty()) {
            // Records that can never leave do not pile up for the whole run.
            if (queue_.size() >= kDropRecords) {
                // At 200 waiting records the queue is emptied and tracking goes off, so later
                // events are ignored until Init or EnableAndTrackDeviceInfo turns it on again.
                queue_.clear();
                enabled_ = false;
            }
            return;
        }
        // Only a size estimate to avoid regrowth: 96 covers the fixed text, and each record gets
        // one more byte for its comma. Escaped ids may still make the string grow.
        std::size_t size = 96 + userId_.size() + appId_.size() + appVersion_.size();
        for (const std::string& record : queue_)
            size += record.size() + 1;
        std::string batch;
        batch.reserve(size);
        batch += '{';
        AppendQuoted(batch, "trackver", kTrackingVersion);
        batch += ',';
        AppendQuoted(batch, "userid", userId_);
        batch += ',';
        AppendQuoted(batch, "appid", appId_);
        batch += ',';
        AppendQuoted(batch, "appver", appVersion_);
        batch += ",\"events\":[";
        bool first = true;
        // Records leave oldest first, and the queue is already empty when the batch is handed
        // over.
        while (!queue_.empty()) {
            if (!first)
                batch += ',';
            first = false;
            batch += queue_.front();
            queue_.pop_front();
        }
        batch += "]}";
        SendBatchAsync(batch);
        return;
    }
    if (queue_.size() >= kDropRecords) {
        queue_.clear();
        enabled_ = false;
    }
}

// Overrides whatever Init decided from percentage and end date.
void EventTrackingService::EnableAndTrackDeviceInfo() {
    enabled_ = true;
    TrackDeviceInfo(true);
}

// Runs its work once per service object, however often sessions start or touches are reported.
void EventTrackingService::TrackDeviceInfo(bool sendNow) {
    if (deviceInfoSent_)
        return;
    IKyve* core = GetEngineCore();
    const std::string language = core ? core->GetCurrentLanguage() : std::string();
    int width = 0, height = 0, maxWidth = 0, maxHeight = 0;
    GetScreenMetrics(core ? core->GetHost() : nullptr, width, height, maxWidth, maxHeight);
    std::vector<std::string> systemLanguages;
    GetSystemLanguages(systemLanguages);
    const std::pair<const char*, std::string> entries[] = {
        {"architecture", GetArchitectureName()},
        {"devicename", GetDeviceModelName()},
        {"language", language},
        {"osname", GetOSName()},
        {"osversion", GetOSVersionName()},
        {"resolution", std::to_string(width) + "x" + std::to_string(height)},
        {"systemlang", systemLanguages.empty() ? std::string() : systemLanguages.front()},
    };
    std::string fragment = "\"event\":\"devinfo\"";
    for (const auto& [key, value] : entries) {
        // Unknown details are left out instead of sent empty. The resolution is never left out, as
        // its text holds at least the "x".
        if (value.empty())
            continue;
        fragment += ',';
        AppendQuoted(fragment, key, value);
    }
    TrackEvent(fragment);
    if (sendNow)
        SendQueuedEvents();
    deviceInfoSent_ = true;
}

} // namespace Velto
