/*
 * Carves vertex and index ranges out of large device buffers, so that many drawables can share
 * them. A range's Allocate first gives back what it held, then asks the current manager, which
 * tries its slots of the right kind and creates a buffer only when none has room. The handle keeps
 * slot index, slot id, offset and count, and later accesses check index and id against the slots.
 * ReleaseAll drops the buffers and RestoreAll makes new ones under new ids, so older handles stop
 * matching and their owners must allocate and write again.
 */
#include "gfx/buffer_managers.h"

#include <algorithm>

#include "Source/LowLevel/renderer.h"
#include "gfx/gfx_renderer.h"

namespace Velto {

namespace {

// Weak, so the manager lives only as long as someone outside holds it.
std::weak_ptr<CGfxVertexBufferManager>& VertexInstance() {
    static std::weak_ptr<CGfxVertexBufferManager> instance;
    return instance;
}

// The vertex instance again, without a reference: the ranges ask for it at every
// draw. It is cleared when that manager goes, as the weak reference expires.
CGfxVertexBufferManager* currentVertexManager = nullptr;

std::weak_ptr<CGfxIndexBufferManager>& IndexInstance() {
    static std::weak_ptr<CGfxIndexBufferManager> instance;
    return instance;
}

// The sign checks matter: a fresh handle and a released slot both carry id -1 and would otherwise
// match.
template <class Slot>
bool SlotMatches(const std::vector<Slot>& slots, std::int16_t index, std::int16_t id) {
    return index >= 0 && id >= 0 && static_cast<std::size_t>(index) < slots.size() && slots[index].id == id;
}

template <class Handle>
void MakeFresh(Handle& handle) {
    handle.slotIndex = -1;
    handle.offset = -1;
    handle.slotId = -1;
    handle.count = -1;
    handle.dirty = true;
}

// The range goes back only while the slot still has the id the handle was given. A buffer made
// later in that slot starts out wholly free, so returning an old range to it would list the same
// space twice. The handle is reset in every case, also without a manager.
template <class Handle, class Manager>
void ReleaseRange(Handle& handle, const std::shared_ptr<Manager>& manager) {
    if (handle.slotIndex != -1 && manager) {
        auto& slots = manager->GetSlots();
        if (SlotMatches(slots, handle.slotIndex, handle.slotId) &&
            slots[handle.slotIndex].freeList.GiveRange(handle.offset, handle.count)) {
            handle.slotIndex = -1;
            handle.count = 0;
            handle.offset = 0;
        }
    }
    MakeFresh(handle);
}

template <class Slot>
int FirstEmptySlot(const std::vector<Slot>& slots) {
    for (std::size_t index = 0; index < slots.size(); ++index)
        if (!slots[index].buffer)
            return static_cast<int>(index);
    return -1;
}

// Puts a new slot into the first empty place, else at the end; answers its index.
template <class Slot>
std::size_t PlaceSlot(std::vector<Slot>& slots, Slot&& slot) {
    // Empty slots are refilled in place, never erased from the vector, because handles store slot
    // indexes.
    const int index = FirstEmptySlot(slots);
    if (index < 0) {
        // Growing the vector can move the slots, so a reference obtained earlier from GetBuffer
        // must not be used after an allocation.
        slots.push_back(std::move(slot));
        return slots.size() - 1;
    }
    slots[static_cast<std::size_t>(index)] = std::move(slot);
    return static_cast<std::size_t>(index);
}

// A slot over a new device buffer: a fresh id and one free range over the whole buffer.
template <class Slot, class Buffer>
void FillSlot(Slot& slot, std::shared_ptr<Buffer> buffer, std::int16_t& idCounter) {
    slot.id = NextSlotId(idCounter);
    // The size is the one the buffer reports, read before the pointer is moved into the slot.
    slot.capacity = buffer->GetCount();
    slot.freeList.Reset(slot.capacity);
    slot.buffer = std::move(buffer);
}

// After a device reset: every slot that had a buffer gets a new one of its size and kind.
template <class Slot, class Create>
void RestoreSlots(std::vector<Slot>& slots, std::int16_t& idCounter, const Create& create) {
    if (!CGfxRenderer::GetLowLevelRenderer())
        return;
    for (Slot& slot : slots) {
        // Capacity outlives the buffer in both ReleaseSlots and FreeIdle, so 0 means the slot
        // never had one.
        if (slot.capacity == 0)
            continue;
        // Should create return null, the slot has an id but no buffer; Allocate passes over it and
        // PlaceSlot may fill it later.
        slot.buffer = create(slot);
        slot.id = NextSlotId(idCounter);
        slot.freeList.Reset(slot.capacity);
    }
}

// The device buffers go; each slot keeps its size and kind for the restore.
template <class Slot>
void ReleaseSlots(std::vector<Slot>& slots) {
    for (Slot& slot : slots) {
        slot.id = -1;
        slot.buffer.reset();
    }
}

template <class Slot>
bool FreeIdle(std::vector<Slot>& slots) {
    for (auto slot = slots.rbegin(); slot != slots.rend(); ++slot) {
        // A buffer is idle when one free range spans its whole capacity, which relies on GiveRange
        // merging neighbours. A fully used buffer has no ranges at all, so the size test must come
        // before front().
        const auto& ranges = slot->freeList.ranges;
        if (slot->buffer && ranges.size() == 1 && ranges.front().length == slot->capacity) {
            slot->id = -1;
            slot->buffer.reset();
        }
    }
    return true;
}

} // namespace

std::int16_t NextSlotId(std::int16_t& counter) {
    const std::int16_t id = counter;
    // The mask turns 32768 into 0: a counter at 32767 hands out 32767 and the next id is 0. That
    // keeps -1 free to mean no slot.
    counter = static_cast<std::int16_t>((counter + 1) & 0x7FFF);
    return id;
}

// Since the ranges are sorted by length, the first that fits is the smallest that fits. With
// (offset 40, length 10) and (0, 30), a request for 20 skips the first, answers offset 0 and
// leaves (20, 10). On failure outOffset is untouched.
bool CGfxFreeList::TakeRange(std::int32_t count, std::int32_t& outOffset) {
    for (auto range = ranges.begin(); range != ranges.end(); ++range) {
        if (range->length < count)
            continue;
        outOffset = range->offset;
        range->offset += count;
        range->length -= count;
        // The erase invalidates the iterator, which is harmless only because the function returns
        // without stepping on.
        if (range->length == 0)
            ranges.erase(range);
        SortRanges();
        return true;
    }
    return false;
}

// Looks for the free range that starts where this one ends and the one that ends where it starts.
// With (0, 10) and (30, 10) free, giving back (10, 20) joins all three into (0, 40). The caller
// must pass a range just as TakeRange handed it out, and only once.
bool CGfxFreeList::GiveRange(std::int32_t offset, std::int32_t count) {
    const std::int32_t end = offset + count;
    int following = -1;
    int preceding = -1;
    for (std::size_t index = 0; index < ranges.size() && (following < 0 || preceding < 0); ++index) {
        if (ranges[index].offset == end)
            following = static_cast<int>(index);
        else if (ranges[index].offset + ranges[index].length == offset)
            preceding = static_cast<int>(index);
    }
    if (preceding >= 0) {
        ranges[preceding].length += count;
        if (following >= 0) {
            // Both lengths are added before the erase, which may shift the preceding range to
            // another index.
            ranges[preceding].length += ranges[following].length;
            ranges.erase(ranges.begin() + following);
        }
    } else if (following >= 0) {
        ranges[following].offset -= count;
        ranges[following].length += count;
    } else {
        ranges.push_back({offset, count});
    }
    SortRanges();
    return true;
}

// TakeRange depends on this order, and changed lengths can break it, so both callers sort again
// after each change.
void CGfxFreeList::SortRanges() {
    std::sort(ranges.begin(), ranges.end(), [](const SGfxFreeRange& a, const SGfxFreeRange& b) {
        return a.length != b.length ? a.length < b.length : a.offset < b.offset;
    });
}

// Vertex ranges.

bool SGfxVertexRange::Allocate(int vertexType, int vertexCount) {
    // The old range is given back first, so its space can serve the new request. If the allocation
    // then fails, the handle is left fresh and the old contents are lost to it.
    Release();
    const std::shared_ptr<CGfxVertexBufferManager> manager = CGfxVertexBufferManager::GetInstance();
    return manager && manager->Allocate(vertexType, vertexCount, *this);
}

void SGfxVertexRange::Release() { ReleaseRange(*this, CGfxVertexBufferManager::GetInstance()); }

bool SGfxVertexRange::IsValid() const {
    CGfxVertexBufferManager* manager = currentVertexManager;
    // The buffer is tested as well, because a slot whose re-creation failed has a valid id and no
    // buffer.
    return manager && SlotMatches(manager->GetSlots(), slotIndex, slotId) && manager->GetSlots()[slotIndex].buffer;
}

const std::shared_ptr<IVertexBuffer>& SGfxVertexRange::GetBuffer() const {
    // Handed out by reference: every draw asks for it, and a counted copy costs two atomic
    // read-modify-writes.
    static const std::shared_ptr<IVertexBuffer> none;
    CGfxVertexBufferManager* manager = currentVertexManager;
    if (!manager || !SlotMatches(manager->GetSlots(), slotIndex, slotId))
        return none;
    return manager->GetSlots()[slotIndex].buffer;
}

// The first vertex counts from the start of the range, not of the buffer. The caller must stay
// within the range's count, as the vertices beyond it may belong to another handle.
bool SGfxVertexRange::Write(int first, int vertexCount, const void* data) {
    const std::shared_ptr<IVertexBuffer>& buffer = GetBuffer();
    return buffer && buffer->Write(offset + first, vertexCount, data);
}

std::shared_ptr<IVertexDef> SGfxVertexRange::GetVertexDef() const {
    const std::shared_ptr<IVertexBuffer> buffer = GetBuffer();
    return buffer ? buffer->GetVertexDef() : nullptr;
}

// Vertices per new buffer, by vertex type; Allocate uses 32767 for types not listed here.
CGfxVertexBufferManager::CGfxVertexBufferManager() : capacities_{{21, 32767}, {37, 4095}} {}

CGfxVertexBufferManager::~CGfxVertexBufferManager() {
    // A newer manager may already have been set, and its pointer must survive the end of this one.
    if (currentVertexManager == this)
        currentVertexManager = nullptr;
}

void CGfxVertexBufferManager::SetInstance(const std::shared_ptr<CGfxVertexBufferManager>& manager) {
    VertexInstance() = manager;
    currentVertexManager = manager.get();
}

std::shared_ptr<CGfxVertexBufferManager> CGfxVertexBufferManager::GetInstance() { return VertexInstance().lock(); }

// Static rather than per manager, so a new manager does not start again at 0 and accept handles
// left from an earlier one.
std::int16_t& CGfxVertexBufferManager::SlotIdCounter() {
    static std::int16_t counter = 0;
    return counter;
}

bool CGfxVertexBufferManager::Allocate(int vertexType, int count, SGfxVertexRange& handle) {
    if (count <= 0 || count > kMaxVerticesPerBuffer)
        return false;
    // Writes the handle only once a range is taken, so a full slot leaves it unchanged for the
    // next try.
    auto fill = [&](std::size_t index) {
        std::int32_t offset = 0;
        if (!slots_[index].freeList.TakeRange(count, offset))
            return false;
        handle.offset = offset;
        handle.slotIndex = static_cast<std::int16_t>(index);
        handle.slotId = slots_[index].id;
        handle.count = count;
        handle.dirty = true;
        return true;
    };
    for (std::size_t index = 0; index < slots_.size(); ++index)
        if (slots_[index].buffer && slots_[index].vertexType == vertexType && fill(index))
            return true;
    const auto known = capacities_.find(vertexType);
    int capacity = known != capacities_.end() ? known->second : 32767;
    const std::shared_ptr<IRenderer> renderer = CGfxRenderer::GetLowLevelRenderer();
    if (!renderer)
        return false;
    if (renderer->PrefersSmallVertexBuffers())
        capacity = std::min(capacity, 4095);
    // Comes after the limit for small buffers so that the request still fits: 100 vertices under
    // that limit get a buffer of at most 4095, while 5000 get one of 5000.
    capacity = std::max(capacity, count);
    std::shared_ptr<IVertexBuffer> buffer = renderer->CreateVertexBuffer(vertexType, capacity);
    if (!buffer)
        return false;
    SGfxVertexSlot slot;
    const std::shared_ptr<IVertexDef> layout = buffer->GetVertexDef();
    // The buffer's own layout decides the type later searches compare with; the requested type
    // serves only when there is no layout.
    slot.vertexType = layout ? layout->GetVertexType() : vertexType;
    FillSlot(slot, std::move(buffer), SlotIdCounter());
    return fill(PlaceSlot(slots_, std::move(slot)));
}

void CGfxVertexBufferManager::ReleaseAll() {
    ReleaseSlots(slots_);
}

void CGfxVertexBufferManager::RestoreAll() {
    // The renderer needs no check here, since RestoreSlots returns before calling this when there
    // is none.
    RestoreSlots(slots_, SlotIdCounter(), [](const SGfxVertexSlot& slot) {
        return CGfxRenderer::GetLowLevelRenderer()->CreateVertexBuffer(slot.vertexType, slot.capacity);
    });
}

bool CGfxVertexBufferManager::FreeIdleBuffers() { return FreeIdle(slots_); }

// Index ranges.

bool SGfxIndexRange::Allocate(int indexCount, bool use32Bit) {
    Release();
    const std::shared_ptr<CGfxIndexBufferManager> manager = CGfxIndexBufferManager::GetInstance();
    return manager && manager->Allocate(indexCount, use32Bit, *this);
}

void SGfxIndexRange::Release() { ReleaseRange(*this, CGfxIndexBufferManager::GetInstance()); }

bool SGfxIndexRange::IsValid() const {
    const std::shared_ptr<CGfxIndexBufferManager> manager = CGfxIndexBufferManager::GetInstance();
    return manager && SlotMatches(manager->GetSlots(), slotIndex, slotId) && manager->GetSlots()[slotIndex].buffer;
}

// Unlike the vertex version this returns a counted copy, so the caller's buffer outlives a change
// of the slots.
std::shared_ptr<IIndexBuffer> SGfxIndexRange::GetBuffer() const {
    const std::shared_ptr<CGfxIndexBufferManager> manager = CGfxIndexBufferManager::GetInstance();
    if (!manager || !SlotMatches(manager->GetSlots(), slotIndex, slotId))
        return nullptr;
    return manager->GetSlots()[slotIndex].buffer;
}

bool SGfxIndexRange::Write(int first, int indexCount, const void* data) {
    const std::shared_ptr<IIndexBuffer> buffer = GetBuffer();
    if (!buffer)
        return false;
    // The buffer's index size decides how data is read, so the caller must supply words of that
    // width, whatever it asked for in Allocate.
    if (buffer->GetIndexSize() == 4)
        return buffer->Write32(offset + first, indexCount, static_cast<const std::uint32_t*>(data));
    return buffer->Write16(offset + first, indexCount, static_cast<const std::uint16_t*>(data));
}

void CGfxIndexBufferManager::SetInstance(const std::shared_ptr<CGfxIndexBufferManager>& manager) {
    IndexInstance() = manager;
}

std::shared_ptr<CGfxIndexBufferManager> CGfxIndexBufferManager::GetInstance() { return IndexInstance().lock(); }

std::int16_t& CGfxIndexBufferManager::SlotIdCounter() {
    static std::int16_t counter = 0;
    return counter;
}

bool CGfxIndexBufferManager::Allocate(int count, bool use32Bit, SGfxIndexRange& handle) {
    if (count <= 0)
        return false;
    auto fill = [&](std::size_t index) {
        std::int32_t offset = 0;
        if (!slots_[index].freeList.TakeRange(count, offset))
            return false;
        handle.offset = offset;
        handle.slotIndex = static_cast<std::int16_t>(index);
        handle.slotId = slots_[index].id;
        handle.count = count;
        handle.dirty = true;
        return true;
    };
    for (std::size_t index = 0; index < slots_.size(); ++index)
        if (slots_[index].buffer && slots_[index].use32Bit == use32Bit && fill(index))
            return true;
    const std::shared_ptr<IRenderer> renderer = CGfxRenderer::GetLowLevelRenderer();
    if (!renderer)
        return false;
    // A request for 100 indices opens a buffer of 32767 that later requests can share; one for
    // 40000 gets a buffer of just that size.
    const int capacity = count > 32767 ? count : 32767;
    std::shared_ptr<IIndexBuffer> buffer = renderer->CreateIndexBuffer(capacity, use32Bit);
    if (!buffer)
        return false;
    SGfxIndexSlot slot;
    slot.use32Bit = buffer->GetIndexSize() == 4;
    FillSlot(slot, std::move(buffer), SlotIdCounter());
    return fill(PlaceSlot(slots_, std::move(slot)));
}

void CGfxIndexBufferManager::ReleaseAll() {
    ReleaseSlots(slots_);
}

void CGfxIndexBufferManager::RestoreAll() {
    RestoreSlots(slots_, SlotIdCounter(), [](const SGfxIndexSlot& slot) {
        return CGfxRenderer::GetLowLevelRenderer()->CreateIndexBuffer(slot.capacity, slot.use32Bit);
    });
}

bool CGfxIndexBufferManager::FreeIdleBuffers() { return FreeIdle(slots_); }

} // namespace Velto
