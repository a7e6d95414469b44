#pragma once
// Our own small base classes for DirectShow filters: a lock, a media type that
// owns its format block, a filter with counted references, a pin with the
// connection handshake, a video renderer with one input pin "In" that renders
// each pushed sample at once, and a memory allocator that only keeps
// properties. Only what the movie decoder's filters override or call is here.
#include <atomic>
#include <memory>
#include <string>

#include "platform/dshow/dshow.h"
#include "platform/win32/win32.h"

namespace Velto {

class CCritSec {
public:
    CCritSec() { InitializeCriticalSection(&section_); }
    ~CCritSec() { DeleteCriticalSection(&section_); }
    CCritSec(const CCritSec&) = delete;
    CCritSec& operator=(const CCritSec&) = delete;
    void Lock() { EnterCriticalSection(&section_); }
    void Unlock() { LeaveCriticalSection(&section_); }

private:
    CRITICAL_SECTION section_;
};

class CAutoLock {
public:
    explicit CAutoLock(CCritSec* lock) : lock_(lock) { lock_->Lock(); }
    ~CAutoLock() { lock_->Unlock(); }
    CAutoLock(const CAutoLock&) = delete;
    CAutoLock& operator=(const CAutoLock&) = delete;

private:
    CCritSec* lock_;
};

// A media type whose format block is its own copy.
class CMediaType : public AM_MEDIA_TYPE {
public:
    CMediaType();
    explicit CMediaType(const AM_MEDIA_TYPE& type);
    CMediaType(const CMediaType& other);
    CMediaType& operator=(const CMediaType& other);
    CMediaType& operator=(const AM_MEDIA_TYPE& other);
    ~CMediaType();

    const GUID* Type() const { return &majortype; }
    const GUID* Subtype() const { return &subtype; }
    const GUID* FormatType() const { return &formattype; }
    void SetType(const GUID* type) { majortype = *type; }
    void SetSubtype(const GUID* type) { subtype = *type; }
    void SetFormatType(const GUID* type) { formattype = *type; }
    // Copies the block; false when it cannot be had.
    bool SetFormat(const BYTE* format, ULONG length);
    BYTE* Format() const { return pbFormat; }
    ULONG FormatLength() const { return cbFormat; }

private:
    void Assign(const AM_MEDIA_TYPE& other);
    void FreeFormat();
};

class CBasePin;

// References start at 0; the creator adds the first one. The last release deletes.
class CBaseFilter : public IBaseFilter {
public:
    CBaseFilter(const char* objectName, CCritSec* lock, const CLSID& clsid);
    virtual ~CBaseFilter();
    CBaseFilter(const CBaseFilter&) = delete;
    CBaseFilter& operator=(const CBaseFilter&) = delete;

    HRESULT QueryInterface(const IID& iid, void** outObject) override { return NonDelegatingQueryInterface(iid, outObject); }
    std::uint32_t AddRef() override;
    std::uint32_t Release() override;
    virtual HRESULT NonDelegatingQueryInterface(const IID& iid, void** outObject);

    virtual int GetPinCount() = 0;
    // No added reference.
    virtual CBasePin* GetPin(int index) = 0;

    HRESULT FindPin(LPCWSTR id, IPin** outPin) override;
    HRESULT QueryFilterInfo(FILTER_INFO* outInfo) override;
    HRESULT JoinFilterGraph(IFilterGraph* graph, LPCWSTR name) override;

    const CLSID& GetClassId() const { return clsid_; }
    CCritSec* FilterLock() const { return lock_; }

private:
    std::atomic<std::uint32_t> references_{0};
    CCritSec* lock_;
    CLSID clsid_;
    IFilterGraph* graph_ = nullptr;
    std::u16string name_;
};

// A pin lives inside its filter and counts its references on it.
class CBasePin : public IPin {
public:
    CBasePin(const char* objectName, CBaseFilter* filter, CCritSec* lock, HRESULT* outResult, LPCWSTR name,
             PIN_DIRECTION direction);
    virtual ~CBasePin();
    CBasePin(const CBasePin&) = delete;
    CBasePin& operator=(const CBasePin&) = delete;

