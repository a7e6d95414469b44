/*
 * Implements the renderer interface without drawing: Init sets fixed capabilities and transforms,
 * makes a default window and then becomes the current renderer. Buffers, targets and textures
 * follow one path: build the object with a custom deleter, let its Create or Load succeed, then
 * enter it in the live list and, for textures, under a name. Init has to come first, since buffers
 * and windows refuse creation unless a null renderer is current.
 */
#include "Source/LowLevel/Null/null_renderer.h"

#include "Source/LowLevel/Null/null_resources.h"
#include "Source/LowLevel/Null/null_texture.h"
#include "Source/LowLevel/renderer_utils.h"
#include "core/log.h"

namespace Velto {

cNullRenderer::~cNullRenderer() {
    cNullRenderer::Shutdown();
}

bool cNullRenderer::Init(void*, int width, int height) {
    maxTextureSize_ = 16384;
    npotSupported_ = true;
    hardwareTnL_ = true;
    lowResCursor_ = true;
    colorCursor_ = true;
    vsyncSupported_ = true;
    stageCount_ = 8;
    Matrix4x4 projection;
    // A zero height would divide by zero, so the aspect falls back to 1; 1280 by 720 gives about
    // 1.78.
    const float aspect = height != 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    // The angle reaches the builder as 45 radians; nothing draws with this projection.
    BuildPerspectiveMatrix(projection, 45.0f, aspect, 0.001f, 1000.0f);
    SetProjTransform(projection);
    SetDefaultView();
    SetWorldTransform(Matrix4x4{});
    // This works before BecomeCurrentRenderer because the window is built straight from its sizes;
    // its Create, which demands a current null renderer, isn't called.
    ResizeDefaultWindow(width, height);
    LogMessage(LogInfo, "Source/LowLevel/Null/NullRenderer", 60, "cNullRenderer::Init", "Null renderer initialized");
    BecomeCurrentRenderer();
    return true;
}

bool cNullRenderer::Shutdown() {
    return cRendererCommon::Shutdown();
}

bool cNullRenderer::SetDisplayMode(bool fullscreen, int, int) {
    // The result is the mode before the call, not success: switching from windowed to fullscreen
    // returns false.
    const bool previous = fullscreen_;
    fullscreen_ = fullscreen;
    return previous;
}

bool cNullRenderer::SetFullscreen(bool fullscreen) {
    const bool previous = fullscreen_;
    fullscreen_ = fullscreen;
    return previous;
}

bool cNullRenderer::BeginScene() {
    Lock();
    return true;
}

bool cNullRenderer::EndScene() {
    Unlock();
    return true;
}

std::shared_ptr<IVertexDef> cNullRenderer::CreateVertexDef(int vertexType) {
    // One definition is kept per vertex type, so repeated requests share an object.
    if (auto known = FindVertexDef(vertexType))
        return known;
    std::shared_ptr<cNullVertexDef> layout(new cNullVertexDef, DeleteRendererResource);
    layout->SetVertexType(vertexType);
    StoreVertexDef(vertexType, layout);
    return layout;
}

std::shared_ptr<IVertexBuffer> cNullRenderer::CreateVertexBuffer(const std::shared_ptr<IVertexDef>& layout,
                                                                 int count) {
    if (!layout)
        return nullptr;
    std::shared_ptr<cNullVertexBuffer> buffer(new cNullVertexBuffer, DeleteRendererResource);
    // A failed Create drops the last reference here, so the buffer goes to its deleter without
    // having been listed.
    if (!buffer->Create(layout, count))
        return nullptr;
    AppendLiveResource(buffer);
    return buffer;
}

std::shared_ptr<IIndexBuffer> cNullRenderer::CreateIndexBuffer(int count, bool use32Bit) {
    std::shared_ptr<cNullIndexBuffer> buffer(new cNullIndexBuffer, DeleteRendererResource);
    if (!buffer->Create(count, use32Bit))
        return nullptr;
    AppendLiveResource(buffer);
    return buffer;
}

std::shared_ptr<IRenderTarget> cNullRenderer::CreateRenderWindow(void*) {
    std::shared_ptr<cNullRenderWindow> window(new cNullRenderWindow, DeleteRendererResource);
    if (!window->Create())
        return nullptr;
    AppendLiveResource(window);
    return window;
}

std::shared_ptr<IRenderTarget> cNullRenderer::CreateRenderTexture(int width, int height, const std::string& name) {
    std::shared_ptr<cNullRenderTexture> target(new cNullRenderTexture, DeleteRendererResource);
    std::shared_ptr<cNullTexture> texture(new cNullTexture, DeleteTexture);
    if (!target->Create(width, height, texture))
        return nullptr;
    // The name is settled before registration, which reads it back through GetName. Unlike in
    // LoadTexture, no existing texture is looked up under the name first.
    texture->SetName(name.empty() ? MakeDynamicName() : name);
    AppendLiveResource(target);
    AppendLiveResource(texture);
    RegisterNamedTexture(texture->GetName(), texture);
    return target;
}

std::shared_ptr<ITexture> cNullRenderer::LoadTexture(const std::string& path) {
    if (auto known = FindNamedTexture(path))
        return known;
    std::shared_ptr<cNullTexture> texture(new cNullTexture, DeleteTexture);
    texture->SetName(path);
    // A failed load is not registered, so a later call for the same path tries the file again.
    if (!texture->Load(path))
        return nullptr;
    RegisterNamedTexture(path, texture);
    AppendLiveResource(texture);
    return texture;
}

std::shared_ptr<ITexture> cNullRenderer::CreateTexture(int width, int height, const void* pixels, int format) {
    std::shared_ptr<cNullTexture> texture(new cNullTexture, DeleteTexture);
    if (!texture->Create(width, height, pixels, format))
        return nullptr;
    texture->SetName(MakeDynamicName());
    RegisterNamedTexture(texture->GetName(), texture);
    AppendLiveResource(texture);
    return texture;
}

void cNullRenderer::ResizeDefaultWindow(int width, int height) {
    // Once a default target exists, later sizes are ignored; otherwise the new window becomes both
    // the default and the current target.
    if (GetDefaultRenderTarget())
        return;
    std::shared_ptr<cNullRenderWindow> window(new cNullRenderWindow(width, height), DeleteRendererResource);
    SetDefaultRenderTargetOnly(window);
    SetCurrentRenderTargetOnly(window);
}

} // namespace Velto
