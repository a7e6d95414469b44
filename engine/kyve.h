/*
 * Declares the concrete core behind IKyve, through which callers reach the engine's services as
 * shared pointers and ask for engine-wide operations. The inline service getters hand out whatever
 * their slot holds at that moment, so a caller can meet an empty pointer before CreateServices has
 * filled the slot and again after ReleaseServices has emptied it. Object libraries, listeners and
 * the feature pack come in from outside through their own calls. Editor-mode state sits in a
 * dispatcher held by value, while font and resource look-ups work through helpers bound to the
 * services.
 */
#pragma once
// CKyve: the one engine core. It owns a slot per service, filled at creation in a fixed
// order and emptied at destruction in another fixed order (engine/engine_core.h).
#include <memory>
#include <string>
#include <vector>

#include "core/editor_mode_dispatcher.h"
#include "core/kyve_interface.h"

namespace Velto {

// Incomplete here on purpose, to keep the heavier headers out. The unique_ptr members below need
// the full CFontDefinitions and IDataFileSource wherever they are destroyed, so the constructor
// and destructor must be defined in a source file that includes both types.
class CFontDefinitions;
class CEffectManager;
class CPortingManager;
class IDataFileSource;
struct SResourceServices;
struct SEngineStartupInfo;
struct SServiceCreators;

class CKyve final : public IKyve {
public:
    CKyve(IHost* host, bool deviceSimulation);
    ~CKyve() override;
    // A copy would put the same services under two cores, each with its own release pass. The
    // unique_ptr members could not be copied either.
    CKyve(const CKyve&) = delete;
    CKyve& operator=(const CKyve&) = delete;

