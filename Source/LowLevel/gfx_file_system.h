#pragma once
// Graphics file access: every image, font and movie file the graphics layer and
// the low-level renderers read comes through CGfxStream, a read stream over a
// memory copy of a file or over the engine's own input stream.
#include <cstdint>
#include <memory>
#include <string>

namespace Velto {

class IStreamReader;

// The hook through which graphics file access reaches the engine's file system.
// The graphics layer registers the engine core's file system here at start-up.
class IGfxFileAccess {
public:
    virtual ~IGfxFileAccess() = default;
    // Empty when the file cannot be opened.
    virtual std::shared_ptr<IStreamReader> OpenRead(const std::string& path, int flags) = 0;
    virtual bool FileExists(const std::string& path) = 0;
};

void SetGfxFileAccess(std::shared_ptr<IGfxFileAccess> access);
std::shared_ptr<IGfxFileAccess> GetGfxFileAccess();

// Marks that graphics file access is available while the graphics renderer keeps it.
class CGfxFileSystem {
public:
    CGfxFileSystem() = default;
    virtual ~CGfxFileSystem();

    static void SetInstance(const std::shared_ptr<CGfxFileSystem>& instance);
    static std::shared_ptr<CGfxFileSystem> GetInstance();
};

class CGfxStream {
public:
    // Opens the path through the registered file access; with loadIntoMemory the
    // whole file is copied in and the stream works on that copy.
    CGfxStream(const std::string& path, bool loadIntoMemory);
    CGfxStream(std::shared_ptr<IStreamReader> stream, bool loadIntoMemory);
    // Over a block the caller keeps alive.
    CGfxStream(const void* memory, std::uint32_t size);
    virtual ~CGfxStream();
    CGfxStream(const CGfxStream&) = delete;
    CGfxStream& operator=(const CGfxStream&) = delete;

    bool IsOpen() const { return memory_ != nullptr || stream_ != nullptr; }
    std::uint32_t Read(void* buffer, std::uint32_t count);
    // False when the position lies beyond the end (the position then stays).
    bool Seek(std::uint32_t position);
    std::uint32_t Tell();
    std::uint32_t GetSize();
    // The memory copy, or null when the stream reads the engine stream.
    const std::uint8_t* GetMemory() const { return memory_; }

private:
    void LoadIntoMemory();

    std::shared_ptr<IStreamReader> stream_;
    bool ownsMemory_ = false;
    const std::uint8_t* memory_ = nullptr;
    std::uint32_t size_ = 0;
    std::uint32_t position_ = 0;
};

// Empty when neither a memory copy nor an engine stream could be had.
std::shared_ptr<CGfxStream> OpenGfxStream(const std::string& path, bool loadIntoMemory);
// True when no file access is registered.
bool GfxFileExists(const std::string& path);

} // namespace Velto
