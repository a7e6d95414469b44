#pragma once
// The game makers' guide (docs/making-a-game.md) as its reader applies it: its XML snippets,
// each under the sentence that says where it goes, and its replay script.
#include <filesystem>
#include <string>
#include <vector>

namespace Velto::Test {

// One change the guide asks for: a whole new file, or lines put before the first line of a
// file that contains the anchor.
struct Snippet {
    std::string file;
    std::string anchor;  // empty: a new file
    std::string text;
};

// The XML blocks of the page, and its blocks marked "```replay", each under the sentence that
// says where it goes ("New file `x`:" or "In `x`, before the line that contains `y`:"). Other
// blocks (shell, unmarked replay scripts) are left alone; an XML or replay block with no such
// sentence before it is an error.
std::vector<Snippet> ReadSnippets(const std::string& markdown, std::string& error);

// The shell blocks right under a line "In the game's folder, run:", in the page's order.
std::vector<std::string> ReadCommands(const std::string& markdown);

// Applies one snippet under the folder; the reason when it does not apply.
std::string Apply(const std::filesystem::path& folder, const Snippet& snippet);

// The guide's replay: the lines of the tour up to the one the page names ("up to its `x`"),
// then the page's replay block after that sentence. Empty, with the reason, when the page or
// the tour lacks either.
std::string GuideReplay(const std::string& markdown, const std::string& tour, std::string& error);

} // namespace Velto::Test
