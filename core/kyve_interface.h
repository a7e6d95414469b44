#pragma once
// IKyve: the engine core as every subsystem sees it. It hands out the services the engine
// made at start-up (empty shared pointers where a service is missing), makes small engine
// objects and offers the regular-expression operations. The implementation (CKyve) and its
// creation live in engine; lower layers reach the core through GetEngineCore.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/engine_core_access.h"
#include "core/font_definition.h"
#include "core/kyve_guid.h"

namespace Velto {

class CClassTypeInfo;
class CDropDownList;
class CEffectManager;
class IEventReporter;
class CMusicManager;
class CProfileManager;
class CResourceInformationManager;
class CRttiClass;
class CSchemaSelection;
class CSoundManager;
class CTextureInformationManager;
class CCurveManager;
class CKyveImageParser;
class CXMLSaxParser;
class IAudioDevice;
class IConfig;
class ICursor;
class IDeviceTypeInfo;
class IEditorModeListner;
class IFeaturePack;
class IFileSystem;
class IHierarchy;
class IHost;
class IInput;
class IIOManager;
class IJSONManager;
class IKyveAtlasManager;
class ILoadInfo;
class CRenderWindow;
class ILocaleSystem;
class IPortingManager;
class IGfxRenderer;
class IStreamReader;
class IStreamWriter;
class IXMLNode;

// A library of reflected classes; it registers its classes when made and the core keeps it
// until shut-down.
class IObjectLibrary {
public:
    virtual ~IObjectLibrary() = default;
    virtual const char* GetLibraryName() = 0;
};

class ICoreListener {
public:
    virtual ~ICoreListener() = default;
    virtual void OnCoreEvent(std::int32_t code) = 0;
    virtual bool HandleCoreEvent(std::int32_t code) = 0;
};

class IKyve {
public:
    virtual ~IKyve() = default;

    // No role; answers nothing.
    virtual void ReservedOperation(std::int32_t value) = 0;
    // The node is returned whatever the parse made of the stream.
    virtual std::shared_ptr<IXMLNode> LoadXML(const std::shared_ptr<IStreamReader>& stream) = 0;
    virtual std::shared_ptr<IXMLNode> CreateXMLNode() = 0;
    // Empty when the stream does not parse.
    virtual std::shared_ptr<CXMLSaxParser> ParseXML(const std::shared_ptr<IStreamReader>& stream) = 0;
    virtual std::shared_ptr<IFileSystem> GetFileSystem() = 0;
    virtual std::shared_ptr<ILocaleSystem> GetLocaleSystem() = 0;
    virtual std::shared_ptr<IConfig> GetConfig() = 0;
    virtual std::shared_ptr<IEventReporter> GetEventReporter() = 0;
    // A new empty value list of the kind; empty for a kind outside 5 .. 11.
    virtual std::shared_ptr<CDropDownList> CreateDropDownList(std::int32_t kind) = 0;
    virtual std::shared_ptr<CClassTypeInfo> FindClass(const std::string& name) = 0;
    // A new, empty multi-selection of reflected objects for editing.
    virtual std::shared_ptr<CSchemaSelection> CreateSchemaSelection() = 0;
    virtual std::shared_ptr<IKyveAtlasManager> GetAtlasManager() = 0;
    // The live object the GUID registry holds for the GUID; empty when absent or destroyed.
    virtual std::shared_ptr<CRttiClass> FindObjectByGuid(const KYVE_GUID& guid) = 0;
    // The music and sound managers follow; the cursor is released to the system while inactive.
    virtual void SetActive(bool active) = 0;
    virtual std::shared_ptr<IInput> GetInput() = 0;
    virtual std::shared_ptr<ICursor> GetCursor() = 0;
    virtual std::shared_ptr<CCurveManager> GetCurveManager() = 0;
    virtual std::shared_ptr<IIOManager> GetIOManager() = 0;
    virtual std::shared_ptr<CTextureInformationManager> GetTextureInformationManager() = 0;
    virtual std::shared_ptr<CResourceInformationManager> GetResourceInformationManager() = 0;
    // Always empty.
    virtual std::shared_ptr<void> GetReservedServiceA() = 0;
    virtual std::shared_ptr<CProfileManager> GetProfileManager() = 0;

