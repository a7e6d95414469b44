#include "core/platform_helpers.h"

#include "core/host.h"
#include "core/log.h"
#include "core/string_utils.h"
#include "core/utf8.h"
#include "platform/com/com.h"
#include "platform/win32/win32.h"
#include "platform/win32/win32_files.h"
#include "platform/win32/win32_shell.h"
#include "platform/win32/win32_system.h"
#include "platform/win32/win32_window.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>

namespace Velto {
namespace {

bool IsSeparator(char16_t c) { return c == u'/' || c == u'\\'; }

std::size_t LastSeparator(const std::u16string& path) { return path.find_last_of(u"/\\"); }

std::mutex g_modulePathMutex;
std::u16string g_modulePathOverride;
std::atomic<IHost*> g_platformHost{nullptr};

std::u16string RunningModulePath() {
    // The name is cut when the buffer is too small, so grow it until the whole name fits.
    std::u16string buffer(256, u'\0');
    for (;;) {
        DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0)
            return {};
        if (length < buffer.size()) {
            buffer.resize(length);
            return buffer;
        }
        if (buffer.size() >= 0x10000)
            return {};
        buffer.resize(buffer.size() * 2);
    }
}

std::string LocaleName(LCID locale, LCTYPE type) {
    char buffer[9] = {};
    int length = GetLocaleInfoA(locale, type, buffer, sizeof(buffer));
    if (length < 2 || length > 9)
        return {};
    buffer[sizeof(buffer) - 1] = '\0';
    return buffer;
}

bool IsOpenableTarget(std::string_view target) {
    for (char c : target)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return false;
    auto startsWith = [&](std::string_view prefix) {
        if (target.size() < prefix.size())
            return false;
        for (std::size_t i = 0; i < prefix.size(); ++i) {
            char c = target[i];
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
            if (c != prefix[i])
                return false;
        }
        return true;
    };
    return startsWith("http://") || startsWith("https://") || startsWith("mailto:");
}

// A refused target may carry control characters; keep them out of the log line.
std::string Printable(std::string_view text) {
    std::string out(text.substr(0, 200));
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    return out;
}

bool IsReservedGuid(const GUID& guid) {
    unsigned char bytes[sizeof(GUID)];
    std::memcpy(bytes, &guid, sizeof(bytes));
    bool allZero = true;
    bool allOnes = true;
    for (unsigned char b : bytes) {
        allZero = allZero && b == 0x00;
        allOnes = allOnes && b == 0xFF;
    }
    return allZero || allOnes;
}

bool IsFolder(const std::u16string& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace

void GenerateSystemGuid(GUID& outGuid) {
    std::memset(&outGuid, 0, sizeof(outGuid));
    while (CoCreateGuid(&outGuid) != S_OK || IsReservedGuid(outGuid)) {
    }
}

void SetPlatformHost(IHost* host) { g_platformHost.store(host, std::memory_order_release); }

IHost* GetPlatformHost() { return g_platformHost.load(std::memory_order_acquire); }

void PostCloseToHost(IHost* host) {
    if (host)
        PostMessageA(host->GetWindowHandle(), WM_CLOSE, 0, 0);
}

void GetScreenMetrics(IHost* host, int& outScreenWidth, int& outScreenHeight, int& outMaxClientWidth,
                      int& outMaxClientHeight) {
    outScreenWidth = GetSystemMetrics(SM_CXSCREEN);
    outScreenHeight = GetSystemMetrics(SM_CYSCREEN);
    WINDOWINFO info{};
    info.cbSize = sizeof(info);
    DWORD style = 0;
    if (host && GetWindowInfo(host->GetWindowHandle(), &info))
        style = info.dwStyle;
    RECT workArea{0, 0, outScreenWidth, outScreenHeight};
    if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &workArea, 0))
        workArea = RECT{0, 0, outScreenWidth, outScreenHeight};
    RECT frame{0, 0, 1, 1};
    AdjustWindowRect(&frame, style, FALSE);
    // Edges, not sizes, and the measuring rectangle's one-pixel client is subtracted too.
    outMaxClientWidth = workArea.right + frame.left - frame.right;
    outMaxClientHeight = workArea.bottom + frame.top - frame.bottom;
}

