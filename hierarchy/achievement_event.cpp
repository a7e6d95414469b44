/*
 * Turns the arguments of a report into an AchievementEvent and hands it to the sender's hierarchy
 * owner. The Post overloads all end in the longest one, while RaiseAchievementEvent fills in an
 * amount in place of a time. An event is silently dropped when the sender is null or its owner
 * does not offer the owner interface.
 */
#include "hierarchy/achievement_event.h"

#include "hierarchy/hierarchy_object.h"
#include "hierarchy/hierarchy_owner.h"

namespace Velto {

void PostAchievementEvent(const std::shared_ptr<CHierarchyObject>& sender, std::int32_t eventId,
                          std::int32_t eventKind, float time) {
    PostAchievementEvent(sender, eventId, eventKind, 0, nullptr, time);
}

void PostAchievementEvent(const std::shared_ptr<CHierarchyObject>& sender, std::int32_t eventId,
                          std::int32_t eventKind, const std::shared_ptr<CHierarchyObject>& argument, float time) {
    PostAchievementEvent(sender, eventId, eventKind, 0, argument, time);
}

void PostAchievementEvent(const std::shared_ptr<CHierarchyObject>& sender, std::int32_t eventId,
                          std::int32_t eventKind, std::int32_t value,
                          const std::shared_ptr<CHierarchyObject>& argument, float time) {
    if (!sender)
        return;
    // The shared pointer keeps the owner alive while the raw interface pointer taken from it is in
    // use.
    const std::shared_ptr<CHierarchyObject> owner = sender->GetHierarchyOwner();
    IHierarchyOwner* hooks = AsHierarchyOwner(owner.get());
    if (hooks == nullptr)
        return;
    AchievementEvent event;
    event.sender = sender;
    event.eventId = eventId;
    event.argument = argument;
    event.eventKind = eventKind;
    event.value = value;
    // Zero is a real time: 0.0 is kept as given, while -1.0 leaves hasTime false and time 0.
    event.hasTime = time >= 0.0f;
    event.time = event.hasTime ? time : 0.0f;
    hooks->PostAchievementEvent(event);
}

void RaiseAchievementEvent(const std::shared_ptr<CHierarchyObject>& sender, std::int32_t kind, std::int32_t subKind,
                           float amount) {
    if (!sender)
        return;
    const std::shared_ptr<CHierarchyObject> owner = sender->GetHierarchyOwner();
    IHierarchyOwner* hooks = AsHierarchyOwner(owner.get());
    if (hooks == nullptr)
        return;
    AchievementEvent event;
    event.sender = sender;
    event.eventId = kind;
    event.eventKind = subKind;
    // An amount of 0 still counts as measured. hasTime keeps its default of false, which is what
    // leaves the stamping to the store.
    event.hasAmount = amount >= 0.0f;
    event.amount = event.hasAmount ? amount : 0.0f;
    hooks->PostAchievementEvent(event);
}

} // namespace Velto
