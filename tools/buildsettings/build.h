#pragma once
// CBuildSettings_Build: one way of preparing the game's data packages: the parameters, the
// platform the build runs on, its multivalue groups and the resources-sets group it uses.
// It is what the load description is filled from: one device entry per resources set.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "io/build_settings_source.h"
#include "reflection/reference_ptr.h"
#include "tools/buildsettings/parameters.h"
#include "tools/buildsettings/resources_set.h"

namespace Velto {

class CBuildSettings_Build : public CBuildSettings_Parameters, public IBuildSettingsSource {
public:
    CBuildSettings_Build();
    ~CBuildSettings_Build() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool EditorOptionA() const override { return true; }
    bool EditorOptionB() const override { return true; }
    // A group of another platform than the build's is reported to the editor, and kept.
    void OnNotification(const std::shared_ptr<CClassField>& field) override;

    // The referenced object when it is a resources-sets group; empty otherwise.
    std::shared_ptr<CBuildSettings_ResSetGroup> GetResourcesSetsGroup() const;
    void SetResourcesSetsGroup(const std::shared_ptr<CBuildSettings_ResSetGroup>& group) { group_ = group; }
    // Count and index walk the same list: the group's direct children that are resources
    // sets, in order, whatever else the group holds.
    std::size_t GetResourcesSetCount() const;
    // Empty past the end and without a group.
    std::shared_ptr<CBuildSettings_ResourcesSet> GetResourcesSet(std::size_t index) const;

    int GetPlatform() const { return platform_; }
    void SetPlatform(int platform) { platform_ = platform; }
    const std::vector<std::string>& GetMultivalueGroups() const { return multivalueGroups_; }

    int GetDeviceCount() const override;
    const IBuildDeviceEntry* GetDevice(int index) const override;
    const std::vector<std::string>& GetDefaultMultivalueGroups() const override { return multivalueGroups_; }

private:
    std::vector<std::shared_ptr<CBuildSettings_ResourcesSet>> ResourcesSets() const;

    int platform_ = 0;
    std::vector<std::string> multivalueGroups_;
    reference_ptr<CBuildSettings_ResSetGroup> group_;
};

} // namespace Velto
