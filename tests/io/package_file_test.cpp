// Whole package files read back and checked from end to end, replaced and copied: against
// packages written by the independent Python writer, then damaged byte by byte.
#include "io/package_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "io/file_system_fixture.h"
#include "io/package_checksum.h"
#include "platform/win32/safe_file_write.h"

namespace Velto {
namespace package_file {
namespace {

namespace fs = std::filesystem;
namespace Tools = ::Velto::Test;

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Directory order is unspecified, so a set is compared; it would also show temporary files left
// behind.
std::set<std::string> Names(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

const std::vector<Tools::PackedFile> kFiles = {
    {"Save_03_hud.kyvemap", "<HIERARCHY/>"}, {"Save_03_a.kyvebin", std::string(700, 'a')}, {"empty.bin", ""}};

TEST(PackageFileTest, ReadsBothLayoutsWhole) {
    for (const bool plain : {false, true}) {
        for (const bool streamed : {false, true}) {
            // Opened before the package is written and kept until it has been read, since writer
            // and reader must agree on the form.
            const Tools::PackageFormScope form(plain);
            Tools::GameFolder folder;
            folder.PutPackage("saves/Save_03", kFiles, streamed);
            SPackageFileContents contents;
            ASSERT_TRUE(ReadPackageFileContents("saves/Save_03", contents)) << plain << streamed;
            ASSERT_EQ(contents.entries.size(), kFiles.size());
            for (std::size_t i = 0; i < kFiles.size(); ++i) {
                EXPECT_EQ(contents.entries[i].name, kFiles[i].name);
                EXPECT_EQ(contents.entries[i].bytes, Bytes(kFiles[i].bytes)) << kFiles[i].name;
            }
            // fileBytes is the file exactly as stored, so still scrambled in that form, and not
            // the decoded entries.
            EXPECT_EQ(contents.fileBytes, Bytes(folder.Read("saves/Save_03.kyv")));
        }
    }
}

TEST(PackageFileTest, RefusesEveryDamagedPackage) {
    Tools::GameFolder folder;
    folder.PutPackage("good", kFiles, true);
    const std::string good = folder.Read("good.kyv");
    // This package is written whole and undamaged; the only thing wrong with it is an entry name
    // that climbs out of its folder, so the refusal has to come from the name.
    const std::string wrongHeader = [&] {
        Tools::GameFolder other;
        other.PutPackage("bad", {{"../escape", "x"}}, true);
        return other.Read("bad.kyv");
    }();
    struct Case {
        const char* name;
        // A function starts from a fresh copy of the good bytes and gives the same result at each
        // call. The comparison with the disk at the end of the loop depends on that.
        std::function<std::string()> bytes;
    } cases[] = {
        {"a byte flipped", [&] { std::string b = good; b[b.size() / 2] ^= 0x10; return b; }},
        {"the last byte flipped", [&] { std::string b = good; b.back() ^= 0x01; return b; }},
        {"cut inside an entry", [&] { return good.substr(0, 600); }},
        {"cut to its header", [&] { return good.substr(0, 268 + 8); }},
        {"its trailer lost", [&] { return good.substr(0, good.size() - 8); }},
        {"bytes appended", [&] { return good + "tail"; }},
        {"empty", [] { return std::string(); }},
        {"an unsafe entry name", [&] { return wrongHeader; }},
    };
    for (const Case& c : cases) {
        folder.Put("damaged.kyv", c.bytes());
        SPackageFileContents contents;
        // Plants a stale entry, so that the check below proves a failed read clears its output
        // instead of leaving it alone.
        contents.entries.resize(1);
        EXPECT_FALSE(ReadPackageFileContents("damaged", contents)) << c.name;
        EXPECT_TRUE(contents.entries.empty() && contents.fileBytes.empty()) << c.name;
        // Nothing is changed on disk by a look.
        EXPECT_EQ(folder.Read("damaged.kyv"), c.bytes()) << c.name;
    }
    SPackageFileContents contents;
    EXPECT_FALSE(ReadPackageFileContents("missing", contents));
    // Names are given without their extension: "good" finds good.kyv.
    EXPECT_FALSE(PackageFileExists("missing"));
    EXPECT_TRUE(PackageFileExists("good"));
}

TEST(PackageFileTest, ReplacesCopiesAndDeletes) {
    Tools::GameFolder folder;
    folder.Put("saves/Save_03.kyv", "old save");
    folder.Put("saves/Save_03_new.kyv", "new save");
    // Replacing is a move: the target gets the new content and the source name disappears, which
    // is why a second call has nothing to move and fails.
    ASSERT_TRUE(ReplacePackageFile("saves/Save_03_new", "saves/Save_03"));
    EXPECT_EQ(folder.Read("saves/Save_03.kyv"), "new save");
    EXPECT_FALSE(folder.Has("saves/Save_03_new.kyv"));
    EXPECT_FALSE(ReplacePackageFile("saves/Save_03_new", "saves/Save_03"));

    folder.Put("saves/Save_03_bak.kyv", "old backup");
    ASSERT_TRUE(WritePackageFileCopy(Bytes("new save"), "saves/Save_03_bak"));
    EXPECT_EQ(folder.Read("saves/Save_03_bak.kyv"), "new save");
    // A copy that fails on its way keeps the old file.
    SetFileWriteFaultHook([](const SFileWriteStep& step) { return step.step == EFileWriteStep::Sync; });
    // The hook makes the sync step fail, which comes before the old file is given up, so the new
    // bytes must be dropped.
    EXPECT_FALSE(WritePackageFileCopy(Bytes("newer save"), "saves/Save_03_bak"));
    // The hook stays in force until it is cleared and would make later writes fail as well.
    SetFileWriteFaultHook(nullptr);
    EXPECT_EQ(folder.Read("saves/Save_03_bak.kyv"), "new save");
    // The exact set of names shows that the failed copy left no temporary file.
    EXPECT_EQ(Names(folder.Program() + "saves"), (std::set<std::string>{"Save_03.kyv", "Save_03_bak.kyv"}));

    EXPECT_TRUE(DeletePackageFile("saves/Save_03_bak"));
    // Deletion reports whether there was a file to delete, so repeating it gives false.
    EXPECT_FALSE(DeletePackageFile("saves/Save_03_bak"));
    EXPECT_EQ(Names(folder.Program() + "saves"), (std::set<std::string>{"Save_03.kyv"}));
}

} // namespace
} // namespace package_file
} // namespace Velto
