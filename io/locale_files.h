#pragma once
// What the locale system needs of the file system: whether a dictionary is known, and
// streams to read and write it. The calls have the file system's shapes so that the file
// system can stand behind them directly once it exists; until then CLocaleFolderFiles
// serves dictionaries from one folder.
#include <memory>
#include <string>

namespace Velto {

class IConfig;
class IStreamReader;
class IStreamWriter;

class ILocaleFiles {
public:
    virtual ~ILocaleFiles() = default;

    virtual bool Exists(const std::string& name) = 0;
    // inMemory: the whole file is read at once, so later seeks touch no file.
    virtual std::shared_ptr<IStreamReader> OpenForRead(const std::string& name, bool inMemory) = 0;
    // flags as the file system takes them (8: outside the search folders); empty when refused.
    virtual std::shared_ptr<IStreamWriter> OpenForWrite(const std::string& name, const std::string& folder,
                                                        int flags) = 0;
};

// Dictionaries found by bare name in root + "/" + the configuration's "CURRENT_LANGUAGE" + "/",
// then in root + "/". A language that is not a plain folder name is ignored.
class CLocaleFolderFiles final : public ILocaleFiles {
public:
    CLocaleFolderFiles(std::string rootFolder, IConfig* config);

    bool Exists(const std::string& name) override;
    std::shared_ptr<IStreamReader> OpenForRead(const std::string& name, bool inMemory) override;
    // Writes folder + "/" + name, creating the folder; an empty folder is refused.
    std::shared_ptr<IStreamWriter> OpenForWrite(const std::string& name, const std::string& folder,
                                                int flags) override;

private:
    // The path the name is read from; empty when it is in neither folder.
    std::string FindPath(const std::string& name) const;

    std::string rootFolder_;
    IConfig* config_;
};

} // namespace Velto