    HRESULT QueryInterface(const IID& iid, void** outObject) override { return NonDelegatingQueryInterface(iid, outObject); }
    std::uint32_t AddRef() override { return filter_->AddRef(); }
    std::uint32_t Release() override { return filter_->Release(); }
    virtual HRESULT NonDelegatingQueryInterface(const IID& iid, void** outObject);

    HRESULT Connect(IPin* receivePin, const AM_MEDIA_TYPE* mediaType) override;
    HRESULT ReceiveConnection(IPin* connector, const AM_MEDIA_TYPE* mediaType) override;
    HRESULT Disconnect() override;
    HRESULT QueryInternalConnections(IPin** outPins, ULONG* inOutCount) override;

    // The steps of the handshake; each side runs CheckConnect, then takes a
    // media type, then CompleteConnect. BreakConnect undoes a failed or ended connection.
    virtual HRESULT CheckConnect(IPin* pin);
    virtual HRESULT BreakConnect();
    virtual HRESULT CompleteConnect(IPin* receivePin);
    virtual HRESULT CheckMediaType(const CMediaType* mediaType) = 0;
    virtual HRESULT SetMediaType(const CMediaType* mediaType);
    // The types an output pin offers, from position 0; VFW_S_NO_MORE_ITEMS past the last.
    virtual HRESULT GetMediaType(int position, CMediaType* outMediaType);

    const std::u16string& Name() const { return name_; }
    PIN_DIRECTION Direction() const { return direction_; }
    // No added reference; null when not connected.
    IPin* ConnectedTo() const { return connected_; }
    const CMediaType& CurrentMediaType() const { return mediaType_; }

protected:
    CBaseFilter* filter_;
    CCritSec* lock_;

private:
    HRESULT AttemptConnection(IPin* receivePin, const CMediaType& mediaType);
    void DropConnection();

    std::u16string name_;
    PIN_DIRECTION direction_;
    IPin* connected_ = nullptr;
    CMediaType mediaType_;
};

class CRendererInputPin;

// A renderer with one input pin "In". Samples pushed to the pin are rendered
// on the pushing thread, at once: there is no reference clock to wait for.
class CBaseVideoRenderer : public CBaseFilter {
public:
    CBaseVideoRenderer(const CLSID& clsid, const char* objectName, HRESULT* outResult);
    ~CBaseVideoRenderer() override;

    int GetPinCount() override { return 1; }
    CBasePin* GetPin(int index) override;

    virtual HRESULT CheckMediaType(const CMediaType* mediaType) = 0;
    virtual HRESULT SetMediaType(const CMediaType*) { return S_OK; }
    virtual HRESULT DoRenderSample(IMediaSample* sample) = 0;

private:
    CCritSec interfaceLock_;
    std::unique_ptr<CRendererInputPin> pin_;
};

// Keeps the properties it is given; 0 alignment is taken as 1.
class CMemAllocator final : public IMemAllocator {
public:
    CMemAllocator(const char* objectName, HRESULT* outResult);

    HRESULT QueryInterface(const IID& iid, void** outObject) override;
    std::uint32_t AddRef() override;
    std::uint32_t Release() override;

    // VFW_E_BADALIGN for an alignment that is not a power of two, E_INVALIDARG for negative counts.
    HRESULT SetProperties(ALLOCATOR_PROPERTIES* request, ALLOCATOR_PROPERTIES* outActual) override;
    HRESULT GetProperties(ALLOCATOR_PROPERTIES* outProperties) override;

private:
    ~CMemAllocator() override = default;

    std::atomic<std::uint32_t> references_{0};
    CCritSec lock_;
    ALLOCATOR_PROPERTIES properties_{};
};

} // namespace Velto
