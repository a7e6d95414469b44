#pragma once
// Environment variables set for one test and put back afterwards, and a fake "xdg-open"
// first on PATH that records the argument vector of every start, so no browser runs.
#include "support/test_support.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace Velto::Test {

class ScopedEnv {
public:
    ScopedEnv() = default;
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
    ~ScopedEnv() {
        for (auto& [name, value] : saved_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }
    // A null value unsets the variable.
    void Set(const std::string& name, const char* value) {
        if (!saved_.count(name)) {
            const char* old = std::getenv(name.c_str());
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            setenv(name.c_str(), value, 1);
        else
            unsetenv(name.c_str());
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

class FakeOpener {
public:
    FakeOpener() {
        namespace fs = std::filesystem;
        bin_ = root_.Path() / "bin";
        records_ = root_.Path() / "records";
        fs::create_directories(bin_);
        fs::create_directories(records_);
        // Each start writes its record under a temporary name and renames it when complete.
        const std::string script = "#!/bin/sh\n"
                                   "f=$(mktemp \"$VELTO_OPEN_RECORDS/call.XXXXXX\")\n"
                                   "printf '%s\\n' \"$#\" > \"$f\"\n"
                                   "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$f\"; done\n"
                                   "mv \"$f\" \"$f.done\"\n";
        WriteFileBytes((bin_ / "xdg-open").string(), script);
        fs::permissions(bin_ / "xdg-open", fs::perms::owner_all);
        const char* path = std::getenv("PATH");
        env_.Set("PATH", (bin_.string() + ":" + (path ? path : "/usr/bin:/bin")).c_str());
        env_.Set("VELTO_OPEN_RECORDS", records_.c_str());
    }

    // Every finished start: the argument count, then each argument. Waits until count starts
    // have finished (ten seconds at most).
    std::multiset<std::vector<std::string>> WaitForRecords(std::size_t count) const {
        namespace fs = std::filesystem;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        std::multiset<std::vector<std::string>> calls;
        for (;;) {
            calls.clear();
            for (const auto& entry : fs::directory_iterator(records_)) {
                if (entry.path().extension() != ".done")
                    continue;
                const std::string text = ReadFileBytes(entry.path().string());
                std::vector<std::string> lines;
                std::size_t start = 0;
                for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
                    lines.push_back(text.substr(start, end - start));
                calls.insert(lines);
            }
            if (calls.size() >= count || std::chrono::steady_clock::now() > deadline)
                return calls;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

private:
    TempDir root_;
    std::filesystem::path bin_;
    std::filesystem::path records_;
    ScopedEnv env_;
};

} // namespace Velto::Test
