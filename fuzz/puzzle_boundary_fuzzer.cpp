// The demo's puzzle scenes with one stored number at an edge of its range (puzzle_boundary.h):
// the input names the scene, the store, the object, the field and the value; the scene is
// played, skipped, saved and loaded again.
#include "fuzz_support.h"
#include "puzzle_boundary.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Velto::Fuzz::PuzzleWorld();
    Velto::Fuzz::RunBoundary(Velto::Fuzz::ParseBoundaryInput(Velto::Fuzz::Text(data, size)));
    return 0;
}
