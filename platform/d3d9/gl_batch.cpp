// Draw calls and their merging: the renderer back end sends one draw per sprite,
// and GL (above all a software one) pays per draw, so draws that share every
// device state wait in one pending batch and reach GL together.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "platform/d3d9/gl_device.h"

namespace Velto {
namespace {

// Copied vertices of one batch stay below this; a longer run is split.
constexpr std::size_t kMaxGatheredBytes = std::size_t{4} << 20;

int PrimitiveVertices(D3DPRIMITIVETYPE type) {
    switch (type) {
    case D3DPT_TRIANGLELIST:
        return 3;
    case D3DPT_LINELIST:
        return 2;
    case D3DPT_POINTLIST:
        return 1;
    default:
        return 0;
    }
}

GLenum PrimitiveMode(D3DPRIMITIVETYPE type) {
    switch (type) {
    case D3DPT_LINELIST:
        return GL_LINES;
    case D3DPT_POINTLIST:
        return GL_POINTS;
    default:
        return GL_TRIANGLES;
    }
}

// Bytes of the elements an FVF code names, which the last vertex of a draw must hold.
std::uint64_t FvfVertexSize(DWORD fvf) {
    std::uint64_t size = 12;
    if (fvf & D3DFVF_NORMAL)
        size += 12;
    if (fvf & D3DFVF_DIFFUSE)
        size += 4;
    if (fvf & D3DFVF_SPECULAR)
        size += 4;
    return size + 8 * ((fvf >> 8) & 0xF);
}

// Positions have three floats, so only a world matrix that keeps w at 1 can be applied to them.
bool KeepsW(const D3DMATRIX& m) { return m.m[0][3] == 0 && m.m[1][3] == 0 && m.m[2][3] == 0 && m.m[3][3] == 1; }

// A world matrix's rows as four-float vectors: p.x * row 0 + p.y * row 1 + p.z * row 2
// + row 3 takes the same products and sums, in the same order, as the row-vector
// formula one column at a time, so the positions come out bit for bit the same.
using Float4 = float __attribute__((vector_size(16)));

struct SWorldRows {
    explicit SWorldRows(const D3DMATRIX& m) { std::memcpy(rows, m.m, sizeof(rows)); }
    Float4 rows[4];
};
static_assert(sizeof(SWorldRows) == sizeof(D3DMATRIX));

void TransformPosition(std::uint8_t* vertex, const SWorldRows& world) {
    float p[3];
    std::memcpy(p, vertex, sizeof(p));
    const Float4 out = p[0] * world.rows[0] + p[1] * world.rows[1] + p[2] * world.rows[2] + world.rows[3];
    std::memcpy(vertex, &out, sizeof(p));
}

} // namespace

HRESULT GlDevice::DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) {
    return RecordDraw(type, false, startVertex, primitiveCount);
}

HRESULT GlDevice::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertexIndex, UINT, UINT, UINT startIndex,
                                       UINT primitiveCount) {
    if (baseVertexIndex != 0)
        return D3DERR_INVALIDCALL;
    return RecordDraw(type, true, startIndex, primitiveCount);
}

