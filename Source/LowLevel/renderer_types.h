#pragma once
// Values that cross the low-level renderer interface: enumerations, vertex-type
// bits, texture format words, matrices, display modes, the statistics record and the
// states an object's draw puts back.
#include <cstdint>

#include "core/math_types.h"

namespace Velto {

enum EBlendFactor : int {
    BlendZero = 0, BlendOne = 1, BlendSrcColor = 2, BlendInvSrcColor = 3, BlendSrcAlpha = 4,
    BlendInvSrcAlpha = 5, BlendDestAlpha = 6, BlendInvDestAlpha = 7, BlendDestColor = 8,
    BlendInvDestColor = 9, BlendFactor = 10, BlendInvFactor = 11,
};
enum EBlendOp : int { BlendOpAdd = 0, BlendOpSubtract = 1, BlendOpRevSubtract = 2, BlendOpMin = 3, BlendOpMax = 4 };
enum EDrawMode : int { DrawPoints = 0, DrawWireframe = 1, DrawSolid = 2 };
enum ECullMode : int { CullClockwise = 0, CullCounterClockwise = 1, CullNone = 2 };
enum ECompareFunc : int {
    CmpNever = 0, CmpLess = 1, CmpEqual = 2, CmpLessEqual = 3, CmpGreater = 4, CmpNotEqual = 5,
    CmpGreaterEqual = 6, CmpAlways = 7,
};
enum ETextureWrap : int { WrapRepeat = 0, WrapClamp = 1 };
enum ETextureFilter : int { FilterNone = 0, FilterPoint = 1, FilterLinear = 2 };
enum EStageOp : int { StageModulate = 0, StageAdd = 1, StageSubtract = 2, StageSelectArg1 = 3, StageSelectArg2 = 4 };
enum EStageArg : int { ArgCurrent = 0, ArgTexture = 1, ArgConstant = 2, ArgDiffuse = 3 };
enum EPrimitiveType : int { PrimTriangleList = 1, PrimLineList = 2 };
enum ERendererType : int { RendererNull = -1, RendererDirect3D9 = 0 };
enum EResourceType : int {
    ResIndexBuffer = 1, ResVertexBuffer = 2, ResTexture = 3, ResRenderWindow = 4, ResRenderTexture = 5,
    ResVertexDef = 6,
};

// Vertex-type bits, in the order a layout places the elements.
enum EVertexBits : int {
    VertexPosition = 0x1, VertexNormal = 0x2, VertexDiffuse = 0x4, VertexSpecular = 0x8,
    VertexTexCoordMask = 0xF0, VertexTexCoord1 = 0x10, VertexTexCoord2 = 0x20,
};

// Texture format words.
enum ETextureFormat : int {
    TexFormatARGB = 0, TexFormatA8 = 2, TexFormatDXT1 = 3, TexFormatDXT3 = 5, TexFormatDXT5 = 7,
};

inline constexpr int kMaxTextureStages = 8;

// Row-major, for row vectors: translation in the fourth row.
struct Matrix4x4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};
bool MatrixEquals(const Matrix4x4& a, const Matrix4x4& b);

struct SDisplayMode {
    std::uint16_t adapter = 0;
    std::uint16_t refreshRate = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// 49 words; the graphics layer prints 1 to 12, 47 and 48.
struct SRendererStatistics {
    std::uint32_t flags = 0;
    std::uint32_t texturesUsed = 0;
    std::uint32_t textureBytesUsed = 0;
    std::uint32_t liveTextures = 0;
    std::uint32_t liveTextureBytes = 0;
    std::uint32_t vertexBuffersUsed = 0;
    std::uint32_t vertexBufferBytesUsed = 0;
    std::uint32_t liveVertexBuffers = 0;
    std::uint32_t liveVertexBufferBytes = 0;
    std::uint32_t indexBuffersUsed = 0;
    std::uint32_t indexBufferBytesUsed = 0;
    std::uint32_t liveIndexBuffers = 0;
    std::uint32_t liveIndexBufferBytes = 0;
    std::uint32_t unused[33] = {};
    std::uint32_t textureBudget = 0;
    std::uint32_t cacheBytes = 0;
    std::uint32_t cacheCount = 0;
};
static_assert(sizeof(SRendererStatistics) == 49 * 4);

// The states a 2D object's draw sets and afterwards puts back, so that it leaves the
// renderer as it found it.
struct SObjectDrawStates {
    bool zBuffer = false;
    bool alphaTest = false;
    int alphaFunc = 0;
    float alphaRef = 0.0f;
    int srcBlend = 0, dstBlend = 0, blendOp = 0;
    int colorArg0 = 0, colorArg1 = 0, alphaArg1First = 0, alphaArg1Second = 0, colorOp1 = 0, alphaOp1 = 0;
    color constColor0{};
    // An image's own extra states.
    bool extended = false;
    int alphaArg0 = 0, colorOp0 = 0, alphaOp0 = 0, wrapU0 = 0, wrapV0 = 0, wrapU1 = 0, wrapV1 = 0;
};

} // namespace Velto
