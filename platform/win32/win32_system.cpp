/*
 * Answers questions about the program's path, the machine and the user's language from what Linux
 * offers: the /proc link, uname, sysconf, os-release and the locale variables. Nothing is cached,
 * so a change in the environment shows at the next call. Reading and parsing are kept apart:
 * UserMessageLocale picks a variable and ParseLocaleName takes it to pieces, GetSystemReleaseName
 * opens a file and OsReleaseName reads its text. The calls that can fail leave a reason in
 * SetLastError, while the string functions answer with an empty string.
 */
#include "platform/win32/win32_system.h"

#include "platform/win32/native_text.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace Velto {
namespace {

// readlink cuts a long path silently and adds no terminator, so a result that fills the whole
// buffer may be incomplete. The buffer then doubles, 256 to 512 and so on, until at least one byte
// is left over. An empty result stands for a failed readlink, whose errno GetModuleFileNameW reads
// right after.
std::string ReadProgramLink() {
    std::string buffer(256, '\0');
    for (;;) {
        ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0)
            return {};
        if (static_cast<std::size_t>(length) < buffer.size()) {
            buffer.resize(static_cast<std::size_t>(length));
            return buffer;
        }
        buffer.resize(buffer.size() * 2);
    }
}

// The ranges are compared by hand, so the answer does not depend on the C locale as isalpha's
// would. Empty text is no letters.
bool IsAsciiLetters(std::string_view text) {
    for (char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return false;
    return !text.empty();
}

// A variable set to the empty string counts as unset, so the search in UserMessageLocale moves on
// to the next one. The pointer belongs to the environment and must not be kept across a change to
// it.
const char* NonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return (value && *value) ? value : nullptr;
}

struct MessageLocale {
    std::string language;
    std::string country;
};

// "ll_CC.codeset@modifier": the language and country parts; the C and POSIX locales have none.
MessageLocale ParseLocaleName(std::string_view name) {
    // Codeset and modifier go first: "de_DE.UTF-8@euro" becomes "de_DE".
    std::size_t end = name.find_first_of(".@");
    if (end != std::string_view::npos)
        name = name.substr(0, end);
    MessageLocale result;
    std::size_t separator = name.find('_');
    // Without an underscore the separator is npos and substr takes the whole name, so "de" gives a
    // language and no country.
    std::string_view language = name.substr(0, separator);
    // The length test also turns away "C", which is what "C.UTF-8" has become by now.
    if (language.size() < 2 || language.size() > 3 || !IsAsciiLetters(language))
        return result;
    // Only ASCII letters get here, so setting bit 0x20 changes nothing but the case: 'D' (0x44)
    // becomes 'd' (0x64). Clearing it below does the reverse.
    for (char c : language)
        result.language += static_cast<char>(c | 0x20);
    if (separator != std::string_view::npos) {
        std::string_view country = name.substr(separator + 1);
        // A region that is not two letters is dropped while the language stays: "es_419" gives
        // "es" alone.
        if (country.size() == 2 && IsAsciiLetters(country))
            for (char c : country)
                result.country += static_cast<char>(c & ~0x20);
    }
    return result;
}

// The message locale as gettext chooses it: LANGUAGE's first entry counts only when the
// locale itself is not C or POSIX.
MessageLocale UserMessageLocale() {
    const char* locale = NonEmptyEnv("LC_ALL");
    if (!locale)
        locale = NonEmptyEnv("LC_MESSAGES");
    if (!locale)
        locale = NonEmptyEnv("LANG");
    // The comparison is exact, so "C.UTF-8" passes and LANGUAGE still counts for it.
    if (!locale || std::strcmp(locale, "C") == 0 || std::strcmp(locale, "POSIX") == 0)
        return {};
    if (const char* languages = NonEmptyEnv("LANGUAGE")) {
        std::string_view list(languages);
        // Empty entries are skipped: ":de:en" answers "de". The first entry with text decides,
        // even when no language can be read from it.
        while (!list.empty()) {
            std::size_t colon = list.find(':');
            std::string_view entry = list.substr(0, colon);
            if (!entry.empty())
                return ParseLocaleName(entry);
            if (colon == std::string_view::npos)
                break;
            list.remove_prefix(colon + 1);
        }
    }
    return ParseLocaleName(locale);
}

WORD ArchitectureOfMachine(std::string_view machine) {
    if (machine == "x86_64" || machine == "amd64")
        return PROCESSOR_ARCHITECTURE_AMD64;
    if (machine == "aarch64" || machine == "arm64")
        return PROCESSOR_ARCHITECTURE_ARM64;
    // Matches i386 to i686, whatever the second character is.
    if (machine.size() == 4 && machine[0] == 'i' && machine.substr(2) == "86")
        return PROCESSOR_ARCHITECTURE_INTEL;
    // Must follow the exact test for "arm64", which begins the same way; what is left, such as
    // "armv7l", is 32-bit.
    if (machine.substr(0, 3) == "arm")
        return PROCESSOR_ARCHITECTURE_ARM;
    return PROCESSOR_ARCHITECTURE_UNKNOWN;
}

} // namespace