HRESULT GlDevice::RecordDraw(D3DPRIMITIVETYPE type, bool indexed, UINT first, UINT primitiveCount) {
    int perPrimitive = PrimitiveVertices(type);
    if (!perPrimitive || !inScene_ || !stream_ || (indexed && !indices_))
        return D3DERR_INVALIDCALL;
    if (!primitiveCount)
        return batch_.form != SPendingBatch::EForm::Empty || PrepareDraw() ? D3D_OK : D3DERR_INVALIDCALL;
    std::uint64_t count64 = static_cast<std::uint64_t>(primitiveCount) * static_cast<std::uint64_t>(perPrimitive);
    std::uint64_t end = static_cast<std::uint64_t>(first) + count64;
    // GL would read past the buffer's end; D3D9 refuses such a draw too.
    if (indexed) {
        std::uint64_t indexSize = indices_->format == D3DFMT_INDEX32 ? 4 : 2;
        if (end * indexSize > indices_->buffer.Size())
            return D3DERR_INVALIDCALL;
    } else if (streamOffset_ + (end - 1) * streamStride_ + FvfVertexSize(fvf_) > stream_->buffer.Size()) {
        return D3DERR_INVALIDCALL;
    }
    UINT count = static_cast<UINT>(count64);

    if (batch_.form != SPendingBatch::EForm::Empty && (batch_.type != type || batch_.indexed != indexed))
        FlushBatch();
    if (batch_.form == SPendingBatch::EForm::Empty) {
        if (!PrepareDraw())
            return D3DERR_INVALIDCALL;
        if (indexed)
            indices_->buffer.Realize(GL_ELEMENT_ARRAY_BUFFER);
        batch_.form = SPendingBatch::EForm::Range;
        batch_.type = type;
        batch_.indexed = indexed;
        batch_.first = first;
        batch_.count = count;
        batch_.world = world_;
        batch_.worldApplied = false;
        if (!batching_)
            FlushBatch();
        return D3D_OK;
    }

    // Every state but the world matrix is the batch's: a change of any would have flushed it.
    bool sameWorld = std::memcmp(&world_, &batch_.world, sizeof(D3DMATRIX)) == 0;
    if (batch_.form == SPendingBatch::EForm::Range && sameWorld && first == batch_.first + batch_.count &&
        count <= UINT32_MAX - batch_.count) {
        batch_.count += count;
        return D3D_OK;
    }
    std::uint64_t held = batch_.form == SPendingBatch::EForm::Range ? batch_.count : batch_.gatheredCount;
    bool canGather = streamStride_ >= 12 && (sameWorld || (KeepsW(world_) && KeepsW(batch_.world))) &&
                     (held + count) * streamStride_ <= kMaxGatheredBytes;
    if (!canGather) {
        FlushBatch();
        return RecordDraw(type, indexed, first, primitiveCount);
    }
    if (batch_.form == SPendingBatch::EForm::Range) {
        batch_.gatheredCount = 0;
        batch_.form = SPendingBatch::EForm::Gathered;
        GatherRange(batch_.first, batch_.count, nullptr);
    }
    if (!sameWorld && !batch_.worldApplied) {
        ApplyWorldToGathered(batch_.world);
        batch_.worldApplied = true;
    }
    GatherRange(first, count, batch_.worldApplied ? &world_ : nullptr);
    return D3D_OK;
}

// Appends the vertices a draw reads (through the index buffer for an indexed
// batch), with the world matrix applied to their positions when one is given.
void GlDevice::GatherRange(UINT first, UINT count, const D3DMATRIX* world) {
    // GL gets no draw while it would drop it (see FlushBatch), so nothing reads the copy;
    // the count still ends the batch where a copying one would end.
    if (discarding_) {
        batch_.gatheredCount += count;
        return;
    }
    std::size_t stride = streamStride_;
    const std::uint8_t* source = stream_->buffer.Bytes() + std::min<std::size_t>(streamOffset_, stream_->buffer.Size());
    std::size_t available = stream_->buffer.Size() - std::min<std::size_t>(streamOffset_, stream_->buffer.Size());
    const std::uint8_t* indices = batch_.indexed ? indices_->buffer.Bytes() : nullptr;
    bool wide = batch_.indexed && indices_->format == D3DFMT_INDEX32;
    // The storage only grows; the batch uses its first gatheredCount vertices.
    std::size_t base = static_cast<std::size_t>(batch_.gatheredCount) * stride;
    std::size_t bytes = static_cast<std::size_t>(count) * stride;
    if (batch_.vertices.size() < base + bytes)
        batch_.vertices.resize(std::max(base + bytes, batch_.vertices.size() * 2));
    std::uint8_t* out = batch_.vertices.data() + base;
    std::optional<SWorldRows> rows;
    if (world)
        rows.emplace(*world);
    std::size_t start = static_cast<std::size_t>(first) * stride;
    if (!indices && start + bytes <= available) {
        std::memcpy(out, source + start, bytes);
        if (rows)
            for (UINT i = 0; i < count; ++i)
                TransformPosition(out + i * stride, *rows);
        batch_.gatheredCount += count;
        return;
    }
    for (UINT i = 0; i < count; ++i, out += stride) {
        std::size_t vertex = first + i;
        if (indices && wide) {
            std::uint32_t index;
            std::memcpy(&index, indices + vertex * 4, 4);
            vertex = index;
        } else if (indices) {
            std::uint16_t index;
            std::memcpy(&index, indices + vertex * 2, 2);
            vertex = index;
        }
        // An index past the stream reads zeros here, as GL's robust access would.
        std::size_t at = vertex * stride;
        std::size_t copied = at < available ? std::min(stride, available - at) : 0;
        std::memcpy(out, source + at, copied);
        std::memset(out + copied, 0, stride - copied);
        if (rows)
            TransformPosition(out, *rows);
    }
    batch_.gatheredCount += count;
}

void GlDevice::ApplyWorldToGathered(const D3DMATRIX& world) {
    if (discarding_)
        return;
    std::size_t stride = streamStride_;
    std::size_t used = static_cast<std::size_t>(batch_.gatheredCount) * stride;
    const SWorldRows rows(world);
    for (std::size_t at = 0; at + stride <= used; at += stride)
        TransformPosition(batch_.vertices.data() + at, rows);
}