    void ReservedOperation(std::int32_t value) override;
    std::shared_ptr<IXMLNode> LoadXML(const std::shared_ptr<IStreamReader>& stream) override;
    std::shared_ptr<IXMLNode> CreateXMLNode() override;
    std::shared_ptr<CXMLSaxParser> ParseXML(const std::shared_ptr<IStreamReader>& stream) override;
    // Returns a new share of the service, as the other slot getters do. A caller that keeps it
    // holds the object alive even after the core has emptied the slot, so long-lived copies upset
    // the release order.
    std::shared_ptr<IFileSystem> GetFileSystem() override { return fileSystem_; }
    std::shared_ptr<ILocaleSystem> GetLocaleSystem() override { return locale_; }
    std::shared_ptr<IConfig> GetConfig() override { return config_; }
    std::shared_ptr<IEventReporter> GetEventReporter() override { return eventReporter_; }
    std::shared_ptr<CDropDownList> CreateDropDownList(std::int32_t kind) override;
    std::shared_ptr<CClassTypeInfo> FindClass(const std::string& name) override;
    std::shared_ptr<CSchemaSelection> CreateSchemaSelection() override;
    std::shared_ptr<IKyveAtlasManager> GetAtlasManager() override { return atlases_; }
    std::shared_ptr<CRttiClass> FindObjectByGuid(const KYVE_GUID& guid) override;
    void SetActive(bool active) override;
    std::shared_ptr<IInput> GetInput() override { return input_; }
    std::shared_ptr<ICursor> GetCursor() override { return cursor_; }
    std::shared_ptr<CCurveManager> GetCurveManager() override { return curves_; }
    std::shared_ptr<IIOManager> GetIOManager() override { return ioManager_; }
    std::shared_ptr<CTextureInformationManager> GetTextureInformationManager() override {
        return textureInformation_;
    }
    std::shared_ptr<CResourceInformationManager> GetResourceInformationManager() override {
        return resourceInformation_;
    }
    // Answers an empty pointer whatever the state of the core, and so does GetReservedServiceB. No
    // slot stands behind either one, so a caller must test the result before use.
    std::shared_ptr<void> GetReservedServiceA() override { return {}; }
    std::shared_ptr<CProfileManager> GetProfileManager() override { return profileManager_; }
    std::vector<std::string> RegexFindAll(const std::string& pattern, const std::string& text) override;
    bool RegexMatch(const std::string& pattern, const std::string& text) override;
    std::string RegexReplace(const std::string& pattern, const std::string& text,
                             const std::string& replacement) override;
    bool RegexSearch(const std::string& pattern, const std::string& text) override;
    IHost* GetHost() override { return host_; }
    std::shared_ptr<CSoundManager> GetSoundManager() override { return soundManager_; }
    std::shared_ptr<CKyveImageParser> CreateImageParser() override;
    void RequestObjectLibrary(const std::string& name) override;
    void RegisterObjectLibrary(const std::shared_ptr<IObjectLibrary>& library) override;
    void GetFontNames(std::vector<std::string>& outNames) override;
    bool GetFontDefinition(const std::string& name, SFontDefinition& outDefinition) override;
    bool RemoveFontDefinition(const std::string& name) override;
    bool UpdateFontDefinition(const std::string& name, const SFontDefinition& definition) override;
    bool AddFontDefinition(const std::string& name, const SFontDefinition& definition) override;
    bool GetFontCharacterSet(const std::string& source, std::int32_t gensize, FontCharacterSet& outSet) override;
    std::string GetFontKey(const SFontDefinition& definition) override;
    bool ReadFontDefinition(const IXMLNode* element, float scale, SFontDefinition& outDefinition) override;
    bool WriteFontDefinition(IXMLNode* node, const std::string& name, const SFontDefinition& definition) override;
    void SetDeviceTypeInfo(const std::shared_ptr<IDeviceTypeInfo>& device) override;
    std::shared_ptr<IDeviceTypeInfo> GetDeviceTypeInfo() override { return device_; }
    std::int32_t GetPlatformIndex() override;
    void OnPowerEvent(std::int32_t kind) override;
    std::string GetCurrentLanguage() override;
    // Appends to the list without clearing it, so one list can gather the files of several
    // resources. The work is done by the free function of the same name in
    // engine/resource_files.h, fed with the services from GetResourceServices.
    bool GetReferencedFiles(const std::string& path, std::vector<std::string>& list) override;
    bool GetSoundFileReferences(const std::string& path, std::vector<std::string>& list) override;
    void ResetRendererState() override;
    // Defined out of line, unlike its neighbours: turning the stored CPortingManager pointer into
    // one to its interface needs the full class, which is only forward-declared here.
    std::shared_ptr<IPortingManager> GetPortingManager() override;
    void AddEditorModeListener(const std::shared_ptr<IEditorModeListner>& listener) override;
    void RemoveEditorModeListener(const std::shared_ptr<IEditorModeListner>& listener) override;
    // The flag is the dispatcher's suppression state, not a member of the core. Setting it here
    // changes what GetCoreFlag reads back and what anyone holding the dispatcher sees.
    void SetCoreFlag(bool suppressed) override { editorDispatcher_.SetSuppressed(suppressed); }
    bool GetCoreFlag() override { return editorDispatcher_.IsSuppressed(); }
    // Points at a member, so it is not null while the core lives, must not be deleted and dangles
    // once the core is gone.
    IEditorModeListner* GetEditorModeListener() override { return &editorDispatcher_; }
    // Reads a separate flag that starts false. It does not ask the dispatcher whether a listener
    // is registered at this moment.
    bool HasEditorModeListeners() override { return editorListenersSeen_; }
    std::shared_ptr<IGfxRenderer> GetRenderer() override { return renderer_; }
    std::shared_ptr<IJSONManager> GetJSONManager() override { return json_; }
    // Replaces the earlier pack and drops the core's share of it, which destroys the pack if
    // nobody else holds one. Null is a valid argument: the feature-pack library passes it from its
    // destructor to take the pack away.
    void SetFeaturePack(const std::shared_ptr<IFeaturePack>& featurePack) override { featurePack_ = featurePack; }
    std::shared_ptr<IFeaturePack> GetFeaturePack() override { return featurePack_; }
    bool ExportFontScript(const std::string& path, const std::string& folder, float scale) override;
    bool LoadFontFile(const std::string& path, const std::string& language, float scale) override;
    void AddCoreListener(const std::shared_ptr<ICoreListener>& listener) override;
    void RemoveCoreListener(const std::shared_ptr<ICoreListener>& listener) override;
    bool DispatchToCoreListeners(std::int32_t code) override;
    std::shared_ptr<void> GetReservedServiceB() override { return {}; }
    std::shared_ptr<ILoadInfo> GetLoadInfo() override { return loadInfo_; }
    std::shared_ptr<IAudioDevice> GetAudioDevice() override { return audioDevice_; }
    std::shared_ptr<CMusicManager> GetMusicManager() override { return musicManager_; }
    void FadeOutAudio(float seconds) override;
    void FadeInAudio(float seconds) override;
    bool IsDeviceSimulation() override { return deviceSimulation_; }
    // A true answer means the key was found. For an unknown key the text becomes the key itself
    // and the answer is false, so the caller still has something to show.
    bool ResolveText(const std::string& key, std::string& outText) override;
    std::shared_ptr<IHierarchy> CreateHierarchy(bool editorMode, bool binaryAllowedInEditorMode) override;
    std::shared_ptr<CRenderWindow> CreateRenderWindow(void* windowHandle) override;
    std::shared_ptr<CEffectManager> GetEffectManager() override { return effectManager_; }
    // Particle-effect documents (engine/effect_documents.cpp).
    std::shared_ptr<IHierarchy> CreateEffect(const std::string& folder, const std::string& fileName,
                                             std::int32_t mode) override;
    std::shared_ptr<IHierarchy> LoadEffect(const std::shared_ptr<IStreamReader>& reader, std::uint32_t guidTagFlag,
                                           bool hierarchyFlag) override;
    std::shared_ptr<IHierarchy> LoadEffectFromFile(const std::string& fileName, std::uint32_t guidTagFlag,
                                                   bool hierarchyFlag) override;
    void SaveEffect(const std::shared_ptr<IHierarchy>& document, const std::shared_ptr<IStreamWriter>& writer) override;
    void SaveEffectToFile(const std::shared_ptr<IHierarchy>& document, const std::string& folder,
                          const std::string& fileName) override;

