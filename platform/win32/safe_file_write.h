#pragma once
// Whole-file writes that never write through a name someone else planted.
#include <cstddef>
#include <functional>
#include <string>

namespace Velto {

// The steps of a safe write that a test may make fail (no hook in the game).
enum class EFileWriteStep { Create, Write, Sync, Replace };
struct SFileWriteStep {
    EFileWriteStep step;
    // The name the write ends under.
    const char* target;
    // The file the bytes are in (for Replace: the file moved under the target's name).
    const char* source;
};
// Answering true fails the step as a disk error would. An empty function removes the hook.
using FileWriteFaultHook = std::function<bool(const SFileWriteStep& step)>;
void SetFileWriteFaultHook(FileWriteFaultHook hook);

// Moves the regular file `from` under the name `to`, replacing a regular file there (any other
// entry there is left alone and the move fails), then syncs the folder so the new name survives
// a crash. Never copies: the bytes under `to` are either the old file's or the new one's.
bool ReplaceRegularFile(const char* fromUtf8Path, const char* toUtf8Path);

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
    // ReadBack, and the bytes are exactly these.
    bool ReadsBack(const void* data, std::size_t size);
    // Flushes to disk, closes, renames and syncs the folder; false (and the temporary removed)
    // on any failure.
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
