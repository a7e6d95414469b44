#pragma once
// The engine's one diagnostic log call. Levels: 1 information, 2 warning, 3 error.
// The default sink discards messages; tools and tests may install their own.
#include <functional>
#include <string>

namespace Velto {

enum LogLevel : int { LogInfo = 1, LogWarning = 2, LogError = 3 };

void LogMessage(int level, const char* file, int line, const char* function, const char* format, ...)
    __attribute__((format(printf, 5, 6)));

using LogSink = std::function<void(int level, const char* file, int line, const char* function,
                                   const std::string& message)>;
// Returns the previous sink; an empty sink discards.
LogSink SetLogSink(LogSink sink);
// Whether a sink is set: checks that only warn may pass by without one.
bool IsLogSinkSet();

// A sink for a maker's tools: each message of minimumLevel or above as one line on stderr,
// "<program>: warning: <message> [<file>:<line>]".
LogSink MakeStderrLogSink(const std::string& program, int minimumLevel);
// "info", "warning" or "error" (any case) as a level; 0 for anything else.
int LogLevelFromName(const std::string& name);

} // namespace Velto

#define VELTO_LOG(level, ...) ::Velto::LogMessage((level), __FILE__, __LINE__, __func__, __VA_ARGS__)
