#include "hierarchy/sound_hook.h"

#include <atomic>

namespace Velto {
namespace {

std::atomic<ISoundHook*> installedHook{nullptr};

} // namespace

void SetSoundHook(ISoundHook* hook) { installedHook.store(hook, std::memory_order_release); }
ISoundHook* GetSoundHook() { return installedHook.load(std::memory_order_acquire); }

} // namespace Velto
