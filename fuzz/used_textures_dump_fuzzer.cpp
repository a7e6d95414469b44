// The used-texture dump over arbitrary bytes: the file "usedtextures.dump" of a real file
// system over a folder of its own, read back by the texture information manager as a build
// reads it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "dump_world.h"
#include "io/xml_node_ex.h"
#include "tools/resourceinfo/texture_information_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Velto::Fuzz::DumpWorld world("velto_dump_fuzz");
    world.Write(data, size);
    Velto::CTextureInformationManager manager;
    manager.LoadUsedTextures("none.kyveres");
    std::vector<Velto::TextureDescriptorPtr> used;
    manager.GetUsedTextures(used);
    for (const Velto::TextureDescriptorPtr& descriptor : used)
        if (!descriptor)
            std::abort();
    return 0;
}
