// DDS textures: loaded as a texture, and converted into the engine's container.
#include <vector>

#include "Source/LowLevel/texture_container.h"
#include "texture_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Velto::Fuzz::Textures().LoadTexture(data, size);
    std::vector<std::uint8_t> container;
    (void)Velto::ConvertToTextureContainer(Velto::Fuzz::Stream(data, size), true, container);
    return 0;
}
