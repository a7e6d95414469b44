/*
 * Checks file replacement that goes through a temporary in the target's folder: the target shows
 * either its old bytes or all the new ones. WriteFileViaTemporary does it in one call,
 * TemporaryFileWriter takes pieces between Open and Commit, and ReplaceRegularFile moves a
 * finished file over another. The cases compare the folder's full listing as well as the contents,
 * so a temporary left behind fails them. Links and folders under the target's name must be refused
 * and left as they were. The last case makes each step fail in turn through a process-wide hook.
 */
#include "platform/win32/safe_file_write.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace Velto {
namespace {

namespace fs = std::filesystem;
namespace Support = ::Velto::Test;

// The iterator leaves out only . and .., so a hidden temporary appears in the set too.
std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// The length is passed on its own, so an empty string is a write of zero bytes, not a missing
// argument.
bool Write(const std::string& path, const std::string& bytes) {
    return WriteFileViaTemporary(path.c_str(), bytes.data(), bytes.size());
}

TEST(SafeFileWriteTest, WritesNewFilesAndReplacesRegularOnes) {
    Support::TempDir dir;
    std::string target = dir.File("wall.jpg");
    ASSERT_TRUE(Write(target, "first"));
    EXPECT_EQ(Support::ReadFileBytes(target), "first");
    ASSERT_TRUE(Write(target, "second, longer"));
    EXPECT_EQ(Support::ReadFileBytes(target), "second, longer");
    // Zero bytes still have to produce a file, which the next line checks.
    ASSERT_TRUE(Write(dir.File("empty"), ""));
    EXPECT_TRUE(fs::is_regular_file(dir.File("empty")));
    EXPECT_EQ(Names(dir.Path()), (std::set<std::string>{"wall.jpg", "empty"}));
}

TEST(SafeFileWriteTest, PlantedLinksAndFoldersAreLeftAlone) {
    Support::TempDir dir;
    fs::create_directory(dir.Path() / "out");
    fs::create_directory(dir.Path() / "outside");
    std::string victim = dir.File("outside/victim");
    Support::WriteFileBytes(victim, "keep me");

    // Each plant puts something other than a regular file under the target's name. The victim lies
    // in a neighbouring folder, so a write that followed the link would show there.
    struct Case {
        const char* name;
        void (*plant)(const fs::path& target, const fs::path& victim);
    } cases[] = {
        {"link to a file", [](const fs::path& t, const fs::path& v) { fs::create_symlink(v, t); }},
        {"dangling link", [](const fs::path& t, const fs::path& v) { fs::create_symlink(v.string() + ".new", t); }},
        {"link to a folder", [](const fs::path& t, const fs::path& v) { fs::create_directory_symlink(v.parent_path(), t); }},
        {"folder", [](const fs::path& t, const fs::path&) { fs::create_directory(t); }},
    };
    for (const auto& c : cases) {
        fs::path target = dir.Path() / "out" / "wall.jpg";
        c.plant(target, victim);
        // symlink_status reports the entry itself; status would follow the link and fail to see
        // that it had been replaced by a file.
        auto before = fs::symlink_status(target).type();
        // Stays empty for the folder case, which skips the link comparison below.
        fs::path linkTarget = fs::is_symlink(target) ? fs::read_symlink(target) : fs::path();

        EXPECT_FALSE(Write(target.string(), "payload")) << c.name;
        EXPECT_EQ(fs::symlink_status(target).type(), before) << c.name;
        if (!linkTarget.empty()) {
            EXPECT_EQ(fs::read_symlink(target), linkTarget) << c.name;
        }
        EXPECT_EQ(Support::ReadFileBytes(victim), "keep me") << c.name;
        // The dangling link points at this name, so opening through it would create the file.
        EXPECT_FALSE(fs::exists(victim + ".new")) << c.name;
        EXPECT_EQ(Names(dir.Path() / "out"), std::set<std::string>{"wall.jpg"}) << c.name;
        EXPECT_EQ(Names(dir.Path() / "outside"), std::set<std::string>{"victim"}) << c.name;
        // Removes the link itself or the empty folder, not what a link points to, so the next case
        // finds the name free and the victim intact.
        fs::remove(target);
    }
}

TEST(SafeFileWriteTest, RefusesPathsItCannotWrite) {
    Support::TempDir dir;
    // A missing parent folder is an error and is not created. The other paths end in a slash, are
    // empty or are null, and none of them may leave anything in the folder.
    EXPECT_FALSE(Write(dir.File("missing/wall.jpg"), "x"));
    EXPECT_FALSE(Write(dir.File("folder/"), "x"));
    EXPECT_FALSE(WriteFileViaTemporary("", "x", 1));
    EXPECT_FALSE(WriteFileViaTemporary(nullptr, "x", 1));
    EXPECT_TRUE(Names(dir.Path()).empty());
}

TEST(SafeFileWriteTest, PiecewiseWritesAppearOnlyOnCommit) {
    Support::TempDir dir;
    const std::string target = dir.File("data.kyv");
    // One large piece between two of 4 bytes: 204800 + 8 makes the expected size 204808, and the
    // contents check that order is kept across pieces of very different length.
    const std::string big(200 * 1024, 'b');
    {
        TemporaryFileWriter writer;
        ASSERT_TRUE(writer.Open(target.c_str()));
        ASSERT_TRUE(writer.Write("head", 4));
        ASSERT_TRUE(writer.Write(big.data(), big.size()));
        // An empty piece succeeds and adds nothing to Size.
        ASSERT_TRUE(writer.Write("", 0));
        ASSERT_TRUE(writer.Write("tail", 4));
        EXPECT_EQ(writer.Size(), big.size() + 8);
        // Only the hidden temporary exists until the commit.
        EXPECT_FALSE(fs::exists(target));
        // The one entry is the temporary, as the target was just shown not to exist.
        EXPECT_EQ(Names(dir.Path()).size(), 1u);
        ASSERT_TRUE(writer.Commit());
        // Commit ends the writer: it counts as closed, and later writes are refused and do not
        // reach the finished file.
        EXPECT_FALSE(writer.IsOpen());
        EXPECT_FALSE(writer.Write("x", 1));
    }
    EXPECT_EQ(Support::ReadFileBytes(target), "head" + big + "tail");
    EXPECT_EQ(Names(dir.Path()), std::set<std::string>{"data.kyv"});

    // Dropped or discarded before the commit: the old file stays, no temporary remains.
    {
        // Leaving the scope without a Commit is the case here; the destructor has to clean up.
        TemporaryFileWriter dropped;
        ASSERT_TRUE(dropped.Open(target.c_str()));
        ASSERT_TRUE(dropped.Write("half", 4));
    }
    TemporaryFileWriter discarded;
    ASSERT_TRUE(discarded.Open(target.c_str()));
    ASSERT_TRUE(discarded.Write(big.data(), big.size()));
    discarded.Discard();
    // After Discard there is nothing to commit, so Commit reports failure and the earlier contents
    // stay.
    EXPECT_FALSE(discarded.Commit());
    EXPECT_EQ(Support::ReadFileBytes(target), "head" + big + "tail");
    EXPECT_EQ(Names(dir.Path()), std::set<std::string>{"data.kyv"});

    // A planted link under the target's name is not written through.
    const std::string linked = dir.File("linked.kyv");
    fs::create_symlink(target, linked);
    // Open and Write succeed because they touch only the temporary. The link is noticed at Commit,
    // so callers must check its result and not rely on Open alone.
    TemporaryFileWriter planted;
    ASSERT_TRUE(planted.Open(linked.c_str()));
    ASSERT_TRUE(planted.Write("evil", 4));
    EXPECT_FALSE(planted.Commit());
    EXPECT_TRUE(fs::is_symlink(linked));
    EXPECT_EQ(Support::ReadFileBytes(target), "head" + big + "tail");
    EXPECT_EQ(Names(dir.Path()), (std::set<std::string>{"data.kyv", "linked.kyv"}));

    // A writer whose Open failed stays usable as an object: Write and Commit just return false.
    TemporaryFileWriter nowhere;
    EXPECT_FALSE(nowhere.Open(dir.File("missing/data.kyv").c_str()));
    EXPECT_FALSE(nowhere.Write("x", 1));
    EXPECT_FALSE(nowhere.Commit());
}

TEST(SafeFileWriteTest, ReplacingMovesOnlyRegularFilesOverRegularFiles) {
    Support::TempDir dir;
    const std::string save = dir.File("Save_03.kyv");
    const std::string scratch = dir.File("Save_03_new.kyv");
    Support::WriteFileBytes(save, "old");
    Support::WriteFileBytes(scratch, "new");
    // The source is moved, not copied, so its name is gone from the listing below.
    ASSERT_TRUE(ReplaceRegularFile(scratch.c_str(), save.c_str()));
    EXPECT_EQ(Support::ReadFileBytes(save), "new");
    EXPECT_EQ(Names(dir.Path()), std::set<std::string>{"Save_03.kyv"});
    // A new name is taken as well.
    Support::WriteFileBytes(scratch, "newer");
    ASSERT_TRUE(ReplaceRegularFile(scratch.c_str(), dir.File("Save_04.kyv").c_str()));
    EXPECT_EQ(Support::ReadFileBytes(dir.File("Save_04.kyv")), "newer");

    // Neither a source nor a target of another kind is ever moved or replaced.
    fs::create_directory(dir.Path() / "folder");
    fs::create_symlink(save, dir.Path() / "link");
    Support::WriteFileBytes(scratch, "newest");
    // First a folder and a link as the target, then as the source, then a missing and an empty
    // source. Save_05.kyv is free, so those refusals come from the kind of the source alone.
    EXPECT_FALSE(ReplaceRegularFile(scratch.c_str(), dir.File("folder").c_str()));
    EXPECT_FALSE(ReplaceRegularFile(scratch.c_str(), dir.File("link").c_str()));
    EXPECT_FALSE(ReplaceRegularFile(dir.File("link").c_str(), dir.File("Save_05.kyv").c_str()));
    EXPECT_FALSE(ReplaceRegularFile(dir.File("folder").c_str(), dir.File("Save_05.kyv").c_str()));
    EXPECT_FALSE(ReplaceRegularFile(dir.File("missing").c_str(), save.c_str()));
    EXPECT_FALSE(ReplaceRegularFile("", save.c_str()));
    EXPECT_TRUE(fs::is_symlink(dir.Path() / "link"));
    // The link points at this save, so unchanged bytes also show that nothing was moved through
    // it.
    EXPECT_EQ(Support::ReadFileBytes(save), "new");
    EXPECT_EQ(Support::ReadFileBytes(scratch), "newest");
}

TEST(SafeFileWriteTest, AFaultAtAnyStepLeavesTheOldFileAndNoTemporary) {
    Support::TempDir dir;
    const std::string target = dir.File("Save_03_bak.kyv");
    // These are in the order a write passes through them, which the check of the last step seen
    // relies on.
    const EFileWriteStep steps[] = {EFileWriteStep::Create, EFileWriteStep::Write, EFileWriteStep::Sync,
                                    EFileWriteStep::Replace};
    for (const EFileWriteStep faulty : steps) {
        // Written afresh for each step, so one round cannot hide damage done by another.
        Support::WriteFileBytes(target, "good");
        std::vector<EFileWriteStep> seen;
        // The hook is told of each step before the result is known and returns true to make that
        // step fail. It holds references to seen, target and faulty, so it must be taken off
        // before they go out of scope.
        SetFileWriteFaultHook([&](const SFileWriteStep& step) {
            seen.push_back(step.step);
            EXPECT_EQ(std::string(step.target), target);
            return step.step == faulty;
        });
        EXPECT_FALSE(Write(target, "replacement"));
        {
            TemporaryFileWriter writer;
            const bool opened = writer.Open(target.c_str());
            // Only the Create step belongs to Open; the other faults may surface in Write or
            // Commit, and the chain below accepts either.
            EXPECT_EQ(opened, faulty != EFileWriteStep::Create);
            EXPECT_FALSE(opened && writer.Write("replacement", 11) && writer.Commit());
        }
        SetFileWriteFaultHook(nullptr);
        // Nothing may be attempted after the failed step, so it is the last one recorded. For
        // Sync, a Replace seen afterwards would fail here.
        EXPECT_EQ(seen.back(), faulty);
        EXPECT_EQ(Support::ReadFileBytes(target), "good");
        EXPECT_EQ(Names(dir.Path()), std::set<std::string>{"Save_03_bak.kyv"});
    }
    // Without a hook the same write goes through.
    EXPECT_TRUE(Write(target, "replacement"));
    EXPECT_EQ(Support::ReadFileBytes(target), "replacement");
}

} // namespace
} // namespace Velto
