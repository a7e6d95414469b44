#pragma once
// How the input service reports the first touch of the process to the event tracking of the
// feature pack, a higher layer that installs the hook. Without a hook nothing is reported.
namespace Velto {

class ITouchUsedHook {
public:
    virtual ~ITouchUsedHook() = default;
    // Records the tracking event "touchused".
    virtual void ReportTouchUsed() = 0;
};

// Null removes it.
void SetTouchUsedHook(ITouchUsedHook* hook);
ITouchUsedHook* GetTouchUsedHook();

} // namespace Velto
