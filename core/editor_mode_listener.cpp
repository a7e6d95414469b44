/*
 * Holds the installed listener as a bare atomic pointer it does not own; the release store pairs
 * with the acquire load.
 */
#include "core/editor_mode_listener.h"

#include <atomic>

namespace Velto {
namespace {

std::atomic<IEditorModeListner*> installedListener{nullptr};

} // namespace

void SetEditorModeListener(IEditorModeListner* listener) {
    installedListener.store(listener, std::memory_order_release);
}

IEditorModeListner* GetEditorModeListener() { return installedListener.load(std::memory_order_acquire); }

} // namespace Velto
