#pragma once
// Reads and writes dictionary files and edits the locale system's table. A dictionary is
// an XML Spreadsheet 2003 workbook in UTF-8: the first worksheet's rows each hold a text
// key in the first cell and its text in the second.
#include <memory>
#include <string>

#include "io/locale_system.h"

namespace Velto {

class IStreamReader;
class IStreamWriter;

class ILocaleEditor {
public:
    virtual ~ILocaleEditor() = default;

    // Empty without a locale system.
    virtual std::string GetDictionaryName() = 0;
    virtual void ClearTexts() = 0;
    // Editor-side hooks with no effect.
    virtual void UnusedHook(const std::string& argument) = 0;
    virtual void UnusedHook(const std::string& first, const std::string& second) = 0;
    virtual void SetText(const std::string& key, const std::string& text) = 0;
    // Without a locale system: false, and the key itself in outText.
    virtual bool GetText(const char* key, std::string& outText) = 0;
    virtual std::string GetText(const char* key) = 0;
    virtual bool TextExists(const std::string& key) = 0;
    // The table becomes exactly these texts, unexpanded.
    virtual void ReplaceTexts(const LocaleTextMap& texts) = 0;
    // Every key with its expanded text.
    virtual void GetAllTexts(LocaleTextMap& outTexts) = 0;
    // outTexts may hold rows of a failed read; use it only after true.
    virtual bool ReadDictionary(const std::string& name, LocaleTextMap& outTexts) = 0;
    // A folder with "dumps/" in it is written outside the file system's search folders.
    virtual bool WriteDictionary(const std::string& name, const std::string& folder, const LocaleTextMap& texts) = 0;
};

class CLocaleEditor final : public ILocaleEditor {
public:
    CLocaleEditor(std::weak_ptr<CLocaleSystem> localeSystem, IDataFileSource* files);

    std::string GetDictionaryName() override;
    void ClearTexts() override;
    void UnusedHook(const std::string& argument) override;
    void UnusedHook(const std::string& first, const std::string& second) override;
    void SetText(const std::string& key, const std::string& text) override;
    bool GetText(const char* key, std::string& outText) override;
    std::string GetText(const char* key) override;
    bool TextExists(const std::string& key) override;
    void ReplaceTexts(const LocaleTextMap& texts) override;
    void GetAllTexts(LocaleTextMap& outTexts) override;
    bool ReadDictionary(const std::string& name, LocaleTextMap& outTexts) override;
    bool WriteDictionary(const std::string& name, const std::string& folder, const LocaleTextMap& texts) override;

private:
    friend std::shared_ptr<CLocaleEditor> CreateLocaleEditor(std::weak_ptr<CLocaleSystem>, IDataFileSource*);

    std::weak_ptr<CLocaleEditor> self_;
    std::weak_ptr<CLocaleSystem> localeSystem_;
    IDataFileSource* files_;
};

// Empty when the locale system is.
std::shared_ptr<CLocaleEditor> CreateLocaleEditor(std::weak_ptr<CLocaleSystem> localeSystem, IDataFileSource* files);

// The workbook's first worksheet element named worksheetName ("Worksheet" or "ss:Worksheet")
// into outTexts; the first row of a key wins.
bool ReadWorkbook(IStreamReader& stream, LocaleTextMap& outTexts, const char* worksheetName);
// The declaration lines, then the workbook of the texts in key order.
void WriteWorkbook(IStreamWriter& stream, const LocaleTextMap& texts);

// The dictionary's own entity forms in a cell text; see the table in the source.
std::string DecodeTextEntities(const std::string& value);
// '"', '&', '<' and '>' as entities; the apostrophe stays.
std::string EncodeTextEntities(const std::string& value);

} // namespace Velto
