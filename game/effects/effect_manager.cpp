/*
 * Hands out one shared effect instance per key, creating and optionally loading it on the first
 * request. GetEffect turns the path into a key, registers the instance and passes it to Load,
 * which prefers a compiled stream and otherwise has the engine load the effect document. During
 * that document load, pending_ holds the instance to be filled.
 */
#include "game/effects/effect_manager.h"

#include <cassert>

#include "core/kyve_interface.h"
#include "core/log.h"
#include "core/string_utils.h"
#include "core/thread.h"
#include "game/effects/effect_instance.h"
#include "hierarchy/hierarchy.h"
#include "io/data_file_source.h"
#include "io/file_system.h"
#include "io/stream_reader.h"

namespace Velto {

std::string CEffectManager::MakeKey(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    const std::size_t separator = path.find_last_of("/\\");
    // A dot inside a folder name is no extension: "fx.v2/smoke" stays whole, while "fx/smoke.xml"
    // becomes "fx/smoke".
    if (dot == std::string::npos || (separator != std::string::npos && dot < separator))
        return path;
    return path.substr(0, dot);
}

bool CEffectManager::KeyLess::operator()(const std::string& a, const std::string& b) const {
    return CompareNoCase(a.c_str(), b.c_str()) < 0;
}

std::shared_ptr<CEffectInstance2D> CEffectManager::GetEffect(const std::string& path, bool load) {
    // Playing objects read the instances without a lock: a background load asks for its
    // effects once the main thread collects it.
    assert(IsMainThread());
    std::string key = MakeKey(path);
    if (key.empty())
        return nullptr;
    const auto found = effects_.find(key);
    if (found != effects_.end())
        return found->second;
    auto instance = std::make_shared<CEffectInstance2D>();
    instance->SetKey(key);
    // Registered before loading, so a failed load is not tried again: later requests get the same
    // instance, whatever their load argument.
    effects_.emplace(std::move(key), instance);
    if (load)
        Load(instance, path);
    return instance;
}

void CEffectManager::Load(const std::shared_ptr<CEffectInstance2D>& instance, const std::string& path) {
    const std::string compiled = instance->GetKey() + ".veltoeffect";
    IKyve* core = GetEngineCore();
    std::shared_ptr<IStreamReader> stream;
    // When files_ is set it replaces the engine's file system; if it opens nothing, the search
    // moves on to the document.
    if (files_) {
        stream = files_->OpenForRead(compiled, true);
    } else if (core) {
        if (const std::shared_ptr<IFileSystem> fileSystem = core->GetFileSystem())
            stream = fileSystem->OpenForRead(compiled, true);
    }
    if (stream) {
        if (!instance->ReadEffectStream(*stream))
            VELTO_LOG(LogWarning, "Damaged particle effect %s: it plays without emitters", Quoted(compiled).c_str());
        // A damaged compiled stream ends the load too; the document is not tried in its place.
        return;
    }
    if (!core)
        return;
    // The document fills this instance while it loads; the document itself is not kept.
    pending_ = instance;
    const std::shared_ptr<IHierarchy> document = core->LoadEffectFromFile(path, 0, false);
    pending_.reset();
    if (document)
        document->Clear();
}

std::shared_ptr<CEffectManager> CreateEffectManager() { return std::make_shared<CEffectManager>(); }

std::shared_ptr<CEffectManager> GetEffectManager() {
    IKyve* core = GetEngineCore();
    return core ? core->GetEffectManager() : nullptr;
}

} // namespace Velto
