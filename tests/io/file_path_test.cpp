/*
 * File names are resolved against a program folder and a data folder, both temporary here: first
 * as plain strings through ResolveFilePath, then by writing and reading real files through the
 * streams. FileRootsScope has to be alive while names are resolved, because its destructor puts
 * the previous roots back.
 */
#include "io/file_path.h"

#include <gtest/gtest.h>

#include "io/file_roots_fixture.h"
#include "io/file_stream_reader.h"
#include "io/file_stream_writer.h"

namespace Velto {
namespace {
namespace Tools = Velto::Test;

TEST(ResolveFilePathTest, PrefixesLeadUnderTheirRoots) {
    Tools::FileRootsScope roots;
    // Absolute and drive paths come back unchanged, backslashes included. An empty path gives the
    // program folder itself.
    const struct {
        const char* name;
        std::string path;
        std::string expected;
    } cases[] = {
        {"data folder", "program_data:saves/a.sav", roots.Data() + "saves/a.sav"},
        {"relative", "Game/a.png", roots.Program() + "Game/a.png"},
        {"prefix is case-sensitive", "Program_Data:x", roots.Program() + "Program_Data:x"},
        {"prefix only at the start", "x/program_data:y", roots.Program() + "x/program_data:y"},
        {"absolute", "/usr/share/x", "/usr/share/x"},
        {"absolute in backslashes", "\\usr\\share\\x", "\\usr\\share\\x"},
        {"drive path", "C:file", "C:file"},
        {"empty", "", roots.Program()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResolveFilePath(c.path), c.expected) << c.name;
}

TEST(ResolveFilePathTest, StreamsOpenUnderTheRoots) {
    Tools::FileRootsScope roots;
    {
        // The writer lives in an inner scope so that it is destroyed, and its bytes are on disk,
        // before the file is read back.
        auto writer = std::make_shared<CStreamWriter>("program_data:profile.dat");
        ASSERT_TRUE(writer->Open(FileHandle::kWrite));
        writer->WriteRaw("saved");
    }
    EXPECT_EQ(Tools::ReadFileBytes(roots.Data() + "profile.dat"), "saved");

    std::filesystem::create_directories(roots.Program() + "Game");
    Tools::WriteFileBytes(roots.Program() + "Game/a.txt", "loose");
    CStreamReader reader("Game/a.txt");
    ASSERT_TRUE(reader.Open());
    std::string text(5, '\0');
    EXPECT_EQ(reader.Read(text.data(), 5), 5u);
    EXPECT_EQ(text, "loose");
    // GetName gives the name as it was passed, not the resolved path, with its slashes turned into
    // backslashes.
    EXPECT_STREQ(reader.GetName(), "Game\\a.txt");
}

} // namespace
} // namespace Velto
