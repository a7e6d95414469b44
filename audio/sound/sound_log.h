#pragma once
// The debug log of the sound tree: one line per call, written to the log
// stream the sound manager gives it; nothing is written without one.
#include <memory>

namespace Velto {

class IStreamWriter;

// Marks in front of a line: information, error, and the start of a copy.
enum class SoundLogMark : char { Info = 'I', Error = 'E', Start = 'W' };

// "<mark>:[index,depth]" indented by the depth, then the message and "\r\n".
void SoundLog(SoundLogMark mark, int index, int depth, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

// A line about no node of the tree: "<mark>:" then the message and "\r\n".
void SoundLogLine(SoundLogMark mark, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Returns the previous stream.
std::weak_ptr<IStreamWriter> SetSoundLogStream(std::weak_ptr<IStreamWriter> stream);

} // namespace Velto
