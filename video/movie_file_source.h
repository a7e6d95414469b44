#pragma once
// IMovieFileSource: where the movie decoders find their files. The movie
// element hands one to each decoder: existence and streams from the graphics
// file system for WebM movies, streams from the engine file system for Ogg.
#include <memory>
#include <string>

namespace Velto {

class IStreamReader;

class IMovieFileSource {
public:
    virtual ~IMovieFileSource() = default;

    virtual bool FileExists(const std::string& name) = 0;
    // Empty when the file cannot be opened.
    virtual std::shared_ptr<IStreamReader> OpenRead(const std::string& name) = 0;
};

} // namespace Velto
