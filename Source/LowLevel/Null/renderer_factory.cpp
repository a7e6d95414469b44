/*
 * Keeps one registered creator behind a mutex and falls back to the null renderer when it is
 * absent or returns null.
 */
#include "Source/LowLevel/Null/renderer_factory.h"

#include <mutex>

#include "Source/LowLevel/Null/null_renderer.h"
#include "core/log.h"

namespace Velto {

namespace {

std::mutex creatorLock;
RendererCreator direct3D9Creator;

} // namespace

void SetDirect3D9RendererCreator(RendererCreator creator) {
    std::lock_guard<std::mutex> guard(creatorLock);
    direct3D9Creator = std::move(creator);
}

std::shared_ptr<IRenderer> CreateRenderer(int type) {
    if (type == 0 || type == 6 || type == 7) {
        // Copied under the lock but called outside it: the mutex is not recursive, so a creator
        // that registers another one would otherwise deadlock.
        RendererCreator creator;
        {
            std::lock_guard<std::mutex> guard(creatorLock);
            creator = direct3D9Creator;
        }
        if (creator) {
            if (auto renderer = creator())
                return renderer;
        }
        VELTO_LOG(LogWarning, "No Direct3D 9 renderer for type %d; using the null renderer", type);
    }
    return std::make_shared<cNullRenderer>();
}

} // namespace Velto
