#pragma once
// Which file a project name loads from: the binary project beside the text project wins.
#include <functional>
#include <string>

namespace Velto {

// The name with its last 7 characters replaced by "binproj" (project_test.kyveproject gives
// project_test.kyvebinproj); only the length counts. Empty for names of fewer than 7.
std::string GetBinaryProjectName(const std::string& projectFileName);

struct SProjectFileChoice {
    // Empty when the name is too short to be a project.
    std::string fileName;
    bool binary = false;
};

// The binary project when exists() knows it, else the text project itself (whether or not
// it exists: its load reports that). A name of fewer than 7 characters asks nothing.
SProjectFileChoice ChooseProjectFile(const std::string& projectFileName,
                                     const std::function<bool(const std::string&)>& exists);

} // namespace Velto
