#pragma once
// The test process's scratch folder, where its cases' temporary files go.

#include <string>
#include <vector>

namespace Velto::Test {

// Called by the suites' main before the cases run: makes the process's scratch folder, a fresh
// folder in the temporary folder that TMPDIR then names for the process and all it starts, so
// that every TempDir, tool and program of a case makes its files there. At each case's end what
// the case left there and no TempDir of the process holds is removed (what a child that ended
// with _exit or died, or a program the case killed, could not remove), and the whole folder at
// the process's exit. Each entry removed that no child of the case made is printed, naming the
// case, and fails the run: a temporary file the code under test (or the case) made and did not
// remove. The
// children's are known by their names (a forked child's TempDirs, a started test process's
// scratch folder) or their place (the tools RunTool starts get a folder of their own).
void UseScratchFolder();

// What the cases' own processes left, one line each ("<Suite.Case> left <name>"): the suites'
// main fails the run for them.
std::vector<std::string> ScratchLeaks();

} // namespace Velto::Test
