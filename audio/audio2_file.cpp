/*
 * Lets the audio layer read through engine input streams. The file system wraps the stream its
 * opener returns in a CAudio2File, whose Skip and Seek work out an absolute position and end in
 * SeekTo, which keeps it between 0 and the file size.
 */
#include "audio/audio2_file.h"

#include "io/stream_reader.h"

namespace Velto {

CAudio2File::CAudio2File(std::shared_ptr<IStreamReader> stream) : stream_(std::move(stream)) {}

bool CAudio2File::IsOpen() {
    return stream_ != nullptr;
}

int CAudio2File::GetSize() {
    return stream_ ? int(stream_->GetSize()) : 0;
}

int CAudio2File::Tell() {
    return stream_ ? int(stream_->Tell()) : 0;
}

const char* CAudio2File::GetName() {
    if (!stream_)
        return "";
    const char* name = stream_->GetName();
    return name ? name : "";
}

int CAudio2File::Read(void* buffer, int count) {
    if (!stream_ || !buffer || count <= 0)
        return 0;
    return int(stream_->Read(buffer, std::uint32_t(count)));
}

bool CAudio2File::Skip(int n) {
    if (!stream_ || n < 0)
        return false;
    // Summed in 64 bits, since position plus n can exceed an int and would then slip past the size
    // check.
    const long long target = (long long)Tell() + n;
    if (target > GetSize())
        return false;
    return SeekTo(int(target)) == 0;
}

int CAudio2File::Seek(int offset, int origin) {
    if (!stream_)
        return -1;
    long long target;
    switch (origin) {
    case 0: target = offset; break;
    case 1: target = (long long)Tell() + offset; break;
    // With a size of 100, Seek(-10, 2) goes to 90, while Seek(1, 2) gives 101, which SeekTo
    // refuses.
    case 2: target = (long long)GetSize() + offset; break;
    default: return -1;
    }
    if (target < 0 || target > 0x7FFFFFFF)
        return -1;
    return SeekTo(int(target));
}

int CAudio2File::SeekTo(int position) {
    // The end itself is a valid position, so position == GetSize() passes.
    if (!stream_ || position < 0 || position > GetSize())
        return -1;
    stream_->Seek(std::uint32_t(position));
    return 0;
}

CAudio2FileSystem::CAudio2FileSystem(StreamOpener openForReading)
    : openForReading_(std::move(openForReading)) {}

std::shared_ptr<IAudioFile> CAudio2FileSystem::Open(const char* path) {
    if (!openForReading_ || !path)
        return nullptr;
    auto file = std::make_shared<CAudio2File>(openForReading_(path));
    if (!file->IsOpen())
        return nullptr;
    return file;
}

} // namespace Velto
