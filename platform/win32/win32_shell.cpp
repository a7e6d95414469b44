/*
 * Answers two shell requests: where a user folder lies, and opening a web or mail link. A folder
 * lookup tries the user's XDG settings first, then a default under the home folder; an empty
 * string means "not found" all the way up, and only the public call turns it into an error code.
 * Opening a link checks the text, then starts a separate program and leaves a detached thread to
 * collect its exit status.
 */
#include "platform/win32/win32_shell.h"

#include "platform/win32/native_text.h"

#include <pwd.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// Declared outside the namespace so that it names the C library's variable; inside Velto it would
// be a different symbol.
extern char** environ;

namespace Velto {
namespace {

// With the top bit set, both codes are negative as a 32-bit HRESULT, which is how callers tell
// failure from 0.
constexpr HRESULT kFailed = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT kInvalidArgument = static_cast<HRESULT>(0x80070057u);

HINSTANCE ShellResult(int code) { return reinterpret_cast<HINSTANCE>(static_cast<std::intptr_t>(code)); }

// A relative value counts as unset, so callers fall back to their default.
std::string AbsoluteEnv(const char* name) {
    const char* value = std::getenv(name);
    return (value && value[0] == '/') ? std::string(value) : std::string();
}

std::string HomeFolder() {
    std::string home = AbsoluteEnv("HOME");
    if (!home.empty())
        return home;
    std::vector<char> buffer(16384);
    passwd entry;
    passwd* found = nullptr;
    // A user without an entry gives 0 with found null, so both are tested. The returned string
    // copies pw_dir, which points into buffer.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/')
        return found->pw_dir;
    return {};
}

std::string StripTrailingSlashes(std::string path) {
    // The size test keeps the root folder "/" from becoming empty.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// One entry of user-dirs.dirs: KEY="$HOME/sub" or KEY="/absolute"; other forms are ignored.
std::string UserDir(const std::string& key, const std::string& home, const char* fallback) {
    std::string configHome = AbsoluteEnv("XDG_CONFIG_HOME");
    if (configHome.empty() && !home.empty())
        configHome = home + "/.config";
    std::ifstream file(configHome + "/user-dirs.dirs");
    std::string line;
    std::string found;
    while (std::getline(file, line)) {
        std::size_t start = line.find_first_not_of(" \t");
        // Comparing the '=' as well stops a longer key that begins with this one from matching.
        if (start == std::string::npos || line.compare(start, key.size() + 1, key + "=") != 0)
            continue;
        std::string value = line.substr(start + key.size() + 1);
        if (value.size() < 2 || value.front() != '"')
            continue;
        std::size_t close = value.find('"', 1);
        if (close == std::string::npos)
            continue;
        value = value.substr(1, close - 1);
        // With home "/home/u", "$HOME/Desk" loses its first five characters and becomes
        // "/home/u/Desk". The loop runs on, so the last usable entry wins.
        if (value == "$HOME")
            found = home;
        else if (value.rfind("$HOME/", 0) == 0 && !home.empty())
            found = home + value.substr(5);
        else if (!value.empty() && value[0] == '/')
            found = value;
    }
    if (!found.empty())
        return found;
    return home.empty() ? std::string() : home + "/" + fallback;
}

std::string FolderPath(int folder) {
    std::string home = HomeFolder();
    switch (folder) {
    case CSIDL_APPDATA: {
        std::string data = AbsoluteEnv("XDG_DATA_HOME");
        if (!data.empty())
            return data;
        return home.empty() ? std::string() : home + "/.local/share";
    }
    case CSIDL_DESKTOPDIRECTORY:
        return UserDir("XDG_DESKTOP_DIR", home, "Desktop");
    case CSIDL_PERSONAL:
        return UserDir("XDG_DOCUMENTS_DIR", home, "Documents");
    default:
        return {};
    }
}

// Only text is folded, so prefix must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}

bool IsOpenableLink(std::string_view link) {
    // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative and be
    // refused as control characters.
    for (char c : link)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return false;
    // Requiring one of these beginnings also keeps the argument from starting with '-', which the
    // opener could read as an option.
    return StartsWithNoCase(link, "http://") || StartsWithNoCase(link, "https://") ||
           StartsWithNoCase(link, "mailto:");
}

} // namespace

HRESULT SHGetFolderPathW(HWND, int folder, HANDLE, DWORD, LPWSTR outPath) {
    if (!outPath)
        return kInvalidArgument;
    // From here on, a failure leaves the caller an empty string.
    outPath[0] = 0;
    if (folder != CSIDL_APPDATA && folder != CSIDL_DESKTOPDIRECTORY && folder != CSIDL_PERSONAL)
        return kInvalidArgument;
    std::string path = FolderPath(folder);
    if (path.empty())
        return kFailed;
    std::u16string wide = WideFromNative(StripTrailingSlashes(path));
    // A length equal to MAX_PATH fails too, since the terminator needs a place.
    if (wide.size() >= MAX_PATH)
        return kFailed;
    std::copy(wide.begin(), wide.end(), outPath);
    outPath[wide.size()] = 0;
    return 0;
}

HINSTANCE ShellExecuteW(HWND, LPCWSTR operation, LPCWSTR file, LPCWSTR parameters, LPCWSTR, int) {
    if (operation && NativeFromWide(operation) != "open")
        return ShellResult(SE_ERR_NOASSOC);
    if (!file || (parameters && parameters[0]))
        return ShellResult(SE_ERR_ACCESSDENIED);
    std::string link = NativeFromWide(file);
    if (!IsOpenableLink(link))
        return ShellResult(SE_ERR_ACCESSDENIED);

    char program[] = "xdg-open";
    char* argv[] = {program, link.data(), nullptr};
    pid_t child = 0;
    // Returns the error number itself instead of setting errno.
    if (posix_spawnp(&child, program, nullptr, nullptr, argv, environ) != 0)
        return ShellResult(SE_ERR_FNF);
    // The opener may outlive this call (it can wait for the browser); reap it aside.
    std::thread([child] {
        int status = 0;
        // A signal can interrupt the wait; giving up then would leave the ended child as a zombie.
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return ShellResult(42);
}

} // namespace Velto
