#pragma once
// Where every layer finds the engine core (core/kyve_interface.h). Apart from it, so that the
// per-object steps of a pass can read it inline without the core's whole interface.
#include <atomic>

namespace Velto {

class IKyve;

namespace KyveDetail {
extern std::atomic<IKyve*> engineCore;
} // namespace KyveDetail

// The core while one exists; null before creation and after destruction. Read without a
// lock: it changes only at start-up and shut-down, on the main thread.
inline IKyve* GetEngineCore() { return KyveDetail::engineCore.load(std::memory_order_acquire); }
// For the engine core's creation and destruction only.
void SetEngineCore(IKyve* core);

} // namespace Velto
