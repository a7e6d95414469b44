/*
 * Sits on top of the null renderer, which goes on caching the states, while the overrides note the
 * calls and copy what a draw would have used. State changes that are not logged show up only
 * through the next draw, whose record is taken at the moment of the call. Buffers set earlier are
 * remembered so that the draw can read its vertices and indices back. The installation object
 * routes new low-level renderers here, and a test reaches the last one made through it.
 */
#pragma once
// A low-level renderer without a device that records what the graphics layer
// asks of it: a log of the frame calls, and per draw a snapshot of the cached
// states the draw relies on, the textures bound per stage by name and the
// vertex bytes of the drawn range. A CGfxRenderer is made over it through the
// renderer's factory hook (RecordingRendererInstallation).
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Source/LowLevel/Null/null_renderer.h"
#include "gfx/gfx_object.h"
#include "gfx/gfx_renderer.h"

namespace Velto::Test {

struct SRecordedDraw {
    int srcBlend = 0, dstBlend = 0, blendOp = 0;
    bool alphaTest = false, zBuffer = false, stage1Enabled = false;
    int alphaFunc = 0;
    int wrapU[2] = {}, wrapV[2] = {};
    // The digit is the texture stage, not the argument: colorArg0 and colorArg1 are the first
    // colour arguments of stages 0 and 1, and alphaArg1 holds both alpha arguments of stage 1.
    int colorArg0 = 0, colorArg1 = 0, alphaArg1[2] = {}, colorOp1 = 0, alphaOp1 = 0;
    color constColor0;
    Matrix4x4 world;
    std::string textures[2];
    int startVertex = 0;
    int primitives = 0;
    // Starts with the vertex at startVertex, so vertices[0] is the first one drawn. Stays empty if
    // the bound buffer has another vertex layout size or could not be locked.
    std::vector<SGfxVertex2D> vertices;
};

// An indexed draw: the states of stages 0 to 3, the indices drawn and the bytes of the
// vertices they may reach.
struct SRecordedIndexedDraw {
    struct SStage {
        bool enabled = false;
        int colorOp = 0, alphaOp = 0, colorArgs[2] = {}, alphaArgs[2] = {};
        int texCoordIndex = 0;
        std::string texture;
    };
    int primitiveType = 0, minIndex = 0, vertexCount = 0, startIndex = 0, primitives = 0;
    int srcBlend = 0, dstBlend = 0, blendOp = 0;
    bool alphaTest = false, alphaBlend = false, zBuffer = false;
    int alphaFunc = 0;
    color constColor0;
    Matrix4x4 world;
    SStage stages[4];
    // Filled from 16-bit index buffers only. The values are kept as they stand in the buffer,
    // without minIndex subtracted.
    std::vector<std::uint16_t> indices;
    int stride = 0;
    // vertexCount vertices from minIndex.
    std::vector<std::uint8_t> vertexBytes;

