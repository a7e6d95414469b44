/*
 * Keeps buffers in plain memory and render targets as little more than sizes, so that callers can
 * lock, write and resize without a device. Writes go through the lock methods, which check the
 * range first; a render texture passes its work to a shared cNullTexture. Buffer creation depends
 * on a null renderer being current, and a buffer that holds elements must be released before
 * Create accepts it again.
 */
#include "Source/LowLevel/Null/null_resources.h"

#include <cstring>

#include "Source/LowLevel/Null/null_texture.h"
#include "Source/LowLevel/renderer_common.h"

namespace Velto {

namespace {

// Buffers larger than this are refused before anything is allocated.
constexpr std::uint64_t kMaxBufferBytes = 0x40000000;

// Tests the sizes as they will be stored, in 16 bits: 65536 becomes 0 and is refused.
bool ValidSize(int width, int height) {
    return static_cast<std::uint16_t>(width) != 0 && static_cast<std::uint16_t>(height) != 0;
}

} // namespace

bool IsNullRendererCurrent() {
    cRendererCommon* renderer = GetCurrentRenderer();
    return renderer && renderer->GetRendererType() == RendererNull;
}

void cNullVertexBuffer::Release() {
    vertexCount_ = 0;
    byteSize_ = 0;
    memory_.clear();
    memory_.shrink_to_fit();
}

bool cNullVertexBuffer::InRange(int first, int count) const {
    // The sum is taken in 64 bits so that a first near the int limit cannot overflow. With 4
    // vertices, first 3 and count 1 pass while count 2 fails; an empty buffer refuses even a count
    // of 0.
    return !memory_.empty() && first >= 0 && count >= 0 && std::int64_t{first} + count <= vertexCount_;
}

void* cNullVertexBuffer::Lock(int first, int count) {
    if (!InRange(first, count))
        return nullptr;
    // Non-empty memory means Create has set the layout. With a stride of 32, first 3 starts at
    // byte 96.
    return memory_.data() + std::size_t(first) * std::size_t(layout_->GetStride());
}

bool cNullVertexBuffer::Write(int first, int count, const void* data) {
    void* target = Lock(first, count);
    if (!target || !data)
        return false;
    std::memcpy(target, data, std::size_t(count) * std::size_t(layout_->GetStride()));
    return true;
}

bool cNullVertexBuffer::Create(const std::shared_ptr<IVertexDef>& layout, int count) {
    if (!IsNullRendererCurrent() || !layout || vertexCount_ != 0 || count < 0)
        return false;
    // A negative stride counts as 0. The product needs 64 bits: 67108865 vertices of 64 bytes are
    // 4294967360 bytes, which 32 bits would wrap to 64 and let past the limit.
    const std::uint64_t bytes = std::uint64_t(count) * std::uint64_t(std::max(layout->GetStride(), 0));
    if (bytes > kMaxBufferBytes)
        return false;
    layout_ = layout;
    vertexCount_ = count;
    byteSize_ = static_cast<std::uint32_t>(bytes);
    // A count of 0 succeeds but leaves the memory empty, so later locks return null.
    memory_.assign(bytes, 0);
    return true;
}

void cNullIndexBuffer::Release() {
    memory_.clear();
    memory_.shrink_to_fit();
    ownCount_ = 0;
}

bool cNullIndexBuffer::InRange(int first, int count) const {
    return !memory_.empty() && first >= 0 && count >= 0 && std::int64_t{first} + count <= ownCount_;
}

std::uint16_t* cNullIndexBuffer::Lock16(int first, int count) {
    if (indexSize_ != 2 || !InRange(first, count))
        return nullptr;
    // The cast comes before the addition, so first counts indices: 3 is 6 bytes in.
    return reinterpret_cast<std::uint16_t*>(memory_.data()) + first;
}

std::uint32_t* cNullIndexBuffer::Lock32(int first, int count) {
    if (indexSize_ != 4 || !InRange(first, count))
        return nullptr;
    return reinterpret_cast<std::uint32_t*>(memory_.data()) + first;
}

bool cNullIndexBuffer::Write16(int first, int count, const std::uint16_t* data) {
    std::uint16_t* target = Lock16(first, count);
    if (!target || !data)
        return false;
    std::memcpy(target, data, std::size_t(count) * 2);
    return true;
}

bool cNullIndexBuffer::Write32(int first, int count, const std::uint32_t* data) {
    std::uint32_t* target = Lock32(first, count);
    if (!target || !data)
        return false;
    std::memcpy(target, data, std::size_t(count) * 4);
    return true;
}

bool cNullIndexBuffer::Create(int count, bool use32Bit) {
    if (!IsNullRendererCurrent() || !memory_.empty() || ownCount_ != 0 || count < 0)
        return false;
    const std::uint8_t size = use32Bit ? 4 : 2;
    const std::uint64_t bytes = std::uint64_t(count) * size;
    if (bytes > kMaxBufferBytes)
        return false;
    ownCount_ = count;
    indexSize_ = size;
    memory_.assign(bytes, 0);
    return true;
}

cNullRenderWindow::cNullRenderWindow(int width, int height) {
    width_ = static_cast<std::uint16_t>(width);
    height_ = static_cast<std::uint16_t>(height);
}

bool cNullRenderWindow::Create() {
    return IsNullRendererCurrent();
}

bool cNullRenderWindow::Resize(int width, int height) {
    if (!IsNullRendererCurrent() || !ValidSize(width, height))
        return false;
    if (width_ == static_cast<std::uint16_t>(width) && height_ == static_cast<std::uint16_t>(height))
        return true;
    Release();
    width_ = static_cast<std::uint16_t>(width);
    height_ = static_cast<std::uint16_t>(height);
    return Create();
}

cNullRenderTexture::~cNullRenderTexture() {
    // Other holders may keep the texture object alive, so its contents are released here and not
    // left to the last reference.
    if (texture_)
        texture_->Release();
}

void cNullRenderTexture::Release() {
    if (texture_)
        texture_->Release();
}

std::shared_ptr<ITexture> cNullRenderTexture::GetTexture() {
    return texture_;
}

bool cNullRenderTexture::Create(int width, int height, const std::shared_ptr<cNullTexture>& texture) {
    width_ = static_cast<std::uint16_t>(width);
    height_ = static_cast<std::uint16_t>(height);
    texture_ = texture;
    return Recreate();
}

bool cNullRenderTexture::Recreate() {
    if (!texture_)
        return false;
    // The same texture object is reused, so pointers handed out by GetTexture stay valid across a
    // resize.
    texture_->Release();
    if (!texture_->CreateRenderTexture(width_, height_)) {
        texture_->Release();
        return false;
    }
    // The texture has the last word on size; Resize later compares against what it reported.
    width_ = texture_->GetWidth();
    height_ = texture_->GetHeight();
    return true;
}

bool cNullRenderTexture::Resize(int width, int height) {
    if (!IsNullRendererCurrent() || !texture_ || !ValidSize(width, height))
        return false;
    if (width_ == static_cast<std::uint16_t>(width) && height_ == static_cast<std::uint16_t>(height))
        return true;
    Release();
    // Recreate reads these fields, so they must be set before it runs.
    width_ = static_cast<std::uint16_t>(width);
    height_ = static_cast<std::uint16_t>(height);
    return Recreate();
}

} // namespace Velto
