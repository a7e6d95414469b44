// A minigame's saved state as the restore reads it: a scene saved in the compressed binary
// form after its boards were laid out (the seeds hold one save of each minigame family), loaded
// as saved data and played again, so each board rebuilds from what it stored.
#include "fuzz_support.h"
#include "puzzle_world.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Velto::Fuzz::PuzzleWorld();
    Velto::CMemoryStreamReader reader(data, static_cast<std::uint32_t>(size), "fuzz");
    Velto::Fuzz::PlayerHierarchy scene;
    if (scene->LoadFromMemory(reader, true))
        Velto::Fuzz::PlayScene(*scene.Get());
    return 0;
}
