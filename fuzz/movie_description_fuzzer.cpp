// Movie descriptions, resolved for a "windows" device by its qualities.
#include <optional>

#include "fuzz_support.h"
#include "io/movie_description.h"
#include "support/fake_data_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Velto::Test::FakeDataFiles files;
    // The resolve call below asks for this same path, which is how it reaches the input bytes.
    files.Add("movies/clip.veltomovie", Velto::Fuzz::Text(data, size));
    Velto::Test::FakeLoadInfo loadInfo;
    Velto::SMovieServices services;
    // The services hold bare addresses of these locals, so both must stay alive until the resolve
    // call returns.
    services.files = &files;
    services.loadInfo = &loadInfo;
    services.deviceName = [] { return std::optional<std::string>("windows"); };
    std::string out;
    (void)Velto::ResolveMovieSource("movies/clip.veltomovie", out, Velto::kMovieSelectByDevice, services);
    return 0;
}
