#pragma once
// CConfig: the configuration store, filled once from the ".kyve" XML file beside the
// program and never written back.
//
// File format: elements "OPTION" named by their "NAME" attribute. An OPTION with text is a
// setting; one without text is a group whose name prefixes the names inside it, joined
// with '.'. Every other element, the root included, is transparent. The first occurrence of
// a key wins.
#include <map>
#include <string>

#include "core/config_interface.h"

namespace Velto {

class IXMLNode;

// Byte order after folding 'A'-'Z' to 'a'-'z'; no other characters fold.
struct StringLessNoCase {
    bool operator()(const std::string& a, const std::string& b) const;
};

class CConfig final : public IConfig {
public:
    // Reads basePath + ".kyve" (resolved as the file streams resolve paths); with a null
    // basePath, the program's own name + ".kyve" in the program's folder. A missing or
    // unreadable file leaves the store empty; malformed XML keeps what was read before the fault.
    explicit CConfig(const char* basePath = nullptr);
    // Fills the store from an element tree already read.
    explicit CConfig(const IXMLNode& root);

    bool GetString(const std::string& key, std::string& outValue) override;
    bool GetBool(const std::string& key, bool& outValue) override;
    bool GetDouble(const std::string& key, double& outValue) override;
    bool GetFloat(const std::string& key, float& outValue) override;
    bool GetInt(const std::string& key, std::int32_t& outValue) override;
    void SetString(const std::string& key, const std::string& value) override;
    void SetBool(const std::string& key, bool value) override;
    void SetDouble(const std::string& key, double value) override;
    void SetInt(const std::string& key, std::int32_t value) override;
    bool ReservedHook(std::int32_t value) override;
    bool IsWidescreen(bool refresh) override;
    int GetDesignWidth() override;
    int GetDesignHeight() override;

    // The file name the default constructor reads.
    static std::string GetDefaultFileName();

private:
    void ReadOptionNode(const IXMLNode& node, const std::string& prefix);
    // The stored value, or null when the key is absent or its value empty.
    const std::string* Find(const std::string& key) const;

    std::map<std::string, std::string, StringLessNoCase> values_;
    bool widescreenReadNeeded_ = true;
    bool widescreen_ = false;
};

// The engine core's built-in defaults, written over whatever the file held: "FileSystem.RootPaths"
// "Game", "FULLSCREEN" 1, "Helpers.Enabled" 0, "USE_SAVE" 1, "UseAtlas" 1, "NO_SOUND" 0,
// "NO_MUSIC" 0, "FONT_FILE" "fonts.kyvefont", "PROFILES_IN_GAME_DIR" 0.
void ApplyConfigDefaults(IConfig& config);

} // namespace Velto
