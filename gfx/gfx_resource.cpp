#include "gfx/gfx_resource.h"

#include <cstring>

namespace Velto {

namespace {

bool shuttingDown = false;

// The handle's release action: the resource stays in its manager, without device data.
// A resource that no owner holds any more is not touched either.
struct ReleaseHandleDeleter {
    std::weak_ptr<CGfxResource> owner;
    void operator()(CGfxResource* resource) const {
        if (shuttingDown)
            return;
        if (const std::shared_ptr<CGfxResource> alive = owner.lock())
            resource->Unload();
    }
};

} // namespace

void SetResourcesShuttingDown(bool value) { shuttingDown = value; }
bool AreResourcesShuttingDown() { return shuttingDown; }

std::shared_ptr<CGfxResource> CGfxResource::AcquireHandle() {
    if (std::shared_ptr<CGfxResource> live = handle_.lock())
        return live;
    std::shared_ptr<CGfxResource> handle(this, ReleaseHandleDeleter{self_});
    // Stored before loading, so a load that asks again gets the same handle.
    handle_ = handle;
    Load();
    return handle;
}

bool CGfxResource::RefreshIfUsed() {
    if (HasLiveHandle())
        Refresh();
    return true;
}

std::string LowerAscii(const std::string& text) {
    std::string lowered = text;
    for (char& c : lowered)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lowered;
}

Matrix4x4* GetTempMatrix() {
    static Matrix4x4 ring[8];
    static int index = 0;
    index = (index + 1) % 8;
    return &ring[index];
}

float* GetTempMatrix3() {
    static float ring[8][9] = {};
    static int index = 0;
    index = (index + 1) % 8;
    return ring[index];
}

Matrix4x4* CopyMatrix4x4(Matrix4x4* destination, const Matrix4x4* source) {
    std::memcpy(destination->m, source->m, sizeof(destination->m));
    return destination;
}

} // namespace Velto
