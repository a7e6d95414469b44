/*
 * Answers text lookups from a plain map that a test fills through the constructor or changes
 * directly between calls. The loading calls and the flag setter have no effect, so the map alone
 * decides the answers.
 */
#pragma once
// A locale system holding the texts a test gives it; a missing key is its own text.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "io/locale_system.h"

namespace Velto::Test {

class MapLocale final : public ILocaleSystem {
public:
    explicit MapLocale(std::map<std::string, std::string> known = {}) : texts(std::move(known)) {}
    void LoadTexts(const std::vector<std::string>&) override {}
    void LoadTextFiles(const std::string&) override {}
    bool GetText(const char* key, std::string& outText) override {
        // A null or empty key leaves outText as it was; a missing key overwrites it and still
        // returns false.
        if (!key || !*key)
            return false;
        const auto found = texts.find(key);
        outText = found != texts.end() ? found->second : std::string(key);
        return found != texts.end();
    }
    std::string GetText(const char* key) override {
        // Starts empty, so a null or empty key gives an empty string.
        std::string text;
        GetText(key, text);
        return text;
    }
    std::string ExpandText(const std::string& text) override { return text; }
    bool TextExists(const std::string& key) override { return texts.count(key) != 0; }
    LocaleCharacterSet GetCharacterSet() override { return LocaleCharacterSet(); }
    std::shared_ptr<ILocaleEditor> GetLocaleEditor() override { return nullptr; }
    void SetFlag(bool) override {}
    bool GetFlag() override { return false; }

    std::map<std::string, std::string> texts;
};

} // namespace Velto::Test
