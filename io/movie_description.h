#pragma once
// Movie descriptions (".veltomovie"): which movie file plays on this device or at a quality.
//   <movie source="movies/intro_hd.webm">
//     <override device="windows" source="movies/intro_sd.webm"/>
//     <override quality="Low" source="movies/intro_low.webm"/>
//   </movie>
// Element names, device and quality names compare ignoring ASCII case.
#include <functional>
#include <optional>
#include <string>


namespace Velto {

class IDataFileSource;
class ILoadInfo;

// The selector that picks an override by device rather than by quality.
inline constexpr int kMovieSelectByDevice = 6;

// 0 "VeryLow", 1 "Low", 2 "Default", 3 "High", 4 "VeryHigh"; "Unknown" otherwise.
const char* GetMovieQualityName(int index);

// What resolving a movie asks of the engine core; empty members are absent.
struct SMovieServices {
    // Must outlive the call.
    IDataFileSource* files = nullptr;
    // Must outlive the call.
    const ILoadInfo* loadInfo = nullptr;
    // The device description's name; nothing without a device description.
    std::function<std::optional<std::string>()> deviceName;
};

// True when a movie file was chosen into outPath. A ".veltomovie" path with no such file,
// once the load description is loaded, stands for the same name with its video extension.
// Otherwise the description beside a ".veltomovie", ".ogv" or ".webm" path gives its
// "source", or that of its first matching override. On false outPath is unchanged, except
// in the load-description case, where it holds the name that was looked for.
bool ResolveMovieSource(const std::string& path, std::string& outPath, int selector,
                        const SMovieServices& services);

} // namespace Velto
