#pragma once
// The byte-level view of an audio file that the audio system and the decoders
// read through. Seeks follow fseek: 0 on success, -1 on failure, and origin 2
// counts from the end (size + offset).
#include <cstdio>
#include <memory>
#include <string>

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

// Over a plain C library file; used before the engine file system is there.
class cAudioFile : public IAudioFile {
public:
    cAudioFile() = default;
    ~cAudioFile() override;
    cAudioFile(const cAudioFile&) = delete;
    cAudioFile& operator=(const cAudioFile&) = delete;

    bool IsOpen() override;
    int GetSize() override;
    int Tell() override;
    const char* GetName() override;
    int Read(void* buffer, int count) override;
    bool Skip(int n) override;
    int Seek(int offset, int origin) override;
    int SeekTo(int position) override;

    bool Open(const char* path);
    void Close();

private:
    std::FILE* file_ = nullptr;
    int size_ = 0;
    std::string path_;
};

class cAudioFileSystem : public IAudioFileSystem {
public:
    std::shared_ptr<IAudioFile> Open(const char* path) override;
};

} // namespace Velto
