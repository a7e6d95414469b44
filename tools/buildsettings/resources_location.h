/*
 * Holds a single path as text; nothing here checks that it exists or changes its form.
 */
#pragma once
// CBuildSettings_ResourcesLocation: a path where resources lie.
#include <string>

#include "tools/buildsettings/build_settings.h"

namespace Velto {

class CBuildSettings_ResourcesLocation : public CBuildSettings {
public:
    CBuildSettings_ResourcesLocation();
    ~CBuildSettings_ResourcesLocation() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Empty until the "Path" field is set; the reference is valid while the node lives.
    const std::string& GetPath() const { return path_; }

private:
    std::string path_;
};

} // namespace Velto
