#pragma once
// The codes every achievement event carries: its category (the event id), its type (the event
// kind) and its attribute (the value).
#include <cstdint>

namespace Velto::AchievementCodes {

// Categories.
inline constexpr std::int32_t kAchievement = 1;
inline constexpr std::int32_t kHOTap = 2;
inline constexpr std::int32_t kSocial = 3;
inline constexpr std::int32_t kGameContent = 4;
inline constexpr std::int32_t kHOInstance = 5;
inline constexpr std::int32_t kHint = 6;
inline constexpr std::int32_t kInventoryItem = 7;
inline constexpr std::int32_t kLocation = 8;
inline constexpr std::int32_t kMinigame = 9;
inline constexpr std::int32_t kPlayerProfile = 10;
inline constexpr std::int32_t kCutscene = 11;

// Types.
inline constexpr std::int32_t kContextOpened = 1;
inline constexpr std::int32_t kContextClosed = 2;
inline constexpr std::int32_t kInstanceStarted = 3;
inline constexpr std::int32_t kInstanceEnded = 4;
inline constexpr std::int32_t kCollected = 5;
inline constexpr std::int32_t kUsed = 6;
inline constexpr std::int32_t kToldFriend = 7;
inline constexpr std::int32_t kTap = 8;
inline constexpr std::int32_t kRetry = 9;
inline constexpr std::int32_t kDifficultyChanged = 16;

// Attributes.
inline constexpr std::int32_t kPlain = 0;
inline constexpr std::int32_t kSkipped = 0x200;
inline constexpr std::int32_t kInterrupted = 0x300;
inline constexpr std::int32_t kHit = 0x400;
inline constexpr std::int32_t kMiss = 0x500;

// Posted without a time of its own: the store stamps the current play time.
inline constexpr float kUntimed = -1.0f;

} // namespace Velto::AchievementCodes
