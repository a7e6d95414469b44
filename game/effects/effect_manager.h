#pragma once
// CEffectManager: the process-wide cache of particle effects, one shared instance per effect
// key, filled from the compiled stream (key + ".veltoeffect") or, when there is none, through
// the engine core's load of the effect document. The engine core keeps the one manager in its
// service slot. Effects are looked up on the main thread only; the manager takes no lock.
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace Velto {

class CEffectInstance2D;
class IDataFileSource;

class CEffectManager {
public:
    // The path without the extension of its last component ('/' and '\\' both separate), so
    // effects in a dotted folder keep keys of their own.
    static std::string MakeKey(const std::string& path);

    // The instance of the path's key, made on the first request for the key (and then, with
    // load set, filled) and kept for good, also when nothing could be loaded into it; a later
    // request answers it as it is, whatever load says. Empty for an empty key.
    std::shared_ptr<CEffectInstance2D> GetEffect(const std::string& path, bool load);

    // Files come from the engine core's file system unless a source is set.
    void SetFileSource(std::shared_ptr<IDataFileSource> files) { files_ = std::move(files); }
    std::size_t GetEffectCount() const { return effects_.size(); }
    // The instance a document load run by the manager is to fill, once: the document's root
    // takes it before it looks an instance up by its own name, which lacks the key's folder.
    std::shared_ptr<CEffectInstance2D> TakePendingInstance() { return std::exchange(pending_, nullptr); }

private:
    struct KeyLess {
        bool operator()(const std::string& a, const std::string& b) const;
    };

    void Load(const std::shared_ptr<CEffectInstance2D>& instance, const std::string& path);

    std::shared_ptr<IDataFileSource> files_;
    std::shared_ptr<CEffectInstance2D> pending_;
    std::map<std::string, std::shared_ptr<CEffectInstance2D>, KeyLess> effects_;
};

// A new empty manager, for the engine core's slot.
std::shared_ptr<CEffectManager> CreateEffectManager();
// The engine core's manager; empty before the core made it and once the core is gone.
std::shared_ptr<CEffectManager> GetEffectManager();

} // namespace Velto
