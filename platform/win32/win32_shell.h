#pragma once
// Win32 shell calls, backed by the XDG conventions and xdg-open (win32_shell.cpp).
#include "platform/win32/win32.h"
#include "platform/win32/win32_window.h"

namespace Velto {

using HRESULT = std::int32_t;

// Shell folders. The application-data folder is $XDG_DATA_HOME (default ~/.local/share);
// desktop and documents come from the XDG user dirs (default ~/Desktop, ~/Documents).
constexpr int CSIDL_PERSONAL = 0x0005;
constexpr int CSIDL_DESKTOPDIRECTORY = 0x0010;
constexpr int CSIDL_APPDATA = 0x001A;
constexpr DWORD SHGFP_TYPE_CURRENT = 0;

// ShellExecute results up to 32 are errors.
constexpr int SE_ERR_FNF = 2;
constexpr int SE_ERR_ACCESSDENIED = 5;
constexpr int SE_ERR_OOM = 8;
constexpr int SE_ERR_NOASSOC = 31;

// Fills outPath (MAX_PATH wide characters) with the folder, without a trailing '/'.
// S_OK (0) on success; a negative HRESULT when the folder is unknown or too long.
HRESULT SHGetFolderPathW(HWND owner, int folder, HANDLE token, DWORD flags, LPWSTR outPath);

// Opens an http, https or mailto link (operation "open" or null, no parameters) by starting
// xdg-open through posix_spawnp with the link as its one argument; no shell is involved.
// Anything else is refused with SE_ERR_ACCESSDENIED. Above 32 means the opener started.
HINSTANCE ShellExecuteW(HWND owner, LPCWSTR operation, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory,
                        int showCommand);

} // namespace Velto
