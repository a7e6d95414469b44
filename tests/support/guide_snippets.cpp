/*
 * Turns a markdown guide into steps that can be carried out: file edits, shell commands and a
 * replay script. ReadSnippets ties each marked block to the place line above it, and Apply writes
 * one such snippet into a folder, so a snippet that builds on an earlier one has to be applied
 * after it. Failures come back as text, through error or as Apply's result, where an empty string
 * means success.
 */
#include "support/guide_snippets.h"

#include <fstream>
#include <regex>
#include <sstream>

namespace Velto::Test {

std::vector<Snippet> ReadSnippets(const std::string& markdown, std::string& error) {
    static const std::regex newFile(R"(New file `([^`]+)`:\s*$)");
    static const std::regex insert(R"(In `([^`]+)`, before the line that contains `([^`]+)`:\s*$)");
    std::vector<Snippet> snippets;
    std::istringstream lines(markdown);
    std::string line;
    Snippet pending;
    bool havePlace = false;
    bool inBlock = false;
    bool xmlBlock = false;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (inBlock) {
            if (line.rfind("```", 0) == 0) {
                inBlock = false;
                if (xmlBlock) {
                    snippets.push_back(pending);
                    // A place serves one block only; the next block needs its own place line or
                    // the read fails.
                    havePlace = false;
                }
            } else if (xmlBlock) {
                pending.text += line + "\n";
            }
            continue;
        }
        if (line.rfind("```", 0) == 0) {
            inBlock = true;
            // Blocks of other kinds are passed over and leave the pending place standing for the
            // next marked block.
            xmlBlock = line == "```xml" || line == "```replay" || line == "```json";
            if (xmlBlock && !havePlace) {
                error = "line " + std::to_string(number) + ": an XML or replay block with no place given before it";
                return {};
            }
            pending.text.clear();
            continue;
        }
        std::smatch match;
        if (std::regex_search(line, match, newFile)) {
            // The empty anchor is what tells Apply to create the file; the insert pattern cannot
            // yield one, as it needs at least one character.
            pending = {match[1], "", ""};
            havePlace = true;
        } else if (std::regex_search(line, match, insert)) {
            pending = {match[1], match[2], ""};
            havePlace = true;
        }
    }
    return snippets;
}

std::vector<std::string> ReadCommands(const std::string& markdown) {
    std::vector<std::string> commands;
    std::istringstream lines(markdown);
    bool wanted = false;
    bool inBlock = false;
    for (std::string line; std::getline(lines, line);) {
        if (inBlock) {
            if (line.rfind("```", 0) == 0)
                inBlock = false;
            else
                commands.back() += line + "\n";
            continue;
        }
        if (line == "```sh" && wanted) {
            commands.emplace_back();
            inBlock = true;
        } else if (line.rfind("```", 0) == 0) {
            // A block of another kind, or one not asked to run, is skipped whole.
            for (std::string skipped; std::getline(lines, skipped) && skipped.rfind("```", 0) != 0;) {
            }
        }
        // Blank lines keep the request alive, so the block may stand below a gap. Any other line
        // resets it, the opening fence included, so each block needs its own request.
        if (!line.empty())
            wanted = line == "In the game's folder, run:";
    }
    return commands;
}

std::string Apply(const std::filesystem::path& folder, const Snippet& snippet) {
    const std::filesystem::path path = folder / snippet.file;
    if (snippet.anchor.empty()) {
        if (std::filesystem::exists(path))
            return snippet.file + " is not a new file";
        std::ofstream(path, std::ios::binary) << snippet.text;
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return snippet.file + " does not exist";
    std::stringstream whole;
    // Read whole before the ofstream below truncates the same file.
    whole << in.rdbuf();
    const std::string text = whole.str();
    const std::size_t at = text.find(snippet.anchor);
    if (at == std::string::npos)
        return snippet.file + " has no line that contains " + snippet.anchor;
    if (text.find(snippet.anchor, at + 1) != std::string::npos)
        return snippet.file + " has more than one line that contains " + snippet.anchor;
    // The snippet goes in at the start of the anchor's line: in "a\nbc\n" with anchor "c" at 3,
    // the newline at 1 gives 2. On the first line there is no newline before it, hence 0.
    const std::size_t lineStart = text.rfind('\n', at) == std::string::npos ? 0 : text.rfind('\n', at) + 1;
    std::ofstream(path, std::ios::binary) << text.substr(0, lineStart) << snippet.text << text.substr(lineStart);
    return {};
}

std::string GuideReplay(const std::string& markdown, const std::string& tour, std::string& error) {
    static const std::regex upTo(R"(up to its `([^`]+)`)");
    std::smatch match;
    if (!std::regex_search(markdown, match, upTo)) {
        error = "the page names no line of the tour to play up to";
        return {};
    }
    const std::string last = match[1];
    const std::size_t open = markdown.find("\n```\n", static_cast<std::size_t>(match.position(0)));
    const std::size_t close = open == std::string::npos ? open : markdown.find("\n```\n", open + 5);
    if (close == std::string::npos) {
        error = "no replay block after the line the page names";
        return {};
    }
    std::string script;
    std::istringstream lines(tour);
    bool reached = false;
    for (std::string line; !reached && std::getline(lines, line);) {
        script += line + "\n";
        // The named line must equal the tour's line in full, and it is itself part of the script.
        reached = line == last;
    }
    if (!reached) {
        error = "the tour has no line " + last;
        return {};
    }
    // The fence pattern is 5 characters long, so the block's text starts at open + 5; close + 1
    // keeps its last newline. With open 10 and close 30, this takes the 16 characters from 15 to
    // 30.
    return script + markdown.substr(open + 5, close + 1 - (open + 5));
}

} // namespace Velto::Test
