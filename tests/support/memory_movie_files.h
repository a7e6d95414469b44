#pragma once
// Movie files held in memory by name, standing in for the graphics and engine
// file systems the movie element hands to its decoders.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "io/memory_stream_reader.h"
#include "video/movie_file_source.h"

namespace Velto::Test {

class MemoryMovieFiles final : public IMovieFileSource {
public:
    void Add(const std::string& name, const std::string& bytes) { files[name] = bytes; }

    bool FileExists(const std::string& name) override { return files.count(name) != 0; }
    std::shared_ptr<IStreamReader> OpenRead(const std::string& name) override {
        auto found = files.find(name);
        if (found == files.end())
            return nullptr;
        ++opens;
        return std::make_shared<CMemoryStreamReader>(found->second.data(),
                                                     static_cast<std::uint32_t>(found->second.size()),
                                                     name.c_str());
    }

    std::map<std::string, std::string> files;
    int opens = 0;
};

} // namespace Velto::Test
