/*
 * Helpers shared by the feature services: delayed calls, links, localized texts and message boxes.
 * Delayed calls rest on Win32 thread timers and a locked map from timer id to function, so they
 * run only while the scheduling thread pumps messages. The message box builds on this: it
 * schedules itself with no delay and opens from the timer, after the caller has returned. Web and
 * mail links both end in OpenExternal, after the address has been checked or encoded.
 */
#include "featurepack/services/feature_pack_internals.h"

#include <cstring>
#include <map>
#include <mutex>
#include <utility>

#include "core/engine_core_access.h"
#include "core/host.h"
#include "core/kyve_interface.h"
#include "core/log.h"
#include "core/platform_helpers.h"
#include "core/string_utils.h"
#include "io/locale_system.h"
#include "platform/kits/xmessagebox/xmessagebox.h"
#include "platform/win32/win32_window.h"

namespace Velto {
namespace {

// The lock guards the map because different threads may schedule calls; each call still runs on
// the thread that scheduled it.
struct DelayedCalls {
    std::mutex lock;
    std::map<UINT_PTR, std::function<void()>> pending;
};

DelayedCalls& Registry() {
    static DelayedCalls calls;
    return calls;
}

void DelayedCallTimerProc(HWND, UINT, UINT_PTR id, DWORD) {
    // A Win32 timer repeats until it is killed. Killing it first keeps it from firing again while
    // the call runs, for instance during a modal box.
    KillTimer(nullptr, id);
    std::function<void()> call;
    {
        DelayedCalls& registry = Registry();
        std::lock_guard<std::mutex> guard(registry.lock);
        auto found = registry.pending.find(id);
        // A timer message already in the queue can still arrive after KillTimer; with no entry
        // left there is nothing to run.
        if (found == registry.pending.end())
            return;
        // Moved out so that the call runs after the lock is released. The mutex is not recursive,
        // and a call that schedules another through RunAfterDelay would otherwise lock it twice.
        call = std::move(found->second);
        registry.pending.erase(found);
    }
    call();
}

std::string LowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// At most the capacity less the zero; a cut inside a UTF-8 sequence goes back to its start.
std::string CutToCapacity(const std::string& joined) {
    const std::size_t limit = kMessageBoxCaptionsCapacity - 1;
    if (joined.size() <= limit)
        return joined;
    std::size_t end = limit;
    // With a capacity of 260 the limit is 259. If a two-byte character occupies bytes 258 and 259,
    // byte 259 is a continuation byte, so the cut moves back to 258 and drops the whole character.
    while (end > 0 && (static_cast<unsigned char>(joined[end]) & 0xC0) == 0x80)
        --end;
    return joined.substr(0, end);
}

} // namespace

bool RunAfterDelay(std::function<void()> call, std::uint32_t delayMs) {
    if (!call)
        return false;
    DelayedCalls& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.lock);
    // Without a window, SetTimer ignores the id passed in and returns a new one, which becomes the
    // map key. Zero means failure, and nothing is stored.
    const UINT_PTR id = SetTimer(nullptr, 0, delayMs, &DelayedCallTimerProc);
    if (id == 0)
        return false;
    registry.pending[id] = std::move(call);
    return true;
}

bool OpenURL(const std::string& address, bool) {
    const std::size_t schemeEnd = address.find("://");
    if (schemeEnd == std::string::npos)
        return OpenExternal("http://" + address, false);
    // Only this copy is lowered, so "HTTPS" is accepted while the address is opened as it was
    // written.
    const std::string scheme = LowerAscii(address.substr(0, schemeEnd));
    if (scheme != "http" && scheme != "https") {
        VELTO_LOG(LogWarning, "Refused to open a %s address: only web addresses are opened",
                  Quoted(scheme.substr(0, 32)).c_str());
        return false;
    }
    return OpenExternal(address, false);
}

bool OpenMailTo(const char* recipient, const char* subject, const char* body) {
    std::string link = "mailto:";
    if (recipient)
        link += UrlEncode(recipient);
    char separator = '?';
    // Null leaves the parameter out; an empty string still adds it with an empty value.
    if (body) {
        link += separator;
        link += "body=" + UrlEncode(body);
        separator = '&';
    }
    if (subject) {
        link += separator;
        link += "subject=" + UrlEncode(subject);
    }
    return OpenExternal(link, false);
}

std::string LocalizeText(const char* key) {
    if (!key)
        return {};
    IKyve* core = GetEngineCore();
    const std::shared_ptr<ILocaleSystem> locale = core ? core->GetLocaleSystem() : nullptr;
    if (locale)
        return locale->GetText(key);
    return key;
}

bool ShowFeaturePackMessageBox(std::function<void(std::int32_t)> callback, const std::string& title,
                               const std::string& message, const std::vector<std::string>& captions) {
    std::string joined;
    for (std::size_t i = 0; i < captions.size(); ++i) {
        if (i > 0)
            joined += '\n';
        joined += captions[i];
    }
    const auto count = static_cast<std::int32_t>(captions.size());
    // The texts are captured by value because the caller's strings may be gone when the timer
    // fires.
    return RunAfterDelay(
        [callback = std::move(callback), title, message, joined, count] {
            MessageBoxCall(callback, title, message, joined, count);
        },
        0);
}

void MessageBoxCall(const std::function<void(std::int32_t)>& callback, const std::string& title,
                    const std::string& message, const std::string& joinedCaptions, std::int32_t count) {
    XMSGBOXPARAMS params;
    params.dwOptions = 3;
    const std::string buttons = CutToCapacity(joinedCaptions);
    std::memcpy(params.szCustomButtons, buttons.c_str(), buttons.size() + 1);
    HWND owner = nullptr;
    if (IKyve* core = GetEngineCore())
        if (IHost* host = core->GetHost())
            owner = host->GetWindowHandle();
    // The default button is a zero-based index: three captions give 2, the last one. No captions
    // leave the style at 0.
    const UINT style = count >= 1 ? static_cast<UINT>(count - 1) << kXMessageBoxDefaultButtonShift : 0;
    const int result = XMessageBox(owner, message.c_str(), title.c_str(), style, &params);
    // Custom buttons answer from IDCUSTOM1 on; anything else is a box closed without one.
    const int index = (result & 0xFF) - IDCUSTOM1;
    if (callback)
        callback(result >= IDCUSTOM1 && index < count ? index : -1);
}

} // namespace Velto