bool OpenExternal(const std::string& target, bool minimiseHost) {
    if (!IsOpenableTarget(target)) {
        VELTO_LOG(LogWarning, "Refused to open %s: only http, https and mailto links are opened",
                  Quoted(Printable(target)).c_str());
        return false;
    }
    std::u16string wide = Utf8ToWide(target);
    HINSTANCE result = ShellExecuteW(nullptr, u"open", wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    if (reinterpret_cast<std::intptr_t>(result) <= 32) {
        VELTO_LOG(LogWarning, "Could not open %s (shell result %d)", Quoted(Printable(target)).c_str(),
                  static_cast<int>(reinterpret_cast<std::intptr_t>(result)));
        return false;
    }
    if (IHost* host = minimiseHost ? GetPlatformHost() : nullptr)
        ShowWindow(host->GetWindowHandle(), SW_MINIMIZE);
    return true;
}

std::string GetArchitectureName() {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    switch (info.wProcessorArchitecture) {
    case PROCESSOR_ARCHITECTURE_AMD64: return "x86_64";
    case PROCESSOR_ARCHITECTURE_INTEL: return "x86";
    case PROCESSOR_ARCHITECTURE_ARM64: return "aarch64";
    case PROCESSOR_ARCHITECTURE_ARM: return "arm";
    default: return "?";
    }
}

std::string GetDeviceModelName() { return "Desktop"; }

std::string GetOSName() { return "Linux"; }

std::string GetOSVersionName() {
    OSVERSIONINFOEXA version{};
    version.dwOSVersionInfoSize = sizeof(version);
    // No Windows version to name: the system's own name and release.
    if (!GetVersionExA(&version)) {
        const std::string release = GetSystemReleaseName();
        return release.empty() ? "?" : release;
    }
    if (version.dwPlatformId != VER_PLATFORM_WIN32_NT)
        return "?";
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    bool workstation = version.wProductType == VER_NT_WORKSTATION;
    DWORD major = version.dwMajorVersion;
    DWORD minor = version.dwMinorVersion;
    if (major == 5) {
        if (minor == 0)
            return "2000";
        if (minor == 1)
            return "XP";
        if (minor == 2)
            return workstation && system.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64
                       ? "XP Professional x64"
                       : "Server 2003";
    } else if (major == 6) {
        if (minor == 0)
            return workstation ? "Vista" : "Server 2008";
        if (minor == 1)
            return workstation ? "7" : "Server 2008 R2";
        if (minor == 2)
            return "8";
    }
    return "?";
}

void GetSystemLanguages(std::vector<std::string>& outLanguages) {
    LCID locale = MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT);
    std::string tag = LocaleName(locale, LOCALE_SISO639LANGNAME) + "-" + LocaleName(locale, LOCALE_SISO3166CTRYNAME);
    NormalizeLanguageCode(tag);
    outLanguages.clear();
    outLanguages.push_back(tag);
}

void NormalizeLanguageCode(std::string& tag) {
    std::size_t separator = tag.find_first_of("-_");
    if (separator == std::string::npos)
        return;
    if (tag == "pt-PT" || tag == "pt_PT") {
        tag = "pp";
        return;
    }
    tag.resize(separator);
}

std::u16string GetModulePath(bool keepExtension) {
    std::u16string path;
    {
        std::lock_guard lock(g_modulePathMutex);
        path = g_modulePathOverride;
    }
    if (path.empty())
        path = RunningModulePath();
    if (!keepExtension) {
        std::size_t dot = path.rfind(u'.');
        std::size_t separator = LastSeparator(path);
        if (dot != std::u16string::npos && (separator == std::u16string::npos || dot > separator))
            path.resize(dot);
    }
    return path;
}

std::u16string GetProgramName(bool keepExtension) {
    std::u16string path = GetModulePath(keepExtension);
    std::size_t separator = LastSeparator(path);
    return separator == std::u16string::npos ? path : path.substr(separator + 1);
}

std::u16string GetProgramDirectory() {
    std::u16string path = GetModulePath(false);
    std::size_t separator = LastSeparator(path);
    return separator == std::u16string::npos ? path : path.substr(0, separator + 1);
}

void SetModulePathOverride(const std::u16string& path) {
    std::lock_guard lock(g_modulePathMutex);
    g_modulePathOverride = path;
}