    // Reads one vertex by the number the indices use. With minIndex 10 and a 28-byte vertex, index
    // 12 lies at byte 56 and needs 84 bytes to be there. If the type's size is not the recorded
    // stride, or the bytes end too early, the result is a zeroed vertex, so a test sees wrong
    // values and not an error.
    template <class Vertex>
    Vertex VertexAt(int absoluteIndex) const {
        Vertex vertex{};
        const std::size_t at = static_cast<std::size_t>(absoluteIndex - minIndex) * sizeof(Vertex);
        if (sizeof(Vertex) == static_cast<std::size_t>(stride) && at + sizeof(Vertex) <= vertexBytes.size())
            std::memcpy(&vertex, vertexBytes.data() + at, sizeof(Vertex));
        return vertex;
    }
};

class RecordingRenderer final : public cNullRenderer {
public:
    bool Init(void* windowData, int width, int height) override {
        calls.push_back("Init");
        // failInit is tested first, so a forced failure never reaches the null renderer's own
        // set-up. The attempt is logged all the same.
        return !failInit && cNullRenderer::Init(windowData, width, height);
    }
    bool GetDisplayModes(std::vector<SDisplayMode>& outModes) override {
        outModes = modes;
        return true;
    }
    bool SetVSync(bool on) override {
        vsync = on;
        return true;
    }
    bool IsVSyncEnabled() override { return vsync; }
    // With padding on, loaded textures are enlarged to powers of two, as on a device without
    // textures of other sizes.
    std::shared_ptr<ITexture> LoadTexture(const std::string& path) override {
        std::shared_ptr<ITexture> texture = cNullRenderer::LoadTexture(path);
        // Noted whether or not the load succeeded, and again for each repeat, so the list shows
        // how often a path was really asked for.
        loads.push_back(path);
        if (!padToPowerOfTwo || !texture)
            return texture;
        // The smallest power of two that is not below the side: 300 becomes 512, and 256 stays
        // 256.
        auto pow2 = [](int side) {
            int result = 1;
            while (result < side)
                result *= 2;
            return result;
        };
        const int width = pow2(texture->GetWidth()), height = pow2(texture->GetHeight());
        // The enlarged texture is blank. Only its size matters here, and the loaded picture is not
        // copied into it.
        const std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
        return CreateTexture(width, height, pixels.data(), TexFormatARGB);
    }
    bool CaptureFrame(int, int) override {
        calls.push_back("CaptureFrame");
        return true;
    }
    bool PaintCapturedFrame() override {
        calls.push_back("PaintCapturedFrame");
        return true;
    }
    bool Shutdown() override {
        calls.push_back("Shutdown");
        return cNullRenderer::Shutdown();
    }
    bool SetVertexBuffer(const std::shared_ptr<IVertexBuffer>& buffer) override {
        // Kept here because the draws read the buffer back; the shared pointer also keeps it alive
        // until another one is set.
        vertexBuffer_ = buffer;
        return cNullRenderer::SetVertexBuffer(buffer);
    }
    bool SetIndexBuffer(const std::shared_ptr<IIndexBuffer>& buffer) override {
        indexBuffer_ = buffer;
        return cNullRenderer::SetIndexBuffer(buffer);
    }
    // Records and draws nothing, and does not call the null renderer. All states are copied now,
    // since the caller may change them straight after for its next draw.
    void RenderIndexed(int primitiveType, int minIndex, int vertexCount, int startIndex,
                       int primitiveCount) override {
        calls.push_back("RenderIndexed");
        SRecordedIndexedDraw draw;
        draw.primitiveType = primitiveType;
        draw.minIndex = minIndex;
        draw.vertexCount = vertexCount;
        draw.startIndex = startIndex;
        draw.primitives = primitiveCount;
        draw.srcBlend = GetSrcBlend();
        draw.dstBlend = GetDstBlend();
        draw.blendOp = GetBlendOp();
        draw.alphaTest = IsAlphaTestEnabled();
        draw.alphaBlend = IsAlphaBlendEnabled();
        draw.alphaFunc = GetAlphaCmpFunc();
        draw.zBuffer = IsZBufferEnabled();
        draw.constColor0 = GetStageConstColor(0);
        draw.world = GetWorldTransform();
        for (int stage = 0; stage < 4; ++stage) {
            SRecordedIndexedDraw::SStage& out = draw.stages[stage];
            out.enabled = IsStageEnabled(stage);
            out.colorOp = GetColorOp(stage);
            out.alphaOp = GetAlphaOp(stage);
            out.colorArgs[0] = GetColorArg(stage, 0);
            out.colorArgs[1] = GetColorArg(stage, 1);
            out.alphaArgs[0] = GetAlphaArg(stage, 0);
            out.alphaArgs[1] = GetAlphaArg(stage, 1);
            out.texCoordIndex = GetTexCoordsIndex(stage);
            if (ITexture* texture = GetStageTexture(stage))
                out.texture = texture->GetName();
        }
        // Three indices for each triangle of a list, two for each primitive of any other type: 10
        // primitives read 30 or 20 indices.
        const int count = primitiveType == PrimTriangleList ? primitiveCount * 3 : primitiveCount * 2;
        if (indexBuffer_ && indexBuffer_->GetIndexSize() == 2)
            if (const std::uint16_t* words = indexBuffer_->Lock16(startIndex, count))
                draw.indices.assign(words, words + count);
        if (vertexBuffer_) {
            draw.stride = vertexBuffer_->GetStride();
            // The range is given in vertices, and the bytes copied are that number times the
            // stride: 4 vertices of 28 bytes make 112.
            if (const void* bytes = vertexBuffer_->Lock(minIndex, vertexCount)) {
                const auto* first = static_cast<const std::uint8_t*>(bytes);
                draw.vertexBytes.assign(first, first + static_cast<std::size_t>(vertexCount) * draw.stride);
            }
        }
        indexedDraws.push_back(std::move(draw));
    }
    std::shared_ptr<IRenderTarget> SetRenderTarget(const std::shared_ptr<IRenderTarget>& target) override {
        // Told apart by identity with the default target. A null target is logged among the
        // texture ones.
        calls.push_back(target && target == GetDefaultRenderTarget() ? "SetRenderTarget window"
                                                                     : "SetRenderTarget texture");
        return cNullRenderer::SetRenderTarget(target);
    }
    bool BeginScene() override {
        calls.push_back("BeginScene");
        return cNullRenderer::BeginScene();
    }
    bool EndScene() override {
        calls.push_back("EndScene");
        return cNullRenderer::EndScene();
    }
    const color* SetClearColor(const color& value) override {
        calls.push_back("SetClearColor");
        return cNullRenderer::SetClearColor(value);
    }
    void SetViewport(int x, int y, int width, int height) override {
        calls.push_back("SetViewport " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(width) +
                        " " + std::to_string(height));
        cNullRenderer::SetViewport(x, y, width, height);
    }
    void Clear(bool clearColor, bool clearDepth) override {
        // The two digits stand for colour and depth, in that order: "Clear 10" clears the colour
        // alone, "Clear 11" both.
        calls.push_back(std::string("Clear ") + (clearColor ? "1" : "0") + (clearDepth ? "1" : "0"));
    }
    const Matrix4x4* SetProjTransform(const Matrix4x4& matrix) override {
        calls.push_back("SetProjTransform");
        return cNullRenderer::SetProjTransform(matrix);
    }
    const Matrix4x4* SetViewTransform(const Matrix4x4& matrix) override {
        calls.push_back("SetViewTransform");
        return cNullRenderer::SetViewTransform(matrix);
    }
    int SetCullMode(int mode) override {
        calls.push_back("SetCullMode " + std::to_string(mode));
        return cNullRenderer::SetCullMode(mode);
    }
    bool SetHalfPixelOffset(bool on) override {
        calls.push_back(std::string("SetHalfPixelOffset ") + (on ? "1" : "0"));
        // Returns the former setting so that a caller can put it back after its own drawing.
        const bool previous = halfPixel_;
        halfPixel_ = on;
        return previous;
    }
    bool EnableConstantTint(bool on) override {
        calls.push_back(std::string("EnableConstantTint ") + (on ? "1" : "0"));
        return cNullRenderer::EnableConstantTint(on);
    }
    void Render(int primitiveType, int startVertex, int primitiveCount) override {
        calls.push_back("Render");
        SRecordedDraw draw;
        draw.srcBlend = GetSrcBlend();
        draw.dstBlend = GetDstBlend();
        draw.blendOp = GetBlendOp();
        draw.alphaTest = IsAlphaTestEnabled();
        draw.alphaFunc = GetAlphaCmpFunc();
        draw.zBuffer = IsZBufferEnabled();
        draw.stage1Enabled = IsStageEnabled(1);
        for (int stage = 0; stage < 2; ++stage) {
            draw.wrapU[stage] = GetTextureWrapU(stage);
            draw.wrapV[stage] = GetTextureWrapV(stage);
            if (ITexture* texture = GetStageTexture(stage))
                draw.textures[stage] = texture->GetName();
        }
        draw.colorArg0 = GetColorArg(0, 0);
        draw.colorArg1 = GetColorArg(1, 0);
        draw.alphaArg1[0] = GetAlphaArg(1, 0);
        draw.alphaArg1[1] = GetAlphaArg(1, 1);
        draw.colorOp1 = GetColorOp(1);
        draw.alphaOp1 = GetAlphaOp(1);
        draw.constColor0 = GetStageConstColor(0);
        draw.world = GetWorldTransform();
        draw.startVertex = startVertex;
        draw.primitives = primitiveCount;
        const int count = primitiveType == PrimTriangleList ? primitiveCount * 3 : primitiveCount * 2;
        // The bytes are taken as SGfxVertex2D only if the stride agrees; with any other layout the
        // draw is still recorded, without vertices.
        if (vertexBuffer_ && vertexBuffer_->GetStride() == static_cast<int>(sizeof(SGfxVertex2D)))
            if (const void* bytes = vertexBuffer_->Lock(startVertex, count)) {
                draw.vertices.resize(static_cast<std::size_t>(count));
                std::memcpy(draw.vertices.data(), bytes, draw.vertices.size() * sizeof(SGfxVertex2D));
            }
        draws.push_back(std::move(draw));
    }

