/*
 * Reads audio files straight from disk through the C library. Open measures the size once by
 * seeking to the end and caches it, and the other calls work on the position of the FILE. Close
 * returns the object to its empty state, and both Open and the destructor go through it so that no
 * earlier handle stays open.
 */
#include "audio/audio_file.h"

namespace Velto {

cAudioFile::~cAudioFile() {
    Close();
}

bool cAudioFile::IsOpen() {
    return file_ != nullptr;
}

int cAudioFile::GetSize() {
    return size_;
}

int cAudioFile::Tell() {
    return file_ ? int(std::ftell(file_)) : 0;
}

const char* cAudioFile::GetName() {
    return path_.c_str();
}

int cAudioFile::Read(void* buffer, int count) {
    if (!file_ || !buffer || count <= 0)
        return 0;
    return int(std::fread(buffer, 1, std::size_t(count), file_));
}

bool cAudioFile::Skip(int n) {
    if (!file_ || n < 0)
        return false;
    // Computed in 64 bits so that position plus n cannot overflow before the comparison; landing
    // exactly on the end is allowed.
    const long long target = (long long)Tell() + n;
    if (target > size_)
        return false;
    return SeekTo(int(target)) == 0;
}

int cAudioFile::Seek(int offset, int origin) {
    if (!file_)
        return -1;
    // Any other origin becomes -1, which cannot be mistaken for one of the library's SEEK
    // constants.
    const int whence = origin == 0 ? SEEK_SET : origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : -1;
    if (whence < 0)
        return -1;
    return std::fseek(file_, offset, whence) == 0 ? 0 : -1;
}

int cAudioFile::SeekTo(int position) {
    if (!file_)
        return -1;
    return std::fseek(file_, position, SEEK_SET) == 0 ? 0 : -1;
}

bool cAudioFile::Open(const char* path) {
    Close();
    if (!path)
        return false;
    file_ = std::fopen(path, "rb");
    if (!file_)
        return false;
    if (std::fseek(file_, 0, SEEK_END) != 0) {
        Close();
        return false;
    }
    const long size = std::ftell(file_);
    // Undoes the seek used for measuring, so reading begins at byte 0.
    std::fseek(file_, 0, SEEK_SET);
    // Sizes are 32-bit throughout the audio layer.
    if (size < 0 || size > 0x7FFFFFFF) {
        Close();
        return false;
    }
    size_ = int(size);
    path_ = path;
    return true;
}

void cAudioFile::Close() {
    if (file_)
        std::fclose(file_);
    file_ = nullptr;
    size_ = 0;
    path_.clear();
}

std::shared_ptr<IAudioFile> cAudioFileSystem::Open(const char* path) {
    auto file = std::make_shared<cAudioFile>();
    if (!file->Open(path))
        return nullptr;
    return file;
}

} // namespace Velto
