/*
 * Turns one table of type and name pairs into function pointers in Velto::Gl, so a call written
 * Gl::BindTexture(...) goes through the pointer of that name. The table is applied here to declare
 * the pointers, then twice in gl_functions.cpp, to define them as null and to fill them in
 * LoadFunctions. They are globals shared by the whole process and stay null until LoadFunctions
 * runs, so it has to run, with a context current, before the first call through one of them. After
 * it returns false at least one pointer is null.
 */
#pragma once
// The OpenGL 3.3 core functions the device calls, loaded through SDL once a
// context is current. Types and constants come from the system's GL headers.
#include <GL/glcorearb.h>

namespace Velto::Gl {

// Each X(type, name) line becomes whatever the macro passed as X makes of it. For
// X(PFNGLCLEARPROC, Clear) the three uses give an extern declaration of Clear, a definition of
// Clear set to nullptr, and a lookup of "glClear". The name therefore stands without its gl
// prefix, which the loader adds. Nothing separates the entries, so the macro passed in must end
// its own statement. One line added here reaches all three uses. Its type must be the one for that
// very function: the loader's reinterpret_cast accepts a mismatched pair without a word.
#define VELTO_GL_FUNCTIONS(X)                                                                     \
    X(PFNGLGETSTRINGPROC, GetString)                                                              \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                                                          \
    X(PFNGLGETERRORPROC, GetError)                                                                \
    X(PFNGLENABLEPROC, Enable)                                                                    \
    X(PFNGLDISABLEPROC, Disable)                                                                  \
    X(PFNGLVIEWPORTPROC, Viewport)                                                                \
    X(PFNGLSCISSORPROC, Scissor)                                                                  \
    X(PFNGLCLEARCOLORPROC, ClearColor)                                                            \
    X(PFNGLCLEARPROC, Clear)                                                                      \
    X(PFNGLBLENDFUNCPROC, BlendFunc)                                                              \
    X(PFNGLBLENDEQUATIONPROC, BlendEquation)                                                      \
    X(PFNGLBLENDCOLORPROC, BlendColor)                                                            \
    X(PFNGLCULLFACEPROC, CullFace)                                                                \
    X(PFNGLPOLYGONMODEPROC, PolygonMode)                                                          \
    X(PFNGLFINISHPROC, Finish)                                                                    \
    X(PFNGLGENTEXTURESPROC, GenTextures)                                                          \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                                                    \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                                                          \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                                      \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                                            \
    X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                                                      \
    X(PFNGLCOMPRESSEDTEXIMAGE2DPROC, CompressedTexImage2D)                                        \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                                                      \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                                                          \
    X(PFNGLREADPIXELSPROC, ReadPixels)                                                            \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                                                  \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                                            \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                                                  \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)                                        \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)                                    \
    X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)                                                  \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                                                            \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                                      \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                                                            \
    X(PFNGLBUFFERDATAPROC, BufferData)                                                            \
    X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                                                      \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                                                  \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                                            \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                                                  \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)                                  \
    X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, DisableVertexAttribArray)                                \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                                          \
    X(PFNGLVERTEXATTRIB4FPROC, VertexAttrib4f)                                                    \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                                                            \
    X(PFNGLDRAWELEMENTSPROC, DrawElements)                                                        \
    X(PFNGLCREATESHADERPROC, CreateShader)                                                        \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                                                        \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                                                      \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                                                          \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                                                \
    X(PFNGLDELETESHADERPROC, DeleteShader)                                                        \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                                      \
    X(PFNGLATTACHSHADERPROC, AttachShader)                                                        \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)                                            \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                                                          \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                                        \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                                              \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                                                            \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                                                      \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                                            \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                                                              \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                                                              \
    X(PFNGLUNIFORM2FPROC, Uniform2f)                                                              \
    X(PFNGLUNIFORM4FVPROC, Uniform4fv)                                                            \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                                                \
    X(PFNGLGENSAMPLERSPROC, GenSamplers)                                                          \
    X(PFNGLDELETESAMPLERSPROC, DeleteSamplers)                                                    \
    X(PFNGLBINDSAMPLERPROC, BindSampler)                                                          \
    X(PFNGLSAMPLERPARAMETERIPROC, SamplerParameteri)                                              \
    X(PFNGLFLUSHPROC, Flush)                                                                      \
    X(PFNGLFENCESYNCPROC, FenceSync)                                                              \
    X(PFNGLCLIENTWAITSYNCPROC, ClientWaitSync)                                                    \
    X(PFNGLDELETESYNCPROC, DeleteSync)

// The extern matters because this header can be included by many source files: without it each
// would define its own copy of every pointer and the link would fail on duplicates. The single
// definitions sit in gl_functions.cpp. This helper macro is undefined right after use so that it
// does not leak into including files, while VELTO_GL_FUNCTIONS has to stay defined for
// gl_functions.cpp to expand it again.
#define VELTO_GL_DECLARE(type, name) extern type name;
// The namespace keeps short names such as Enable, Clear, Finish and Flush apart from other
// functions, so callers write the Gl:: prefix. These are plain variables, not functions:
// LoadFunctions assigns them, and a call through one that is still null is undefined behaviour,
// with no check on the way. Loading again overwrites every pointer with what SDL returns at that
// time.
VELTO_GL_FUNCTIONS(VELTO_GL_DECLARE)
#undef VELTO_GL_DECLARE

// Loads every entry for the current context; false when one is missing.
bool LoadFunctions();

} // namespace Velto::Gl
