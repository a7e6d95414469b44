/*
 * Builds, hands out and tears down the engine core's services. CreateServices runs the registered
 * creators in a fixed order over one shared context that gains fields on the way, and
 * ReleaseServices empties slots in an order of its own. Between the two, many methods forward to a
 * service or to a free function of the same name, and answer with an empty or false value while
 * the service is absent. The font store and the resource lookups hold raw pointers to services, so
 * they must not outlive them.
 */
#include "engine/kyve.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "audio/audio_device.h"
#include "config/config.h"
#include "config/porting_manager.h"
#include "core/config_interface.h"
#include "core/log.h"
#include "core/service_creators.h"
#include "engine/engine_classes.h"
#include "engine/engine_core.h"
#include "engine/font_definitions.h"
#include "engine/keep_alive.h"
#include "engine/resource_files.h"
#include "game/effects/effect_instance.h"
#include "game/effects/effect_manager.h"
#include "gfx/render_targets.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/render_window.h"
#include "io/data_file_source.h"
#include "io/file_system.h"
#include "io/kyve_image_parser.h"
#include "io/load_info.h"
#include "io/locale_system.h"
#include "io/xml_node_ex.h"
#include "io/xml_sax_parser.h"
#include "platform/kits/regex/regex_pattern.h"
#include "reflection/drop_down_list.h"
#include "reflection/guid_registry.h"
#include "reflection/rtti_class.h"
#include "reflection/rtti_system.h"
#include "scripting/schema_selection.h"
#include "video/movie_source.h"

