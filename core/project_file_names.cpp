/*
 * Derives the binary project's name from the text project's by length alone, then lets the
 * caller's exists test pick between the two.
 */
#include "core/project_file_names.h"

namespace Velto {

namespace {
constexpr std::size_t kReplacedLength = 7;
}

std::string GetBinaryProjectName(const std::string& projectFileName) {
    // Guards the subtraction below, which would wrap round for a shorter name; exactly 7
    // characters pass and give just "binproj".
    if (projectFileName.size() < kReplacedLength)
        return {};
    return projectFileName.substr(0, projectFileName.size() - kReplacedLength) + "binproj";
}

SProjectFileChoice ChooseProjectFile(const std::string& projectFileName,
                                     const std::function<bool(const std::string&)>& exists) {
    std::string binaryName = GetBinaryProjectName(projectFileName);
    if (binaryName.empty())
        return {};
    if (exists && exists(binaryName))
        return {binaryName, true};
    return {projectFileName, false};
}

} // namespace Velto
