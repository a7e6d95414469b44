#pragma once
// Opens the input with one decoder as a sound buffer would and reads its PCM in
// pieces, then seeks back and reads once more. The output read is bounded so a
// long but sound file costs no more than a damaged one.
#include <memory>
#include <vector>

#include "audio/audio2_file.h"
#include "audio/decoder.h"
#include "fuzz_support.h"

namespace Velto::Fuzz {

inline void DecodeAudio(IDecoder& prototype, const std::uint8_t* data, std::size_t size) {
    auto decoder = prototype.CreateInstance();
    auto file = std::make_shared<CAudio2File>(Stream(data, size));
    if (!decoder->CanDecode(file) || !decoder->Open(file)) return;
    (void)decoder->GetFormat();
    std::vector<std::uint8_t> pcm(65536);
    std::uint32_t total = 0;
    while (total < 8u * 1024 * 1024) {
        std::uint32_t delivered = 0;
        const bool ok = decoder->Read(pcm.data(), static_cast<std::uint32_t>(pcm.size()), &delivered);
        if (!ok || delivered == 0) break;
        total += delivered;
    }
    if (decoder->Seek(decoder->GetSize() / 2)) {
        std::uint32_t delivered = 0;
        (void)decoder->Read(pcm.data(), static_cast<std::uint32_t>(pcm.size()), &delivered);
    }
    decoder->Close();
}

} // namespace Velto::Fuzz
