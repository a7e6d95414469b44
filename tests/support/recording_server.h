#pragma once
// tracking_server.py (tests/featurepack) run on a port of its own, writing its log into the
// test's own folder; the suite that uses it defines VELTO_TRACKING_SERVER as the script's path.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/test_support.h"

extern char** environ;

namespace Velto::Test {

using Clock = std::chrono::steady_clock;

// Polls until the condition holds, for at most the given time.
template <class Condition>
inline bool WaitUntil(Condition condition, std::chrono::milliseconds limit = std::chrono::milliseconds(15000)) {
    const auto end = Clock::now() + limit;
    while (!condition()) {
        if (Clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// One request as tracking_server.py logged it.
struct Recorded {
    std::string requestLine;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string bodyHex;
    std::string line;
};

// tracking_server.py on a port of its own, writing into the test's own folder.
class RecordingServer {
public:
    RecordingServer(const Velto::Test::TempDir& dir, const std::string& name, std::vector<std::string> options,
                    int port = 0)
        : log_(dir.File(name + ".jsonl")), portFile_(dir.File(name + ".port")) {
        std::vector<std::string> args = {"python3", VELTO_TRACKING_SERVER, "--log", log_, "--port-file", portFile_,
                                         "--port", std::to_string(port)};
        args.insert(args.end(), options.begin(), options.end());
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawnp(&pid_, "python3", nullptr, nullptr, argv.data(), environ) != 0)
            pid_ = 0;
        EXPECT_NE(pid_, 0);
        EXPECT_TRUE(WaitUntil([this] { return !Velto::Test::ReadFileBytes(portFile_).empty(); }))
            << "the server did not start";
        port_ = std::atoi(Velto::Test::ReadFileBytes(portFile_).c_str());
    }
    ~RecordingServer() { Stop(); }
    void Stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
            pid_ = 0;
        }
    }
    int Port() const { return port_; }
    std::string Endpoint(const char* scheme = "http") const {
        return std::string(scheme) + "://127.0.0.1:" + std::to_string(port_);
    }
    const std::string& LogFile() const { return log_; }
    std::vector<Recorded> Requests() const {
        std::vector<Recorded> requests;
        std::istringstream lines(Velto::Test::ReadFileBytes(log_));
        std::string line;
        while (std::getline(lines, line)) {
            Recorded r;
            r.line = line;
            r.requestLine = Field(line, "request_line");
            r.bodyHex = Field(line, "body");
            requests.push_back(r);
        }
        return requests;
    }
    bool WaitForRequests(std::size_t count, std::chrono::milliseconds limit = std::chrono::milliseconds(15000)) const {
        return WaitUntil([&] { return Requests().size() >= count; }, limit);
    }

private:
    // A text field of the JSON line; the server writes request lines and hex bodies only.
    static std::string Field(const std::string& line, const std::string& key) {
        const std::string marker = "\"" + key + "\": \"";
        const std::size_t at = line.find(marker);
        if (at == std::string::npos)
            return {};
        const std::size_t start = at + marker.size();
        return line.substr(start, line.find('"', start) - start);
    }

    std::string log_;
    std::string portFile_;
    pid_t pid_ = 0;
    int port_ = 0;
};

} // namespace Velto::Test
