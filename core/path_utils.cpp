/*
 * Cuts paths up by searching backwards for the last separator or dot and copying the text on one
 * side of it. The extension functions share one helper for where the extension begins, so they
 * agree on which names have one.
 */
#include "core/path_utils.h"

namespace Velto {
namespace {

// Position of the file name's last '.', or npos.
std::size_t ExtensionDot(const std::string& path) {
    // Stops at a dot or a separator, whichever comes last: "a.b/c" stops at the slash and has no
    // extension, while ".cfg" stops at 0 and is all extension.
    std::size_t at = path.find_last_of("./\\");
    return (at != std::string::npos && path[at] == '.') ? at : std::string::npos;
}

} // namespace

std::string GetFileName(const std::string& path) {
    std::size_t at = path.find_last_of("/\\");
    return at == std::string::npos ? path : path.substr(at + 1);
}

std::string GetFileBaseName(const std::string& path) {
    std::string name = GetFileName(path);
    std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string GetDirectory(const std::string& path) {
    // Stops at ':' too, unlike GetFileName, so for "C:file" the two results overlap.
    std::size_t at = path.find_last_of("/\\:");
    return at == std::string::npos ? std::string() : path.substr(0, at + 1);
}

std::string GetExtension(const std::string& path) {
    std::size_t dot = ExtensionDot(path);
    return dot == std::string::npos ? std::string() : path.substr(dot + 1);
}

std::string RemoveExtension(const std::string& path) {
    std::size_t dot = ExtensionDot(path);
    return dot == std::string::npos ? path : path.substr(0, dot);
}

std::string InsertBeforeExtension(const std::string& path, const std::string& suffix) {
    std::size_t dot = ExtensionDot(path);
    if (dot == std::string::npos)
        return path + suffix;
    std::string result = path;
    result.insert(dot, suffix);
    return result;
}

void ToBackslashes(std::string& path) {
    for (char& c : path)
        if (c == '/')
            c = '\\';
}

} // namespace Velto
