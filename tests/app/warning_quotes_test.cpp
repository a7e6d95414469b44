// Every warning and error the engine's code logs quotes a name, text or value of the data through
// Quoted (core/string_utils.h) and never puts a %s between quotes of its own: the one way that
// escapes the text's quotes, backslashes and line breaks, so each warning stays one line that
// reads back whole. The starter's table in replay_test.cpp shows the warnings' words.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace Velto {
namespace {

namespace fs = std::filesystem;

// The string literals of the call whose '(' is at open, joined, as written (escapes kept).
std::string LiteralsOfCall(const std::string& text, std::size_t open) {
    std::string literals;
    int depth = 0;
    for (std::size_t at = open; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '"' || c == '\'') {
            std::size_t end = at + 1;
            while (end < text.size() && text[end] != c)
                end += text[end] == '\\' ? 2 : 1;
            if (c == '"')
                literals += text.substr(at + 1, end - at - 1);
            at = end;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')' && --depth == 0) {
            break;
        }
    }
    return literals;
}

TEST(WarningQuotes, NoLoggedMessageQuotesATextOfItsOwn) {
    const fs::path root = VELTO_SOURCE_DIR;
    const std::vector<std::string> skipped = {"build", "tests", "bench", "demo", "starter", "docs"};
    std::vector<std::string> quotingItself;
    std::size_t calls = 0;
    for (auto entry = fs::recursive_directory_iterator(root); entry != fs::recursive_directory_iterator(); ++entry) {
        const std::string name = entry->path().filename().string();
        if (entry->is_directory() && entry.depth() == 0 &&
            (name.front() == '.' || name.rfind("build", 0) == 0 ||
             std::find(skipped.begin(), skipped.end(), name) != skipped.end())) {
            entry.disable_recursion_pending();
            continue;
        }
        const std::string extension = entry->path().extension().string();
        if (!entry->is_regular_file() || (extension != ".cpp" && extension != ".h"))
            continue;
        const std::string file = fs::relative(entry->path(), root).string();
        // The logger itself.
        if (file == "core/log.h" || file == "core/log.cpp")
            continue;
        const std::string text = ::Velto::Test::ReadFileBytes(entry->path().string());
        for (const std::string call : {"VELTO_LOG(", "LogMessage("})
            for (std::size_t at = text.find(call); at != std::string::npos; at = text.find(call, at + 1)) {
                if (at > 0 && (std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '_'))
                    continue;
                ++calls;
                const std::string literals = LiteralsOfCall(text, at + call.size() - 1);
                if (literals.find("\\\"%s") != std::string::npos || literals.find("%s\\\"") != std::string::npos ||
                    literals.find("'%s'") != std::string::npos) {
                    const auto line = std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n') + 1;
                    quotingItself.push_back(file + ":" + std::to_string(line));
                }
            }
    }
    EXPECT_GT(calls, 100u) << "the walk finds the engine's messages";
    EXPECT_EQ(quotingItself, std::vector<std::string>{});
}

} // namespace
} // namespace Velto
