#pragma once
// Read-only access to the game's settings document ("game.json"): texts by
// key, chosen per language, and arrays of objects.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Velto {

class IStreamReader;

// ASCII case-insensitive order: keys differing only in A-Z case are one key.
struct JsonKeyLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};

// One JSON object. Array-valued members are nodes in children whose elements
// hold the array's objects.
class CJSONNode {
public:
    std::map<std::string, std::shared_ptr<CJSONNode>, JsonKeyLess> children;
    std::map<std::string, std::string, JsonKeyLess> values;
    std::vector<std::shared_ptr<CJSONNode>> elements;
};

// Parses the outermost object of a document into outRoot (empty when the
// bytes hold no '{'). False when there is no object or the document ends
// before it is closed; what was read before the end stays in outRoot.
bool ParseJSONDocument(std::string_view bytes, std::shared_ptr<CJSONNode>& outRoot);

class IJSONManager {
public:
    virtual ~IJSONManager() = default;

    virtual bool TryGetString(const std::string& key, std::string& outText) = 0;
    // A reference to an empty text when there is no answer.
    virtual const std::string& GetString(const std::string& key) = 0;
    virtual int GetArraySize(const std::string& key) = 0;
    virtual const std::string& GetArrayElementField(const std::string& key, int index, const std::string& field) = 0;
};

class CJSONManager final : public IJSONManager {
public:
    // The engine's current language; an empty text before there is one.
    using LanguageSource = std::function<std::string()>;

    // Reads the settings file with plain file access (the engine passes
    // "game.json", which resolves under the program's folder); a file that
    // cannot be opened or is empty gives no document.
    CJSONManager(const std::string& path, LanguageSource currentLanguage);
    // Reads the rest of the stream as the settings document (none for a null stream).
    CJSONManager(IStreamReader* gameJson, LanguageSource currentLanguage);

    bool TryGetString(const std::string& key, std::string& outText) override;
    const std::string& GetString(const std::string& key) override;
    int GetArraySize(const std::string& key) override;
    const std::string& GetArrayElementField(const std::string& key, int index, const std::string& field) override;

private:
    const std::string* FindText(const std::string& key) const;
    const CJSONNode* SelectArray(const std::string& key) const;
    std::string Language() const;
    void AddDocument(std::string_view bytes);

    // Consulted from the last to the first.
    std::vector<std::shared_ptr<CJSONNode>> documents_;
    LanguageSource currentLanguage_;
};

// The "json:" half of the engine's text resolution. For a text starting with
// "json:" the answer is true and the key after the prefix is looked up:
// outFound tells whether it was found, and outText holds the value, or the
// whole text when it was not or there is no manager. Any other text answers
// false and is left to the locale system.
bool ResolveJsonText(IJSONManager* json, const std::string& text, std::string& outText, bool& outFound);

} // namespace Velto
