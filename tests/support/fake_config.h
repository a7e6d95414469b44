/*
 * Values live as text in one map: typed setters format and go through SetString, typed getters go
 * through GetString and parse. A getter that finds nothing returns false and leaves the output
 * alone, so a default placed there beforehand survives.
 */
#pragma once
// A configuration of plain text values, for code below the configuration store.
#include <cstdlib>
#include <map>
#include <string>

#include "core/config_interface.h"

namespace Velto::Test {

class FakeConfig final : public IConfig {
public:
    std::map<std::string, std::string> values;

    bool GetString(const std::string& key, std::string& outValue) override {
        auto it = values.find(key);
        // An empty text counts as missing; only a test writing to `values` directly can put one
        // there.
        if (it == values.end() || it->second.empty()) return false;
        outValue = it->second;
        return true;
    }
    // Goes by the number, so "2" gives true, while the word "true" parses as 0 and gives false.
    bool GetBool(const std::string& key, bool& outValue) override {
        std::int32_t value = 0;
        if (!GetInt(key, value)) return false;
        outValue = value != 0;
        return true;
    }
    bool GetDouble(const std::string& key, double& outValue) override {
        std::string text;
        if (!GetString(key, text)) return false;
        outValue = std::atof(text.c_str());
        return true;
    }
    bool GetFloat(const std::string& key, float& outValue) override {
        double value = 0;
        if (!GetDouble(key, value)) return false;
        outValue = static_cast<float>(value);
        return true;
    }
    bool GetInt(const std::string& key, std::int32_t& outValue) override {
        std::string text;
        if (!GetString(key, text)) return false;
        outValue = std::atoi(text.c_str());
        return true;
    }
    // An empty value is ignored and does not clear the key: the former value stays.
    void SetString(const std::string& key, const std::string& value) override {
        if (!key.empty() && !value.empty()) values[key] = value;
    }
    void SetBool(const std::string& key, bool value) override { SetString(key, value ? "1" : "0"); }
    // std::to_string keeps six decimals, so 0.1234567 is stored as "0.123457".
    void SetDouble(const std::string& key, double value) override { SetString(key, std::to_string(value)); }
    void SetInt(const std::string& key, std::int32_t value) override { SetString(key, std::to_string(value)); }
    bool ReservedHook(std::int32_t) override { return false; }
    bool IsWidescreen(bool) override { return false; }
    int GetDesignWidth() override { return 1024; }
    int GetDesignHeight() override { return 768; }
};

} // namespace Velto::Test
