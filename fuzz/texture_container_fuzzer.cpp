// The engine's texture container: loaded as a texture, and every level located
// and decoded as a device upload does.
#include <vector>

#include "Source/LowLevel/texture_container.h"
#include "texture_support.h"

// The full renderer load runs first and its outcome is ignored. The same bytes then go through the
// separate steps, where each one needs the result of the one before: the header gives the format,
// and both are needed to locate the levels.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Velto::Fuzz::Textures().LoadTexture(data, size);
    Velto::SEngineTextureHeader header;
    const auto bytes = static_cast<std::uint32_t>(size);
    if (!Velto::ParseTextureContainerHeader(data, bytes, header)) return 0;
    Velto::SContainerFormat format;
    if (!Velto::ChooseContainerFormat(header.type, header.subformat, format)) return 0;
    std::vector<Velto::SContainerLevel> levels;
    // A level count of zero is read as one level, so a header with 0 or 1 asks for one and a
    // header with 5 asks for five.
    const int count = header.levelCount > 0 ? static_cast<int>(header.levelCount) : 1;
    if (!Velto::LocateContainerLevels(data, bytes, header, &format, count, levels)) return 0;
    std::vector<std::uint8_t> raw, converted;
    // Both buffers are reused from level to level, and the first level that fails to decode ends
    // the loop.
    for (const Velto::SContainerLevel& level : levels) {
        const std::uint8_t* out = nullptr;
        std::uint32_t outCount = 0;
        if (!Velto::DecodeContainerLevel(level, (header.flags & Velto::kContainerCompressed) != 0, format, raw,
                                         converted, out, outCount))
            break;
    }
    return 0;
}
