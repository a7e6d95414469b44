#pragma once
// The game's project loader for the resource information manager's collections: installed by
// the program at start-up, and by suites that collect a project's resources.

namespace Velto {

void InstallGameProjectLoader();

} // namespace Velto
