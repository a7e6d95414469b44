/*
 * Gives graphics code one read interface over two sources. A stream with a memory block keeps its
 * own position and size; without one, each call goes to the engine stream, and with neither it
 * reads as empty. Paths are opened through a registered access object, which must be set
 * beforehand or opening fails. That object and the file system instance share a mutex.
 */
#include "Source/LowLevel/gfx_file_system.h"

#include <cstring>
#include <mutex>

#include "io/stream_reader.h"

namespace Velto {

namespace {

std::mutex accessLock;
std::shared_ptr<IGfxFileAccess> fileAccess;
// Weak, so publishing an instance does not keep it alive; GetInstance returns null once its owners
// are gone.
std::weak_ptr<CGfxFileSystem> fileSystemInstance;

} // namespace

void SetGfxFileAccess(std::shared_ptr<IGfxFileAccess> access) {
    std::lock_guard<std::mutex> guard(accessLock);
    fileAccess = std::move(access);
}

// Returns an owning copy, so the access object stays valid for the caller even if another thread
// replaces it meanwhile.
std::shared_ptr<IGfxFileAccess> GetGfxFileAccess() {
    std::lock_guard<std::mutex> guard(accessLock);
    return fileAccess;
}

// The published weak reference expires with the instance; clearing it here could
// drop a newer instance published since.
CGfxFileSystem::~CGfxFileSystem() = default;

void CGfxFileSystem::SetInstance(const std::shared_ptr<CGfxFileSystem>& instance) {
    std::lock_guard<std::mutex> guard(accessLock);
    fileSystemInstance = instance;
}

std::shared_ptr<CGfxFileSystem> CGfxFileSystem::GetInstance() {
    std::lock_guard<std::mutex> guard(accessLock);
    return fileSystemInstance.lock();
}

CGfxStream::CGfxStream(const std::string& path, bool loadIntoMemory) {
    if (auto access = GetGfxFileAccess())
        stream_ = access->OpenRead(path, 0);
    if (loadIntoMemory)
        LoadIntoMemory();
}

CGfxStream::CGfxStream(std::shared_ptr<IStreamReader> stream, bool loadIntoMemory) : stream_(std::move(stream)) {
    if (loadIntoMemory)
        LoadIntoMemory();
}

// ownsMemory_ stays false here, so the destructor leaves the caller's block alone.
CGfxStream::CGfxStream(const void* memory, std::uint32_t size)
    : memory_(static_cast<const std::uint8_t*>(memory)), size_(size) {}

CGfxStream::~CGfxStream() {
    if (ownsMemory_)
        delete[] memory_;
}

// With no stream or a size of 0 nothing is copied; memory_ stays null and calls keep going to the
// engine stream, if there is one.
void CGfxStream::LoadIntoMemory() {
    if (!stream_)
        return;
    const std::uint32_t size = stream_->GetSize();
    if (size == 0)
        return;
    auto* block = new std::uint8_t[size];
    // The copy holds only what the stream delivered, never uninitialised bytes.
    const std::uint32_t got = stream_->Read(block, size);
    memory_ = block;
    ownsMemory_ = true;
    // If 60 of 100 bytes arrive, the stream is 60 bytes long from then on, and reads stop there.
    size_ = got < size ? got : size;
}

std::uint32_t CGfxStream::Read(void* buffer, std::uint32_t count) {
    if (!memory_)
        return stream_ ? stream_->Read(buffer, count) : 0;
    // Cannot wrap, because Seek and Read never let the position pass the size. A request beyond
    // the end is shortened, so callers must compare the returned count.
    const std::uint32_t left = size_ - position_;
    if (count > left)
        count = left;
    if (count > 0)
        std::memcpy(buffer, memory_ + position_, count);
    position_ += count;
    return count;
}

bool CGfxStream::Seek(std::uint32_t position) {
    if (!memory_) {
        if (!stream_)
            return false;
        // The engine stream's seek result is not used; reading the position back shows whether it
        // got there.
        stream_->Seek(position);
        return stream_->Tell() == position;
    }
    // The end itself is a valid position, from which Read returns 0.
    if (position > size_)
        return false;
    position_ = position;
    return true;
}

std::uint32_t CGfxStream::Tell() {
    if (memory_)
        return position_;
    return stream_ ? stream_->Tell() : 0;
}

std::uint32_t CGfxStream::GetSize() {
    if (memory_)
        return size_;
    return stream_ ? stream_->GetSize() : 0;
}

std::shared_ptr<CGfxStream> OpenGfxStream(const std::string& path, bool loadIntoMemory) {
    auto stream = std::make_shared<CGfxStream>(path, loadIntoMemory);
    // A file that opens but is empty still counts as open: it has no memory copy, but the engine
    // stream is there.
    if (!stream->IsOpen())
        return nullptr;
    return stream;
}

bool GfxFileExists(const std::string& path) {
    auto access = GetGfxFileAccess();
    return access ? access->FileExists(path) : true;
}

} // namespace Velto
