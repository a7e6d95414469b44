// WebM (VP8) movies through the engine's decoder.
#include "movie_decode.h"
#include "video/webm_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Velto::Fuzz::DecodeMovie<Velto::CWebmDecoder>("movie.webm", data, size);
    return 0;
}