namespace Velto {

namespace {

// The cursor request that hands the pointer back to the system while the game is inactive.
constexpr std::int32_t kInactiveCursorPriority = 650000;

// An unregistered creator leaves the slot null, and whatever the slot held before is let go. A
// registered one may answer null too, so later code tests the slot and not the creator.
template <class Service, class Creator>
void Make(std::shared_ptr<Service>& slot, const Creator& creator, const SServiceContext& context) {
    slot = creator.create ? creator.create(context) : nullptr;
}

// The shutdown hook runs while the slot still holds the service, and only then is the reference
// dropped. Anyone else sharing the pointer keeps the object alive after its shutdown. An empty
// slot skips the hook, so a second call does nothing.
template <class Service, class Creator>
void Release(std::shared_ptr<Service>& slot, const Creator& creator) {
    if (slot && creator.shutdown)
        creator.shutdown(slot);
    slot.reset();
}

// No configuration, a key that cannot be read and any value but 1 all give false: NO_SOUND set to
// 2 does not mute.
bool ConfigIntIsOne(IConfig* config, const char* key) {
    std::int32_t value = 0;
    return config && config->GetInt(key, value) && value == 1;
}

} // namespace

// Each core starts with an empty GUID registry.
CKyve::CKyve(IHost* host, bool deviceSimulation)
    : host_(host), deviceSimulation_(deviceSimulation), fonts_(std::make_unique<CFontDefinitions>(SFontServices{})) {
    // The registry is reached through free functions and is not a member, so constructing a second
    // core also empties what was registered under the first.
    ClearGuidRegistry();
    // The hierarchy's reports reach the editor through the core's dispatcher.
    SetEditorModeListener(&editorDispatcher_);
}

CKyve::~CKyve() {
    // A core constructed later has installed its own dispatcher. Without this test, destroying the
    // older core would cut off the newer one's reports.
    if (GetEditorModeListener() == &editorDispatcher_)
        SetEditorModeListener(nullptr);
}

void CKyve::ReservedOperation(std::int32_t) {}

std::shared_ptr<IXMLNode> CKyve::LoadXML(const std::shared_ptr<IStreamReader>& stream) {
    return Velto::LoadXML(stream.get());
}

// The Velto:: qualifier is needed: the bare name would find this method first and recurse without
// end. The same goes for the other forwarders that share a name with their free function.
std::shared_ptr<IXMLNode> CKyve::CreateXMLNode() { return Velto::CreateXMLNode(); }

std::shared_ptr<CXMLSaxParser> CKyve::ParseXML(const std::shared_ptr<IStreamReader>& stream) {
    return Velto::ParseXML(stream.get());
}

// The result is never null. Without a renderer, or when the window refuses the handle, the
// CRenderWindow wraps an empty pointer, so callers cannot learn of the failure from the pointer
// itself.
std::shared_ptr<CRenderWindow> CKyve::CreateRenderWindow(void* windowHandle) {
    std::shared_ptr<IGfxRenderWindow> window = renderer_ ? renderer_->CreateRenderWindow() : nullptr;
    if (window && !window->SetWindowHandle(windowHandle))
        window.reset();
    return std::make_shared<CRenderWindow>(std::move(window));
}

std::shared_ptr<IHierarchy> CKyve::CreateHierarchy(bool editorMode, bool binaryAllowedInEditorMode) {
    return Velto::CreateHierarchy(editorMode, binaryAllowedInEditorMode);
}

std::shared_ptr<CDropDownList> CKyve::CreateDropDownList(std::int32_t kind) { return Velto::CreateDropDownList(kind); }

std::shared_ptr<CClassTypeInfo> CKyve::FindClass(const std::string& name) { return Velto::FindClass(name); }

std::shared_ptr<CSchemaSelection> CKyve::CreateSchemaSelection() { return CSchemaSelection::Create(); }

std::shared_ptr<CRttiClass> CKyve::FindObjectByGuid(const KYVE_GUID& guid) { return Velto::FindObjectByGuid(guid); }

void CKyve::SetActive(bool active) {
    SServiceCreators& creators = GetServiceCreators();
    if (musicManager_ && creators.musicManager.setActive)
        creators.musicManager.setActive(musicManager_, active);
    if (soundManager_ && creators.soundManager.setActive)
        creators.soundManager.setActive(soundManager_, active);
    // Both directions use the same priority: going inactive asks for "system", becoming active
    // sends an empty name in its place.
    if (cursor_ && creators.cursor.request)
        creators.cursor.request(cursor_, kInactiveCursorPriority, active ? std::string() : std::string("system"));
}

std::vector<std::string> CKyve::RegexFindAll(const std::string& pattern, const std::string& text) {
    return RegexPattern(pattern).FindAll(text);
}

// The whole text has to match, while RegexSearch accepts a match anywhere: "b+" against "abc" is
// false here and true there.
bool CKyve::RegexMatch(const std::string& pattern, const std::string& text) {
    return RegexPattern(pattern).MatchWhole(text);
}

std::string CKyve::RegexReplace(const std::string& pattern, const std::string& text, const std::string& replacement) {
    return RegexPattern(pattern).ReplaceAll(text, replacement);
}

bool CKyve::RegexSearch(const std::string& pattern, const std::string& text) {
    std::size_t start = 0;
    std::size_t end = 0;
    // The positions of the match are required by Search but dropped; only the yes or no is passed
    // on.
    return RegexPattern(pattern).Search(text, 0, start, end);
}

// Null until the file system exists. The parser is built on a reference to a file source made just
// for it, and that source on a reference to the file system. The returned pointer therefore owns
// all three, and a parser still held by a caller keeps working after the core has let go of its
// file system slot.
std::shared_ptr<CKyveImageParser> CKyve::CreateImageParser() {
    if (!fileSystem_)
        return nullptr;
    std::shared_ptr<IDataFileSource> files = MakeDataFileSource(*fileSystem_);
    return KeepAliveWith<CKyveImageParser>(std::make_shared<CKyveImageParser>(*files), {files, fileSystem_});
}

void CKyve::RequestObjectLibrary(const std::string&) {}

// Null is ignored, but the same library registered twice is kept twice. The order of registration
// matters, since unloading runs from the last to the first.
void CKyve::RegisterObjectLibrary(const std::shared_ptr<IObjectLibrary>& library) {
    if (library)
        libraries_.push_back(library);
}

std::vector<std::string> CKyve::GetObjectLibraryNames() const {
    std::vector<std::string> names;
    for (const std::shared_ptr<IObjectLibrary>& library : libraries_)
        names.push_back(library->GetLibraryName() ? library->GetLibraryName() : "");
    // A null name becomes an empty string, because a std::string must not be built from null. The
    // entry is kept, so the names line up with the registered libraries.
    return names;
}

void CKyve::UnloadObjectLibraries() {
    // The list is looked at afresh on each pass, so a library registered by another one's
    // destructor is unloaded too.
    while (!libraries_.empty()) {
        // Out of the list first: a library's destructor may call back into the core.
        std::shared_ptr<IObjectLibrary> library = std::move(libraries_.back());
        libraries_.pop_back();
        // Drops the core's reference before the next library is taken. The destructor runs here
        // unless someone else still holds the library.
        library.reset();
    }
}

void CKyve::GetFontNames(std::vector<std::string>& outNames) { fonts_->GetFontNames(outNames); }

bool CKyve::GetFontDefinition(const std::string& name, SFontDefinition& outDefinition) {
    return fonts_->GetFontDefinition(name, outDefinition);
}

bool CKyve::RemoveFontDefinition(const std::string& name) { return fonts_->RemoveFontDefinition(name); }

bool CKyve::UpdateFontDefinition(const std::string& name, const SFontDefinition& definition) {
    return fonts_->UpdateFontDefinition(name, definition);
}

bool CKyve::AddFontDefinition(const std::string& name, const SFontDefinition& definition) {
    return fonts_->AddFontDefinition(name, definition);
}

bool CKyve::GetFontCharacterSet(const std::string& source, std::int32_t gensize, FontCharacterSet& outSet) {
    return fonts_->GetFontCharacterSet(source, gensize, outSet);
}

std::string CKyve::GetFontKey(const SFontDefinition& definition) { return Velto::GetFontKey(definition); }

bool CKyve::ReadFontDefinition(const IXMLNode* element, float scale, SFontDefinition& outDefinition) {
    return Velto::ReadFontDefinition(element, scale, outDefinition);
}

bool CKyve::WriteFontDefinition(IXMLNode* node, const std::string& name, const SFontDefinition& definition) {
    return Velto::WriteFontDefinition(node, name, definition);
}

bool CKyve::ExportFontScript(const std::string& path, const std::string& folder, float scale) {
    return fonts_->ExportFontScript(path, folder, scale);
}

bool CKyve::LoadFontFile(const std::string& path, const std::string& language, float scale) {
    return fonts_->LoadFontFile(path, language, scale);
}

// Starts a new, empty font store, so definitions added before this call are lost. The files,
// locale and configuration pointers are taken as they are now, which means those services must
// already exist and the call must be repeated if one is replaced. Language and device name are
// asked through callbacks and follow later changes.
void CKyve::BindFontDefinitions() {
    SFontServices services;
    services.files = fileSource_.get();
    services.locale = locale_.get();
    services.currentLanguage = [this] { return GetCurrentLanguage(); };
    services.deviceName = [this]() -> std::optional<std::string> {
        // A device without a name counts as no device, which also keeps null away from the
        // std::string below.
        if (!device_ || !device_->GetName())
            return std::nullopt;
        return std::string(device_->GetName());
    };
    services.config = config_.get();
    fonts_ = std::make_unique<CFontDefinitions>(std::move(services));
}

// Collects the services as they stand at the moment of the call. The result holds raw pointers and
// callbacks that capture this core, so it is meant for one lookup, as in the three callers below,
// and not for keeping. A callback whose service is missing stays empty.
SResourceServices CKyve::GetResourceServices() {
    SResourceServices services;
    services.imageFrames = [this](const std::string& path, std::vector<std::string>& outFrames) {
        std::shared_ptr<CKyveImageParser> parser = CreateImageParser();
        if (!parser || !parser->ParseAnimatedImage(path))
            return false;
        const std::vector<std::string>& sources = parser->GetSources();
        // Frames name their source by index. With two sources, 0 and 1 are listed while -1 and 2
        // are skipped. There is one entry per frame, so a source used by two frames appears twice.
        for (const SImageFrame& frame : parser->GetFrames())
            if (frame.source >= 0 && static_cast<std::size_t>(frame.source) < sources.size())
                outFrames.push_back(sources[static_cast<std::size_t>(frame.source)]);
        return true;
    };
    if (effectManager_) {
        // Pre-loads the effect, then lists the texture of every emitter record in order.
        services.effectTextures = [this](const std::string& path, std::vector<std::string>& outTextures) {
            const std::shared_ptr<CEffectInstance2D> effect = effectManager_->GetEffect(path, true);
            if (!effect)
                return false;
            for (const SEmitterData& record : effect->GetEmitters())
                outTextures.push_back(record.texture);
            return true;
        };
    }
    services.movies.files = fileSource_.get();
    services.movies.loadInfo = loadInfo_.get();
    services.movies.deviceName = [this]() -> std::optional<std::string> {
        if (!device_ || !device_->GetName())
            return std::nullopt;
        return std::string(device_->GetName());
    };
    services.json = json_.get();
    services.locale = locale_.get();
    // The hook is tested here but fetched again when the callback runs, so it has to stay
    // registered while the bundle is in use.
    if (soundManager_ && GetServiceCreators().soundManager.collectFiles)
        services.soundSamples = [this](const std::string& path, std::vector<std::string>& list) {
            return GetServiceCreators().soundManager.collectFiles(soundManager_, path, list);
        };
    return services;
}

bool CKyve::GetReferencedFiles(const std::string& path, std::vector<std::string>& list) {
    return Velto::GetReferencedFiles(path, list, GetResourceServices());
}

bool CKyve::GetSoundFileReferences(const std::string& path, std::vector<std::string>& list) {
    return Velto::GetSoundFileReferences(path, list, GetResourceServices());
}

bool CKyve::ResolveText(const std::string& key, std::string& outText) {
    return Velto::ResolveText(key, outText, GetResourceServices());
}

void CKyve::SetDeviceTypeInfo(const std::shared_ptr<IDeviceTypeInfo>& device) { device_ = device; }

// Without a device the answer is -1, which CreateServices relies on: it is neither of the two
// platform numbers counted as desktop.
std::int32_t CKyve::GetPlatformIndex() { return device_ ? device_->GetPlatform() : -1; }

void CKyve::OnPowerEvent(std::int32_t kind) {
    const auto& reset = GetServiceCreators().renderer.resetRequest;
    // Only kind 1 has an effect, and only with a renderer that registered a reset hook.
    if (kind == 1 && renderer_ && reset)
        reset(renderer_);
}

std::string CKyve::GetCurrentLanguage() {
    const auto& language = GetServiceCreators().fileSystem.currentLanguage;
    return fileSystem_ && language ? language(fileSystem_) : std::string();
}

void CKyve::ResetRendererState() {
    const auto& reset = GetServiceCreators().renderer.resetState;
    if (renderer_ && reset)
        reset(renderer_);
}

std::shared_ptr<IPortingManager> CKyve::GetPortingManager() {
    // Made on first use. It receives a callback instead of the device because CreateServices asks
    // this manager for the device before device_ is set. The callback captures the core, so a
    // manager kept by a caller must not use it once the core is gone.
    if (!portingManager_)
        portingManager_ = std::make_shared<CPortingManager>([this] { return device_; });
    return portingManager_;
}

void CKyve::AddEditorModeListener(const std::shared_ptr<IEditorModeListner>& listener) {
    editorDispatcher_.AddListener(listener);
    // Records that a listener was added at some time; RemoveEditorModeListener does not clear it.
    editorListenersSeen_ = true;
}

void CKyve::RemoveEditorModeListener(const std::shared_ptr<IEditorModeListner>& listener) {
    editorDispatcher_.RemoveListener(listener);
}

void CKyve::AddCoreListener(const std::shared_ptr<ICoreListener>& listener) { coreListeners_.push_back(listener); }

void CKyve::RemoveCoreListener(const std::shared_ptr<ICoreListener>& listener) {
    // Removes every equal entry, so a listener added twice is gone after one call.
    std::erase(coreListeners_, listener);
}

// Runs in two passes: every listener hears of the event first, and only then may one claim it. The
// first to answer true from HandleCoreEvent ends the second pass, and those after it are not
// asked.
bool CKyve::DispatchToCoreListeners(std::int32_t code) {
    // A listener may add or remove listeners while it is called.
    const std::vector<std::shared_ptr<ICoreListener>> listeners = coreListeners_;
    // Working on the copy means a listener removed midway is still alive and still called, while
    // one added midway waits for the next event. Null entries are skipped here because
    // AddCoreListener lets them in.
    for (const auto& listener : listeners)
        if (listener)
            listener->OnCoreEvent(code);
    for (const auto& listener : listeners)
        if (listener && listener->HandleCoreEvent(code))
            return true;
    return false;
}

void CKyve::FadeOutAudio(float seconds) {
    if (audioDevice_)
        audioDevice_->FadeOut(seconds);
}

void CKyve::FadeInAudio(float seconds) {
    if (audioDevice_)
        audioDevice_->FadeIn(seconds);
}

bool CKyve::IsAtlasEnabled() {
    if (!config_)
        return false;
    bool enabled = false;
    if (config_->GetBool("UseAtlas", enabled))
        return enabled;
    // Stores the answer given for an unset key, so the configuration shows the value in effect.
    config_->SetBool("UseAtlas", false);
    return false;
}

void CKyve::RegisterNamedObject(const std::string& name, void* object) {
    static std::map<std::string, void*> namedObjects;
    if (!name.empty() && object)
        namedObjects[name] = object;
}

float CKyve::GetDpi() { return GetDeviceDpi(device_.get(), deviceSimulation_); }

void CKyve::ApplyConfigDefaults() {
    // Works on the core that GetEngineCore returns, so that core has to be installed before
    // CreateServices gets here. If it is of another type or has no configuration yet, nothing is
    // applied.
    auto* core = dynamic_cast<CKyve*>(GetEngineCore());
    if (core && core->config_)
        Velto::ApplyConfigDefaults(*core->config_);
}

// The order of the steps matters, since creators see only the context fields and slots filled
// before them. On a false answer the services made so far stay in their slots.
bool CKyve::CreateServices(const SEngineStartupInfo& startup, SServiceCreators& creators) {
    SServiceContext context;
    context.core = this;
    context.host = host_;
    context.configurationName = startup.configurationName;

    // Comes before the low-resources decision, which looks at the device. No platform name means
    // "windows", and a name the manager does not know leaves the device as it was.
    if (auto device = GetPortingManager()->FindDeviceTypeByName(startup.platformName ? startup.platformName
                                                                                     : "windows"))
        SetDeviceTypeInfo(device);
    context.lowResources =
        DecideLowResources(startup.lowResourcesMode, device_.get(), startup.screenWidth, startup.screenHeight);

    Make(config_, creators.config, context);
    if (config_) {
        // The defaults go in first so that the start-up values written below override them.
        ApplyConfigDefaults();
        const std::pair<const char*, const char*> texts[] = {{"CURRENT_LANGUAGE", startup.language},
                                                             {"RendererType", startup.rendererType},
                                                             {"FileSystem.RootPaths", startup.rootPaths}};
        // A null text leaves the setting alone, while an empty one is written.
        for (const auto& [key, value] : texts)
            if (value)
                config_->SetString(key, value);
        const std::pair<const char*, std::int32_t> numbers[] = {
            {"USE_SAVE", startup.useSaves}, {"NO_MUSIC", startup.noMusic},   {"NO_SOUND", startup.noSound},
            {"FAKE_DE", startup.fakeDE},    {"UseAtlas", startup.useAtlas}, {"LONG_DICT", startup.longDictionary}};
        // A negative number means not given: noSound at -1 keeps the configured NO_SOUND, while 0
        // is written and replaces a configured 1.
        for (const auto& [key, value] : numbers)
            if (value >= 0)
                config_->SetInt(key, value);
    }

    Make(ioManager_, creators.ioManager, context);
    Make(loadInfo_, creators.loadInfo, context);
    Make(json_, creators.json, context);

    Make(fileSystem_, creators.fileSystem, context);
    // The one service start-up cannot do without. The message covers a missing creator; one that
    // ran and answered null gets no message here.
    if (!fileSystem_) {
        if (!creators.fileSystem.create)
            VELTO_LOG(LogError, "No file system is registered with the engine core");
        return false;
    }
    fileSource_ = MakeDataFileSource(*fileSystem_);
    std::string project;
    // A project already in the configuration wins; the file system's own project name only fills
    // the gap.
    if (config_ && !config_->GetString("STARTUP_PROJECT", project) && creators.fileSystem.projectFileName)
        config_->SetString("STARTUP_PROJECT", creators.fileSystem.projectFileName(fileSystem_));

    Make(input_, creators.input, context);
    Make(cursor_, creators.cursor, context);
    Make(curves_, creators.curves, context);
    Make(textureInformation_, creators.textureInformation, context);
    Make(resourceInformation_, creators.resourceInformation, context);
    Make(locale_, creators.locale, context);
    Make(effectManager_, creators.particles, context);
    Make(atlases_, creators.atlases, context);
    RegisterEngineClasses();
    InstallAnimatedElementFactory();
    Make(eventReporter_, creators.eventReporter, context);

    std::vector<std::string> libraryNames = {"VeltoMinigames", "FeaturePack", "Game"};
    // std::unique drops only neighbouring duplicates, so the names must be sorted first. The
    // requests then go out as FeaturePack, Game, VeltoMinigames.
    std::sort(libraryNames.begin(), libraryNames.end());
    libraryNames.erase(std::unique(libraryNames.begin(), libraryNames.end()), libraryNames.end());
    for (const auto& name : libraryNames)
        RequestObjectLibrary(name);

    // Has to come after the files, locale and configuration are made and before the fonts are
    // loaded. Binding again later would throw the loaded definitions away.
    BindFontDefinitions();
    if (creators.loadFonts) {
        // A loaded description supplies script, language and scale. Otherwise the hook gets an
        // empty path, which LoadFontFile takes as the request to choose the scripts, language and
        // scale itself.
        if (loadInfo_ && loadInfo_->IsLoaded())
            creators.loadFonts(*this, loadInfo_->GetFontDescription(), GetCurrentLanguage(),
                               loadInfo_->GetFontSizeFactor());
        else
            creators.loadFonts(*this, std::string(), std::string(), 1.0f);
    }

    // The renderer type and the desktop flag are set only now, so creators that ran earlier could
    // not see them.
    context.rendererType = GetConfiguredRendererType(config_.get());
    const std::int32_t platform = GetPlatformIndex();
    // Platforms 0 and 1 count as desktop, and so does any device under simulation. With no device
    // at all, simulation alone decides.
    context.desktop = platform == 0 || platform == 1 || deviceSimulation_;
    Make(renderer_, creators.renderer, context);
    Make(audioDevice_, creators.audioDevice, context);

    Make(soundManager_, creators.soundManager, context);
    // NO_SOUND does not prevent the manager from being made; it exists and is muted, so users of
    // the service still find it. NO_MUSIC works the same way below.
    if (soundManager_ && creators.soundManager.mute && ConfigIntIsOne(config_.get(), "NO_SOUND"))
        creators.soundManager.mute(soundManager_);
    Make(musicManager_, creators.musicManager, context);
    Make(profileManager_, creators.profileManager, context);
    if (musicManager_ && creators.musicManager.mute && ConfigIntIsOne(config_.get(), "NO_MUSIC"))
        creators.musicManager.mute(musicManager_);

    // Reached only when the file system was made, so a failed start reports no launch.
    ReportEventValue("Stage", "Launched", 1);
    return true;
}

// Also works on a partly built core, since empty slots are skipped. The font store is replaced by
// an empty one and not by null because the font methods use fonts_ without a test.
void CKyve::ReleaseServices(SServiceCreators& creators) {
    // They read the services released below.
    fonts_ = std::make_unique<CFontDefinitions>(SFontServices{});
    Release(soundManager_, creators.soundManager);
    Release(musicManager_, creators.musicManager);
    Release(profileManager_, creators.profileManager);
    // The device stops here; its slot goes later, after the services that may still hold sounds.
    if (audioDevice_ && creators.audioDevice.shutdown)
        creators.audioDevice.shutdown(audioDevice_);
    Release(config_, creators.config);
    // The source was built on a reference to the file system, so it goes first.
    fileSource_.reset();
    Release(fileSystem_, creators.fileSystem);
    Release(locale_, creators.locale);
    Release(input_, creators.input);
    Release(curves_, creators.curves);
    Release(textureInformation_, creators.textureInformation);
    Release(resourceInformation_, creators.resourceInformation);
    Release(cursor_, creators.cursor);
    Release(effectManager_, creators.particles);
    // A plain reset, because the shutdown hook has already run above and Release would run it a
    // second time.
    audioDevice_.reset();
    Release(renderer_, creators.renderer);
    Release(ioManager_, creators.ioManager);
    Release(atlases_, creators.atlases);
}

} // namespace Velto
