#pragma once
// The fixed-function texture stages, lighting and alpha test as GLSL programs: one
// program per distinct stage setup, made on first use and kept.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/d3d9/gl_functions.h"

namespace Velto {

inline constexpr int kGlStageCount = 8;

// Attribute slots every program binds.
enum EGlAttribute : GLuint { AttribPosition = 0, AttribDiffuse = 1, AttribTexCoord0 = 2, AttribTexCoord1 = 3 };

struct SGlStageSetup {
    std::uint32_t colorOp = 0;
    std::uint32_t colorArgs[2] = {};
    std::uint32_t alphaOp = 0;
    std::uint32_t alphaArgs[2] = {};
    std::uint32_t texCoordIndex = 0;
};

struct SGlProgramKey {
    // Stages before the first disabled colour operation.
    int activeStages = 0;
    SGlStageSetup stages[kGlStageCount];
    bool lighting = false;
    // A D3DCMPFUNC value; 0 when the alpha test is off.
    std::uint32_t alphaFunc = 0;

    std::string Encode() const;
};

struct SGlProgram {
    GLuint id = 0;
    GLint mvp = -1;
    GLint pixelOffset = -1;
    GLint lighting = -1;
    GLint ambient = -1;
    GLint materialAmbient = -1;
    GLint materialEmissive = -1;
    GLint constants = -1;
    GLint alphaRef = -1;
    // Versions of the device's uniform groups last loaded into this program.
    std::uint64_t transformVersion = 0;
    std::uint64_t viewportVersion = 0;
    std::uint64_t lightVersion = 0;
    std::uint64_t constantVersion = 0;
    std::uint64_t alphaRefVersion = 0;
};

std::string BuildVertexShaderSource();
std::string BuildFragmentShaderSource(const SGlProgramKey& key);

class GlProgramCache {
public:
    ~GlProgramCache();
    // Null when the program does not build (logged once per key to stderr).
    SGlProgram* Get(const SGlProgramKey& key);
    // Drops every program; the context must be current.
    void Clear();

private:
    std::unordered_map<std::string, SGlProgram> programs_;
    GLuint vertexShader_ = 0;
};

} // namespace Velto
