/*
 * Keeps the two installed hooks in separate atomic pointers. Each setter's release store pairs
 * with its getter's acquire load, so a thread that gets a hook also sees what was written to it
 * before installation.
 */
#include "hierarchy/input_service_hook.h"

#include <atomic>

namespace Velto {
namespace {

std::atomic<IInputServiceHook*> installedInput{nullptr};
std::atomic<ICommentVoiceHook*> installedVoice{nullptr};

} // namespace

void SetInputServiceHook(IInputServiceHook* hook) { installedInput.store(hook, std::memory_order_release); }
IInputServiceHook* GetInputServiceHook() { return installedInput.load(std::memory_order_acquire); }
void SetCommentVoiceHook(ICommentVoiceHook* hook) { installedVoice.store(hook, std::memory_order_release); }
ICommentVoiceHook* GetCommentVoiceHook() { return installedVoice.load(std::memory_order_acquire); }

} // namespace Velto
