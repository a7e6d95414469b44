/*
 * Finds the files a resource path leads to, or the text a key stands for, by inspecting the path
 * or key and passing the work to a member of SResourceServices. Nothing is kept between calls,
 * since the caller supplies the services each time.
 */
#include "engine/resource_files.h"

#include "core/path_utils.h"
#include "core/string_utils.h"
#include "io/json_manager.h"
#include "io/locale_system.h"

namespace Velto {
namespace {

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// Appends what the service gives only when it answers true.
bool AppendFrom(const std::function<bool(const std::string&, std::vector<std::string>&)>& source,
                const std::string& path, std::vector<std::string>& list) {
    if (!source) return false;
    // Collected apart first, so a source that fails half-way leaves the caller's list untouched.
    std::vector<std::string> found;
    if (!source(path, found)) return false;
    list.insert(list.end(), found.begin(), found.end());
    return true;
}

} // namespace

bool GetReferencedFiles(const std::string& path, std::vector<std::string>& list,
                        const SResourceServices& services) {
    std::string lower = path;
    ToLowerAscii(lower);
    // The part may stand anywhere in the path, and the first match decides. "Art/Fire.VeltoEffect"
    // reaches the effect callback as "art/fire.veltoeffect".
    if (Contains(lower, ".kyveimage")) return AppendFrom(services.imageFrames, lower, list);
    if (Contains(lower, ".veltoeffect") || Contains(lower, ".kyve_effect"))
        return AppendFrom(services.effectTextures, lower, list);
    if (Contains(lower, ".veltomovie")) {
        std::string movie;
        if (!ResolveMovieSource(lower, movie, kMovieSelectByDevice, services.movies)) return false;
        list.push_back(movie);
        return true;
    }
    if (Contains(lower, ".ogv") || Contains(lower, ".webm")) {
        list.push_back(lower);
        return true;
    }
    return false;
}

bool GetSoundFileReferences(const std::string& path, std::vector<std::string>& list,
                            const SResourceServices& services) {
    // Unlike the look-up above, this one compares the extension itself and passes the path on with
    // its case unchanged.
    if (GetExtension(path) != "snd" || !services.soundSamples) return false;
    return services.soundSamples(path, list);
}

bool ResolveText(const std::string& key, std::string& outText, const SResourceServices& services) {
    bool found = false;
    // A true return means the key belonged to the JSON texts, and found then tells whether it had
    // one. Such a key does not fall through to the locale system.
    if (ResolveJsonText(services.json, key, outText, found)) return found;
    if (!services.locale) {
        outText = key;
        return false;
    }
    // An empty key leaves outText alone: the locale system's rule.
    return services.locale->GetText(key.c_str(), outText);
}

bool ResolveTextSpan(std::string_view key, std::string& outText, const SResourceServices& services) {
    return ResolveText(std::string(key), outText, services);
}

} // namespace Velto
