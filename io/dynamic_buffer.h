#pragma once
// A resizable block of bytes; its contents start undefined.
#include <cstdint>
#include <memory>

namespace Velto {

class IDynamicBuffer {
public:
    virtual ~IDynamicBuffer() = default;
    // With keep, the first min(old, new) bytes survive; the rest is undefined.
    virtual void Resize(std::uint32_t newSize, bool keep) = 0;
    virtual std::uint32_t GetSize() = 0;
    // Null while the size is 0.
    virtual std::uint8_t* GetData() = 0;
};

class CDynamicBuffer final : public IDynamicBuffer {
public:
    explicit CDynamicBuffer(std::uint32_t size = 0);

    void Resize(std::uint32_t newSize, bool keep) override;
    std::uint32_t GetSize() override { return size_; }
    std::uint8_t* GetData() override { return data_.get(); }

private:
    std::unique_ptr<std::uint8_t[]> data_;
    std::uint32_t size_ = 0;
};

} // namespace Velto
