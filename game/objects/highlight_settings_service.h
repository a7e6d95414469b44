#pragma once
// What hover highlights ask of the game's highlight settings: the values of one named group
// ("ZoomSwitcher", ...). The settings object installs itself here while it lives; without it
// the slot is empty and no highlight is drawn.
#include <string>

namespace Velto {

struct SHighlightGroupSettings {
    bool enabled = false;
    float intensity = 0.5f;
    // Seconds.
    float fadeInTime = 0.25f;
    float fadeOutTime = 0.25f;
};

class IHighlightSettingsService {
public:
    virtual ~IHighlightSettingsService() = default;
    // The group's values; false, and the output untouched, for a group the settings lack.
    virtual bool GetGroup(const std::string& groupName, SHighlightGroupSettings& outSettings) = 0;
};

// Null while no settings object is installed; the installer clears the slot before it goes.
IHighlightSettingsService* GetHighlightSettingsService();
void SetHighlightSettingsService(IHighlightSettingsService* service);

} // namespace Velto
