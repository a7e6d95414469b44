#pragma once
// The engine's calls to the operating system outside the window and input code: GUIDs, the
// host window, the shell, system facts, the program's own path and special folders, and the
// mapping of engine paths onto native paths with the file operations on them.
// Engine text is UTF-8; native paths are wide (UTF-16) text.
#include <string>
#include <string_view>
#include <vector>

namespace Velto {

struct GUID;
class IHost;

// Never the all-zero GUID nor the one with every bit set (the GUID table's reserved keys).
void GenerateSystemGuid(GUID& outGuid);

// The application's host, kept while the engine core lives; null otherwise.
void SetPlatformHost(IHost* host);
IHost* GetPlatformHost();

// Asks the host's window to close, as the console's "exit" does.
void PostCloseToHost(IHost* host);
// The screen size and the largest client area a window of the host's style fits on the work area.
void GetScreenMetrics(IHost* host, int& outScreenWidth, int& outScreenHeight, int& outMaxClientWidth,
                      int& outMaxClientHeight);

// Opens an http, https or mailto link in the user's programs and, unless told otherwise,
// minimises the host window. Any other target (files, programs, other schemes) is refused
// and logged; false then.
bool OpenExternal(const std::string& target, bool minimiseHost = true);

// Device facts for tracking.
std::string GetArchitectureName();
std::string GetDeviceModelName();
std::string GetOSName();
std::string GetOSVersionName();

// Replaces the list with one tag: the user's interface language, e.g. "de" or "pp".
void GetSystemLanguages(std::vector<std::string>& outLanguages);
// "pt-PT" and "pt_PT" become "pp"; any other tag is cut before its first '-' or '_'.
void NormalizeLanguageCode(std::string& tag);

// The program file's full path; without keepExtension its extension (a '.' after the last
// separator and what follows) is dropped.
std::u16string GetModulePath(bool keepExtension);
// The part of GetModulePath after its last '/' or '\'.
std::u16string GetProgramName(bool keepExtension);
// The program's folder, ending in its separator.
std::u16string GetProgramDirectory();
// Tests and tools: a stand-in for the running program's path; empty restores the real one.
void SetModulePathOverride(const std::u16string& path);

// A shell folder (CSIDL_APPDATA 26, CSIDL_DESKTOPDIRECTORY 16, CSIDL_PERSONAL 5) followed by
// '/'; empty when the system does not know it.
std::u16string GetSpecialFolder(int folder);
std::u16string GetAppDataFolder();
std::u16string GetDesktopFolder();
std::u16string GetDocumentsFolder();

// Engine path to native path: absolute paths (a leading '/', or a drive "X:") stay as they are;
// "program_data:" leads into the application-data folder (empty when that folder is unknown);
// anything else lies in the program's folder.
std::u16string ResolveNativePath(const std::string& enginePath);
bool DeleteNativeFile(const std::string& enginePath);
// Deletes every file and every sub-folder not named with a leading '.'; symbolic links are
// removed, never followed. True when the folder could be listed and everything it was meant
// to delete is gone; with removeItself, whether the folder itself was removed.
bool DeleteDirectoryContents(const std::u16string& path, bool removeItself);
// Creates the folder and any missing parents; true when the folder exists afterwards.
bool CreateDirectoryTree(const std::u16string& path);
// Never replaces an existing target.
bool RenameNativeFile(const std::u16string& from, const std::u16string& to);

// The check every file or folder name taken from data or player input (profile, save,
// language, package entry) passes before it becomes part of a path: not empty, not "." or
// "..", no '/' or '\', no NUL, no drive ("X:").
bool IsSafePathComponent(std::string_view name);
// A relative path from data whose every component between '/' and '\' passes
// IsSafePathComponent: no absolute path, drive or "..".
bool IsSafeRelativePath(std::string_view path);
// The name made fit to be one path component: '/', '\\', ':' and control characters become
// '_', and an empty name, "." or ".." becomes "_". The result always passes IsSafePathComponent.
std::string SanitizePathComponent(std::string_view name);

} // namespace Velto
