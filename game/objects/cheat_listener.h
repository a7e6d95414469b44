#pragma once
// What a scene object implements to react to a tester's cheat text that no scene node
// answers: the project offers the text to every object of the current content's scenes.
#include <string>

namespace Velto {

class ICheatListener {
public:
    virtual ~ICheatListener() = default;
    virtual void OnCheat(const std::string& text) = 0;
};

} // namespace Velto
