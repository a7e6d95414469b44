// PVR textures: loaded as a texture, read with and without decoding, and
// converted into the engine's container.
#include <vector>

#include "Source/LowLevel/texture_container.h"
#include "Source/LowLevel/texture_readers.h"
#include "texture_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Velto::Fuzz::Textures().LoadTexture(data, size);
    for (const bool decode : {false, true}) {
        Velto::CGfxStream stream(data, static_cast<std::uint32_t>(size));
        Velto::STextureFileData texture;
        (void)Velto::ReadPVRStream(stream, texture, decode);
    }
    std::vector<std::uint8_t> container;
    (void)Velto::ConvertToTextureContainer(Velto::Fuzz::Stream(data, size), false, container);
    return 0;
}
