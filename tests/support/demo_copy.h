#pragma once
// The demo game as every test that plays it starts: a copy of demo/ with the fonts its font
// script names.
#include <filesystem>
#include <string>

namespace Velto::Test {

// Fills the folder (which exists) with a fresh copy of demo/ and its fonts, over any files of
// the same names as `cp -r` does; empty on success, else what failed. The process's first call
// runs the copy and the font script once into a folder of its own, removed at the process's
// exit (the test processes it starts use that folder too); every call copies that folder
// in-process, which costs a fraction of starting the tools for each case. Its pictures are
// hard links to that folder's, so a case that changes one must replace the file (WriteFileBytes
// does), never write into it: the call fails when a linked picture of that folder has changed.
std::string CopyDemoWithFonts(const std::filesystem::path& to);

// The same demo as a player's copy from data packages holds it: the packages the reports tool
// (its path given) writes, the files they leave out, the font script and the game's settings
// with the packages on. The process's first call packs once into a folder of its own.
std::string CopyPackedDemoWithFonts(const std::filesystem::path& to, const std::string& reportsTool);

// Empty while every picture the process's prepared copies link is as they were listed; else
// which one changed (a write through a case's link, which every later case would see).
std::string PreparedDemoChanges();

} // namespace Velto::Test
