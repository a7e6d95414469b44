/*
 * Tests work on `bytes` directly while the code under test reaches the same storage through the
 * media sample calls, and two switches turn GetPointer and GetTime into failures. The allocator
 * echoes the request it is given with only the alignment replaced. Both objects start with one
 * reference and never delete themselves, so their owner must keep them alive while any pointer to
 * them is in use.
 */
#pragma once
// DirectShow doubles: a media sample over a byte vector, and an allocator
// that reports the alignment it is told to.
#include <cstdint>
#include <vector>

#include "platform/dshow/dshow.h"

namespace Velto::Test {

// Lives on the stack or in a test's own storage: references are only counted.
class MemorySample final : public IMediaSample {
public:
    // The bytes start at zero, and the actual length reads -1 until SetActualDataLength is called.
    explicit MemorySample(std::size_t size, REFERENCE_TIME start = 0, REFERENCE_TIME end = 0)
        : bytes(size), start_(start), end_(end) {}
    // `bytes` is declared before `actual_`, so the moved-in data is already in place when its size
    // is read: 5 bytes give a length of 5.
    MemorySample(std::vector<std::uint8_t> data, REFERENCE_TIME start, REFERENCE_TIME end)
        : bytes(std::move(data)), start_(start), end_(end), actual_(static_cast<LONG>(bytes.size())) {}

    std::uint32_t AddRef() override { return ++references; }
    std::uint32_t Release() override { return --references; }

    HRESULT GetPointer(BYTE** outBuffer) override {
        if (failPointer)
            return E_FAIL;
        *outBuffer = bytes.data();
        return S_OK;
    }
    LONG GetSize() override { return static_cast<LONG>(bytes.size()); }
    HRESULT GetTime(REFERENCE_TIME* outStart, REFERENCE_TIME* outEnd) override {
        if (failTime)
            return VFW_E_SAMPLE_TIME_NOT_SET;
        *outStart = start_;
        *outEnd = end_;
        return S_OK;
    }
    HRESULT SetTime(REFERENCE_TIME* start, REFERENCE_TIME* end) override {
        start_ = *start;
        end_ = *end;
        return S_OK;
    }
    LONG GetActualDataLength() override { return actual_; }
    // Stored unchecked; `bytes` and GetSize stay as they were.
    HRESULT SetActualDataLength(LONG length) override {
        actual_ = length;
        return S_OK;
    }

    REFERENCE_TIME Start() const { return start_; }
    REFERENCE_TIME End() const { return end_; }

    static constexpr HRESULT VFW_E_SAMPLE_TIME_NOT_SET = static_cast<HRESULT>(0x80040249u);

    std::vector<std::uint8_t> bytes;
    std::uint32_t references = 1;
    bool failTime = false;
    bool failPointer = false;

private:
    REFERENCE_TIME start_;
    REFERENCE_TIME end_;
    LONG actual_ = -1;
};

// Takes any properties and answers with the alignment it was made with.
class AligningAllocator final : public IMemAllocator {
public:
    explicit AligningAllocator(LONG alignment, HRESULT answer = S_OK) : alignment_(alignment), answer_(answer) {}

    std::uint32_t AddRef() override { return ++references; }
    std::uint32_t Release() override { return --references; }
    HRESULT SetProperties(ALLOCATOR_PROPERTIES* request, ALLOCATOR_PROPERTIES* outActual) override {
        ++calls;
        *outActual = *request;
        // Must follow the copy, which would overwrite it: a request aligned to 1 comes back as 16
        // from an allocator made with 16. This happens even when `answer_` is a failure.
        outActual->cbAlign = alignment_;
        return answer_;
    }
    HRESULT GetProperties(ALLOCATOR_PROPERTIES* outProperties) override {
        *outProperties = {};
        return S_OK;
    }

    std::uint32_t references = 1;
    int calls = 0;

private:
    LONG alignment_;
    HRESULT answer_;
};

} // namespace Velto::Test
