#include "minigames/framework/forwarder.h"

namespace Velto {

void CForwarder::Feed(float seconds) {
    if (delay_ <= 0.0f) {
        Step(seconds);
        return;
    }
    const float before = delay_;
    delay_ -= seconds;
    if (delay_ > 0.0f)
        return;
    delay_ = 0.0f;
    Step(seconds - before);
}

} // namespace Velto
