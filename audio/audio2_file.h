#pragma once
// Audio files over the engine's input streams: how every sound the game plays
// is read.
#include "audio/audio_file.h"

#include <functional>
#include <memory>

namespace Velto {

class IStreamReader;

class CAudio2File : public IAudioFile {
public:
    explicit CAudio2File(std::shared_ptr<IStreamReader> stream);

    bool IsOpen() override;
    int GetSize() override;
    int Tell() override;
    const char* GetName() override;
    int Read(void* buffer, int count) override;
    bool Skip(int n) override;
    int Seek(int offset, int origin) override;
    int SeekTo(int position) override;

private:
    std::shared_ptr<IStreamReader> stream_;
};

// Opens through the engine file system (open for reading, flag 0), given here
// as the function that does it.
class CAudio2FileSystem : public IAudioFileSystem {
public:
    using StreamOpener = std::function<std::shared_ptr<IStreamReader>(const char* path)>;

    explicit CAudio2FileSystem(StreamOpener openForReading);
    std::shared_ptr<IAudioFile> Open(const char* path) override;

private:
    StreamOpener openForReading_;
};

} // namespace Velto
