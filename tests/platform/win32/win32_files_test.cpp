/*
 * Checks Windows file, system and shell calls against a real Linux folder. Most cases build their
 * entries with std::filesystem, call the Windows function with a UTF-16 path and then look at the
 * result from the other side. GetLastError is read straight after the failing call, since a later
 * one may replace it. The system cases check how results are cut or refused when a buffer is
 * short, and the shell case checks which requests are turned down.
 */
#include "platform/win32/win32_files.h"
#include "platform/win32/win32_shell.h"
#include "platform/win32/win32_system.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace Velto {
namespace {

namespace fs = std::filesystem;
namespace Support = ::Velto::Test;

// Widens each char on its own, which is right only for ASCII; other text needs a real conversion
// from UTF-8.
std::u16string Wide(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

struct Listed {
    std::u16string name;
    DWORD attributes;
};

// Collects what a pattern finds, in the order it is delivered. If nothing is found it returns at
// once without another call, so the caller can still read the error of FindFirstFileW.
std::vector<Listed> List(const std::u16string& pattern) {
    std::vector<Listed> out;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(pattern.c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return out;
    // FindFirstFileW has already delivered the first entry, so it is stored before the next is
    // asked for. The loop's end must be the normal one, not a failure on the way.
    do
        out.push_back({data.cFileName, data.dwFileAttributes});
    while (FindNextFileW(find, &data));
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
    EXPECT_TRUE(FindClose(find));
    return out;
}

// Folded to lower case, so '_' sorts before the letters.
TEST(Win32FilesTest, ListingIsSortedCaseFoldedAndMatchesPatterns) {
    Support::TempDir dir;
    for (const char* name : {"b.txt", "A.txt", "a.TXT", "c", "_x.dat"})
        Support::WriteFileBytes(dir.File(name), "x");
    fs::create_directory(dir.Path() / "Sub");
    std::u16string base = Wide(dir.Path().string());

    std::vector<std::u16string> names;
    // As on Windows, *.* matches names without a dot too, so c and Sub are listed along with the .
    // and .. entries.
    for (const Listed& entry : List(base + u"/*.*"))
        names.push_back(entry.name);
    EXPECT_EQ(names, (std::vector<std::u16string>{u".", u"..", u"_x.dat", u"A.txt", u"a.TXT", u"b.txt", u"c",
                                                  u"Sub"}));

    names.clear();
    // A backslash separates folders just as a slash does, and *.txt finds a.TXT because matching
    // ignores case.
    for (const Listed& entry : List(base + u"\\*.txt"))
        names.push_back(entry.name);
    EXPECT_EQ(names, (std::vector<std::u16string>{u"A.txt", u"a.TXT", u"b.txt"}));

    // A question mark stands for one character, and _x.dat has two before the dot. The folder
    // exists, so the error is file not found; with a missing folder it is path not found.
    EXPECT_TRUE(List(base + u"/?.dat").empty());
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(List(base + u"/missing/*.*").empty());
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST(Win32FilesTest, LinksAreReparsePointsAndRemovedThemselves) {
    Support::TempDir dir;
    fs::create_directories(dir.Path() / "target");
    Support::WriteFileBytes(dir.File("target/keep.txt"), "k");
    fs::create_directory_symlink(dir.Path() / "target", dir.Path() / "dirlink");
    fs::create_symlink(dir.Path() / "target/keep.txt", dir.Path() / "filelink");
    std::u16string base = Wide(dir.Path().string());

    // Attributes describe the link, not only its target: a link to a folder carries both flags, a
    // link to a file the reparse flag alone. Code that walks a tree can so tell a link before it
    // descends.
    EXPECT_EQ(GetFileAttributesW((base + u"/dirlink").c_str()), FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT);
    EXPECT_EQ(GetFileAttributesW((base + u"/filelink").c_str()), FILE_ATTRIBUTE_REPARSE_POINT);
    EXPECT_EQ(GetFileAttributesW((base + u"/target").c_str()), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributesW((base + u"/target/keep.txt").c_str()), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(GetFileAttributesW((base + u"/none").c_str()), INVALID_FILE_ATTRIBUTES);

    // Each kind of link is removed by the call for its kind, and only the link goes; the file
    // behind both must still be readable afterwards.
    EXPECT_TRUE(RemoveDirectoryW((base + u"/dirlink").c_str()));
    EXPECT_TRUE(DeleteFileW((base + u"/filelink").c_str()));
    // exists on a plain path would follow a link, so the entry's own status is asked for.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir.Path() / "dirlink")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir.Path() / "filelink")));
    EXPECT_EQ(Support::ReadFileBytes(dir.File("target/keep.txt")), "k");

    // A folder is no file to delete, whatever it holds. The folder call then fails for another
    // reason, as keep.txt is still inside.
    EXPECT_FALSE(DeleteFileW((base + u"/target").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_FALSE(RemoveDirectoryW((base + u"/target").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_DIR_NOT_EMPTY);
}

TEST(Win32FilesTest, CreateDirectoryErrorCodes) {
    Support::TempDir dir;
    std::u16string base = Wide(dir.Path().string());
    EXPECT_TRUE(CreateDirectoryW((base + u"/new").c_str(), nullptr));
    EXPECT_FALSE(CreateDirectoryW((base + u"/new").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    // Only the last part of a path is created; the missing parent a is an error.
    EXPECT_FALSE(CreateDirectoryW((base + u"/a/b").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST(Win32FilesTest, WideNamesOutsideTheBasicPlaneRoundTrip) {
    Support::TempDir dir;
    // U+1F600 lies outside the 16-bit range: two UTF-16 units here, four bytes F0 9F 98 80 on
    // disk. Creating checks one direction of the conversion, listing the other.
    const std::u16string name = u"Sp\u00e4ter \U0001F600";
    std::u16string path = Wide(dir.Path().string()) + u"/" + name;
    ASSERT_TRUE(CreateDirectoryW(path.c_str(), nullptr));
    EXPECT_TRUE(fs::is_directory(dir.Path() / "Sp\xC3\xA4ter \xF0\x9F\x98\x80"));
    std::vector<Listed> listed = List(Wide(dir.Path().string()) + u"/S*");
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].name, name);
}

TEST(Win32FilesTest, RenameNeverReplaces) {
    Support::TempDir dir;
    Support::WriteFileBytes(dir.File("from"), "1");
    Support::WriteFileBytes(dir.File("to"), "2");
    std::u16string base = Wide(dir.Path().string());
    // POSIX rename would replace the target silently, so the refusal has to be made explicitly.
    // The source survives it, which the second rename needs.
    EXPECT_EQ(_wrename((base + u"/from").c_str(), (base + u"/to").c_str()), -1);
    EXPECT_EQ(Support::ReadFileBytes(dir.File("to")), "2");
    EXPECT_EQ(_wrename((base + u"/from").c_str(), (base + u"/free").c_str()), 0);
    EXPECT_EQ(Support::ReadFileBytes(dir.File("free")), "1");
}

TEST(Win32SystemTest, ProgramFileNameIsCutToTheBufferAndSaysSo) {
    // The kernel's link to the running program gives the path to compare with.
    std::string program = fs::read_symlink("/proc/self/exe").string();
    // One unit more than the path for the terminator, which the returned length leaves out.
    std::u16string full(program.size() + 1, u'\0');
    EXPECT_EQ(GetModuleFileNameW(nullptr, full.data(), static_cast<DWORD>(full.size())), program.size());
    EXPECT_EQ(full.substr(0, program.size()), Wide(program));

    WCHAR small[8];
    // A result equal to the buffer size signals a cut. Of the 8 units, 7 hold the start of the
    // path and the last the terminator, so the text can still be read as a string.
    EXPECT_EQ(GetModuleFileNameW(nullptr, small, 8), 8u);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(std::u16string(small), Wide(program.substr(0, 7)));
}

TEST(Win32SystemTest, LocaleNamesNeedRoom) {
    // The other three variables would take precedence over LANG, so they are removed to make the
    // answer depend on this value alone.
    setenv("LANG", "de_DE.UTF-8", 1);
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    unsetenv("LANGUAGE");
    char buffer[9];
    // The count includes the terminator: two letters make 3. That is why a buffer of 2 is too
    // small below.
    EXPECT_EQ(GetLocaleInfoA(LOCALE_CUSTOM_UI_DEFAULT, LOCALE_SISO639LANGNAME, buffer, 9), 3);
    EXPECT_STREQ(buffer, "de");
    EXPECT_EQ(GetLocaleInfoA(LOCALE_CUSTOM_UI_DEFAULT, LOCALE_SISO3166CTRYNAME, buffer, 9), 3);
    EXPECT_STREQ(buffer, "DE");
    EXPECT_EQ(GetLocaleInfoA(LOCALE_CUSTOM_UI_DEFAULT, LOCALE_SISO639LANGNAME, buffer, 2), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    // Here the locale is named by number and not as the user's own, and no answer is given.
    EXPECT_EQ(GetLocaleInfoA(0x0407, LOCALE_SISO639LANGNAME, buffer, 9), 0);
}

TEST(Win32ShellTest, OnlyPlainOpensOfLinksAreStarted) {
    // Refused before anything starts, so no opener is needed here.
    struct Case {
        const char* name;
        const char16_t* operation;
        const char16_t* file;
        const char16_t* parameters;
    };
    const Case cases[] = {
        {"other verb", u"edit", u"https://example.com/", nullptr},
        {"parameters", u"open", u"https://example.com/", u"--new-window"},
        {"file path", u"open", u"/bin/sh", nullptr},
        {"no target", u"open", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = reinterpret_cast<std::intptr_t>(
            ShellExecuteW(nullptr, c.operation, c.file, c.parameters, nullptr, SW_SHOWNORMAL));
        // ShellExecuteW reports success with a value above 32, so anything up to 32 means that
        // nothing was opened.
        EXPECT_LE(result, 32);
    }
}

} // namespace
} // namespace Velto
