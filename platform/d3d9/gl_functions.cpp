/*
 * Defines the function pointers as null and fills each through SDL by its gl-prefixed name; one
 * missing name makes LoadFunctions return false, though the remaining entries are still looked up.
 */
#include "platform/d3d9/gl_functions.h"

#include <SDL2/SDL.h>

namespace Velto::Gl {

#define VELTO_GL_DEFINE(type, name) type name = nullptr;
VELTO_GL_FUNCTIONS(VELTO_GL_DEFINE)
#undef VELTO_GL_DEFINE

bool LoadFunctions() {
    bool complete = true;
#define VELTO_GL_LOAD(type, name)                                                   \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));               \
    complete = complete && name != nullptr;
    VELTO_GL_FUNCTIONS(VELTO_GL_LOAD)
#undef VELTO_GL_LOAD
    return complete;
}

} // namespace Velto::Gl
