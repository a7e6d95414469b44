#pragma once
// CTimer: counts a time down while its hierarchy updates and then raises
// "OnTimer" (the trigger, then the actions of the event group). It can
// repeat, spread its runs at random, pause, finish at once when the
// hierarchy skips its animations, and delete itself once it has fired.
#include "hierarchy/hierarchy_object.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Velto {

class CTimer : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // With reset, a new run from "Timer"; without, only a paused timer
    // resumes (false otherwise, nothing changed).
    virtual bool StartTimer(bool reset);
    // Always true; the time left and the repeats stay.
    virtual bool StopTimer();
    // A new run from "Timer" in place of a new timer: started within an update pass, it
    // counts from the next one, as a timer made then would.
    void Restart();

    // A counting, non-looped timer with "Use Fast Forward" keeps its hierarchy busy.
    bool IsAnimating() const override;
    void StopAnimations() override;
    void Update(float seconds) override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;

    // Store the value only: no notification, the time left unchanged.
    void SetTimer(float seconds) { timer = seconds; }
    void SetAutoDelete(bool on) { autoDelete = on; }
    void SetUseFastForward(bool on) { useFastForward = on; }

    bool IsCounting() const { return active && !paused; }
    // The pause action: a counting timer pauses; false for any other.
    bool Pause();

    float intervalVar = 0.0f;
    float timer = 10.0f;
    std::int32_t repeatCount = 0;
    std::int32_t repeatLeft = 0;
    float timeLeft = 0.0f;
    bool active = false;
    bool looped = false;
    bool paused = false;
    bool useFastForward = true;
    bool autoDelete = false;

private:
    bool IsHierarchyFrozen() const;
    // The update pass a restart came in (0: outside any), passed by uncounted.
    std::uint64_t restartPass_ = 0;
    // The trigger of that name, then the event group's actions.
    void Raise(const std::string& event);
    void RegisteredStart() { StartTimer(true); }
    void RegisteredStop() { StopTimer(); }
};

} // namespace Velto
