/*
 * Keeps one unowned settings pointer, null until the setter installs one; a later install simply
 * replaces the earlier.
 */
#include "game/objects/highlight_settings_service.h"

namespace Velto {
namespace {

IHighlightSettingsService*& Slot() {
    static IHighlightSettingsService* service = nullptr;
    return service;
}

} // namespace

IHighlightSettingsService* GetHighlightSettingsService() { return Slot(); }

void SetHighlightSettingsService(IHighlightSettingsService* service) { Slot() = service; }

} // namespace Velto
