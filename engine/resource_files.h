#pragma once
// Engine-core operations that go by a resource file's extension or a text key's prefix:
// the files a resource refers to (for the texture and resource reports), the sample files
// of a sound definition file, and the text a key stands for. CKyve binds the services and
// forwards its operations here.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "io/movie_description.h"

namespace Velto {

class IJSONManager;
class ILocaleSystem;

// The services the operations consult; empty members are absent.
struct SResourceServices {
    // An image parser from the engine core reads the animated image; false when it cannot,
    // else its frame files in frame order.
    std::function<bool(const std::string& path, std::vector<std::string>& outFrames)> imageFrames;
    // The particle-effect cache, given the lower-cased path: false without the cache, else the
    // effect is loaded (once) and each emitter's texture listed in emitter order.
    std::function<bool(const std::string& lowerPath, std::vector<std::string>& outTextures)> effectTextures;
    // The sound manager's sample list: appends the samples the definitions of the file use.
    std::function<bool(const std::string& path, std::vector<std::string>& list)> soundSamples;
    SMovieServices movies;
    // Both must outlive the call.
    IJSONManager* json = nullptr;
    ILocaleSystem* locale = nullptr;
};

// Appends the files of an animated image, a particle effect (".veltoeffect", ".kyve_effect"),
// a movie description or a movie (".ogv", ".webm"), recognised in the path taken lower-case.
// False, with nothing appended, for anything else or when the resource cannot be read.
bool GetReferencedFiles(const std::string& path, std::vector<std::string>& list,
                        const SResourceServices& services);
// Only for the extension exactly "snd", and only with a sound manager.
bool GetSoundFileReferences(const std::string& path, std::vector<std::string>& list,
                            const SResourceServices& services);
// "json:" keys (case-sensitive prefix) from the game's JSON texts, all others from the locale
// system. An unknown key, or one whose service is missing, gives the key itself and false.
bool ResolveText(const std::string& key, std::string& outText, const SResourceServices& services);
bool ResolveTextSpan(std::string_view key, std::string& outText, const SResourceServices& services);

} // namespace Velto
