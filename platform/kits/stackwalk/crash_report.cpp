/*
 * Writes a call-stack report when a fault signal hits a thread on which a scope object is alive.
 * The first scope in the process installs the handlers; each scope then puts its pattern in a
 * thread-local pointer, which the handler reads to decide whether to report. The stack goes to
 * stderr and to a newly created numbered file, after which the signal is handed back to the
 * disposition saved at installation. Scopes nest by remembering the pattern before them, so they
 * must end in reverse order on the thread that made them.
 */
#include "platform/kits/stackwalk/crash_report.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace Velto {

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};
constexpr int kMaxFrames = 128;

thread_local const char* t_pattern = nullptr;
// Runs parallel to kSignals: one index finds both a signal and the disposition it had before
// installation.
struct sigaction g_previous[sizeof(kSignals) / sizeof(kSignals[0])];

void WriteAll(int fd, const char* text, std::size_t length) {
    while (length > 0) {
        ssize_t written = write(fd, text, length);
        if (written <= 0)
            return;
        text += written;
        length -= static_cast<std::size_t>(written);
    }
}

void RestorePrevious(int signal) {
    for (std::size_t i = 0; i < sizeof(kSignals) / sizeof(kSignals[0]); ++i) {
        if (kSignals[i] == signal)
            sigaction(signal, &g_previous[i], nullptr);
    }
}

void OnFault(int signal, siginfo_t* info, void*) {
    const char* pattern = t_pattern;
    if (pattern) {
        // The handler's mask is empty, so a different fault signal can still interrupt the report;
        // with the pattern cleared it skips this block instead of starting a second report.
        t_pattern = nullptr;
        void* frames[kMaxFrames];
        int count = backtrace(frames, kMaxFrames);
        int number = 0;
        int fd = CreateNextCrashReport(pattern, &number);
        // The report also goes to the error stream, our debugger output.
        backtrace_symbols_fd(frames, count, STDERR_FILENO);
        if (fd >= 0) {
            WriteAll(fd, "\n\n", 2);
            backtrace_symbols_fd(frames, count, fd);
            close(fd);
        }
    }
    // Whoever handled the fault before us (the default action, a sanitizer) now
    // sees it: a real fault recurs on return, a sent signal is sent again.
    RestorePrevious(signal);
    // Codes of 0 or below mark signals sent by a process. The signal is blocked while its handler
    // runs, so the raised one is delivered on return, to the restored disposition.
    if (info->si_code <= 0)
        raise(signal);
}

void InstallHandlers() {
    // backtrace loads its unwinder on first use; never do that inside the handler.
    void* warmUp[1];
    backtrace(warmUp, 1);
    struct sigaction action {};
    action.sa_sigaction = &OnFault;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < sizeof(kSignals) / sizeof(kSignals[0]); ++i)
        sigaction(kSignals[i], &action, &g_previous[i]);
}

} // namespace

ScopedCrashReport::ScopedCrashReport(const char* pattern) : previous_(t_pattern) {
    static std::once_flag installed;
    std::call_once(installed, &InstallHandlers);
    t_pattern = pattern;
}

ScopedCrashReport::~ScopedCrashReport() { t_pattern = previous_; }

int CreateNextCrashReport(const char* pattern, int* outNumber) {
    char name[4096];
    for (int number = 0; number < 1000000; ++number) {
        int length = std::snprintf(name, sizeof(name), pattern, number);
        if (length < 0 || static_cast<std::size_t>(length) >= sizeof(name))
            return -1;
        // O_EXCL makes the test for an existing file and the creation one step, so two processes
        // cannot take the same number.
        int fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd >= 0) {
            if (outNumber)
                *outNumber = number;
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

} // namespace Velto
