/*
 * Keeps curves grouped in packs, a vector of name and curve-list pairs whose order decides both
 * the numbering of curves and which of two equally named ones is found. Loading reads a count and
 * then records into the pack under the lower-cased file name; saving writes a pack back under its
 * key. Files, settings and pattern search come from the given services, with the engine core
 * standing in for those left empty.
 */
#include "scene/curve_manager.h"

#include "core/config_interface.h"
#include "core/kyve_interface.h"
#include "core/platform_helpers.h"
#include "core/string_utils.h"
#include "io/data_file_source.h"
#include "io/file_system.h"
#include "io/stream_reader.h"
#include "io/stream_writer.h"
#include "scene/curve.h"

namespace Velto {

namespace {

constexpr char kPackPattern[] = R"([^\\/:\*\?"<>\|]+[.]curves)";

std::shared_ptr<IStreamReader> OpenPack(const SCurveManagerServices& services, const std::string& name) {
    if (services.files)
        return services.files->OpenForRead(name, true);
    IKyve* core = GetEngineCore();
    std::shared_ptr<IFileSystem> fileSystem = core ? core->GetFileSystem() : nullptr;
    return fileSystem ? fileSystem->OpenForRead(name, true) : nullptr;
}

std::shared_ptr<IStreamWriter> CreatePack(const SCurveManagerServices& services, const std::string& name) {
    static const std::string folder = "../Data/";
    if (services.files)
        return services.files->OpenForWrite(name, folder, 0);
    IKyve* core = GetEngineCore();
    std::shared_ptr<IFileSystem> fileSystem = core ? core->GetFileSystem() : nullptr;
    return fileSystem ? fileSystem->OpenForWrite(name, folder, 0) : nullptr;
}

} // namespace

CCurveManager::CCurveManager(SCurveManagerServices services) : services_(std::move(services)) {
    if (!services_.configString) {
        // The core is looked up at call time rather than captured, so the manager may be built
        // before the engine core exists; with no core the setting reads as absent.
        services_.configString = [](const std::string& key, std::string& value) {
            IKyve* core = GetEngineCore();
            std::shared_ptr<IConfig> config = core ? core->GetConfig() : nullptr;
            return config && config->GetString(key, value);
        };
    }
    if (!services_.regexFindAll) {
        services_.regexFindAll = [](const std::string& pattern, const std::string& text) {
            IKyve* core = GetEngineCore();
            return core ? core->RegexFindAll(pattern, text) : std::vector<std::string>();
        };
    }
}

std::shared_ptr<ICurve> CCurveManager::CreateCurve(const std::string& packName, const std::string& curveName,
                                                   int type) {
    if (type != 1)
        return nullptr;
    const int index = FindOrAddPack(packName);
    auto curve = std::make_shared<CCatmulRomSpline>(curveName, packName);
    packs_[static_cast<std::size_t>(index)].second.push_back(curve);
    return curve;
}

// On an empty manager the engine's pack lands first in packs_, so FindCurve prefers its curves to
// same-named ones from the configured packs. A missing or empty setting ends the load there.
void CCurveManager::LoadAll() {
    LoadPack("engine.curves");
    std::string value;
    if (!services_.configString("CurvePacks", value) || value.empty())
        return;
    for (const std::string& name : services_.regexFindAll(kPackPattern, value))
        LoadPack(name);
}

void CCurveManager::LoadPack(const std::string& fileName) {
    std::shared_ptr<IStreamReader> stream = OpenPack(services_, fileName);
    if (!stream)
        return;
    std::int32_t count = 0;
    if (stream->Read32(count) != 4 || count < 0)
        return;
    std::string key = fileName;
    ToLowerAscii(key);
    // A refused record ends the file, as the start of the next one is no longer known; curves read
    // before it stay. With a count of 3 and a bad second record, the first is kept.
    for (std::int32_t k = 0; k < count; ++k) {
        bool refused = false;
        std::shared_ptr<ICurve> curve = ReadRecord(*stream, fileName, refused);
        if (refused)
            return;
        // The pack is looked up once a curve exists, so a file that yields none adds no empty
        // pack.
        if (curve)
            packs_[static_cast<std::size_t>(FindOrAddPack(key))].second.push_back(std::move(curve));
    }
}

