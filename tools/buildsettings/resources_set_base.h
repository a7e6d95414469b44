#pragma once
// The first layer of a resources set: the devices that load it and the multivalue groups it
// uses. The layers above add textures, fonts, texts, sounds and movies.
#include <string>
#include <vector>

#include "tools/buildsettings/build_settings.h"

namespace Velto {

class IPortingManager;

class CBuildSettings_ResourcesSetBase : public CBuildSettings {
public:
    CBuildSettings_ResourcesSetBase();
    ~CBuildSettings_ResourcesSetBase() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Appends the name of every device profile of the set's platform, in the porting
    // manager's order; the list is not cleared first.
    void ApplyPlatformDefaults() override;

    // The parent group's "Target platform"; 0 without a group parent.
    int GetTargetPlatform() const;
    // Copies "Multivalue Groups" whatever the switch; answers "Use custom multivalue groups".
    bool GetCustomMultivalueGroups(std::vector<std::string>& out) const;
    // Lists a 900p or 1080p desktop device without the plain one of the same system.
    bool IsHdSet() const;

    const std::vector<std::string>& GetSupportedDevices() const { return supportedDevices_; }
    std::vector<std::string>& SupportedDevices() { return supportedDevices_; }
    bool UsesCustomGroups() const { return useCustomGroups_; }
    const std::vector<std::string>& GetMultivalueGroupList() const { return multivalueGroups_; }

protected:
    // The engine core's porting manager; empty without a core.
    static std::shared_ptr<IPortingManager> PortingManager();

private:
    std::vector<std::string> supportedDevices_;
    bool useCustomGroups_ = false;
    std::vector<std::string> multivalueGroups_;
};

} // namespace Velto
