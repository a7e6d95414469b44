/*
 * Implements the whole engine core interface with public fields and optional hooks in place of
 * real services. A getter hands out the field a test has filled, a call with a hook forwards to
 * it, and the remaining calls do nothing or give an empty, null or false answer. A few calls also
 * leave a trace that a test can read back, such as the activations and the effect files asked for.
 * ScopedEngineCore makes such a core the global one, which is how code that calls GetEngineCore
 * reaches it.
 */
#pragma once
// An engine core that answers every request empty, with a porting manager and a
// locale system a test can set: for lower layers that ask the core for one service.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/font_definition.h"
#include "core/kyve_interface.h"
#include "core/porting_manager_interface.h"

namespace Velto::Test {

// Nothing is prepared at construction: a field or hook can be set or swapped at any time and
// counts from the next call on. Hooks are tested before they are called, so an empty std::function
// gives the fallback instead of throwing.
class NullEngineCore final : public IKyve {
public:
    std::shared_ptr<IPortingManager> porting;
    // The engine's text resolution; without it every key is its own text.
    std::function<bool(const std::string& key, std::string& outText)> resolveText;
    // Independent of the language string below: GetCurrentLanguage does not ask the locale system,
    // so a test that needs the two to agree sets both.
    std::shared_ptr<ILocaleSystem> locale;
    std::shared_ptr<IKyveAtlasManager> atlases;
    // Makes the animated-image parsers; none without it.
    std::function<std::shared_ptr<CKyveImageParser>()> imageParser;
    std::shared_ptr<IAudioDevice> audio;
    // Borrowed, not owned: the test keeps the host alive for as long as the core can hand it out.
    IHost* host = nullptr;
    std::shared_ptr<IConfig> config;
    std::shared_ptr<IInput> input;
    std::shared_ptr<IGfxRenderer> renderer;
    std::shared_ptr<IFileSystem> fileSystem;
    // What the file system's language would be.
    std::string language;
    std::shared_ptr<ICursor> cursor;
    std::shared_ptr<IJSONManager> json;
    // -1: no device chosen.
    std::int32_t platformIndex = -1;
    // The engine's object-creation flag, and a watcher of every change to it.
    bool coreFlag = false;
    // Called on each SetCoreFlag, also when the value stays the same: setting true twice gives two
    // calls with true.
    std::function<void(bool)> onCoreFlag;
    // Answers no matches when unset.
    std::function<std::vector<std::string>(const std::string& pattern, const std::string& text)> regexFindAll;
    // Font definitions by name, and the characters every font's set holds.
    std::map<std::string, SFontDefinition> fontDefinitions;
    std::vector<std::uint32_t> fontCharacters;
    // Read by HasEditorModeListeners alone. It does not follow editorModeListener, so a test that
    // sets a listener and wants it reported sets this too.
    bool editorModeListeners = false;