void GlDevice::FlushBatch() {
    if (batch_.form == SPendingBatch::EForm::Empty)
        return;
    // GL would drop every primitive before rasterising: the batch ends here, with nothing
    // for GL to validate, shade or be handed.
    if (discarding_) {
        ++drawCalls_;
        batch_.form = SPendingBatch::EForm::Empty;
        return;
    }
    MakeCurrent();
    GLenum mode = PrimitiveMode(batch_.type);
    if (batch_.form == SPendingBatch::EForm::Range && batch_.indexed) {
        bool wide = indices_->format == D3DFMT_INDEX32;
        std::uintptr_t offset = static_cast<std::uintptr_t>(batch_.first) * (wide ? 4 : 2);
        Gl::DrawElements(mode, static_cast<GLsizei>(batch_.count), wide ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                         reinterpret_cast<const void*>(offset));
    } else if (batch_.form == SPendingBatch::EForm::Range) {
        Gl::DrawArrays(mode, static_cast<GLint>(batch_.first), static_cast<GLsizei>(batch_.count));
    } else {
        if (!batchBuffer_)
            Gl::GenBuffers(1, &batchBuffer_);
        Gl::BindBuffer(GL_ARRAY_BUFFER, batchBuffer_);
        std::size_t used = static_cast<std::size_t>(batch_.gatheredCount) * streamStride_;
        Gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(used), batch_.vertices.data(), GL_STREAM_DRAW);
        SetVertexPointers(0, static_cast<GLsizei>(streamStride_));
        streamDirty_ = true;
        if (batch_.worldApplied && program_) {
            D3DMATRIX combined;
            GlMultiply(view_, projection_, combined);
            Gl::UniformMatrix4fv(program_->mvp, 1, GL_FALSE, &combined.m[0][0]);
            program_->transformVersion = 0;
        }
        Gl::DrawArrays(mode, 0, static_cast<GLsizei>(batch_.gatheredCount));
    }
    ++drawCalls_;
    batch_.form = SPendingBatch::EForm::Empty;
    HandOverIfIdle();
}

// Mesa's software GL starts drawing only when its commands are flushed, so a frame
// would be drawn only after all of it was recorded. Handing each draw over while GL
// is idle lets it draw the first batches (a background, say) while the next ones are
// recorded; draws sent while it is busy wait for the next hand-over, so it is not
// flushed once per small batch.
void GlDevice::HandOverIfIdle() {
    if (handedOver_) {
        if (Gl::ClientWaitSync(handedOver_, 0, 0) == GL_TIMEOUT_EXPIRED)
            return;
        Gl::DeleteSync(handedOver_);
    }
    handedOver_ = Gl::FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    Gl::Flush();
    ++handOvers_;
}

void GlDevice::DropBatch() { batch_.form = SPendingBatch::EForm::Empty; }

void GlDevice::SetBatching(bool on) {
    FlushBatch();
    batching_ = on;
}

void GlDevice::FlushIfReading(const GlBuffer* buffer) {
    // Copied vertices no longer read the stream.
    if (batch_.form != SPendingBatch::EForm::Range)
        return;
    if ((stream_ && &stream_->buffer == buffer) || (batch_.indexed && indices_ && &indices_->buffer == buffer))
        FlushBatch();
}

void GlDevice::FlushIfReading(const GlTexture* texture) {
    if (batch_.form == SPendingBatch::EForm::Empty)
        return;
    for (const GlTexture* bound : textures_)
        if (bound == texture) {
            FlushBatch();
            return;
        }
}

void GlContextShare::BeforeChange(const GlBuffer* buffer) {
    if (SDL_GL_GetCurrentContext() == context && device)
        device->FlushIfReading(buffer);
}

void GlContextShare::BeforeChange(const GlTexture* texture) {
    if (SDL_GL_GetCurrentContext() == context && device)
        device->FlushIfReading(texture);
}

std::uint64_t GetD3D9DrawCallsForTesting(IDirect3DDevice9* device) {
    auto* glDevice = dynamic_cast<GlDevice*>(device);
    return glDevice ? glDevice->DrawCalls() : 0;
}

std::uint64_t GetD3D9HandOversForTesting(IDirect3DDevice9* device) {
    auto* glDevice = dynamic_cast<GlDevice*>(device);
    return glDevice ? glDevice->HandOvers() : 0;
}

bool SetD3D9BatchingForTesting(IDirect3DDevice9* device, bool on) {
    auto* glDevice = dynamic_cast<GlDevice*>(device);
    if (!glDevice)
        return false;
    glDevice->SetBatching(on);
    return true;
}

} // namespace Velto
