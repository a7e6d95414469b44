#include "audio/sound/sound_log.h"

#include "io/stream_writer.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

namespace Velto {

namespace {

std::mutex& LogMutex() {
    static std::mutex mutex;
    return mutex;
}

std::weak_ptr<IStreamWriter>& LogStream() {
    static std::weak_ptr<IStreamWriter> stream;
    return stream;
}

} // namespace

std::weak_ptr<IStreamWriter> SetSoundLogStream(std::weak_ptr<IStreamWriter> stream) {
    std::lock_guard lock(LogMutex());
    std::weak_ptr<IStreamWriter> previous = std::move(LogStream());
    LogStream() = std::move(stream);
    return previous;
}

void SoundLog(SoundLogMark mark, int index, int depth, const char* format, ...) {
    std::shared_ptr<IStreamWriter> stream;
    {
        std::lock_guard lock(LogMutex());
        stream = LogStream().lock();
    }
    if (!stream)
        return;
    char prefix[64];
    std::snprintf(prefix, sizeof(prefix), "%c:[%d,%d]%*c ", static_cast<char>(mark), index, depth, depth * 2, ' ');
    va_list arguments;
    va_start(arguments, format);
    va_list copy;
    va_copy(copy, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line(prefix);
    if (length > 0) {
        std::string message(static_cast<std::size_t>(length) + 1, '\0');
        std::vsnprintf(message.data(), message.size(), format, arguments);
        message.resize(static_cast<std::size_t>(length));
        line += message;
    }
    va_end(arguments);
    line += "\r\n";
    stream->WriteRaw(line);
}

} // namespace Velto