    void ReservedOperation(std::int32_t) override {}
    // Parses nothing when unset.
    std::function<std::shared_ptr<IXMLNode>(const std::shared_ptr<IStreamReader>& stream)> loadXml;
    std::shared_ptr<IXMLNode> LoadXML(const std::shared_ptr<IStreamReader>& stream) override {
        return loadXml ? loadXml(stream) : nullptr;
    }
    // No node when unset.
    std::function<std::shared_ptr<IXMLNode>()> createXml;
    std::shared_ptr<IXMLNode> CreateXMLNode() override { return createXml ? createXml() : nullptr; }
    // Null in every case; the loadXml hook serves LoadXML only.
    std::shared_ptr<CXMLSaxParser> ParseXML(const std::shared_ptr<IStreamReader>&) override { return nullptr; }
    std::shared_ptr<IFileSystem> GetFileSystem() override { return fileSystem; }
    std::shared_ptr<ILocaleSystem> GetLocaleSystem() override { return locale; }
    std::shared_ptr<IConfig> GetConfig() override { return config; }
    std::shared_ptr<IEventReporter> eventReporter;
    std::shared_ptr<IEventReporter> GetEventReporter() override { return eventReporter; }
    std::shared_ptr<CDropDownList> CreateDropDownList(std::int32_t) override { return nullptr; }
    std::shared_ptr<CSchemaSelection> CreateSchemaSelection() override { return nullptr; }
    // No class is found through the core, whatever has been registered with the reflection system.
    std::shared_ptr<CClassTypeInfo> FindClass(const std::string&) override { return nullptr; }
    std::shared_ptr<IKyveAtlasManager> GetAtlasManager() override { return atlases; }
    // Empty unless a test sets it.
    std::function<std::shared_ptr<CRttiClass>(const KYVE_GUID&)> findObject;
    std::shared_ptr<CRttiClass> FindObjectByGuid(const KYVE_GUID& guid) override {
        return findObject ? findObject(guid) : nullptr;
    }
    // The values passed to SetActive in call order, repeats included: on, off, on leaves three
    // entries, and the last one is the current state.
    std::vector<bool> activeCalls;
    void SetActive(bool active) override { activeCalls.push_back(active); }
    std::shared_ptr<IInput> GetInput() override { return input; }
    std::shared_ptr<ICursor> GetCursor() override { return cursor; }
    std::shared_ptr<CCurveManager> GetCurveManager() override { return nullptr; }
    std::shared_ptr<IIOManager> GetIOManager() override { return nullptr; }
    std::shared_ptr<CTextureInformationManager> GetTextureInformationManager() override { return nullptr; }
    std::shared_ptr<CResourceInformationManager> GetResourceInformationManager() override { return nullptr; }
    std::shared_ptr<void> GetReservedServiceA() override { return nullptr; }
    std::shared_ptr<CProfileManager> profiles;
    std::shared_ptr<CProfileManager> GetProfileManager() override { return profiles; }
    std::vector<std::string> RegexFindAll(const std::string& pattern, const std::string& text) override {
        return regexFindAll ? regexFindAll(pattern, text) : std::vector<std::string>();
    }
    // Has no hook of its own: regexSearch does not affect it, so code that needs a full match
    // finds none on this core.
    bool RegexMatch(const std::string&, const std::string&) override { return false; }
    // The text unchanged, and no search match, when unset.
    std::function<std::string(const std::string& pattern, const std::string& text, const std::string& replacement)>
        regexReplace;
    std::function<bool(const std::string& pattern, const std::string& text)> regexSearch;
    std::string RegexReplace(const std::string& pattern, const std::string& text,
                             const std::string& replacement) override {
        return regexReplace ? regexReplace(pattern, text, replacement) : text;
    }
    bool RegexSearch(const std::string& pattern, const std::string& text) override {
        return regexSearch ? regexSearch(pattern, text) : false;
    }
    IHost* GetHost() override { return host; }
    // Empty unless a test sets one.
    std::shared_ptr<CSoundManager> soundManager;
    std::shared_ptr<CSoundManager> GetSoundManager() override { return soundManager; }
    // The hook runs on every call, so the test decides whether callers get a new parser each time
    // or share one.
    std::shared_ptr<CKyveImageParser> CreateImageParser() override { return imageParser ? imageParser() : nullptr; }
    void RequestObjectLibrary(const std::string&) override {}
    void RegisterObjectLibrary(const std::shared_ptr<IObjectLibrary>&) override {}
    void GetFontNames(std::vector<std::string>& outNames) override {
        // Replaces what the caller's list held. The map is ordered by name, so definitions added
        // as "b" and then "a" come out as "a", "b".
        outNames.clear();
        for (const auto& [name, definition] : fontDefinitions)
            outNames.push_back(name);
    }
    bool GetFontDefinition(const std::string& name, SFontDefinition& out) override {
        // Looks up with find because operator[] would add an empty definition for an unknown name,
        // which GetFontNames would then list. On a miss, out keeps what the caller had in it.
        const auto found = fontDefinitions.find(name);
        if (found == fontDefinitions.end())
            return false;
        out = found->second;
        return true;
    }
    // The three editing calls report failure and leave fontDefinitions untouched; a test changes
    // the map directly.
    bool RemoveFontDefinition(const std::string&) override { return false; }
    bool UpdateFontDefinition(const std::string&, const SFontDefinition&) override { return false; }
    bool AddFontDefinition(const std::string&, const SFontDefinition&) override { return false; }
    bool GetFontCharacterSet(const std::string&, std::int32_t, FontCharacterSet& out) override {
        // Name and size are ignored. The characters are added to those already in the set, and
        // with an empty list the set stays as it was and the answer is false.
        for (const std::uint32_t codePoint : fontCharacters)
            out.insert(codePoint);
        return !fontCharacters.empty();
    }
    std::string GetFontKey(const SFontDefinition&) override { return std::string(); }
    // Reports failure without touching the definition passed in, so the caller must not take it as
    // filled.
    bool ReadFontDefinition(const IXMLNode*, float, SFontDefinition&) override { return false; }
    bool WriteFontDefinition(IXMLNode*, const std::string&, const SFontDefinition&) override { return false; }
    // The value is dropped, unlike in SetFeaturePack: GetDeviceTypeInfo goes on answering the
    // deviceInfo field, which only the test fills.
    void SetDeviceTypeInfo(const std::shared_ptr<IDeviceTypeInfo>&) override {}
    std::shared_ptr<IDeviceTypeInfo> deviceInfo;
    std::shared_ptr<IDeviceTypeInfo> GetDeviceTypeInfo() override { return deviceInfo; }
    std::int32_t GetPlatformIndex() override { return platformIndex; }
    void OnPowerEvent(std::int32_t) override {}
    std::string GetCurrentLanguage() override { return language; }
    bool GetReferencedFiles(const std::string&, std::vector<std::string>&) override { return false; }
    bool GetSoundFileReferences(const std::string&, std::vector<std::string>&) override { return false; }
    void ResetRendererState() override {}
    bool ExportFontScript(const std::string&, const std::string&, float) override { return false; }
    bool LoadFontFile(const std::string&, const std::string&, float) override { return false; }
    std::shared_ptr<IPortingManager> GetPortingManager() override { return porting; }
    // Listeners are not kept, so adding one changes neither GetEditorModeListener nor
    // HasEditorModeListeners.
    void AddEditorModeListener(const std::shared_ptr<IEditorModeListner>&) override {}
    void RemoveEditorModeListener(const std::shared_ptr<IEditorModeListner>&) override {}
    void SetCoreFlag(bool on) override {
        // Stored before the watcher runs, so a watcher that calls GetCoreFlag already sees the new
        // value.
        coreFlag = on;
        if (onCoreFlag)
            onCoreFlag(on);
    }
    bool GetCoreFlag() override { return coreFlag; }
    // What GetEditorModeListener answers; none unless a test sets one.
    IEditorModeListner* editorModeListener = nullptr;
    IEditorModeListner* GetEditorModeListener() override { return editorModeListener; }
    bool HasEditorModeListeners() override { return editorModeListeners; }
    std::shared_ptr<IGfxRenderer> GetRenderer() override { return renderer; }
    std::shared_ptr<IJSONManager> GetJSONManager() override { return json; }
    std::shared_ptr<IFeaturePack> featurePack;
    // Writes the same field a test can fill, so the code being tested can replace the test's pack,
    // and the test can read back what was set.
    void SetFeaturePack(const std::shared_ptr<IFeaturePack>& pack) override { featurePack = pack; }
    std::shared_ptr<IFeaturePack> GetFeaturePack() override { return featurePack; }
    // Listeners are dropped here too, and DispatchToCoreListeners answers false without calling
    // one.
    void AddCoreListener(const std::shared_ptr<ICoreListener>&) override {}
    void RemoveCoreListener(const std::shared_ptr<ICoreListener>&) override {}
    bool DispatchToCoreListeners(std::int32_t) override { return false; }
    std::shared_ptr<void> GetReservedServiceB() override { return nullptr; }
    std::shared_ptr<ILoadInfo> loadInfo;
    std::shared_ptr<ILoadInfo> GetLoadInfo() override { return loadInfo; }
    std::shared_ptr<CRenderWindow> CreateRenderWindow(void*) override { return nullptr; }
    std::shared_ptr<IAudioDevice> GetAudioDevice() override { return audio; }
    std::shared_ptr<CMusicManager> musicManager;
    std::shared_ptr<CMusicManager> GetMusicManager() override { return musicManager; }
    // Fades leave no record and do not reach the device in the audio field.
    void FadeOutAudio(float) override {}
    void FadeInAudio(float) override {}
    bool IsDeviceSimulation() override { return false; }
    std::shared_ptr<IHierarchy> CreateHierarchy(bool, bool) override { return nullptr; }
    std::shared_ptr<CEffectManager> effectManager;
    std::shared_ptr<CEffectManager> GetEffectManager() override { return effectManager; }
    // The file names asked for, in order; no document unless a test sets one up.
    std::vector<std::string> effectDocumentsAsked;
    std::function<std::shared_ptr<IHierarchy>(const std::string& fileName)> loadEffectDocument;
    // Creating an effect and loading one from a stream give nothing and are not recorded; only
    // LoadEffectFromFile uses the list and the hook.
    std::shared_ptr<IHierarchy> CreateEffect(const std::string&, const std::string&, std::int32_t) override {
        return nullptr;
    }
    std::shared_ptr<IHierarchy> LoadEffect(const std::shared_ptr<IStreamReader>&, std::uint32_t, bool) override {
        return nullptr;
    }
    void SaveEffect(const std::shared_ptr<IHierarchy>&, const std::shared_ptr<IStreamWriter>&) override {}
    void SaveEffectToFile(const std::shared_ptr<IHierarchy>&, const std::string&, const std::string&) override {}
    std::shared_ptr<IHierarchy> LoadEffectFromFile(const std::string& fileName, std::uint32_t, bool) override {
        // Recorded before the hook is asked, so a file that yields no document is listed as well,
        // and one asked for twice is listed twice.
        effectDocumentsAsked.push_back(fileName);
        return loadEffectDocument ? loadEffectDocument(fileName) : nullptr;
    }
    bool ResolveText(const std::string& key, std::string& outText) override {
        // With a hook set, the hook alone decides the result and must write outText itself; the
        // key is not filled in for it.
        if (resolveText)
            return resolveText(key, outText);
        // False says that no text was found, yet outText holds the key, so a caller that ignores
        // the result still has something to show.
        outText = key;
        return false;
    }
};

// Installs the core for one scope.
class ScopedEngineCore {
public:
    // The core is not owned and must outlive this object.
    explicit ScopedEngineCore(IKyve* core) { SetEngineCore(core); }
    // Leaves no core installed rather than the one from before, so scopes follow one another and
    // are not nested.
    ~ScopedEngineCore() { SetEngineCore(nullptr); }
    ScopedEngineCore(const ScopedEngineCore&) = delete;
    ScopedEngineCore& operator=(const ScopedEngineCore&) = delete;
};

} // namespace Velto::Test
