#pragma once
// What widgets ask of the project, which lives in a higher layer; the game installs the
// implementation. Without a hook the game resolution is 1024 x 768, as before a project exists.
#include <cstdint>

namespace Velto {

struct SGameResolution {
    std::int32_t width = 1024;
    std::int32_t height = 768;
};

class IWidgetsProjectHook {
public:
    virtual ~IWidgetsProjectHook() = default;
    virtual SGameResolution GetGameResolution() = 0;
};

// Installed once at start-up; null removes it.
void SetWidgetsProjectHook(IWidgetsProjectHook* hook);
IWidgetsProjectHook* GetWidgetsProjectHook();
// The hook's answer, or the default without one.
SGameResolution GetWidgetsGameResolution();

} // namespace Velto
