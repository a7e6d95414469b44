#include "io/locale_system.h"

#include <set>
#include <utility>
#include <vector>

#include "core/string_utils.h"
#include "core/utf8.h"
#include "io/json_manager.h"
#include "io/load_info.h"
#include "io/locale_editor.h"
#include "io/data_file_source.h"

namespace Velto {

namespace {

constexpr std::uint32_t kEmptyCodePoint = 0xFFFFFFFFu;
constexpr std::uint32_t kDeletedCodePoint = 0xFFFFFFFEu;
// References nested deeper than this stay as they are: a long chain in a dictionary
// must not run the stack out.
constexpr int kMaxReferenceDepth = 128;

LocaleCharacterSet MakeCharacterSet() {
    LocaleCharacterSet set;
    set.set_empty_key(kEmptyCodePoint);
    set.set_deleted_key(kDeletedCodePoint);
    return set;
}

// The distinct "$(...)" references of the text in byte order. A "$(" without a later ")"
// is passed over.
std::set<std::string> CollectReferences(const std::string& text) {
    std::set<std::string> references;
    std::size_t hit = text.find("$(");
    while (hit != std::string::npos) {
        const std::size_t close = text.find(')', hit);
        if (close == std::string::npos) {
            hit = text.find("$(", hit + 1);
            continue;
        }
        references.insert(text.substr(hit, close - hit + 1));
        hit = text.find("$(", close + 1);
    }
    return references;
}

} // namespace

CLocaleSystem::CLocaleSystem(SLocaleServices services)
    : services_(std::move(services)), characterSet_(MakeCharacterSet()) {}

CLocaleSystem::~CLocaleSystem() = default;

bool CLocaleSystem::Init(std::weak_ptr<CLocaleSystem> self) {
    self_ = std::move(self);
    editor_ = CreateLocaleEditor(self_, services_.files);
    if (self_.expired() || !editor_) return false;
    characterSetStale_ = false;
    flag_ = false;
    LoadTextFiles(std::string());
    return true;
}

void CLocaleSystem::LoadTextFiles(const std::string& list) {
    std::vector<std::string> names;
    if (!list.empty()) {
        SplitString(list, names, ";", true);
    } else if (services_.loadInfo && services_.loadInfo->IsLoaded()) {
        names = services_.loadInfo->GetTextFiles();
    } else if (services_.deviceDictionaries) {
        SplitString(services_.deviceDictionaries(), names, ";", true);
    }
    LoadTexts(names);
}

void CLocaleSystem::LoadTexts(const std::vector<std::string>& names) {
    ClearTexts();
    for (const std::string& name : names) {
        if (!name.empty() && services_.files && services_.files->Exists(name)) LoadDictionary(name);
    }
}

void CLocaleSystem::LoadDictionary(const std::string& name) {
    LocaleTextMap texts;
    if (!editor_ || !editor_->ReadDictionary(name, texts)) return;
    MergeTexts(texts);
    if (dictionaryName_.empty()) dictionaryName_ = name;
}

void CLocaleSystem::ClearTexts() {
    table_.clear();
    // The characters of the texts that went must leave the set too.
    characterSetStale_ = true;
}

void CLocaleSystem::SetText(const std::string& key, const std::string& text) {
    table_[key] = TextEntry{false, text, std::string()};
    characterSetStale_ = true;
}

void CLocaleSystem::MergeTexts(const LocaleTextMap& texts) {
    for (const auto& [key, text] : texts) table_[key] = TextEntry{false, text, std::string()};
    characterSetStale_ = true;
}

void CLocaleSystem::CollectExpandedTexts(LocaleTextMap& outTexts) {
    BuildCharacterSet();
    for (const auto& [key, entry] : table_) outTexts[key] = entry.text;
}

bool CLocaleSystem::GetText(const char* key, std::string& outText) { return LookUp(key, outText, 0); }

std::string CLocaleSystem::GetText(const char* key) {
    std::string text;
    LookUp(key, text, 0);
    return text;
}

bool CLocaleSystem::LookUp(const char* key, std::string& outText, int depth) {
    if (!key || !*key) return false;
    auto it = table_.find(std::string_view(key));
    if (it == table_.end()) {
        outText = key;
        return false;
    }
    ExpandEntry(it->second, depth);
    outText = it->second.text;
    return true;
}

void CLocaleSystem::ExpandEntry(TextEntry& entry, int depth) {
    if (entry.expanded) return;
    // Marked first: a reference back to this entry while it expands sees its text as it
    // stands, which ends every cycle.
    entry.expanded = true;
    if (!ExpandReferences(entry.sourceText, entry.text, depth)) entry.sourceText.clear();
}

std::string CLocaleSystem::ExpandText(const std::string& text) {
    std::string output;
    ExpandReferences(text, output, 0);
    return output;
}

bool CLocaleSystem::ExpandReferences(const std::string& source, std::string& output, int depth) {
    const std::set<std::string> references = CollectReferences(source);
    output = source;
    for (const std::string& reference : references) {
        const std::string inner = reference.substr(2, reference.size() - 3);
        std::string replacement;
        if (inner.rfind("json:", 0) == 0) {
            if (!services_.json || !services_.json->TryGetString(inner.substr(5), replacement)) continue;
        } else {
            if (depth >= kMaxReferenceDepth || !TextExists(inner)) continue;
            LookUp(inner.c_str(), replacement, depth + 1);
        }
        if (replacement.find(reference) != std::string::npos) continue;
        ReplaceAll(output, reference, replacement);
    }
    return !references.empty();
}

bool CLocaleSystem::TextExists(const std::string& key) { return !key.empty() && table_.find(key) != table_.end(); }

void CLocaleSystem::BuildCharacterSet() {
    if (!characterSetStale_) return;
    characterSet_.clear();
    // The texts repeat their characters: each of the first plane goes into the set once.
    std::vector<bool> seen(0x10000);
    for (auto& [key, entry] : table_) {
        ExpandEntry(entry, 0);
        const char* cursor = entry.text.data();
        const char* const end = cursor + entry.text.size();
        while (cursor < end) {
            const std::uint32_t codePoint = Utf8DecodeNext(cursor, end);
            if (codePoint < seen.size()) {
                if (seen[codePoint]) continue;
                seen[codePoint] = true;
            }
            characterSet_.insert(codePoint);
        }
    }
    characterSetStale_ = false;
}

LocaleCharacterSet CLocaleSystem::GetCharacterSet() {
    BuildCharacterSet();
    return characterSet_;
}

std::shared_ptr<ILocaleEditor> CLocaleSystem::GetLocaleEditor() { return editor_; }

std::shared_ptr<CLocaleSystem> CreateLocaleSystem(SLocaleServices services) {
    auto localeSystem = std::make_shared<CLocaleSystem>(std::move(services));
    if (!localeSystem->Init(localeSystem)) return nullptr;
    return localeSystem;
}

} // namespace Velto