// Knows the running program alone, so a module handle other than null is refused. Success returns
// the length without the terminator; a result equal to size means the path did not fit.
DWORD GetModuleFileNameW(HMODULE module, LPWSTR outFileName, DWORD size) {
    if (module) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    std::string native = ReadProgramLink();
    if (native.empty()) {
        SetLastErrorFromErrno(errno);
        return 0;
    }
    if (!outFileName || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    std::u16string wide = WideFromNative(native);
    // The terminator needs a place too: 10 units need a size of 11. With a size of 10, nine are
    // copied and the zero goes to index 9.
    if (wide.size() >= size) {
        std::copy(wide.begin(), wide.begin() + (size - 1), outFileName);
        outFileName[size - 1] = 0;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    std::copy(wide.begin(), wide.end(), outFileName);
    outFileName[wide.size()] = 0;
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(wide.size());
}

BOOL GetVersionExA(OSVERSIONINFOEXA*) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
}

namespace {

// One value of an os-release line: unquoted, or in single or double quotes with the shell's
// backslash escapes inside double quotes.
std::string OsReleaseValue(std::string_view value) {
    if (value.empty() || (value.front() != '"' && value.front() != '\''))
        return std::string(value);
    const char quote = value.front();
    std::string out;
    // Stops at the matching closing quote and ignores what follows; without one the value runs to
    // the end of the line. In double quotes a backslash is dropped and the next character kept,
    // even a quote.
    for (std::size_t i = 1; i < value.size() && value[i] != quote; ++i) {
        if (quote == '"' && value[i] == '\\' && i + 1 < value.size())
            ++i;
        out += value[i];
    }
    return out;
}

} // namespace

std::string OsReleaseName(const std::string& text) {
    // A key given twice keeps its last value.
    std::string pretty, name, version;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string_view line(text.data() + start, end - start);
        start = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        // The first equals sign ends the key, so a value may hold more of them.
        const std::size_t equals = line.find('=');
        if (line.empty() || line.front() == '#' || equals == std::string_view::npos)
            continue;
        const std::string_view key = line.substr(0, equals);
        const std::string value = OsReleaseValue(line.substr(equals + 1));
        if (key == "PRETTY_NAME")
            pretty = value;
        else if (key == "NAME")
            name = value;
        else if (key == "VERSION_ID")
            version = value;
    }
    if (!pretty.empty())
        return pretty;
    if (!name.empty() && !version.empty())
        return name + " " + version;
    return name;
}

std::string GetSystemReleaseName() {
    std::string distribution;
    // /etc/os-release takes precedence; /usr/lib/os-release is where it points on most systems.
    for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
        // The first file that opens decides, even when it names no distribution.
        std::ifstream file(path, std::ios::binary);
        if (!file)
            continue;
        std::stringstream text;
        text << file.rdbuf();
        distribution = OsReleaseName(text.str());
        break;
    }
    utsname names;
    std::string kernel;
    if (uname(&names) == 0)
        kernel = std::string(names.sysname) + " " + names.release;
    // At least one part is empty here, so joining them gives the other without a stray comma.
    if (distribution.empty() || kernel.empty())
        return distribution + kernel;
    return distribution + ", " + kernel;
}

void GetSystemInfo(SYSTEM_INFO* outInfo) {
    if (!outInfo)
        return;
    // The fields not filled below, such as the address range and the processor mask, read as zero.
    std::memset(outInfo, 0, sizeof(*outInfo));
    utsname names;
    outInfo->wProcessorArchitecture =
        uname(&names) == 0 ? ArchitectureOfMachine(names.machine) : PROCESSOR_ARCHITECTURE_UNKNOWN;
    long pageSize = sysconf(_SC_PAGESIZE);
    outInfo->dwPageSize = pageSize > 0 ? static_cast<DWORD>(pageSize) : 4096;
    outInfo->dwAllocationGranularity = 65536;
    long processors = sysconf(_SC_NPROCESSORS_ONLN);
    outInfo->dwNumberOfProcessors = processors > 0 ? static_cast<DWORD>(processors) : 1;
}

LANGID GetUserDefaultUILanguage() { return static_cast<LANGID>(LOCALE_CUSTOM_UI_DEFAULT); }

int GetLocaleInfoA(LCID locale, LCTYPE type, char* outData, int size) {
    if ((locale != LOCALE_CUSTOM_UI_DEFAULT && locale != LOCALE_USER_DEFAULT) || size < 0 ||
        (type != LOCALE_SISO639LANGNAME && type != LOCALE_SISO3166CTRYNAME)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    MessageLocale user = UserMessageLocale();
    const std::string& answer = type == LOCALE_SISO639LANGNAME ? user.language : user.country;
    if (answer.empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    int needed = static_cast<int>(answer.size()) + 1;
    // A size of zero asks for the room needed, and outData may be null: "en" answers 3, its
    // terminator included.
    if (size == 0)
        return needed;
    if (!outData || size < needed) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(outData, answer.c_str(), answer.size() + 1);
    return needed;
}

} // namespace Velto
