#pragma once
// Opens the input as a movie through one decoder, decodes its first second in
// steps and copies each new frame into a texture the size the decoder asks for.
#include <memory>

#include "fuzz_support.h"
#include "support/fake_movie_texture.h"
#include "support/memory_movie_files.h"

namespace Velto::Fuzz {

template <class Decoder>
void DecodeMovie(const char* name, const std::uint8_t* data, std::size_t size) {
    auto files = std::make_shared<Test::MemoryMovieFiles>();
    files->Add(name, Text(data, size));
    Decoder decoder(files);
    if (!decoder.Open(name) || !decoder.Initialize()) return;
    std::uint32_t width = 0, height = 0;
    std::shared_ptr<Test::FakeMovieTexture> texture;
    if (decoder.GetTextureSize(width, height) && width > 0 && height > 0 && width <= 2048 && height <= 2048) {
        texture = std::make_shared<Test::FakeMovieTexture>(0, static_cast<std::uint16_t>(width),
                                                           static_cast<std::uint16_t>(height));
    }
    for (int step = 1; step <= 10; ++step) {
        if (!decoder.Update(0.1f * static_cast<float>(step), true)) break;
        if (texture) (void)decoder.CopyToTexture(texture);
    }
    (void)decoder.Rewind();
    (void)decoder.Update(0.05f, true);
    (void)decoder.Close();
}

} // namespace Velto::Fuzz
