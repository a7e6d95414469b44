#pragma once
// The texts the player reads, by text key, in the current language. They come from the
// dictionaries the file system finds; several dictionaries merge into one table, later
// ones replacing the texts of earlier ones. A text may refer to another text as "$(KEY)"
// and to a value of the game settings file as "$(json:key)"; references are expanded on
// first use. A missing key reads as the key itself.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <sparsehash/dense_hash_set>

namespace Velto {

class CLocaleEditor;
class IDataFileSource;
class IJSONManager;
class ILoadInfo;
class ILocaleEditor;

// Code points; 0xFFFFFFFF and 0xFFFFFFFE are the set's reserved keys (no UTF-8 decode gives them).
using LocaleCharacterSet = google::dense_hash_set<std::uint32_t>;
// Text key to text, keys in byte order.
using LocaleTextMap = std::map<std::string, std::string>;

// What the locale system asks of the engine core's other services; null members are absent.
// Each must outlive the locale system.
struct SLocaleServices {
    IDataFileSource* files = nullptr;
    // The default dictionary list when it is loaded.
    const ILoadInfo* loadInfo = nullptr;
    // Answers "$(json:key)" references.
    IJSONManager* json = nullptr;
    // The device's dictionary list (the porting manager's GetDictionaries), used without a
    // loaded load description.
    std::function<std::string()> deviceDictionaries;
};

class ILocaleSystem {
public:
    virtual ~ILocaleSystem() = default;

    // Replaces the table by the texts of the named dictionaries, in order.
    virtual void LoadTexts(const std::vector<std::string>& names) = 0;
    // A ';'-separated list; the default list when it is empty.
    virtual void LoadTextFiles(const std::string& list) = 0;
    // An empty key answers false and leaves outText alone; a missing key answers false
    // with the key itself in outText.
    virtual bool GetText(const char* key, std::string& outText) = 0;
    virtual std::string GetText(const char* key) = 0;
    virtual std::string ExpandText(const std::string& text) = 0;
    virtual bool TextExists(const std::string& key) = 0;
    // Every code point of every expanded text.
    virtual LocaleCharacterSet GetCharacterSet() = 0;
    virtual std::shared_ptr<ILocaleEditor> GetLocaleEditor() = 0;
    // Kept for callers; the locale system gives it no meaning.
    virtual void SetFlag(bool flag) = 0;
    virtual bool GetFlag() = 0;
};

class CLocaleSystem final : public ILocaleSystem {
public:
    explicit CLocaleSystem(SLocaleServices services);
    ~CLocaleSystem() override;

    // Creates the editor and loads the default list; false when there is no editor.
    bool Init(std::weak_ptr<CLocaleSystem> self);

    void LoadTexts(const std::vector<std::string>& names) override;
    void LoadTextFiles(const std::string& list) override;
    bool GetText(const char* key, std::string& outText) override;
    std::string GetText(const char* key) override;
    std::string ExpandText(const std::string& text) override;
    bool TextExists(const std::string& key) override;
    LocaleCharacterSet GetCharacterSet() override;
    std::shared_ptr<ILocaleEditor> GetLocaleEditor() override;
    void SetFlag(bool flag) override { flag_ = flag; }
    bool GetFlag() override { return flag_; }

    // The table as the locale editor changes it.
    void ClearTexts();
    // The entry for the key is (re)made unexpanded with the text as its source.
    void SetText(const std::string& key, const std::string& text);
    void MergeTexts(const LocaleTextMap& texts);
    // Every key with its expanded text.
    void CollectExpandedTexts(LocaleTextMap& outTexts);
    // The first dictionary that loaded; empty until one did.
    const std::string& GetDictionaryName() const { return dictionaryName_; }

private:
    struct TextEntry {
        bool expanded = false;
        std::string sourceText;
        std::string text;
    };

    void LoadDictionary(const std::string& name);
    bool LookUp(const char* key, std::string& outText, int depth);
    void ExpandEntry(TextEntry& entry, int depth);
    bool ExpandReferences(const std::string& source, std::string& output, int depth);
    void BuildCharacterSet();

    SLocaleServices services_;
    std::weak_ptr<CLocaleSystem> self_;
    // Transparent, so a look-up by C string builds no key.
    std::map<std::string, TextEntry, std::less<>> table_;
    LocaleCharacterSet characterSet_;
    bool characterSetStale_ = false;
    std::string dictionaryName_;
    std::shared_ptr<CLocaleEditor> editor_;
    bool flag_ = false;
};

// The engine core's one locale system, loaded from the default list; empty when it could
// not be set up.
std::shared_ptr<CLocaleSystem> CreateLocaleSystem(SLocaleServices services);

} // namespace Velto
