#pragma once
// Replay scripts: one input event per line, "<tick> <verb> <arguments>", ticks never going
// back, '#' starting a comment. Coordinates are client pixels of the game window.
#include <string>
#include <vector>

namespace Velto {

enum class EReplayVerb { Move, Press, Release, Wheel, Key, KeyUp, Text, Capture, End };

struct SReplayEvent {
    int tick = 0;
    EReplayVerb verb = EReplayVerb::End;
    int x = 0;
    int y = 0;
    // SDL's numbers: 1 left, 3 right.
    int button = 0;
    int wheel = 0;
    // The key name, the text or the capture name.
    std::string text;
    int line = 0;
};

struct SReplayScript {
    std::vector<SReplayEvent> events;
};

// False with "<file>:<line>: <reason>" (or "<file>: <reason>") in outError.
bool ParseReplayScript(const std::string& text, const std::string& fileName, SReplayScript& outScript,
                       std::string& outError);

} // namespace Velto
