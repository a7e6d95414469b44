// WAV audio through the engine's decoder.
#include "audio/wave_decoder.h"
#include "audio_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Velto::cWaveDecoder prototype;
    Velto::Fuzz::DecodeAudio(prototype, data, size);
    return 0;
}
