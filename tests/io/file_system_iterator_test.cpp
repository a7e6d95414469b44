#include "io/file_system_iterator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "io/file_roots_fixture.h"

namespace Velto {
namespace {
namespace Tools = Velto::Test;

std::vector<SFileSystemEntry> ListAll(const std::string& folder, bool pattern = true) {
    std::vector<SFileSystemEntry> entries;
    CFileSystemIterator iterator(folder, pattern);
    SFileSystemEntry entry;
    while (iterator.Next(entry))
        entries.push_back(entry);
    EXPECT_FALSE(iterator.Next(entry));
    return entries;
}

TEST(FileSystemIteratorTest, EmptyFolderGivesDotEntriesAndMissingFolderNothing) {
    Tools::FileRootsScope roots;
    std::filesystem::create_directories(roots.Program() + "empty");
    const auto entries = ListAll("empty");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, ".");
    EXPECT_EQ(entries[1].name, "..");
    EXPECT_TRUE(entries[0].isFolder && entries[1].isFolder);
    EXPECT_EQ(entries[0].size, 0u);

    CFileSystemIterator missing("no/such/folder", true);
    SFileSystemEntry entry;
    entry.name = "kept";
    EXPECT_FALSE(missing.Next(entry));
    EXPECT_EQ(entry.name, "kept");
}

TEST(FileSystemIteratorTest, EntriesComeSortedByFoldedNameThenBytes) {
    Tools::FileRootsScope roots;
    const std::string folder = roots.Program() + "Game/";
    std::filesystem::create_directories(folder + "Cfolder");
    for (const char* name : {"b.txt", "a.txt", "A.txt", "_x", "B2", "\xC3\xA9.png"})
        Tools::WriteFileBytes(folder + name, name);
    const auto entries = ListAll("game");
    std::vector<std::string> names;
    for (const auto& e : entries)
        names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{".", "..", "_x", "A.txt", "a.txt", "b.txt", "B2", "Cfolder",
                                               "\xC3\xA9.png"}));
    EXPECT_EQ(entries[3].size, 5u);
    EXPECT_FALSE(entries[3].isFolder);
    EXPECT_TRUE(entries[7].isFolder);
    EXPECT_EQ(entries[7].size, 0u);

    // Without the pattern flag the walk names the folder itself.
    const auto self = ListAll("Game/Cfolder", false);
    ASSERT_EQ(self.size(), 1u);
    EXPECT_EQ(self[0].name, "Cfolder");
    EXPECT_TRUE(self[0].isFolder);
}

} // namespace
} // namespace Velto
