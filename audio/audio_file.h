#pragma once
// The byte-level view of an audio file that the audio system and the decoders
// read through. Seeks follow fseek: 0 on success, -1 on failure, and origin 2
// counts from the end (size + offset).
#include <memory>

namespace Velto {

class IAudioFile {
public:
    virtual ~IAudioFile() = default;
    virtual bool IsOpen() = 0;
    virtual int GetSize() = 0;
    virtual int Tell() = 0;
    virtual const char* GetName() = 0;
    // Bytes actually read.
    virtual int Read(void* buffer, int count) = 0;
    // False when position + n passes the end.
    virtual bool Skip(int n) = 0;
    // origin: 0 start, 1 current, 2 end.
    virtual int Seek(int offset, int origin) = 0;
    virtual int SeekTo(int position) = 0;
};

class IAudioFileSystem {
public:
    virtual ~IAudioFileSystem() = default;
    // Empty when the file cannot be opened.
    virtual std::shared_ptr<IAudioFile> Open(const char* path) = 0;
};

} // namespace Velto
