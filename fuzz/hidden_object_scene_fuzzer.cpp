// Hidden-object scene data as the game loads it (a location's text map with its hidden-object
// games, item lists and inventories), then a short play: the scene entered, each hidden-object
// game started, a second of frames, the scene left.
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
