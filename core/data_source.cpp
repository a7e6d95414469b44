/*
 * Turns data file names into small numbers and back through one process-wide table. InternDataFile
 * adds to it, DataFileName reads it, and both hold its mutex; DataPlace builds on the latter.
 */
#include "core/data_source.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <unordered_map>

namespace Velto {
namespace {

struct SDataFiles {
    std::mutex mutex;
    // Index - 1 into names; a deque keeps each name where it is as more come.
    std::deque<std::string> names;
    // The keys view the strings in names, so a stored name must never change or go.
    std::unordered_map<std::string_view, std::uint32_t> indices;
};

SDataFiles& Files() {
    static SDataFiles files;
    return files;
}

} // namespace

std::string DataFileAsWritten(std::string_view path) {
    std::string name(path);
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

std::uint32_t InternDataFile(std::string_view path) {
    if (path.empty())
        return 0;
    std::string name = DataFileAsWritten(path);
    SDataFiles& files = Files();
    std::lock_guard lock(files.mutex);
    if (const auto found = files.indices.find(name); found != files.indices.end())
        return found->second;
    files.names.push_back(std::move(name));
    // Taken after the push, so the first name gets 1 and 0 stays free for "no file".
    const auto index = static_cast<std::uint32_t>(files.names.size());
    // The key must view the stored string; the local one ends with this call.
    files.indices.emplace(files.names.back(), index);
    return index;
}

std::string DataFileName(std::uint32_t file) {
    SDataFiles& files = Files();
    std::lock_guard lock(files.mutex);
    return file == 0 || file > files.names.size() ? std::string() : files.names[file - 1];
}

std::string DataPlace(std::uint32_t file, std::uint32_t line) {
    std::string place = DataFileName(file);
    if (!place.empty() && line != 0)
        place += ":" + std::to_string(line);
    return place;
}

} // namespace Velto
