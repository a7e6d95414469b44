/*
 * Formats a printf-style message and hands it to the one process-wide sink. The sink is swapped
 * and copied under a mutex but called outside it, so a sink can call back into these functions
 * without deadlock, and can run on several threads at once. Without a sink the message is dropped
 * before any formatting.
 */
#include "core/log.h"

#include "core/string_utils.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace Velto {

namespace {
std::mutex& SinkMutex() {
    static std::mutex mutex;
    return mutex;
}
LogSink& Sink() {
    static LogSink sink;
    return sink;
}
} // namespace

void LogMessage(int level, const char* file, int line, const char* function, const char* format, ...) {
    LogSink sink;
    {
        std::lock_guard lock(SinkMutex());
        sink = Sink();
    }
    if (!sink || !format)
        return;
    va_list args;
    va_start(args, format);
    // The measuring pass uses up the argument list it is given, so it gets a copy and the original
    // stays for the second pass.
    va_list copy;
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string message;
    // An empty result, or a negative length from a failed conversion, leaves the message empty;
    // the sink is called all the same.
    if (length > 0) {
        std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        message.assign(buffer.data(), static_cast<std::size_t>(length));
    }
    va_end(args);
    sink(level, file ? file : "", line, function ? function : "", message);
}

LogSink SetLogSink(LogSink sink) {
    std::lock_guard lock(SinkMutex());
    LogSink previous = std::move(Sink());
    Sink() = std::move(sink);
    return previous;
}

bool IsLogSinkSet() {
    std::lock_guard lock(SinkMutex());
    return static_cast<bool>(Sink());
}

LogSink MakeStderrLogSink(const std::string& program, int minimumLevel) {
    return [program, minimumLevel](int level, const char* file, int line, const char*, const std::string& message) {
        if (level < minimumLevel)
            return;
        // Levels above 3 also read as "error", and those below 2 as "info".
        const char* name = level >= LogError ? "error" : level == LogWarning ? "warning" : "info";
        // The source path from the project's root on: every file of the tree shares this one's root.
        static const std::string root = [] {
            // The path is spelled as the build passed it: "/src/app/core/log.cpp" gives the root
            // "/src/app/", while plain "core/log.cpp" gives an empty root and nothing is stripped.
            const std::string self = __FILE__;
            const std::size_t at = self.rfind("core/log.cpp");
            return at == std::string::npos ? std::string() : self.substr(0, at);
        }();
        std::string where = file;
        if (!root.empty() && where.rfind(root, 0) == 0)
            where.erase(0, root.size());
        // Or relative to the build folder, two levels down.
        while (where.rfind("../", 0) == 0)
            where.erase(0, 3);
        // One write per line, so lines of two threads do not mix.
        const std::string text = program + ": " + name + ": " + message + " [" + where + ":" + std::to_string(line) + "]\n";
        std::fwrite(text.data(), 1, text.size(), stderr);
    };
}

int LogLevelFromName(const std::string& name) {
    std::string lowered = name;
    ToLowerAscii(lowered);
    if (lowered == "info")
        return LogInfo;
    if (lowered == "warning")
        return LogWarning;
    if (lowered == "error")
        return LogError;
    return 0;
}

} // namespace Velto
