/*
 * Runs the platform helpers against the real file system, environment and child processes of a
 * Linux machine, mostly as tables of inputs and expected answers. Several helpers depend on
 * process-wide state: environment variables, the module path override, the log sink and the
 * platform host. Small scope objects and the fixtures' set-up and tear-down change that state for
 * one test and put it back, so a test must create its scope before calling the helper. File tests
 * work inside temporary folders, and the link-opening tests put a recording script in place of the
 * real opener and poll for what it wrote.
 */
#include "core/platform_helpers.h"

#include "core/host.h"
#include "core/log.h"
#include "platform/com/com.h"
#include "platform/win32/win32_system.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <thread>

namespace Velto {
namespace {

namespace fs = std::filesystem;
namespace Support = ::Velto::Test;

// Going through unsigned char keeps a byte above 0x7F from being sign-extended, but such bytes are
// still not decoded as UTF-8.
std::u16string Wide(const std::string& text) {
    std::u16string out;
    for (unsigned char c : text)
        out += static_cast<char16_t>(c); // test paths are ASCII
    return out;
}

// Keeps just the low byte of each unit, so it reverses Wide but mangles text outside one-byte
// values.
std::string Narrow(const std::u16string& text) {
    std::string out;
    for (char16_t c : text)
        out += static_cast<char>(c);
    return out;
}

// Sets environment variables for one test and puts the old values back afterwards.
class ScopedEnv {
public:
    // A variable that was unset before is removed again instead of being left as an empty string,
    // since code reading the environment can tell the two apart.
    ~ScopedEnv() {
        for (auto& [name, value] : saved_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }
    // A null value unsets the variable. Only the first call for a name records the old value, so
    // setting PATH twice in one test still restores the value from before the test.
    void Set(const std::string& name, const char* value) {
        if (!saved_.count(name)) {
            // The text is copied into a std::string before the variable changes, because setenv
            // may invalidate the pointer that getenv returned.
            const char* old = std::getenv(name.c_str());
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            setenv(name.c_str(), value, 1);
        else
            unsetenv(name.c_str());
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

// Makes the module path helpers answer for a made-up program path during one scope. The end of the
// scope clears the override instead of restoring an earlier one, so these scopes must not be
// nested.
class ModulePathScope {
public:
    explicit ModulePathScope(const std::string& path) { SetModulePathOverride(Wide(path)); }
    ~ModulePathScope() { SetModulePathOverride({}); }
};

TEST(PlatformHelpersTest, ModulePathKeepsDottedFoldersAndStripsOnlyARealExtension) {
    struct Case {
        const char* name;
        const char* module;
        const char* withoutExtension;
        const char* programName;
        const char* directory;
    };
    // Both slash kinds separate folders, and the directory keeps its final separator. Cutting at
    // the last dot of the whole path would turn /opt/my.game/mygame into /opt/my, so only a dot
    // after the last separator counts. With no separator at all, the directory is the name without
    // its extension: game.bin gives game.
    const Case cases[] = {
        {"windows program", "C:\\Games\\Play.exe", "C:\\Games\\Play", "Play", "C:\\Games\\"},
        {"no extension", "/opt/games/mygame", "/opt/games/mygame", "mygame", "/opt/games/"},
        {"dot in folder only", "/opt/my.game/mygame", "/opt/my.game/mygame", "mygame", "/opt/my.game/"},
        {"long extension", "/opt/game/game.x86_64", "/opt/game/game", "game", "/opt/game/"},
        {"no separator", "game.bin", "game", "game", "game"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModulePathScope scope(c.module);
        EXPECT_EQ(Narrow(GetModulePath(true)), c.module);
        EXPECT_EQ(Narrow(GetModulePath(false)), c.withoutExtension);
        EXPECT_EQ(Narrow(GetProgramName(false)), c.programName);
        EXPECT_EQ(Narrow(GetProgramDirectory()), c.directory);
    }
}

TEST(PlatformHelpersTest, ModulePathIsTheWholeRunningProgram) {
    // No override is active here, so the helpers must find the real executable, which Linux
    // exposes as this link.
    fs::path program = fs::read_symlink("/proc/self/exe");
    EXPECT_EQ(Narrow(GetModulePath(true)), program.string());
    EXPECT_EQ(Narrow(GetProgramName(true)), program.filename().string());
    EXPECT_EQ(Narrow(GetProgramDirectory()), program.parent_path().string() + "/");
}

TEST(PlatformHelpersTest, ResolveNativePathTable) {
    // Two separate folders make it visible when a path is resolved against the wrong base.
    Support::TempDir program;
    Support::TempDir data;
    ScopedEnv env;
    env.Set("XDG_DATA_HOME", data.Path().c_str());
    ModulePathScope scope(program.File("game"));
    const std::string programDir = program.Path().string() + "/";
    const std::string dataDir = data.Path().string() + "/";

    struct Case {
        const char* name;
        std::string enginePath;
        std::string expected;
    };
    // Only the full prefix with its colon selects the data folder; program_data alone is an
    // ordinary relative name below the program's folder. Absolute and drive paths pass through
    // unchanged, and an empty path gives the program's folder itself.
    const Case cases[] = {
        {"drive path", "C:/Saves/a.sav", "C:/Saves/a.sav"},
        {"absolute path", "/var/tmp/a.sav", "/var/tmp/a.sav"},
        {"application data", "program_data:Profiles/p.prf", dataDir + "Profiles/p.prf"},
        {"application data itself", "program_data:", dataDir},
        {"part of the prefix", "prog", programDir + "prog"},
        {"prefix without colon", "program_data", programDir + "program_data"},
        {"relative", "Game/a.png", programDir + "Game/a.png"},
        {"empty", "", programDir},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Narrow(ResolveNativePath(c.enginePath)), c.expected);
    }
}

TEST(PlatformHelpersTest, SpecialFoldersFollowXdg) {
    Support::TempDir home;
    ScopedEnv env;
    env.Set("HOME", home.Path().c_str());
    // Both variables are removed so that the settings of the user running the tests cannot leak in
    // and the defaults below HOME apply.
    env.Set("XDG_DATA_HOME", nullptr);
    env.Set("XDG_CONFIG_HOME", nullptr);
    const std::string h = home.Path().string();

    EXPECT_EQ(Narrow(GetAppDataFolder()), h + "/.local/share/");
    EXPECT_EQ(Narrow(GetDesktopFolder()), h + "/Desktop/");
    EXPECT_EQ(Narrow(GetDocumentsFolder()), h + "/Documents/");

    fs::create_directories(home.Path() / ".config");
    // The file covers a comment line, a value starting with $HOME and an absolute one. The same
    // helpers already answered without it above, so they must read the settings again instead of
    // keeping their first answer.
    Support::WriteFileBytes(home.File(".config/user-dirs.dirs"),
                         "# written by xdg-user-dirs-update\n"
                         "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
                         "XDG_DOCUMENTS_DIR=\"/srv/docs\"\n");
    EXPECT_EQ(Narrow(GetDesktopFolder()), h + "/Schreibtisch/");
    EXPECT_EQ(Narrow(GetDocumentsFolder()), "/srv/docs/");

    // A relative XDG_DATA_HOME is invalid and ignored.
    env.Set("XDG_DATA_HOME", "relative/data");
    EXPECT_EQ(Narrow(GetAppDataFolder()), h + "/.local/share/");
}

TEST(PlatformHelpersTest, UnknownAppDataFolderNeverBecomesTheRoot) {
    ScopedEnv env;
    // A slash and 300 letters make 301 characters. The answer must be empty, and the resolved path
    // too: a bare separator put before Profiles/p.prf would point into the root folder.
    env.Set("XDG_DATA_HOME", std::string(300, 'x').insert(0, "/").c_str()); // longer than MAX_PATH
    EXPECT_EQ(GetAppDataFolder(), u"");
    EXPECT_EQ(ResolveNativePath("program_data:Profiles/p.prf"), u"");
    EXPECT_EQ(GetSpecialFolder(1234), u"");
}

TEST(PlatformHelpersTest, CreateDirectoryTreeMakesEveryLevel) {
    Support::TempDir root;
    std::u16string deep = Wide(root.File("one/two/three"));
    EXPECT_TRUE(CreateDirectoryTree(deep));
    EXPECT_TRUE(fs::is_directory(root.Path() / "one/two/three"));

    // An existing folder, with or without a trailing separator, is success.
    EXPECT_TRUE(CreateDirectoryTree(deep));
    EXPECT_TRUE(CreateDirectoryTree(deep + u"/"));
    // A backslash separates levels as well, so this makes folder b inside a and not one folder
    // with a backslash in its name.
    EXPECT_TRUE(CreateDirectoryTree(Wide(root.File("a\\b"))));
    EXPECT_TRUE(fs::is_directory(root.Path() / "a/b"));

    // A file in the way, or nothing to make, is failure.
    Support::WriteFileBytes(root.File("file"), "x");
    EXPECT_FALSE(CreateDirectoryTree(Wide(root.File("file"))));
    EXPECT_FALSE(CreateDirectoryTree(Wide(root.File("file/sub"))));
    EXPECT_FALSE(CreateDirectoryTree(u""));
}

class DeleteDirectoryContentsTest : public ::testing::Test {
protected:
    // Builds a tree with plain files, nested folders, a dot-file, a dot-folder and four symbolic
    // links. The links to folders sit at the top and two levels down, so following one at either
    // depth would destroy files in outside_, which is a sibling of the tree. The dangling link
    // matters because an existence test follows links and would report it as absent.
    void SetUp() override {
        tree_ = root_.Path() / "tree";
        outside_ = root_.Path() / "outside";
        fs::create_directories(tree_ / "sub/deeper");
        fs::create_directories(tree_ / ".keep/inner");
        fs::create_directories(outside_ / "nested");
        Support::WriteFileBytes((tree_ / "a.txt").string(), "a");
        Support::WriteFileBytes((tree_ / ".hidden").string(), "h");
        Support::WriteFileBytes((tree_ / "sub/b.txt").string(), "b");
        Support::WriteFileBytes((tree_ / "sub/deeper/c.txt").string(), "c");
        Support::WriteFileBytes((tree_ / ".keep/d.txt").string(), "d");
        Support::WriteFileBytes((outside_ / "o.txt").string(), "o");
        Support::WriteFileBytes((outside_ / "nested/n.txt").string(), "n");
        fs::create_directory_symlink(outside_, tree_ / "folder-link");
        fs::create_directory_symlink(outside_, tree_ / "sub/deeper/folder-link");
        fs::create_symlink(outside_ / "o.txt", tree_ / "file-link");
        fs::create_symlink(root_.Path() / "missing", tree_ / "dangling-link");
    }

    // Reads the contents as well, so a file that was emptied or replaced through a link is
    // noticed, not just a deleted one.
    void ExpectOutsideIntact() {
        EXPECT_EQ(Support::ReadFileBytes((outside_ / "o.txt").string()), "o");
        EXPECT_EQ(Support::ReadFileBytes((outside_ / "nested/n.txt").string()), "n");
    }

    Support::TempDir root_;
    fs::path tree_;
    fs::path outside_;
};

TEST_F(DeleteDirectoryContentsTest, KeepsTheFolderAndItsDotFoldersAndNeverFollowsLinks) {
    // A dot-folder left at the top level does not count as failure when the folder itself is meant
    // to stay.
    EXPECT_TRUE(DeleteDirectoryContents(Wide(tree_.string()), false));
    ExpectOutsideIntact();
    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(tree_))
        left.insert(entry.path().filename().string());
    // The listing includes links without following them, so an undeleted dangling link would show
    // up here. The dot-file .hidden must be gone, because only folders are spared for their
    // leading dot.
    EXPECT_EQ(left, std::set<std::string>{".keep"});
    EXPECT_EQ(Support::ReadFileBytes((tree_ / ".keep/d.txt").string()), "d");
}

TEST_F(DeleteDirectoryContentsTest, RemovingItselfFailsWhileADotFolderStays) {
    // The kept dot-folder leaves the tree non-empty, so the final removal of the tree cannot
    // succeed.
    EXPECT_FALSE(DeleteDirectoryContents(Wide(tree_.string()), true));
    EXPECT_TRUE(fs::is_directory(tree_ / ".keep"));
    ExpectOutsideIntact();

    fs::remove_all(tree_ / ".keep");
    // Gives the second call something to delete, so that it covers contents and folder together.
    fs::create_directories(tree_ / "again");
    EXPECT_TRUE(DeleteDirectoryContents(Wide(tree_.string()), true));
    EXPECT_FALSE(fs::exists(tree_));
    ExpectOutsideIntact();
}

TEST_F(DeleteDirectoryContentsTest, FailuresAreReported) {
    EXPECT_FALSE(DeleteDirectoryContents(Wide((root_.Path() / "missing").string()), false));
    EXPECT_FALSE(DeleteDirectoryContents(Wide((root_.Path() / "missing").string()), true));

    // A sub-folder that cannot go because it holds a dot-folder makes the whole call fail.
    fs::create_directories(tree_ / "sub/.git");
    EXPECT_FALSE(DeleteDirectoryContents(Wide(tree_.string()), false));
    EXPECT_TRUE(fs::is_directory(tree_ / "sub/.git"));
    EXPECT_FALSE(fs::exists(tree_ / "sub/b.txt"));
    ExpectOutsideIntact();
}

TEST_F(DeleteDirectoryContentsTest, AFileThatCannotBeDeletedIsFailure) {
    fs::path locked = tree_ / "locked";
    fs::create_directories(locked);
    Support::WriteFileBytes((locked / "stuck.txt").string(), "s");
    // Removing a file needs write permission on its folder, not on the file, so the folder loses
    // it. Read and search permission stay for the owner.
    chmod(locked.c_str(), 0500);
    if (geteuid() != 0) {
        EXPECT_FALSE(DeleteDirectoryContents(Wide(tree_.string()), false));
    } else {
        // Permissions do not stop root: the deletion runs in a child as the unprivileged user
        // 65534, who owns the tree but the locked folder and its file.
        constexpr uid_t kNobody = 65534;
        // Opens the temporary root so the child can pass through it to reach the tree.
        chmod(root_.Path().c_str(), 0755);
        ASSERT_EQ(lchown(tree_.c_str(), kNobody, kNobody), 0);
        // The iterator does not descend into linked folders, and lchown changes a link itself
        // instead of its target, so nothing in outside_ changes owner. The locked folder stays
        // with root, and mode 0500 gives other users no access to it.
        for (const auto& entry : fs::recursive_directory_iterator(tree_))
            if (entry.path() != locked && entry.path().parent_path() != locked)
                ASSERT_EQ(lchown(entry.path().c_str(), kNobody, kNobody), 0) << entry.path();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The groups must be dropped before the user: after setuid the process no longer has
            // the privilege to change them.
            if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)
                _exit(2);
            // The child leaves through _exit so that it neither returns into the test runner nor
            // flushes output buffers copied from the parent.
            _exit(DeleteDirectoryContents(Wide(tree_.string()), false) ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // An exit status has meaning only if the child ended by itself and was not killed by a
        // signal.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1) << "0: the deletion reported success; 2: the child could not leave root";
        // Shows that the child really could delete inside the tree, so the reported failure comes
        // from the locked folder.
        EXPECT_FALSE(fs::exists(tree_ / "a.txt"));
    }
    // Write permission returns so that the temporary folder can be cleaned up when the test does
    // not run as root.
    chmod(locked.c_str(), 0700);
    EXPECT_TRUE(fs::exists(locked / "stuck.txt"));
}

TEST(PlatformHelpersTest, FilesByEnginePath) {
    Support::TempDir program;
    ModulePathScope scope(program.File("game"));
    Support::WriteFileBytes(program.File("old.sav"), "1");
    Support::WriteFileBytes(program.File("taken.sav"), "2");

    // A plain POSIX rename would replace the target silently; the helper must refuse and leave
    // both files alone, which also keeps old.sav for the next rename.
    EXPECT_FALSE(RenameNativeFile(ResolveNativePath("old.sav"), ResolveNativePath("taken.sav")));
    EXPECT_EQ(Support::ReadFileBytes(program.File("taken.sav")), "2");
    EXPECT_TRUE(RenameNativeFile(ResolveNativePath("old.sav"), ResolveNativePath("new.sav")));
    EXPECT_EQ(Support::ReadFileBytes(program.File("new.sav")), "1");

    // Takes the engine path directly, while RenameNativeFile above is handed paths that are
    // already resolved.
    EXPECT_TRUE(DeleteNativeFile("new.sav"));
    EXPECT_FALSE(fs::exists(program.File("new.sav")));
    EXPECT_FALSE(DeleteNativeFile("new.sav"));
    // The folder is empty on purpose: the C function remove would delete it, so this shows that
    // only files are accepted.
    fs::create_directory(program.File("folder"));
    EXPECT_FALSE(DeleteNativeFile("folder"));
    EXPECT_TRUE(fs::is_directory(program.File("folder")));
}

TEST(PlatformHelpersTest, NormalizeLanguageCodeTable) {
    // The tag is cut at its first hyphen or underscore, so sr-Latn-RS becomes sr, and letter case
    // is kept. European Portuguese is the exception and becomes pp, but only in the exact spelling
    // pt-PT or pt_PT; pt-pt falls through to the plain cut.
    const std::pair<const char*, const char*> cases[] = {
        {"pt-PT", "pp"}, {"pt_PT", "pp"}, {"PT-pt", "PT"}, {"pt-pt", "pt"}, {"pt-BR", "pt"},
        {"en-US", "en"}, {"zh_TW", "zh"}, {"en", "en"},    {"-US", ""},     {"", ""},
        {"de-", "de"},   {"sr-Latn-RS", "sr"},
    };
    for (const auto& [input, expected] : cases) {
        SCOPED_TRACE(input);
        std::string tag = input;
        NormalizeLanguageCode(tag);
        EXPECT_EQ(tag, expected);
    }
}

TEST(PlatformHelpersTest, SystemLanguageFromTheMessageLocale) {
    struct Case {
        const char* name;
        const char* language; // LANGUAGE
        const char* all;      // LC_ALL
        const char* messages; // LC_MESSAGES
        const char* lang;     // LANG
        const char* expected;
    };
    // LC_ALL outranks LC_MESSAGES, which outranks LANG. LANGUAGE beats the chosen locale unless
    // that is C, and its first entry is used: pt_PT:en gives pt_PT and from that pp. Codeset and
    // modifier suffixes are dropped, and text that is no locale name gives an empty string.
    const Case cases[] = {
        {"german", nullptr, nullptr, nullptr, "de_DE.UTF-8", "de"},
        {"european portuguese", nullptr, nullptr, nullptr, "pt_PT.UTF-8", "pp"},
        {"brazilian portuguese", nullptr, nullptr, nullptr, "pt_BR.UTF-8", "pt"},
        {"language only", nullptr, nullptr, nullptr, "fi", "fi"},
        {"modifier", nullptr, nullptr, nullptr, "sr_RS@latin", "sr"},
        {"C locale", nullptr, nullptr, nullptr, "C", ""},
        {"C with codeset", nullptr, nullptr, nullptr, "C.UTF-8", ""},
        {"POSIX locale", nullptr, nullptr, nullptr, "POSIX", ""},
        {"nothing set", nullptr, nullptr, nullptr, nullptr, ""},
        {"LC_ALL wins", nullptr, "fr_FR.UTF-8", "it_IT.UTF-8", "de_DE.UTF-8", "fr"},
        {"LC_MESSAGES over LANG", nullptr, nullptr, "it_IT.UTF-8", "de_DE.UTF-8", "it"},
        {"LANGUAGE first entry", "pt_PT:en", nullptr, nullptr, "de_DE.UTF-8", "pp"},
        {"LANGUAGE ignored in C", "es_ES", "C", nullptr, "de_DE.UTF-8", ""},
        {"nonsense", nullptr, nullptr, nullptr, "../../etc", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Created inside the loop, so each row starts from the original environment, and the null
        // entries unset whatever the machine has configured.
        ScopedEnv env;
        env.Set("LANGUAGE", c.language);
        env.Set("LC_ALL", c.all);
        env.Set("LC_MESSAGES", c.messages);
        env.Set("LANG", c.lang);
        // The old entries must be replaced, not added to. Even when no language is known the list
        // holds exactly one entry, an empty string.
        std::vector<std::string> languages{"stale", "entries"};
        GetSystemLanguages(languages);
        EXPECT_EQ(languages, std::vector<std::string>{c.expected});
    }
}

TEST(PlatformHelpersTest, SystemGuidsAreNeverReservedAndNeverRepeat) {
    std::set<std::string> seen;
    for (int i = 0; i < 2000; ++i) {
        GUID guid;
        // Even rounds start from all zero bytes and odd ones from all 0xFF. A generator that
        // returned without writing would leave one of these patterns, and the comparisons below
        // would catch it.
        std::memset(&guid, i % 2 ? 0xFF : 0x00, sizeof(guid));
        GenerateSystemGuid(guid);
        std::string bytes(reinterpret_cast<const char*>(&guid), sizeof(guid));
        EXPECT_NE(bytes, std::string(16, '\0'));
        EXPECT_NE(bytes, std::string(16, '\xFF'));
        // The insertion reports false when the same bytes were seen in an earlier round.
        EXPECT_TRUE(seen.insert(bytes).second);
    }
}

TEST(PlatformHelpersTest, SystemFacts) {
    EXPECT_EQ(GetOSName(), "Linux");
    EXPECT_EQ(GetDeviceModelName(), "Desktop");
    // Linux answers no Windows version: the system's name and release in its place.
    EXPECT_EQ(GetOSVersionName(), GetSystemReleaseName());
    EXPECT_NE(GetOSVersionName(), "?");
#if defined(__x86_64__)
    EXPECT_EQ(GetArchitectureName(), "x86_64");
#elif defined(__aarch64__)
    EXPECT_EQ(GetArchitectureName(), "aarch64");
#endif
}

TEST(PlatformHelpersTest, SafePathComponentTable) {
    // Only the names . and .. are special, so three dots are accepted. Either slash or a colon
    // leads to refusal anywhere in the name. The entry with a zero byte passes its length
    // explicitly, since the literal would otherwise end after the first letter and test an
    // ordinary name.
    const std::pair<std::string, bool> cases[] = {
        {"Player 1", true},
        {"save_03.sav", true},
        {".hidden", true},
        {"...", true},
        {"pp", true},
        {"Ärger", true},
        {"", false},
        {".", false},
        {"..", false},
        {"../x", false},
        {"a/b", false},
        {"a\\b", false},
        {"/etc", false},
        {"\\share", false},
        {"C:", false},
        {"c:evil", false},
        {std::string("a\0b", 3), false},
    };
    for (const auto& [name, safe] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(IsSafePathComponent(name), safe);
    }
}

TEST(PlatformHelpersTest, SafeRelativePathTable) {
    // Either slash divides the path, and a single bad component spoils the whole. A doubled slash
    // leaves an empty component in the middle and a trailing one leaves it at the end, so both are
    // refused, as is a lone dot.
    const std::pair<std::string, bool> cases[] = {
        {"mask.bmp", true},
        {"maps/door_hitmap.bmp", true},
        {"maps\\door.bmp", true},
        {"", false},
        {"/maps/a.bmp", false},
        {"\\share\\a.bmp", false},
        {"../a.bmp", false},
        {"maps/../../a.bmp", false},
        {"maps//a.bmp", false},
        {"maps/", false},
        {"C:/a.bmp", false},
        {"maps/./a.bmp", false},
    };
    for (const auto& [path, safe] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(IsSafeRelativePath(path), safe);
    }
}

// Counts the requests for a window handle, which tells the tests whether OpenExternal got as far
// as handing a target to the opener. Refused targets must leave the count at zero.
class FakeHost : public IHost {
public:
    HWND GetWindowHandle() override {
        ++handleRequests;
        return nullptr;
    }
    int GetClientWidth() override { return 800; }
    int GetClientHeight() override { return 600; }
    int handleRequests = 0;
};

// A fake xdg-open first in PATH records the argument vector of every start, so no browser runs.
class OpenExternalTest : public ::testing::Test {
protected:
    void SetUp() override {
        bin_ = root_.Path() / "bin";
        records_ = root_.Path() / "records";
        fs::create_directories(bin_);
        fs::create_directories(records_);
        // The script writes the argument count and then one argument per line. It fills a uniquely
        // named file and renames it to .done at the end, so parallel starts do not collide and a
        // reader never picks up a half-written record.
        std::string script = "#!/bin/sh\n"
                             "f=$(mktemp \"$VELTO_OPEN_RECORDS/call.XXXXXX\")\n"
                             "printf '%s\\n' \"$#\" > \"$f\"\n"
                             "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$f\"; done\n"
                             "mv \"$f\" \"$f.done\"\n";
        Support::WriteFileBytes((bin_ / "xdg-open").string(), script);
        fs::permissions(bin_ / "xdg-open", fs::perms::owner_all);
        const char* path = std::getenv("PATH");
        // The old search path stays behind the fake folder because the script itself needs tools
        // such as mktemp and mv.
        env_.Set("PATH", (bin_.string() + ":" + (path ? path : "/usr/bin:/bin")).c_str());
        env_.Set("VELTO_OPEN_RECORDS", records_.c_str());
        // The sink captures this fixture, so it must be taken out again before the fixture is
        // destroyed; TearDown does that, and likewise for the host.
        previousSink_ = SetLogSink([this](int, const char*, int, const char*, const std::string& message) {
            logged_.push_back(message);
        });
        SetPlatformHost(&host_);
    }
    void TearDown() override {
        SetPlatformHost(nullptr);
        SetLogSink(previousSink_);
    }

    // Every finished start's arguments (one line each; the allowed targets hold no newline).
    std::multiset<std::vector<std::string>> WaitForRecords(std::size_t count) {
        // The starts finish in their own time, so the folder is polled. After ten seconds whatever
        // has been recorded is returned, which means that callers must compare the result instead
        // of relying on the count.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        std::multiset<std::vector<std::string>> calls;
        for (;;) {
            // Each round reads the whole folder again, so results of the previous round would
            // otherwise be counted twice.
            calls.clear();
            for (const auto& entry : fs::directory_iterator(records_)) {
                if (entry.path().extension() != ".done")
                    continue;
                std::string text = Support::ReadFileBytes(entry.path().string());
                std::vector<std::string> lines;
                std::size_t start = 0;
                // Splits at newlines and ignores text after the last one: a record of 1 and a
                // target, each ending in a newline, becomes a list of two strings.
                for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
                    lines.push_back(text.substr(start, end - start));
                calls.insert(lines);
            }
            if (calls.size() >= count || std::chrono::steady_clock::now() > deadline)
                return calls;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    // Members are destroyed in reverse order, so env_ restores PATH before this folder and the
    // script in it disappear.
    Support::TempDir root_;
    fs::path bin_;
    fs::path records_;
    ScopedEnv env_;
    FakeHost host_;
    LogSink previousSink_;
    std::vector<std::string> logged_;
};

TEST_F(OpenExternalTest, LinksStartTheOpenerWithTheTargetAsOneArgument) {
    // Spaces, quotes, semicolons and command substitutions would be split or run if a shell ever
    // saw them. The upper-case entry shows that the scheme is matched without regard to case while
    // the target is passed on unchanged.
    const std::string allowed[] = {
        "https://example.com/a page with spaces",
        "http://example.com/?q=\"quoted\";rm -rf ~;'single'",
        "https://example.com/$(touch pwned)`id`|cat&",
        "HTTPS://EXAMPLE.COM/UPPER",
        "mailto:news@example.com?subject=Hello there&body=a;b",
        "https://example.com/\xC3\xBC\xE4\xBE\x8B\xF0\x9F\x98\x80",
    };
    for (const std::string& target : allowed) {
        SCOPED_TRACE(target);
        EXPECT_TRUE(OpenExternal(target));
    }
    std::multiset<std::vector<std::string>> expected;
    // The leading 1 is the argument count, so a target split at its spaces would not match. A
    // multiset is compared because the starts may finish in any order.
    for (const std::string& target : allowed)
        expected.insert({"1", target});
    EXPECT_EQ(WaitForRecords(expected.size()), expected);
    EXPECT_EQ(host_.handleRequests, static_cast<int>(std::size(allowed)));
    // Running the touch command embedded in one of the targets would have created this file in the
    // working directory.
    EXPECT_FALSE(fs::exists("pwned"));
    EXPECT_TRUE(logged_.empty());
}

TEST_F(OpenExternalTest, EverythingElseIsRefusedAndLogged) {
    // Besides other schemes, the list covers near misses: a missing double slash, mailto without
    // its colon, a leading space, and a leading dash that an opener could read as an option. The
    // last three entries hold control characters behind an otherwise acceptable start.
    const std::string refused[] = {
        "",
        "/usr/bin/xterm",
        "game.exe",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "ftp://example.com/",
        "-e http://example.com",
        " https://example.com",
        "https:example.com",
        "httpx://example.com",
        "mailto",
        "https://example.com/\nsecond line",
        "https://example.com/\x1b[2J",
        "https://example.com/\x7f",
    };
    for (const std::string& target : refused) {
        SCOPED_TRACE(target);
        EXPECT_FALSE(OpenExternal(target));
    }
    // Each refusal logs exactly one message, and control characters from the target must not
    // appear in it, since a newline would split the log entry in two.
    EXPECT_EQ(logged_.size(), std::size(refused));
    for (const std::string& message : logged_)
        EXPECT_EQ(message.find_first_of("\n\x1b\x7f"), std::string::npos) << message;
    EXPECT_EQ(host_.handleRequests, 0);

    // One allowed start afterwards is the only one ever recorded.
    EXPECT_TRUE(OpenExternal("https://example.com/"));
    auto calls = WaitForRecords(1);
    // The first wait returns as soon as one record exists. The pause gives a start wrongly made
    // for a refused target time to show up in the second reading.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    calls = WaitForRecords(1);
    EXPECT_EQ(calls, (std::multiset<std::vector<std::string>>{{"1", "https://example.com/"}}));
}

TEST_F(OpenExternalTest, AMissingOpenerIsFailure) {
    // This folder is never created, so no opener can be found. The earlier Set already saved the
    // original PATH, which is still the value restored afterwards.
    env_.Set("PATH", (root_.Path() / "empty").c_str());
    EXPECT_FALSE(OpenExternal("https://example.com/"));
    EXPECT_EQ(host_.handleRequests, 0);
    // Unlike a refused target, this one is acceptable, so the single message comes from the failed
    // start, and no window handle was requested before it.
    EXPECT_EQ(logged_.size(), 1u);
}

} // namespace
} // namespace Velto
