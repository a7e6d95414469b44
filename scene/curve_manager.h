#pragma once
// The process-wide keeper of curves: named packs of curves loaded from ".curves" files through
// the file system, found by name and saved back.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Velto {

class ICurve;
class IDataFileSource;
class IStreamReader;

class ICurveManager {
public:
    virtual ~ICurveManager() = default;

    // Type 1 only; any other type gives empty and adds nothing.
    virtual std::shared_ptr<ICurve> CreateCurve(const std::string& packName, const std::string& curveName,
                                                int type) = 0;
    // "engine.curves", then every pack the "CurvePacks" setting names.
    virtual void LoadAll() = 0;
    virtual void SavePack(const std::string& packName) = 0;
    virtual void SaveAll() = 0;
    virtual std::shared_ptr<ICurve> GetCurve(int index) = 0;
    // Ignoring ASCII case.
    virtual std::shared_ptr<ICurve> FindCurve(const std::string& name) = 0;
    virtual int GetCurveCount() = 0;
    // One record; empty for a record of another type (skipped by its size) or one that does
    // not fit the stream.
    virtual std::shared_ptr<ICurve> ReadCurve(IStreamReader& reader, const std::string& packName) = 0;
    virtual void RemoveCurve(const std::string& name) = 0;
};

// What the manager asks of the engine; each left empty goes to the engine core.
struct SCurveManagerServices {
    std::shared_ptr<IDataFileSource> files;
    std::function<bool(const std::string& key, std::string& value)> configString;
    std::function<std::vector<std::string>(const std::string& pattern, const std::string& text)> regexFindAll;
};

class CCurveManager final : public ICurveManager {
public:
    explicit CCurveManager(SCurveManagerServices services = {});

    std::shared_ptr<ICurve> CreateCurve(const std::string& packName, const std::string& curveName,
                                        int type) override;
    void LoadAll() override;
    void SavePack(const std::string& packName) override;
    void SaveAll() override;
    std::shared_ptr<ICurve> GetCurve(int index) override;
    std::shared_ptr<ICurve> FindCurve(const std::string& name) override;
    int GetCurveCount() override;
    std::shared_ptr<ICurve> ReadCurve(IStreamReader& reader, const std::string& packName) override;
    void RemoveCurve(const std::string& name) override;

    // Exact keys: "Extra.curves" and "extra.curves" are two packs.
    int FindOrAddPack(const std::string& key);
    // Reading stops at the end of the stream and at the first record that does not fit it.
    void LoadPack(const std::string& fileName);

    int GetPackCount() const { return static_cast<int>(packs_.size()); }
    const std::string& GetPackKey(int index) const { return packs_[static_cast<std::size_t>(index)].first; }

private:
    std::shared_ptr<ICurve> ReadRecord(IStreamReader& reader, const std::string& packName, bool& refused);

    SCurveManagerServices services_;
    std::vector<std::pair<std::string, std::vector<std::shared_ptr<ICurve>>>> packs_;
};

// The live manager, or a new empty one when none is alive.
std::shared_ptr<CCurveManager> GetCurveManager();

} // namespace Velto
