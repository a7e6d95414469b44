/*
 * Formats printf-style messages into single lines and hands them to one process-wide stream that
 * is held only weakly. Both log calls first take a strong pointer under the mutex, return at once
 * when there is none, then build a prefix and leave the rest to WriteLine. The mutex covers the
 * pointer, not the write.
 */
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

namespace {

std::shared_ptr<IStreamWriter> CurrentStream() {
    std::lock_guard lock(LogMutex());
    return LogStream().lock();
}

void WriteLine(IStreamWriter& stream, const char* prefix, const char* format, va_list arguments) {
    va_list copy;
    // Measuring the length uses up a va_list, so it runs on a copy and the real formatting still
    // has the original. A three-character message needs a buffer of four for the terminator, which
    // the resize then drops.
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
    line += "\r\n";
    stream.WriteRaw(line);
}

} // namespace

void SoundLog(SoundLogMark mark, int index, int depth, const char* format, ...) {
    std::shared_ptr<IStreamWriter> stream = CurrentStream();
    if (!stream)
        return;
    char prefix[64];
    // Depth 3 pads to six spaces, depth 0 still gives one; a very deep indent is cut at 63
    // characters.
    std::snprintf(prefix, sizeof(prefix), "%c:[%d,%d]%*c ", static_cast<char>(mark), index, depth, depth * 2, ' ');
    va_list arguments;
    va_start(arguments, format);
    WriteLine(*stream, prefix, format, arguments);
    va_end(arguments);
}

void SoundLogLine(SoundLogMark mark, const char* format, ...) {
    std::shared_ptr<IStreamWriter> stream = CurrentStream();
    if (!stream)
        return;
    const char prefix[] = {static_cast<char>(mark), ':', '\0'};
    va_list arguments;
    va_start(arguments, format);
    WriteLine(*stream, prefix, format, arguments);
    va_end(arguments);
}

} // namespace Velto
