/*
 * Keeps the installed renderer twice, as an owning pointer behind a mutex and as a raw atomic
 * mirror that is read without locking. Both change under the one lock.
 */
#include "hierarchy/gfx_hooks.h"

#include "core/kyve_interface.h"

#include <atomic>
#include <mutex>

namespace Velto {
namespace {

std::mutex& RendererMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<IGfxRenderer>& InstalledRenderer() {
    static std::shared_ptr<IGfxRenderer> renderer;
    return renderer;
}

} // namespace

std::atomic<IGfxRenderer*> GfxHookDetail::rendererPointer{nullptr};

void SetGfxRenderer(const std::shared_ptr<IGfxRenderer>& renderer) {
    // Declared outside the locked block so that the old renderer's reference drops after the
    // unlock; a destructor that calls back here then cannot deadlock.
    std::shared_ptr<IGfxRenderer> previous;
    {
        std::lock_guard<std::mutex> lock(RendererMutex());
        previous = std::move(InstalledRenderer());
        InstalledRenderer() = renderer;
        GfxHookDetail::rendererPointer.store(renderer.get(), std::memory_order_release);
    }
}

std::shared_ptr<IGfxRenderer> GetGfxRenderer() {
    if (GetEngineCore() == nullptr)
        return nullptr;
    std::lock_guard<std::mutex> lock(RendererMutex());
    return InstalledRenderer();
}

} // namespace Velto
