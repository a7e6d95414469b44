#pragma once
// Whole-file writes that never write through a name someone else planted.
#include <cstddef>
#include <string>

namespace Velto {

// Writes the bytes to a fresh temporary file in the target's folder (created exclusively,
// symbolic links not followed), flushes it to disk and renames it to utf8Path. A regular file
// already under that name is replaced; any other entry there (a symbolic link, a folder) is
// left as it is and the write fails. On failure no temporary file remains.
bool WriteFileViaTemporary(const char* utf8Path, const void* data, std::size_t size);

// The same, for a file written in pieces: the bytes go to the temporary file, and only
// Commit moves it under the target's name (with WriteFileViaTemporary's replacement rule).
// A writer dropped or discarded before Commit removes its temporary file, so an
// interrupted write never leaves a partial file under the target's name.
class TemporaryFileWriter {
public:
    TemporaryFileWriter() = default;
    ~TemporaryFileWriter();
    TemporaryFileWriter(const TemporaryFileWriter&) = delete;
    TemporaryFileWriter& operator=(const TemporaryFileWriter&) = delete;

    // False when the temporary file cannot be created; any earlier one is discarded first.
    bool Open(const char* utf8Path);
    bool IsOpen() const { return descriptor_ >= 0; }
    // All the bytes or false; after a failure every later Write and the Commit fail.
    bool Write(const void* data, std::size_t size);
    // Bytes written so far.
    std::size_t Size() const { return size_; }
    // The bytes that reached the temporary file, read back from it (pending bytes are
    // written first); false when the file cannot be read or the writer has failed.
    bool ReadBack(std::string& outBytes);
    // Flushes to disk, closes and renames; false (and the temporary removed) on any failure.
    bool Commit();
    void Discard();

private:
    bool Flush();

    int descriptor_ = -1;
    bool failed_ = false;
    std::size_t size_ = 0;
    std::string temporaryPath_;
    std::string targetPath_;
    // Small writes are gathered before they reach the file.
    std::string pending_;
};

} // namespace Velto
