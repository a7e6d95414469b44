#pragma once
// The shared vertex and index buffers of the 2D drawables: a few large buffers
// per vertex type, handed out in ranges. A handle names its buffer by slot
// index and slot id; a slot's id changes whenever it gets a buffer, so a
// handle from before a re-creation is no longer valid.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace Velto {

class IIndexBuffer;
class IVertexBuffer;
class IVertexDef;

struct SGfxFreeRange {
    std::int32_t offset = 0;
    std::int32_t length = 0;
    bool operator==(const SGfxFreeRange&) const = default;
};

// Free ranges kept sorted by length, then offset; neighbours are merged.
class CGfxFreeList {
public:
    void Reset(std::int32_t capacity) { ranges = {{0, capacity}}; }
    // The smallest free range that fits, lowest offset among equals.
    bool TakeRange(std::int32_t count, std::int32_t& outOffset);
    bool GiveRange(std::int32_t offset, std::int32_t count);

    std::vector<SGfxFreeRange> ranges;

private:
    void SortRanges();
};

// Slot ids wrap within 0..32767, so they are never negative and a handle stays usable
// however many times buffers are re-made.
std::int16_t NextSlotId(std::int16_t& counter);

// No vertex buffer holds more than this: 16-bit absolute indices must reach every vertex.
inline constexpr int kMaxVerticesPerBuffer = 65536;

struct SGfxVertexSlot {
    std::shared_ptr<IVertexBuffer> buffer;
    int vertexType = 0;
    std::int16_t id = -1;
    int capacity = 0;
    CGfxFreeList freeList;
};

struct SGfxIndexSlot {
    std::shared_ptr<IIndexBuffer> buffer;
    bool use32Bit = false;
    std::int16_t id = -1;
    int capacity = 0;
    CGfxFreeList freeList;
};

class CGfxVertexBufferManager;
class CGfxIndexBufferManager;

struct SGfxVertexRange {
    std::int32_t offset = -1;
    std::int16_t slotIndex = -1;
    std::int16_t slotId = -1;
    std::int32_t count = -1;
    bool dirty = true;

    bool Allocate(int vertexType, int count);
    // Always leaves the handle fresh.
    void Release();
    bool IsValid() const;
    // The slot's own pointer (an empty one for none): valid until the manager's slots change.
    const std::shared_ptr<IVertexBuffer>& GetBuffer() const;
    bool Write(int first, int count, const void* data);
    std::shared_ptr<IVertexDef> GetVertexDef() const;
};

struct SGfxIndexRange {
    std::int32_t offset = -1;
    std::int16_t slotIndex = -1;
    std::int16_t slotId = -1;
    std::int32_t count = -1;
    bool dirty = true;

    bool Allocate(int count, bool use32Bit);
    void Release();
    bool IsValid() const;
    std::shared_ptr<IIndexBuffer> GetBuffer() const;
    // 16- or 32-bit words by the buffer's index size.
    bool Write(int first, int count, const void* data);
};

class CGfxVertexBufferManager {
public:
    CGfxVertexBufferManager();
    ~CGfxVertexBufferManager();
    CGfxVertexBufferManager(const CGfxVertexBufferManager&) = delete;
    CGfxVertexBufferManager& operator=(const CGfxVertexBufferManager&) = delete;

    bool Allocate(int vertexType, int count, SGfxVertexRange& handle);
    void ReleaseAll();
    void RestoreAll();
    bool FreeIdleBuffers();

    std::vector<SGfxVertexSlot>& GetSlots() { return slots_; }
    static void SetInstance(const std::shared_ptr<CGfxVertexBufferManager>& manager);
    static std::shared_ptr<CGfxVertexBufferManager> GetInstance();
    // The process-wide id counter, for tests of its wrap.
    static std::int16_t& SlotIdCounter();

private:
    std::vector<SGfxVertexSlot> slots_;
    std::map<int, int> capacities_;
};

class CGfxIndexBufferManager {
public:
    bool Allocate(int count, bool use32Bit, SGfxIndexRange& handle);
    void ReleaseAll();
    void RestoreAll();
    bool FreeIdleBuffers();

    std::vector<SGfxIndexSlot>& GetSlots() { return slots_; }
    static void SetInstance(const std::shared_ptr<CGfxIndexBufferManager>& manager);
    static std::shared_ptr<CGfxIndexBufferManager> GetInstance();
    static std::int16_t& SlotIdCounter();

private:
    std::vector<SGfxIndexSlot> slots_;
};

} // namespace Velto
