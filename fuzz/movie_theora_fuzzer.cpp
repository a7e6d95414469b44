// Ogg Theora movies through the engine's decoder.
#include "movie_decode.h"
#include "video/ogg_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Velto::Fuzz::DecodeMovie<Velto::COggDecoder>("movie.ogv", data, size);
    return 0;
}