std::u16string GetSpecialFolder(int folder) {
    WCHAR buffer[MAX_PATH] = {};
    if (SHGetFolderPathW(nullptr, folder, nullptr, SHGFP_TYPE_CURRENT, buffer) < 0)
        return {};
    buffer[MAX_PATH - 1] = 0;
    std::u16string path(buffer);
    // An unknown folder must not turn into "/", the root of the file system.
    if (path.empty())
        return {};
    return path + u'/';
}

std::u16string GetAppDataFolder() { return GetSpecialFolder(CSIDL_APPDATA); }
std::u16string GetDesktopFolder() { return GetSpecialFolder(CSIDL_DESKTOPDIRECTORY); }
std::u16string GetDocumentsFolder() { return GetSpecialFolder(CSIDL_PERSONAL); }

std::u16string ResolveNativePath(const std::string& enginePath) {
    if ((enginePath.size() > 1 && enginePath[1] == ':') || (!enginePath.empty() && enginePath[0] == '/'))
        return Utf8ToWide(enginePath);
    constexpr std::string_view kAppDataPrefix = "program_data:";
    if (enginePath.compare(0, kAppDataPrefix.size(), kAppDataPrefix) == 0) {
        std::u16string folder = GetAppDataFolder();
        if (folder.empty())
            return {};
        return folder + Utf8ToWide(enginePath.substr(kAppDataPrefix.size()));
    }
    return GetProgramDirectory() + Utf8ToWide(enginePath);
}

bool DeleteNativeFile(const std::string& enginePath) {
    std::u16string path = ResolveNativePath(enginePath);
    return !path.empty() && DeleteFileW(path.c_str());
}

bool DeleteDirectoryContents(const std::u16string& path, bool removeItself) {
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW((path + u"/*.*").c_str(), &entry);
    bool listed = find != INVALID_HANDLE_VALUE;
    bool allDeleted = listed;
    if (listed) {
        do {
            std::u16string name = entry.cFileName;
            std::u16string child = path + u'/' + name;
            bool isFolder = (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            bool isLink = (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
            bool deleted;
            if (isFolder && (name.empty() || name[0] == u'.'))
                continue; // ".", ".." and dot-folders are kept
            if (isLink)
                deleted = isFolder ? RemoveDirectoryW(child.c_str()) : DeleteFileW(child.c_str());
            else if (isFolder)
                deleted = DeleteDirectoryContents(child, true);
            else
                deleted = DeleteFileW(child.c_str());
            allDeleted = allDeleted && deleted;
        } while (FindNextFileW(find, &entry));
        FindClose(find);
    }
    if (removeItself)
        return RemoveDirectoryW(path.c_str()) != FALSE;
    return allDeleted;
}

bool CreateDirectoryTree(const std::u16string& path) {
    if (CreateDirectoryW(path.c_str(), nullptr))
        return true;
    if (GetLastError() == ERROR_PATH_NOT_FOUND) {
        std::u16string parent = path;
        while (!parent.empty() && IsSeparator(parent.back()))
            parent.pop_back();
        std::size_t separator = LastSeparator(parent);
        if (separator != std::u16string::npos) {
            parent.resize(separator);
            while (!parent.empty() && IsSeparator(parent.back()))
                parent.pop_back();
            if (!parent.empty())
                CreateDirectoryTree(parent);
        }
        if (CreateDirectoryW(path.c_str(), nullptr))
            return true;
    }
    // Made before, or by someone else meanwhile.
    return IsFolder(path);
}

bool RenameNativeFile(const std::u16string& from, const std::u16string& to) {
    return _wrename(from.c_str(), to.c_str()) == 0;
}

bool IsSafePathComponent(std::string_view name) {
    if (name.empty() || name == "." || name == "..")
        return false;
    if (name.size() >= 2 && name[1] == ':')
        return false;
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

bool IsSafeRelativePath(std::string_view path) {
    for (;;) {
        const std::size_t end = path.find_first_of("/\\");
        if (!IsSafePathComponent(path.substr(0, end)))
            return false;
        if (end == std::string_view::npos)
            return true;
        path.remove_prefix(end + 1);
    }
}

std::string SanitizePathComponent(std::string_view name) {
    if (name.empty() || name == "." || name == "..")
        return "_";
    std::string out(name);
    for (char& c : out)
        if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '_';
    return out;
}

} // namespace Velto
