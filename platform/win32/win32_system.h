#pragma once
// Win32 system facts: version, processor, user interface language (win32_system.cpp).
#include "platform/win32/win32.h"

#include <string>

namespace Velto {

using LANGID = WORD;
using LCID = DWORD;
using LCTYPE = DWORD;
using DWORD_PTR = std::uintptr_t;

constexpr DWORD VER_PLATFORM_WIN32_NT = 2;
constexpr BYTE VER_NT_WORKSTATION = 1;

struct OSVERSIONINFOEXA {
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    char szCSDVersion[128];
    WORD wServicePackMajor;
    WORD wServicePackMinor;
    WORD wSuiteMask;
    BYTE wProductType;
    BYTE wReserved;
};

constexpr WORD PROCESSOR_ARCHITECTURE_INTEL = 0;
constexpr WORD PROCESSOR_ARCHITECTURE_ARM = 5;
constexpr WORD PROCESSOR_ARCHITECTURE_AMD64 = 9;
constexpr WORD PROCESSOR_ARCHITECTURE_ARM64 = 12;
constexpr WORD PROCESSOR_ARCHITECTURE_UNKNOWN = 0xFFFF;

struct SYSTEM_INFO {
    WORD wProcessorArchitecture;
    WORD wReserved;
    DWORD dwPageSize;
    LPVOID lpMinimumApplicationAddress;
    LPVOID lpMaximumApplicationAddress;
    DWORD_PTR dwActiveProcessorMask;
    DWORD dwNumberOfProcessors;
    DWORD dwProcessorType;
    DWORD dwAllocationGranularity;
    WORD wProcessorLevel;
    WORD wProcessorRevision;
};

// Linux is no Windows version: the call fails with ERROR_NOT_SUPPORTED.
BOOL GetVersionExA(OSVERSIONINFOEXA* outInfo);
// The processor architecture comes from uname's machine name.
void GetSystemInfo(SYSTEM_INFO* outInfo);

// The running system's name and release in place of a Windows version: the distribution's name
// from os-release (its PRETTY_NAME, else NAME and VERSION_ID), then uname's kernel name and
// release, as "Debian GNU/Linux 12 (bookworm), Linux 6.1.0-18-amd64". Empty when neither answers.
std::string GetSystemReleaseName();
// The distribution's name from an os-release file's text, as above; empty when it names none.
std::string OsReleaseName(const std::string& text);

constexpr LCTYPE LOCALE_SISO639LANGNAME = 0x00000059;
constexpr LCTYPE LOCALE_SISO3166CTRYNAME = 0x0000005A;
constexpr LCID LOCALE_USER_DEFAULT = 0x0400;
constexpr LCID LOCALE_CUSTOM_UI_DEFAULT = 0x1400;
constexpr WORD SORT_DEFAULT = 0;
constexpr LCID MAKELCID(LANGID language, WORD sort) { return (static_cast<DWORD>(sort) << 16) | language; }

// The interface language is the user's message locale (LANGUAGE, LC_ALL, LC_MESSAGES, LANG,
// as gettext reads them), reported as LOCALE_CUSTOM_UI_DEFAULT.
LANGID GetUserDefaultUILanguage();
// Answers the ISO 639 language or ISO 3166 country name of LOCALE_CUSTOM_UI_DEFAULT or
// LOCALE_USER_DEFAULT: the character count with the terminating zero, or 0 (the C and POSIX
// locales have neither name).
int GetLocaleInfoA(LCID locale, LCTYPE type, char* outData, int size);

} // namespace Velto
