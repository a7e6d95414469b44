#pragma once
// What game objects report to the project's achievements store. The store queues copies
// and hands them to the achievement container once per frame.
#include <cstdint>
#include <memory>

namespace Velto {

class CHierarchyObject;

struct AchievementEvent {
    std::shared_ptr<CHierarchyObject> sender;
    // Both interpreted by the container.
    std::int32_t eventId = 0;
    std::shared_ptr<CHierarchyObject> argument;
    // Game time in seconds.
    float time = 0.0f;
    // False: the store stamps the current play time when it queues the event.
    bool hasTime = false;
    std::int32_t eventKind = 0;
    std::int32_t value = 0;
    // Set when the container left the event for a later update.
    bool processed = false;
    // A measured amount raised with the event (RaiseAchievementEvent), when it has one.
    float amount = 0.0f;
    bool hasAmount = false;
};

// Hand the event to the sender's hierarchy owner (the project), which passes it to its
// achievements store; nothing without a sender or an owner. A negative time means "now".
void PostAchievementEvent(const std::shared_ptr<CHierarchyObject>& sender, std::int32_t eventId,
                          std::int32_t eventKind, float time);
void PostAchievementEvent(const std::shared_ptr<CHierarchyObject>& sender, std::int32_t eventId,
                          std::int32_t eventKind, const std::shared_ptr<CHierarchyObject>& argument, float time);
void PostAchievementEvent(const std::shared_ptr<CHierarchyObject>& sender, std::int32_t eventId,
                          std::int32_t eventKind, std::int32_t value,
                          const std::shared_ptr<CHierarchyObject>& argument, float time);

// An event of the kind and sub-kind, stamped now; the amount goes with it only when it is not
// negative.
void RaiseAchievementEvent(const std::shared_ptr<CHierarchyObject>& sender, std::int32_t kind, std::int32_t subKind,
                           float amount);

} // namespace Velto
