#include "hierarchy/gfx_hooks.h"

#include "core/kyve.h"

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

// Mirrors the installed renderer for the hot path.
std::atomic<IGfxRenderer*> installedPointer{nullptr};

} // namespace

void SetGfxRenderer(const std::shared_ptr<IGfxRenderer>& renderer) {
    std::shared_ptr<IGfxRenderer> previous;
    {
        std::lock_guard<std::mutex> lock(RendererMutex());
        previous = std::move(InstalledRenderer());
        InstalledRenderer() = renderer;
        installedPointer.store(renderer.get(), std::memory_order_release);
    }
}

std::shared_ptr<IGfxRenderer> GetGfxRenderer() {
    if (GetEngineCore() == nullptr)
        return nullptr;
    std::lock_guard<std::mutex> lock(RendererMutex());
    return InstalledRenderer();
}

IGfxRenderer* GetGfxRendererPointer() {
    if (GetEngineCore() == nullptr)
        return nullptr;
    return installedPointer.load(std::memory_order_acquire);
}

} // namespace Velto
