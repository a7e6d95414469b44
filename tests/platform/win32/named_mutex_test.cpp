// Named mutexes as lock files: seen by a second handle and a second process, private
// folder, planted links refused.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/win32/win32.h"
#include "support/test_support.h"

namespace Velto {
namespace {

// Every case runs with XDG_RUNTIME_DIR pointing at its own empty temporary folder, so lock files
// of other cases or of a running game cannot change the results.
class NamedMutexTest : public testing::Test {
protected:
    void SetUp() override {
        const char* previous = std::getenv("XDG_RUNTIME_DIR");
        // The value is copied because setenv below may invalidate the pointer getenv returned.
        // hadValue_ keeps a variable that was set but empty apart from one that was not set, so
        // TearDown restores either state exactly.
        saved_ = previous ? previous : "";
        hadValue_ = previous != nullptr;
        setenv("XDG_RUNTIME_DIR", runtime_.Path().c_str(), 1);
    }
    void TearDown() override {
        if (hadValue_)
            setenv("XDG_RUNTIME_DIR", saved_.c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
    }

    Velto::Test::TempDir runtime_;
    std::string saved_;
    bool hadValue_ = false;
};

TEST_F(NamedMutexTest, SecondHandleOfANameFindsItUntilTheFirstCloses) {
    HANDLE first = CreateMutexW(nullptr, TRUE, u"VELTO|Game");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);

    // An existing name still gives a valid handle; only the last error tells the caller that it is
    // not the first. The error must therefore be read before any other call can change it.
    HANDLE second = CreateMutexW(nullptr, TRUE, u"VELTO|Game");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    // Opened, not owned.
    EXPECT_FALSE(ReleaseMutex(second));
    EXPECT_EQ(GetLastError(), ERROR_NOT_OWNER);

    HANDLE other = CreateMutexW(nullptr, TRUE, u"VELTO|Other game");
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);

    // Ownership is given up once, so the second release by the same handle fails.
    EXPECT_TRUE(ReleaseMutex(first));
    EXPECT_FALSE(ReleaseMutex(first));
    // Released but still open: the name still exists.
    HANDLE third = CreateMutexW(nullptr, TRUE, u"VELTO|Game");
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    CloseHandle(third);
    CloseHandle(second);
    CloseHandle(first);

    // With all three handles of the name closed, it is new again. The handle named other is still
    // open, which shows that names do not hold each other alive.
    HANDLE fresh = CreateMutexW(nullptr, TRUE, u"VELTO|Game");
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    CloseHandle(fresh);
    CloseHandle(other);
}

TEST_F(NamedMutexTest, AnotherProcessSeesTheName) {
    HANDLE mine = CreateMutexW(nullptr, TRUE, u"VELTO|Shared");
    ASSERT_NE(mine, nullptr);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child reports through its exit code: 0 only when it got a handle and the name already
    // existed. It leaves with _exit so that the test runner's exit handlers and buffered output do
    // not run a second time in the copy.
    if (child == 0) {
        HANDLE theirs = CreateMutexW(nullptr, TRUE, u"VELTO|Shared");
        _exit(theirs && GetLastError() == ERROR_ALREADY_EXISTS ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // WEXITSTATUS means something only after WIFEXITED, so a child killed by a signal also fails
    // here.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    CloseHandle(mine);
}

TEST_F(NamedMutexTest, NamesBecomeOneFileInTheRuntimeFolder) {
    // The name holds what could leave the folder or break a file name. Expected is one flat name
    // with UTF-8 bytes escaped: | becomes %7C, / becomes %2F, the space %20 and U+00E9 the two
    // bytes %C3%A9, while dots and letters stay.
    HANDLE mutex = CreateMutexW(nullptr, TRUE, u"VELTO|../a/b \u00e9");
    ASSERT_NE(mutex, nullptr);
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(runtime_.Path())) {
        ++files;
        EXPECT_EQ(entry.path().filename().string(), "velto-mutex-VELTO%7C..%2Fa%2Fb%20%C3%A9.lock");
    }
    EXPECT_EQ(files, 1);
    CloseHandle(mutex);

    // 400 characters are more than the 255 bytes common Linux file systems allow in one name, yet
    // a mutex must still come back.
    std::u16string longName(400, u'x');
    HANDLE longMutex = CreateMutexW(nullptr, TRUE, longName.c_str());
    EXPECT_NE(longMutex, nullptr);
    CloseHandle(longMutex);
}

TEST_F(NamedMutexTest, PlantedLinkIsNotFollowed) {
    Velto::Test::TempDir elsewhere;
    std::string target = elsewhere.File("victim");
    Velto::Test::WriteFileBytes(target, "keep");
    // The link sits under exactly the file name that the mutex VELTO|Linked maps to.
    std::filesystem::create_symlink(target, runtime_.File("velto-mutex-VELTO%7CLinked.lock"));
    EXPECT_EQ(CreateMutexW(nullptr, TRUE, u"VELTO|Linked"), nullptr);
    EXPECT_EQ(Velto::Test::ReadFileBytes(target), "keep");
}

// The folder is every run's: the case takes away its own lock file, and the folder when it
// made it and no one else has put a lock file there since.
TEST_F(NamedMutexTest, WithoutRuntimeFolderAPrivateFolderIsUsed) {
    unsetenv("XDG_RUNTIME_DIR");
    const std::string folder = "/tmp/velto-" + std::to_string(getuid());
    // Asked before the mutex is created, since creating it may make the folder.
    const bool folderWasThere = std::filesystem::exists(folder);
    // The process id keeps runs that share this folder from meeting under one name.
    const std::string name = "NoRuntime" + std::to_string(getpid());
    HANDLE mutex = CreateMutexW(nullptr, TRUE, std::u16string(u"VELTO|").append(name.begin(), name.end()).c_str());
    ASSERT_NE(mutex, nullptr);
    struct stat info;
    // lstat looks at the entry itself, so a link to a folder would not pass as a folder.
    ASSERT_EQ(lstat(folder.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    const std::string lockFile = folder + "/velto-mutex-VELTO%7C" + name + ".lock";
    EXPECT_TRUE(std::filesystem::exists(lockFile));
    CloseHandle(mutex);
    unlink(lockFile.c_str());
    // rmdir removes only an empty folder, so lock files put there by others keep it in place.
    if (!folderWasThere)
        rmdir(folder.c_str());
}

} // namespace
} // namespace Velto
