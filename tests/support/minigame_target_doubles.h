#pragma once
// The minigame classes the script targets' tests aim at: the real minigame base and stage
// minigame, registered beside the game layer's classes.

namespace Velto::Test {

// Before InitAllTypes, beside the real classes up to the game layer.
void RegisterMinigameTargetDoubles();

} // namespace Velto::Test
