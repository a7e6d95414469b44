#include "game/zoom/hidden_object_service.h"

namespace Velto {
namespace {

// Main thread only, like every caller.
IHiddenObjectService*& Slot() {
    static IHiddenObjectService* service = nullptr;
    return service;
}

} // namespace

IHiddenObjectService* GetHiddenObjectService() { return Slot(); }
void SetHiddenObjectService(IHiddenObjectService* service) { Slot() = service; }

} // namespace Velto
