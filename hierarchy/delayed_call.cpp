/*
 * Pairs a call with its target and an optional delay, for a queue to read and run later.
 */
#include "hierarchy/delayed_call.h"

#include <utility>

namespace Velto {

CDelayedCall::CDelayedCall(std::shared_ptr<CHierarchyObject> target, std::function<void()> call)
    : target_(std::move(target)), call_(std::move(call)) {}

void CDelayedCall::SetDelay(float seconds) {
    // NaN fails this test as well, so it also counts as no delay.
    hasDelay_ = seconds >= 0.0f;
    delay_ = hasDelay_ ? seconds : 0.0f;
}

void CDelayedCall::Run() const {
    if (call_)
        call_();
}

} // namespace Velto