std::shared_ptr<ICurve> CCurveManager::ReadCurve(IStreamReader& reader, const std::string& packName) {
    bool refused = false;
    return ReadRecord(reader, packName, refused);
}

// Sets refused when the stream cannot go on to another record, which a null result alone does not
// tell: a skipped record of another type also gives null.
std::shared_ptr<ICurve> CCurveManager::ReadRecord(IStreamReader& reader, const std::string& packName,
                                                  bool& refused) {
    std::int32_t type = 0;
    std::int32_t size = 0;
    if (reader.Read32(type) != 4 || reader.Read32(size) != 4) {
        refused = true;
        return nullptr;
    }
    if (type == 1) {
        auto curve = std::make_shared<CCatmulRomSpline>(std::string(), packName);
        if (curve->Load(reader))
            return curve;
        refused = true;
        return nullptr;
    }
    // Comparing first keeps the subtraction from wrapping when the position is past the end. With
    // 10 bytes left, a size of 12 is refused and a size of 10 is skipped.
    const std::uint32_t left = reader.GetSize() > reader.Tell() ? reader.GetSize() - reader.Tell() : 0;
    if (size < 0 || static_cast<std::uint32_t>(size) > left) {
        refused = true;
        return nullptr;
    }
    reader.SeekRelative(size);
    return nullptr;
}

int CCurveManager::FindOrAddPack(const std::string& key) {
    for (std::size_t k = 0; k < packs_.size(); ++k)
        if (packs_[k].first == key)
            return static_cast<int>(k);
    packs_.emplace_back(key, std::vector<std::shared_ptr<ICurve>>());
    return static_cast<int>(packs_.size() - 1);
}

void CCurveManager::SavePack(const std::string& packName) {
    const auto& pack = packs_[static_cast<std::size_t>(FindOrAddPack(packName))].second;
    // The name becomes part of a path under the data folder. An empty pack opens nothing, so
    // an existing file of that name is not cut to nothing.
    if (pack.empty() || !IsSafePathComponent(packName))
        return;
    std::shared_ptr<IStreamWriter> writer = CreatePack(services_, packName);
    if (!writer)
        return;
    writer->Write32(static_cast<std::int32_t>(pack.size()));
    for (const auto& curve : pack)
        curve->Save(*writer);
}

void CCurveManager::SaveAll() {
    // SavePack goes through FindOrAddPack, which can grow packs_, so the loop runs over copied
    // keys.
    std::vector<std::string> keys;
    for (const auto& pack : packs_)
        keys.push_back(pack.first);
    for (const auto& key : keys)
        SavePack(key);
}

std::shared_ptr<ICurve> CCurveManager::GetCurve(int index) {
    if (index < 0)
        return nullptr;
    for (const auto& pack : packs_) {
        // With packs of 3 and 2 curves, index 4 passes the first pack, becomes 1 and picks the
        // second curve of the second pack.
        if (static_cast<std::size_t>(index) < pack.second.size())
            return pack.second[static_cast<std::size_t>(index)];
        index -= static_cast<int>(pack.second.size());
    }
    return nullptr;
}

std::shared_ptr<ICurve> CCurveManager::FindCurve(const std::string& name) {
    for (const auto& pack : packs_)
        for (const auto& curve : pack.second)
            if (EqualsNoCase(curve->GetName(), name))
                return curve;
    return nullptr;
}

int CCurveManager::GetCurveCount() {
    int count = 0;
    for (const auto& pack : packs_)
        count += static_cast<int>(pack.second.size());
    return count;
}

void CCurveManager::RemoveCurve(const std::string& name) {
    for (auto& pack : packs_)
        for (auto curve = pack.second.begin(); curve != pack.second.end(); ++curve)
            if (EqualsNoCase((*curve)->GetName(), name)) {
                // Erasing invalidates the iterator, so the search ends here; a second curve of the
                // same name stays, and so does an emptied pack.
                pack.second.erase(curve);
                return;
            }
}

std::shared_ptr<CCurveManager> GetCurveManager() {
    // The weak pointer does not keep the manager alive: its packs last just as long as some caller
    // holds what this returned.
    static std::weak_ptr<CCurveManager> current;
    std::shared_ptr<CCurveManager> manager = current.lock();
    if (!manager) {
        manager = std::make_shared<CCurveManager>();
        current = manager;
    }
    return manager;
}

} // namespace Velto
