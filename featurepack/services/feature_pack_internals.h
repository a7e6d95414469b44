#pragma once
// What the feature-pack classes share: calls run a little later from the main thread's
// message loop, web and mail links opened in the player's programs, localized texts, message
// boxes with buttons of their own, and the stores of flags that outlive the game.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "featurepack/services/persistent_store.h"

namespace Velto {

// Runs the call once, from the message loop of this thread, once the delay has passed:
// never inside the caller, even for 0 ms. False, and nothing scheduled, for an empty call.
bool RunAfterDelay(std::function<void()> call, std::uint32_t delayMs);

// An address without "://" is taken as a web address and gets "http://" in front. Addresses
// of any scheme but http and https are refused (logged, false): the address may come from
// data the player can edit. The window stays as it is. internalBrowser has no effect here.
bool OpenURL(const std::string& address, bool internalBrowser);

// Opens "mailto:" with the percent-encoded recipient, then "body" and "subject" as its query,
// each only when given; the first parameter takes '?', the next '&'. True when it opened.
bool OpenMailTo(const char* recipient, const char* subject, const char* body);

// The engine's text for the key, or the key itself without a locale system.
std::string LocalizeText(const char* key);

// Joined captions are cut to this many bytes, their terminating zero included.
constexpr std::size_t kMessageBoxCaptionsCapacity = 260;

// Shows a modal box owned by the game window, one button per caption left to right, the last
// the default, on the next dispatch of this thread's message loop. The callback (when given)
// gets the pressed caption's index from 0, or -1 when the box was closed without a button.
// True when the box was scheduled.
bool ShowFeaturePackMessageBox(std::function<void(std::int32_t)> callback, const std::string& title,
                               const std::string& message, const std::vector<std::string>& captions);

// Shows the box now: the captions joined with '\n', and how many there were.
void MessageBoxCall(const std::function<void(std::int32_t)>& callback, const std::string& title,
                    const std::string& message, const std::string& joinedCaptions, std::int32_t count);

} // namespace Velto
