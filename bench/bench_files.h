/*
 * Supplies file-system services whose configuration knows a single setting, the root paths, so a
 * benchmark can choose its directories without a real configuration. Roots wraps the given text in
 * a RootsConfig and hands it over in the services' config pointer, leaving the other services as
 * default-constructed.
 */
#pragma once
// File-system services for benchmarks: a configuration that answers only the root paths.
#include <memory>
#include <string>

#include "core/config_interface.h"
#include "io/file_system.h"

namespace Velto::Bench {

class RootsConfig final : public IConfig {
public:
    explicit RootsConfig(std::string roots) : roots_(std::move(roots)) {}
    bool GetString(const std::string& key, std::string& outValue) override {
        // Any other key is reported as not found, and outValue is left untouched.
        if (key != "FileSystem.RootPaths")
            return false;
        outValue = roots_;
        return true;
    }
    bool GetBool(const std::string&, bool&) override { return false; }
    bool GetDouble(const std::string&, double&) override { return false; }
    bool GetFloat(const std::string&, float&) override { return false; }
    bool GetInt(const std::string&, std::int32_t&) override { return false; }
    // Writes are dropped, so the roots given at construction stay fixed for the object's life.
    void SetString(const std::string&, const std::string&) override {}
    void SetBool(const std::string&, bool) override {}
    void SetDouble(const std::string&, double) override {}
    void SetInt(const std::string&, std::int32_t) override {}
    bool ReservedHook(std::int32_t) override { return false; }
    bool IsWidescreen(bool) override { return false; }
    int GetDesignWidth() override { return 1024; }
    int GetDesignHeight() override { return 768; }

private:
    std::string roots_;
};

inline SFileSystemServices Roots(const char* roots) {
    SFileSystemServices services;
    services.config = std::make_shared<RootsConfig>(roots);
    return services;
}

} // namespace Velto::Bench