    // Patterns compile without options (case-sensitive, Perl-style). A pattern that does not
    // compile finds nothing and replaces nothing.
    // Every match in text order; a search resumes at the end of the previous match, and an
    // empty match moves the search on.
    virtual std::vector<std::string> RegexFindAll(const std::string& pattern, const std::string& text) = 0;
    // The whole text matches.
    virtual bool RegexMatch(const std::string& pattern, const std::string& text) = 0;
    // Every match replaced; "$1" and "${name}" name groups, "$$" is a '$'.
    virtual std::string RegexReplace(const std::string& pattern, const std::string& text,
                                     const std::string& replacement) = 0;
    // The pattern is found anywhere in the text.
    virtual bool RegexSearch(const std::string& pattern, const std::string& text) = 0;

    virtual IHost* GetHost() = 0;
    virtual std::shared_ptr<CSoundManager> GetSoundManager() = 0;
    // A new parser reading through the file system; empty without a file system.
    virtual std::shared_ptr<CKyveImageParser> CreateImageParser() = 0;
    // Every library is linked in and registered by the host: no effect.
    virtual void RequestObjectLibrary(const std::string& name) = 0;
    // Kept until shut-down; an empty pointer is ignored.
    virtual void RegisterObjectLibrary(const std::shared_ptr<IObjectLibrary>& library) = 0;

    // The font definitions (engine/font_definitions.h); names match ignoring ASCII case.
    // Without definitions every look-up fails.
    virtual void GetFontNames(std::vector<std::string>& outNames) = 0;
    virtual bool GetFontDefinition(const std::string& name, SFontDefinition& outDefinition) = 0;
    virtual bool RemoveFontDefinition(const std::string& name) = 0;
    virtual bool UpdateFontDefinition(const std::string& name, const SFontDefinition& definition) = 0;
    virtual bool AddFontDefinition(const std::string& name, const SFontDefinition& definition) = 0;
    // Merges the (source, gensize) pair's characters into outSet.
    virtual bool GetFontCharacterSet(const std::string& source, std::int32_t gensize, FontCharacterSet& outSet) = 0;
    virtual std::string GetFontKey(const SFontDefinition& definition) = 0;
    virtual bool ReadFontDefinition(const IXMLNode* element, float scale, SFontDefinition& outDefinition) = 0;
    virtual bool WriteFontDefinition(IXMLNode* node, const std::string& name, const SFontDefinition& definition) = 0;