    // The calls between two markers, without the ones the test does not follow.
    std::vector<std::string> calls;
    std::vector<SRecordedDraw> draws;
    std::vector<SRecordedIndexedDraw> indexedDraws;
    bool failInit = false;
    bool vsync = false;
    // Read at each load, so switching it affects later loads and leaves textures already handed
    // out as they are.
    bool padToPowerOfTwo = false;
    std::vector<std::string> loads;
    std::vector<SDisplayMode> modes;

private:
    std::shared_ptr<IVertexBuffer> vertexBuffer_;
    std::shared_ptr<IIndexBuffer> indexBuffer_;
    bool halfPixel_ = false;
};

// The renderers the factory hook hands out while it is installed, newest last.
inline std::vector<std::weak_ptr<RecordingRenderer>>& MadeRecordingRenderers() {
    // One list for the whole program, since a static inside an inline function is shared by every
    // file that includes it. It holds weak pointers, so it does not prolong a renderer's life.
    static std::vector<std::weak_ptr<RecordingRenderer>> made;
    return made;
}

// Type -1 (255 at the factory) gives a plain null renderer, any other type a recording one.
class RecordingRendererInstallation {
public:
    RecordingRendererInstallation() {
        // Entries left from before are dropped, so Latest can only return a renderer made under
        // this installation.
        MadeRecordingRenderers().clear();
        CGfxRenderer::SetLowLevelFactory([](int type) -> std::shared_ptr<IRenderer> {
            if (type == 255)
                return std::make_shared<cNullRenderer>();
            // The hook captures nothing and files its renderers in the shared list, so it does not
            // depend on this object's address.
            auto renderer = std::make_shared<RecordingRenderer>();
            MadeRecordingRenderers().push_back(renderer);
            return renderer;
        });
    }
    ~RecordingRendererInstallation() {
        // The hook goes first so that nothing can be added to the list after it is emptied.
        // Renderers still owned elsewhere live on.
        CGfxRenderer::SetLowLevelFactory(nullptr);
        MadeRecordingRenderers().clear();
    }
    RecordingRendererInstallation(const RecordingRendererInstallation&) = delete;
    RecordingRendererInstallation& operator=(const RecordingRendererInstallation&) = delete;

    std::shared_ptr<RecordingRenderer> Latest() const {
        // Null if none was made yet, and also if the newest has been destroyed; an older one that
        // is still alive is not returned in its place.
        return MadeRecordingRenderers().empty() ? nullptr : MadeRecordingRenderers().back().lock();
    }
};

} // namespace Velto::Test
