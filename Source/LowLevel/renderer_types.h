#pragma once
// Values that cross the low-level renderer interface: enumerations, vertex-type
// bits, texture format words, matrices, display modes and the statistics record.
#include <cstdint>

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

} // namespace Velto