    virtual void SetDeviceTypeInfo(const std::shared_ptr<IDeviceTypeInfo>& device) = 0;
    virtual std::shared_ptr<IDeviceTypeInfo> GetDeviceTypeInfo() = 0;
    // -1 without a device description.
    virtual std::int32_t GetPlatformIndex() = 0;
    // Kind 1 asks the renderer for a reset; other kinds do nothing.
    virtual void OnPowerEvent(std::int32_t kind) = 0;
    // The file system's language; empty without a file system.
    virtual std::string GetCurrentLanguage() = 0;
    // Appends the files a resource refers to (animated image frames, a movie description's
    // movie, a movie); false with nothing appended for anything else.
    virtual bool GetReferencedFiles(const std::string& path, std::vector<std::string>& list) = 0;
    // The samples of a ".snd" file, through the sound manager.
    virtual bool GetSoundFileReferences(const std::string& path, std::vector<std::string>& list) = 0;
    virtual void ResetRendererState() = 0;
    virtual std::shared_ptr<IPortingManager> GetPortingManager() = 0;
    // Editor mode: the listeners are held weakly by the core's dispatcher.
    virtual void AddEditorModeListener(const std::shared_ptr<IEditorModeListner>& listener) = 0;
    virtual void RemoveEditorModeListener(const std::shared_ptr<IEditorModeListner>& listener) = 0;
    // While set, the dispatcher keeps the tree's change reports to itself.
    virtual void SetCoreFlag(bool suppressed) = 0;
    virtual bool GetCoreFlag() = 0;
    // The dispatcher; never null while the core lives.
    virtual IEditorModeListner* GetEditorModeListener() = 0;
    // A listener was added at some time; removing it does not clear this.
    virtual bool HasEditorModeListeners() = 0;
    virtual std::shared_ptr<IGfxRenderer> GetRenderer() = 0;
    virtual std::shared_ptr<IJSONManager> GetJSONManager() = 0;
    virtual void SetFeaturePack(const std::shared_ptr<IFeaturePack>& featurePack) = 0;
    virtual std::shared_ptr<IFeaturePack> GetFeaturePack() = 0;
    // Writes the script with every missing "gensize" filled in for the scale.
    virtual bool ExportFontScript(const std::string& path, const std::string& folder, float scale) = 0;
    // Replaces the font definitions by the engine's script and the given (or configured) one.
    virtual bool LoadFontFile(const std::string& path, const std::string& language, float scale) = 0;
    virtual void AddCoreListener(const std::shared_ptr<ICoreListener>& listener) = 0;
    // Every entry holding the listener goes.
    virtual void RemoveCoreListener(const std::shared_ptr<ICoreListener>& listener) = 0;
    // Every listener hears OnCoreEvent; then HandleCoreEvent runs in order until one answers true.
    virtual bool DispatchToCoreListeners(std::int32_t code) = 0;
    // Always empty.
    virtual std::shared_ptr<void> GetReservedServiceB() = 0;
    virtual std::shared_ptr<ILoadInfo> GetLoadInfo() = 0;
    virtual std::shared_ptr<IAudioDevice> GetAudioDevice() = 0;
    virtual std::shared_ptr<CMusicManager> GetMusicManager() = 0;
    virtual void FadeOutAudio(float seconds) = 0;
    virtual void FadeInAudio(float seconds) = 0;
    // The platform was chosen by hand.
    virtual bool IsDeviceSimulation() = 0;
    // "json:" keys from the game settings' texts, the others from the locale system; an unknown
    // key, or one whose service is missing, gives the key itself and false.
    virtual bool ResolveText(const std::string& key, std::string& outText) = 0;
    // A new hierarchy holding itself (hierarchy/hierarchy.h); scenes pass (false, false), the
    // editor's report tools (true, false).
    virtual std::shared_ptr<IHierarchy> CreateHierarchy(bool editorMode, bool binaryAllowedInEditorMode) = 0;
    // The graphics renderer's render window for the native window; a window without one
    // (no renderer, or it could not take the handle) when that fails.
    virtual std::shared_ptr<CRenderWindow> CreateRenderWindow(void* windowHandle) = 0;
    // The cache of particle effects; empty when it was not made.
    virtual std::shared_ptr<CEffectManager> GetEffectManager() = 0;
    // Particle-effect documents: a hierarchy whose root particle system holds emitters and
    // their particle parameters, stored as a 32-bit XML length, the XML form and a block of
    // curves. A new document named after the file name without its last extension, saved to
    // folder/file name; without a folder it only exists in memory.
    virtual std::shared_ptr<IHierarchy> CreateEffect(const std::string& folder, const std::string& fileName,
                                                     std::int32_t mode) = 0;
    // The document of the stream in a hierarchy of its own (editor flag as given, GUID tag
    // word tagFlag), named after the stream's file name without folder and extension; its
    // root fills its effect instance while it loads. Empty without a stream.
    virtual std::shared_ptr<IHierarchy> LoadEffect(const std::shared_ptr<IStreamReader>& reader,
                                                   std::uint32_t guidTagFlag, bool hierarchyFlag) = 0;
    // The same for a file; empty for an empty name or a file that cannot be opened.
    virtual std::shared_ptr<IHierarchy> LoadEffectFromFile(const std::string& fileName, std::uint32_t guidTagFlag,
                                                           bool hierarchyFlag) = 0;
    // The writer must know its position and write at earlier ones.
    virtual void SaveEffect(const std::shared_ptr<IHierarchy>& document,
                            const std::shared_ptr<IStreamWriter>& writer) = 0;
    // Nothing is written for a file name that is not one plain path component.
    virtual void SaveEffectToFile(const std::shared_ptr<IHierarchy>& document, const std::string& folder,
                                  const std::string& fileName) = 0;
};

// Run once each, in registration order, when the core is destroyed; one registered while
// the list runs runs too. Safe from any thread.
void RegisterShutdownCallback(std::function<void()> callback);
// Runs and then forgets every registered callback.
void RunShutdownCallbacks();

// Why start-up failed ("no_packs": a data package is missing); empty otherwise.
void SetStartupError(const std::string& text);
std::string GetStartupError();

// A process-wide word of debug switches, 0 at start.
void SetDebugFlags(std::uint32_t mask);
void ClearDebugFlags(std::uint32_t mask);
// Every bit of the mask is set.
bool HasDebugFlags(std::uint32_t mask);

// Hands the value to the feature pack's event tracking; nothing without a core, a feature pack
// or its tracking.
void ReportEventValue(const char* key, const char* value, std::int32_t flag);

} // namespace Velto
