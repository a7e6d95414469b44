#pragma once
// One opened file of either kind, as the file streams and whole-file readers hold it.
#include <cstdint>
#include <memory>
#include <string>

namespace Velto {

class FileInterface;

class FileHandle {
public:
    // File modes.
    static constexpr int kRead = 0;
    static constexpr int kWrite = 1;
    static constexpr int kAppend = 2;
    // File kinds: 0 and 1 buffered, 2 unbuffered.
    static constexpr int kBuffered = 0;
    static constexpr int kUnbuffered = 2;

    FileHandle() = default;
    FileHandle(const std::string& path, int mode, int kind);

    // Resolves the path (ResolveFilePath) and opens it. On success the file held
    // before is released; on failure the handle is left as it was.
    bool Open(const std::string& path, int mode, int kind);
    // True while a file object is held, also after Close.
    bool IsOpen() const { return file_ != nullptr; }
    int GetMode() const { return mode_; }
    int GetKind() const { return kind_; }

    void Close();
    std::int64_t GetSize();
    bool Eof();
    bool Seek(std::int64_t offset, int origin);
    std::int64_t Tell();
    std::int32_t Read(void* buffer, std::uint32_t count);
    // -1 without a file.
    std::int32_t Write(const void* buffer, std::uint32_t count);

private:
    std::shared_ptr<FileInterface> file_;
    int mode_ = 0;
    int kind_ = 0;
};

} // namespace Velto
