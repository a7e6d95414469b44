/*
 * Gives the renderer's resource base classes their live-object counting, layout arithmetic and
 * info text. A vertex layout works out its offsets and stride from a bit mask, and a vertex buffer
 * asks its layout for those figures instead of keeping copies. Buffers, textures and render
 * targets adjust a counter in the current renderer as they are built and destroyed.
 */
#include "Source/LowLevel/renderer_resources.h"

#include "Source/LowLevel/renderer_common.h"
#include "core/string_utils.h"

namespace Velto {

namespace {

// The member pointer picks the counter, so one helper serves every counted kind. With no current
// renderer the change is skipped, so objects can be built or destroyed without one.
void CountObject(int cRendererCommon::*counter, int delta) {
    if (cRendererCommon* renderer = GetCurrentRenderer())
        renderer->*counter += delta;
}

} // namespace

// Takes a single bit, not a mask: 1 | 4 matches no case and gives 0. Since 0 is also a real
// offset, it does not prove that a component is absent.
int cVertexDef::GetOffset(int component) {
    switch (component) {
    case 1: return positionOffset_;
    case 2: return normalOffset_;
    case 4: return diffuseOffset_;
    case 8: return specularOffset_;
    case 16: return texCoordOffset_;
    case 256: case 512: case 768: case 1024: return furtherOffset1_;
    case 4096: case 8192: case 12288: case 16384: return furtherOffset2_;
    default: return 0;
    }
}

void cVertexDef::GetInfo(std::string& text) {
    text += FormatString("VertexDef info :\nVertexType=0x%08X\nPosOffset=%d\nNormalOffset=%d\nDiffuseOffset=%d\n"
                         "CoordsOffset=%d\n",
                         static_cast<unsigned>(vertexType_), positionOffset_, normalOffset_, diffuseOffset_,
                         texCoordOffset_);
}

// For position, diffuse and one coordinate pair (0x15), position lands at 0, diffuse at 12 and the
// coordinates at 16, with a stride of 24.
void cVertexDef::SetVertexType(int vertexType) {
    vertexType_ = vertexType;
    int stride = 0;
    if (vertexType & VertexPosition) {
        positionOffset_ = 0;
        stride = 12;
    }
    if (vertexType & VertexNormal) {
        normalOffset_ = stride;
        stride += 12;
    }
    if (vertexType & VertexDiffuse) {
        diffuseOffset_ = stride;
        stride += 4;
    }
    if (vertexType & VertexSpecular) {
        specularOffset_ = stride;
        stride += 4;
    }
    const int texCoords = vertexType & VertexTexCoordMask;
    if (texCoords == VertexTexCoord1) {
        texCoordOffset_ = stride;
        stride += 8;
    } else if (texCoords == VertexTexCoord2) {
        texCoordOffset_ = stride;
        stride += 16;
    }
    stride_ = stride;
}

cVertexBuffer::cVertexBuffer() { CountObject(&cRendererCommon::liveVertexBufferObjects, 1); }
cVertexBuffer::~cVertexBuffer() { CountObject(&cRendererCommon::liveVertexBufferObjects, -1); }

// A buffer with no layout reports a stride of 0, so callers must not divide by the result
// unchecked.
int cVertexBuffer::GetStride() {
    auto layout = GetVertexDef();
    return layout ? layout->GetStride() : 0;
}

int cVertexBuffer::GetOffset(int component) {
    auto layout = GetVertexDef();
    return layout ? layout->GetOffset(component) : 0;
}

void cVertexBuffer::GetInfo(std::string& text) {
    text += FormatString("VertexBuffer info :\nVertex Count=%d\n", vertexCount_);
}

cIndexBuffer::cIndexBuffer() { CountObject(&cRendererCommon::liveIndexBufferObjects, 1); }
cIndexBuffer::~cIndexBuffer() { CountObject(&cRendererCommon::liveIndexBufferObjects, -1); }

void cIndexBuffer::GetInfo(std::string& text) {
    text += FormatString("IndexBuffer info :\nIndex Count=%d Width=%d\n", indexCount_, indexSize_);
}

cTexture::cTexture() { CountObject(&cRendererCommon::liveTextureObjects, 1); }
cTexture::~cTexture() { CountObject(&cRendererCommon::liveTextureObjects, -1); }

void cTexture::GetInfo(std::string& text) {
    text += FormatString("Texture '%s' info :\nSize=%dx%d Format=%d ARGB=%s RenderTarget=%s\n", name_.c_str(),
                         width_, height_, format_, argb_ ? "yes" : "no", renderTarget_ ? "yes" : "no");
}

cRenderTarget::cRenderTarget() { CountObject(&cRendererCommon::liveRenderTargetObjects, 1); }
cRenderTarget::~cRenderTarget() { CountObject(&cRendererCommon::liveRenderTargetObjects, -1); }

void DeleteRendererResource(IRendererRes* resource) {
    // The delete comes first so that the purge already finds this resource gone.
    delete resource;
    if (cRendererCommon* renderer = GetCurrentRenderer())
        renderer->PurgeDeadResources();
}

} // namespace Velto
