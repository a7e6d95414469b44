#pragma once
// What the log is told while a ToldLog lives, each line as "warning: <message>", "error: ..."
// or "info: ...".
#include "core/log.h"

#include <string>
#include <vector>

namespace Velto::Test {

class ToldLog {
public:
    ToldLog()
        : previous_(SetLogSink([this](int level, const char*, int, const char*, const std::string& message) {
              lines.push_back((level == LogError ? "error: " : level == LogWarning ? "warning: " : "info: ") + message);
          })) {}
    ~ToldLog() { SetLogSink(previous_); }
    ToldLog(const ToldLog&) = delete;
    ToldLog& operator=(const ToldLog&) = delete;
    std::vector<std::string> lines;

private:
    LogSink previous_;
};

} // namespace Velto::Test
