/*
 * Turns Direct3D 9 texture-stage settings into GLSL programs and keeps the linked results. A
 * program key holds what is fixed in a program: the active stages, the lighting switch and the
 * alpha comparison. Its encoded bytes look up the cache; on a miss, a fragment shader is written
 * as text for that key, compiled, and linked with one vertex shader shared by all programs. Values
 * that change more often, such as matrices and colours, stay uniforms, whose locations are stored
 * beside the program name. Lookups and clearing need the GL context current.
 */
#include "platform/d3d9/gl_fixed_function.h"

#include <cstdio>
#include <vector>

#include "platform/d3d9/d3d9.h"

namespace Velto {
namespace {

// Only the low four bits select the source. The stage number picks the texel variable and the
// constant, so stage 1's texture gives "texel1.rgb". In stage 0 "current" equals "diffuse",
// because main starts it that way.
std::string ArgumentText(std::uint32_t argument, int stage, const char* component) {
    std::string base;
    switch (argument & 0xF) {
    case D3DTA_DIFFUSE:
        base = "diffuse";
        break;
    case D3DTA_CURRENT:
        base = "current";
        break;
    case D3DTA_TEXTURE:
        base = "texel" + std::to_string(stage);
        break;
    case D3DTA_CONSTANT:
        base = "u_constant[" + std::to_string(stage) + "]";
        break;
    default:
        base = "current";
        break;
    }
    return base + "." + component;
}

// Sums and differences are clamped at each stage, since the next stage must start from 0 to 1; a
// product of two such values stays in range by itself. Ops not listed become a modulate.
std::string OperationText(std::uint32_t op, const std::string& first, const std::string& second) {
    switch (op) {
    case D3DTOP_SELECTARG1:
        return first;
    case D3DTOP_SELECTARG2:
        return second;
    case D3DTOP_ADD:
        return "clamp(" + first + " + " + second + ", 0.0, 1.0)";
    case D3DTOP_SUBTRACT:
        return "clamp(" + first + " - " + second + ", 0.0, 1.0)";
    case D3DTOP_MODULATE:
    default:
        return first + " * " + second;
    }
}

// Decides whether the stage's texel variable is declared, so it must cover each argument that can
// reach the generated text. Alpha arguments count only while the alpha op is enabled; otherwise
// they are not written out.
bool UsesTexture(const SGlStageSetup& stage, bool alphaToo) {
    auto isTexture = [](std::uint32_t a) { return (a & 0xF) == D3DTA_TEXTURE; };
    bool colour = isTexture(stage.colorArgs[0]) || isTexture(stage.colorArgs[1]);
    bool alpha = alphaToo && (isTexture(stage.alphaArgs[0]) || isTexture(stage.alphaArgs[1]));
    return colour || alpha;
}

// Gives the condition for a pixel to pass; the caller negates it to discard. Equality works
// because alpha has been rounded to a whole number first, so the reference must be on the same 0
// to 255 scale.
const char* CompareText(std::uint32_t func) {
    switch (func) {
    case D3DCMP_NEVER:
        return "false";
    case D3DCMP_LESS:
        return "alpha < u_alphaRef";
    case D3DCMP_EQUAL:
        return "alpha == u_alphaRef";
    case D3DCMP_LESSEQUAL:
        return "alpha <= u_alphaRef";
    case D3DCMP_GREATER:
        return "alpha > u_alphaRef";
    case D3DCMP_NOTEQUAL:
        return "alpha != u_alphaRef";
    case D3DCMP_GREATEREQUAL:
        return "alpha >= u_alphaRef";
    default:
        return "true";
    }
}

// Returns 0 after printing the log and the whole source, as generated text exists nowhere else to
// look at.
GLuint Compile(GLenum type, const std::string& source) {
    GLuint shader = Gl::CreateShader(type);
    const char* text = source.c_str();
    Gl::ShaderSource(shader, 1, &text, nullptr);
    Gl::CompileShader(shader);
    GLint ok = 0;
    Gl::GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        Gl::GetShaderInfoLog(shader, sizeof(log), nullptr, log);
        std::fprintf(stderr, "d3d9 layer: shader does not compile: %s\n%s\n", log, source.c_str());
        Gl::DeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

namespace {

// Three bytes for the program, then seven for each active stage: two stages make 17 bytes.
// Settings of inactive stages are left out, so they cannot split the cache. Anything new that
// changes the generated source or is set once at link time must be added here, or two different
// programs would share an entry.
void EncodeProgramKey(const SGlProgramKey& program, std::string& key) {
    key.clear();
    key.reserve(4 + program.activeStages * 7);
    key.push_back(static_cast<char>(program.activeStages));
    key.push_back(program.lighting ? 1 : 0);
    key.push_back(static_cast<char>(program.alphaFunc));
    for (int s = 0; s < program.activeStages; ++s) {
        const SGlStageSetup& stage = program.stages[s];
        for (std::uint32_t v : {stage.colorOp, stage.colorArgs[0], stage.colorArgs[1], stage.alphaOp,
                                stage.alphaArgs[0], stage.alphaArgs[1], stage.texCoordIndex})
            key.push_back(static_cast<char>(v & 0xFF));
    }
}

} // namespace

std::string SGlProgramKey::Encode() const {
    std::string key;
    EncodeProgramKey(*this, key);
    return key;
}

// Depth is remapped as well: D3D9 clips z to 0..w and GL to -w..w, so z = 1 with w = 4 becomes -2,
// or -0.5 after the divide. The pixel offset is multiplied by w so that the divide leaves it the
// same at every depth. Lighting has no light sources, just ambient and emissive colour, and keeps
// the vertex alpha.
std::string BuildVertexShaderSource() {
    // D3D9 samples pixels at their integer corners and GL at their centres, and our
    // targets keep D3D9's top row first: the shift and the flip make the picture
    // land where D3D9 would put it.
    return R"(#version 330 core
in vec3 a_position;
in vec4 a_diffuse;
in vec2 a_texCoord0;
in vec2 a_texCoord1;
uniform mat4 u_mvp;
uniform vec2 u_pixelOffset;
uniform int u_lighting;
uniform vec4 u_ambient;
uniform vec4 u_materialAmbient;
uniform vec4 u_materialEmissive;
out vec4 v_diffuse;
out vec2 v_texCoord0;
out vec2 v_texCoord1;
void main() {
    vec4 p = u_mvp * vec4(a_position, 1.0);
    gl_Position = vec4(p.x + p.w * u_pixelOffset.x, -p.y + p.w * u_pixelOffset.y, 2.0 * p.z - p.w, p.w);
    if (u_lighting != 0)
        v_diffuse = vec4(clamp(u_ambient.rgb * u_materialAmbient.rgb + u_materialEmissive.rgb, 0.0, 1.0), a_diffuse.a);
    else
        v_diffuse = a_diffuse;
    v_texCoord0 = a_texCoord0;
    v_texCoord1 = a_texCoord1;
}
)";
}

std::string BuildFragmentShaderSource(const SGlProgramKey& key) {
    std::string s = "#version 330 core\nin vec4 v_diffuse;\nin vec2 v_texCoord0;\nin vec2 v_texCoord1;\n"
                    "uniform vec4 u_constant[8];\nuniform float u_alphaRef;\nout vec4 o_color;\n";
    for (int i = 0; i < key.activeStages; ++i)
        s += "uniform sampler2D u_texture" + std::to_string(i) + ";\n";
    // With no active stages the vertex colour passes straight through.
    s += "void main() {\n    vec4 diffuse = v_diffuse;\n    vec4 current = diffuse;\n";
    for (int i = 0; i < key.activeStages; ++i) {
        const SGlStageSetup& stage = key.stages[i];
        std::string n = std::to_string(i);
        bool alphaEnabled = stage.alphaOp != D3DTOP_DISABLE;
        if (UsesTexture(stage, alphaEnabled)) {
            // The low 16 bits hold the coordinate set; any set other than 1 reads set 0.
            const char* coords = (stage.texCoordIndex & 0xFFFF) == 1 ? "v_texCoord1" : "v_texCoord0";
            s += "    vec4 texel" + n + " = texture(u_texture" + n + ", " + coords + ");\n";
        }
        std::string colour = OperationText(stage.colorOp, ArgumentText(stage.colorArgs[0], i, "rgb"),
                                           ArgumentText(stage.colorArgs[1], i, "rgb"));
        std::string alpha = alphaEnabled ? OperationText(stage.alphaOp, ArgumentText(stage.alphaArgs[0], i, "a"),
                                                         ArgumentText(stage.alphaArgs[1], i, "a"))
                                         : "current.a";
        // Colour and alpha go into one assignment, so both read the previous stage's result. A
        // texture-times-diffuse stage 0 with alpha disabled gives "current = vec4(texel0.rgb *
        // diffuse.rgb, current.a);".
        s += "    current = vec4(" + colour + ", " + alpha + ");\n";
    }
    // Zero means no alpha test. Otherwise alpha is rounded to 8-bit steps before comparing: 0.5
    // becomes floor(127.5 + 0.5) = 128, which fails "greater" against a reference of 128.
    if (key.alphaFunc) {
        s += "    float alpha = floor(clamp(current.a, 0.0, 1.0) * 255.0 + 0.5);\n";
        s += std::string("    if (!(") + CompareText(key.alphaFunc) + ")) discard;\n";
    }
    s += "    o_color = current;\n}\n";
    return s;
}

// Makes no GL calls; Clear must run first, while the context is still current, to free the GL
// names.
GlProgramCache::~GlProgramCache() = default;

SGlProgram* GlProgramCache::Get(const SGlProgramKey& key) {
    // Looked up on every draw: the key is encoded into storage kept for the next one.
    thread_local std::string encoded;
    EncodeProgramKey(key, encoded);
    auto found = programs_.find(encoded);
    if (found != programs_.end())
        return found->second.id ? &found->second : nullptr;
    // The entry is made before compiling. If a step below fails, its id stays 0 and later lookups
    // return null at once, without compiling and logging again on every draw.
    SGlProgram& program = programs_[encoded];
    if (!vertexShader_)
        vertexShader_ = Compile(GL_VERTEX_SHADER, BuildVertexShaderSource());
    GLuint fragment = Compile(GL_FRAGMENT_SHADER, BuildFragmentShaderSource(key));
    if (!vertexShader_ || !fragment)
        return nullptr;
    GLuint id = Gl::CreateProgram();
    Gl::AttachShader(id, vertexShader_);
    Gl::AttachShader(id, fragment);
    // Locations take effect at linking, so they are bound before it. Every program gets the same
    // slots, which lets one vertex layout serve them all.
    Gl::BindAttribLocation(id, AttribPosition, "a_position");
    Gl::BindAttribLocation(id, AttribDiffuse, "a_diffuse");
    Gl::BindAttribLocation(id, AttribTexCoord0, "a_texCoord0");
    Gl::BindAttribLocation(id, AttribTexCoord1, "a_texCoord1");
    Gl::LinkProgram(id);
    // GL keeps an attached shader until its program goes, so this leaves the fragment shader's
    // lifetime to the program.
    Gl::DeleteShader(fragment);
    GLint linked = 0;
    Gl::GetProgramiv(id, GL_LINK_STATUS, &linked);
    if (!linked) {
        char log[1024] = {};
        Gl::GetProgramInfoLog(id, sizeof(log), nullptr, log);
        std::fprintf(stderr, "d3d9 layer: program does not link: %s\n", log);
        Gl::DeleteProgram(id);
        return nullptr;
    }
    program.id = id;
    // A uniform the linker dropped has location -1, which GL ignores when it is set; u_alphaRef is
    // one when there is no alpha test.
    program.mvp = Gl::GetUniformLocation(id, "u_mvp");
    program.pixelOffset = Gl::GetUniformLocation(id, "u_pixelOffset");
    program.lighting = Gl::GetUniformLocation(id, "u_lighting");
    program.ambient = Gl::GetUniformLocation(id, "u_ambient");
    program.materialAmbient = Gl::GetUniformLocation(id, "u_materialAmbient");
    program.materialEmissive = Gl::GetUniformLocation(id, "u_materialEmissive");
    program.constants = Gl::GetUniformLocation(id, "u_constant");
    program.alphaRef = Gl::GetUniformLocation(id, "u_alphaRef");
    // Uniform calls act on the program in use. The new program stays in use afterwards, but a
    // cache hit binds nothing, so callers must bind the result themselves.
    Gl::UseProgram(id);
    for (int i = 0; i < key.activeStages; ++i) {
        std::string name = "u_texture" + std::to_string(i);
        // Stage i samples texture unit i. This and the lighting switch are stored in the program,
        // so setting them once is enough.
        Gl::Uniform1i(Gl::GetUniformLocation(id, name.c_str()), i);
    }
    Gl::Uniform1i(program.lighting, key.lighting ? 1 : 0);
    return &program;
}

// Pointers returned by Get are dead after this. Zeroing the vertex shader makes the next Get
// compile it again.
void GlProgramCache::Clear() {
    for (auto& [key, program] : programs_)
        if (program.id)
            Gl::DeleteProgram(program.id);
    programs_.clear();
    if (vertexShader_)
        Gl::DeleteShader(vertexShader_);
    vertexShader_ = 0;
}

} // namespace Velto
