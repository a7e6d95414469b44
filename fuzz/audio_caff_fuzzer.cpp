// CAF (IMA4, AAC and ALAC) audio through the engine's decoder.
#include "audio/caff_decoder.h"
#include "audio_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Velto::cCaffDecoder prototype;
    Velto::Fuzz::DecodeAudio(prototype, data, size);
    return 0;
}
