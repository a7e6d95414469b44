#pragma once
// What a test needs to run one of the built programs (the game, the replay driver, the reports
// tool) as a player or a maker would: a home of the test's own, no session bus, and the leak
// checker of the debug build told of the one-time allocations of the GL driver, SDL and the
// loader.
#include <string>

namespace Velto::Test {

// Writes the leak checker's suppressions for a program of the debug build into the file.
void WriteProgramLeakSuppressions(const std::string& path);

// The environment assignments that start a command line running such a program, its home and
// its folders under the folder (where the suppressions are written too).
std::string ProgramEnvironment(const std::string& folder);

// The assignment that gives such a program the GL driver's shader cache of this test process
// (empty outside the suites' main): the shaders its cases' programs compile are compiled once
// a process, not once a start, and no other process shares them.
std::string ProgramShaderCache();

// A program's exit code from RunTool's status; -1 when it did not exit.
int ExitCodeOf(int status);

} // namespace Velto::Test