    // "UseAtlas"; an absent key is written as false.
    bool IsAtlasEnabled();
    // Kept under the name in a process-wide map; empty names and null objects are ignored.
    void RegisterNamedObject(const std::string& name, void* object);
    float GetDpi();

    // Writes the built-in defaults over the configuration; nothing when there is no core.
    static void ApplyConfigDefaults();

    // Creation steps after the core exists; false when the file system cannot start.
    bool CreateServices(const SEngineStartupInfo& startup, SServiceCreators& creators);
    // Every slot emptied in the release order (each service's own shutdown first).
    void ReleaseServices(SServiceCreators& creators);
    // Releases the object libraries from the last registered to the first.
    void UnloadObjectLibraries();
    // The registered libraries' names, in the order they came.
    std::vector<std::string> GetObjectLibraryNames() const;

private:
    // Font definitions that read through the services made so far.
    void BindFontDefinitions();
    // Built by value for one operation. The JSON manager and locale system inside are plain
    // pointers that own nothing, so use the result at once and do not store it beyond the life of
    // those services.
    SResourceServices GetResourceServices();

    // A plain pointer that carries no ownership; GetHost passes it on as it is, so the host must
    // outlive every use made through the core.
    IHost* host_;
    bool deviceSimulation_;
    std::shared_ptr<IDeviceTypeInfo> device_;
    std::shared_ptr<CPortingManager> portingManager_;
    // Empty until a feature pack is handed in, so users of GetFeaturePack must allow for null.
    std::shared_ptr<IFeaturePack> featurePack_;
    // Strong references: a registered listener stays alive at least until it is removed from here,
    // even if its creator has let go of it.
    std::vector<std::shared_ptr<ICoreListener>> coreListeners_;
    // Kept in order of registration, because the names are listed forwards and the unloading runs
    // backwards. With A, B and C registered, GetObjectLibraryNames gives A, B, C and
    // UnloadObjectLibraries releases C, B, A. A library's destructor may call back into the core,
    // as the feature-pack one does with SetFeaturePack, so the libraries have to go while the core
    // is still usable.
    std::vector<std::shared_ptr<IObjectLibrary>> libraries_;
    CEditorModeDispatcher editorDispatcher_;
    bool editorListenersSeen_ = false;
    // Bound to the services at the font step; unbound before and after them.
    std::unique_ptr<CFontDefinitions> fonts_;
    // The file system for the font definitions and the resource look-ups; goes with its slot.
    std::unique_ptr<IDataFileSource> fileSource_;

    // C++ destroys members in reverse order of declaration, so slots still filled when the
    // destructor body ends would go from profileManager_ back to config_. The intended order is
    // the one in ReleaseServices; rearranging these lines does not change that order.
    std::shared_ptr<IConfig> config_;
    std::shared_ptr<IIOManager> ioManager_;
    std::shared_ptr<ILoadInfo> loadInfo_;
    std::shared_ptr<IJSONManager> json_;
    std::shared_ptr<IFileSystem> fileSystem_;
    std::shared_ptr<IInput> input_;
    std::shared_ptr<ICursor> cursor_;
    std::shared_ptr<CCurveManager> curves_;
    std::shared_ptr<CTextureInformationManager> textureInformation_;
    std::shared_ptr<CResourceInformationManager> resourceInformation_;
    std::shared_ptr<ILocaleSystem> locale_;
    std::shared_ptr<CEffectManager> effectManager_;
    std::shared_ptr<IKyveAtlasManager> atlases_;
    std::shared_ptr<IEventReporter> eventReporter_;
    std::shared_ptr<IGfxRenderer> renderer_;
    // May be empty. The console's mute and unmute commands test this slot before they ask the core
    // for a fade.
    std::shared_ptr<IAudioDevice> audioDevice_;
    std::shared_ptr<CSoundManager> soundManager_;
    std::shared_ptr<CMusicManager> musicManager_;
    std::shared_ptr<CProfileManager> profileManager_;
};

} // namespace Velto
