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

} // namespace Velto

#define VELTO_LOG(level, ...) ::Velto::LogMessage((level), __FILE__, __LINE__, __func__, __VA_ARGS__)
