/*
 * Keeps a deployment's settings as plain members, which the reflection fields reach by offset and
 * the getters hand out for reading. Nothing here copies files or runs a script.
 */
#pragma once
// CBuildSettings_Deployment: the files a deployment copies and the external build script it runs.
#include <string>
#include <vector>

#include "tools/buildsettings/build_settings.h"

namespace Velto {

class CBuildSettings_Deployment : public CBuildSettings {
public:
    CBuildSettings_Deployment();
    ~CBuildSettings_Deployment() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // These getters return references to the members: they last only as long as the node and show
    // later edits to it.
    const std::vector<std::string>& GetFilesToCopy() const { return filesToCopy_; }
    const std::string& GetNantFile() const { return nantFile_; }
    const std::vector<std::string>& GetNantTargets() const { return nantTargets_; }

private:
    std::vector<std::string> filesToCopy_;
    std::string nantFile_;
    std::vector<std::string> nantTargets_;
};

} // namespace Velto
