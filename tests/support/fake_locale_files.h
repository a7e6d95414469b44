#pragma once
// Dictionaries in memory for the locale system: files by name, and the writers handed out
// with the folder and flags they were asked for.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "io/locale_files.h"
#include "support/byte_streams.h"

namespace Velto::Test {

class FakeLocaleFiles final : public ILocaleFiles {
public:
    struct Written {
        std::string name;
        std::string folder;
        int flags = 0;
        std::shared_ptr<ByteStringWriter> writer;
    };

    std::map<std::string, std::string> files;
    std::vector<Written> written;
    // Names asked for with OpenForRead, in order.
    std::vector<std::string> opened;
    bool refuseWrites = false;

    bool Exists(const std::string& name) override { return files.count(name) != 0; }
    std::shared_ptr<IStreamReader> OpenForRead(const std::string& name, bool /*inMemory*/) override {
        opened.push_back(name);
        auto it = files.find(name);
        if (it == files.end()) return nullptr;
        return std::make_shared<ByteStringReader>(it->second, name);
    }
    std::shared_ptr<IStreamWriter> OpenForWrite(const std::string& name, const std::string& folder,
                                                int flags) override {
        if (refuseWrites) return nullptr;
        auto writer = std::make_shared<ByteStringWriter>();
        written.push_back({name, folder, flags, writer});
        return writer;
    }
};

} // namespace Velto::Test
