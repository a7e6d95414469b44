// A puzzle scene's data as the game loads it (the text map of one Extras puzzle), then a
// short play: the scene entered, its minigames activated, a second of frames, the scene left.
// Stored counts, sizes and positions reach the boards' layout and shuffles here.
#include "fuzz_support.h"
#include "io/xml_node_ex.h"
#include "puzzle_world.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Velto::Fuzz::PuzzleWorld();
    auto stream = Velto::Fuzz::Stream(data, size);
    const auto root = Velto::LoadXML(stream.get());
    if (!root)
        return 0;
    Velto::Fuzz::PlayerHierarchy scene;
    if (scene->LoadFromXml(*root))
        Velto::Fuzz::PlayScene(*scene.Get());
    return 0;
}
