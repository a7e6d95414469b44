#pragma once
// The engine's key/value settings. Every value is text under a text key; the typed
// accessors convert on the way in and out. Keys compare ignoring the letter case of
// A-Z. A key whose value is empty counts as absent. Getters write their out-parameter
// only when they answer true.
#include <cstdint>
#include <string>

namespace Velto {

class IConfig {
public:
    virtual ~IConfig() = default;

    virtual bool GetString(const std::string& key, std::string& outValue) = 0;
    // GetInt != 0.
    virtual bool GetBool(const std::string& key, bool& outValue) = 0;
    // atof; a text that is no number gives 0 and still answers true.
    virtual bool GetDouble(const std::string& key, double& outValue) = 0;
    virtual bool GetFloat(const std::string& key, float& outValue) = 0;
    // atoi.
    virtual bool GetInt(const std::string& key, std::int32_t& outValue) = 0;
    // Ignored when the key or the value is empty: an empty value never clears a key.
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    // "1" or "0".
    virtual void SetBool(const std::string& key, bool value) = 0;
    // "%0.3f".
    virtual void SetDouble(const std::string& key, double value) = 0;
    // "%d".
    virtual void SetInt(const std::string& key, std::int32_t value) = 0;
    // No effect; answers false.
    virtual bool ReservedHook(std::int32_t value) = 0;
    // "WIDESCREEN" != 0, read once and then cached until a caller asks for a refresh.
    virtual bool IsWidescreen(bool refresh) = 0;
    // 1280 when widescreen, else 1024.
    virtual int GetDesignWidth() = 0;
    // Always 768.
    virtual int GetDesignHeight() = 0;
};

} // namespace Velto
