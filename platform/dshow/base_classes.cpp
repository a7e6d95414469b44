/*
 * Builds the shared behaviour under the DirectShow filters: deep-copied media types, reference
 * counting, the two-sided pin handshake, a push renderer and a properties-only allocator. An
 * output pin's Connect picks a media type and calls the peer's ReceiveConnection; each side then
 * holds a reference on the other until it drops the connection. Pins count on their filter, so one
 * number keeps the filter and its pins alive together. The renderer's pin hands type checks and
 * pushed samples to the renderer that owns it. Connecting, disconnecting and joining a graph run
 * under the lock given at construction.
 */
#include "platform/dshow/base_classes.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace Velto {

// --- CMediaType ---

CMediaType::CMediaType() : AM_MEDIA_TYPE{} {}

CMediaType::CMediaType(const AM_MEDIA_TYPE& type) : AM_MEDIA_TYPE{} { Assign(type); }

CMediaType::CMediaType(const CMediaType& other) : AM_MEDIA_TYPE{} { Assign(other); }

CMediaType& CMediaType::operator=(const CMediaType& other) {
    // Assign frees the old block first, so assigning an object to itself would free the very block
    // it is about to copy.
    if (this != &other)
        Assign(other);
    return *this;
}

CMediaType& CMediaType::operator=(const AM_MEDIA_TYPE& other) {
    if (static_cast<const AM_MEDIA_TYPE*>(this) != &other)
        Assign(other);
    return *this;
}

CMediaType::~CMediaType() { FreeFormat(); }

void CMediaType::Assign(const AM_MEDIA_TYPE& other) {
    FreeFormat();
    const BYTE* format = other.pbFormat;
    const ULONG length = other.cbFormat;
    static_cast<AM_MEDIA_TYPE&>(*this) = other;
    // The interface pointer belongs to the type copied from; we never keep one.
    pUnk = nullptr;
    // After the plain struct copy this points at the other type's block. It has to be cleared
    // before SetFormat, whose FreeFormat would otherwise free memory that is not ours.
    pbFormat = nullptr;
    cbFormat = 0;
    if (format && length)
        SetFormat(format, length);
}

// The old block is freed before the copy, so format must not point into it. A null or empty format
// clears the block and counts as success.
bool CMediaType::SetFormat(const BYTE* format, ULONG length) {
    FreeFormat();
    if (!format || !length)
        return true;
    pbFormat = static_cast<BYTE*>(std::malloc(length));
    if (!pbFormat)
        return false;
    std::memcpy(pbFormat, format, length);
    cbFormat = length;
    return true;
}

void CMediaType::FreeFormat() {
    std::free(pbFormat);
    pbFormat = nullptr;
    cbFormat = 0;
}

// --- CBaseFilter ---

CBaseFilter::CBaseFilter(const char*, CCritSec* lock, const CLSID& clsid) : lock_(lock), clsid_(clsid) {}

CBaseFilter::~CBaseFilter() = default;

std::uint32_t CBaseFilter::AddRef() { return ++references_; }

std::uint32_t CBaseFilter::Release() {
    // Kept in a local because the object may be gone by the return.
    const std::uint32_t left = --references_;
    if (left == 0)
        delete this;
    return left;
}

HRESULT CBaseFilter::NonDelegatingQueryInterface(const IID& iid, void** outObject) {
    if (!outObject)
        return E_POINTER;
    if (iid == IID_IBaseFilter || iid == IID_IUnknown) {
        *outObject = static_cast<IBaseFilter*>(this);
        AddRef();
        return S_OK;
    }
    *outObject = nullptr;
    return E_NOINTERFACE;
}

HRESULT CBaseFilter::FindPin(LPCWSTR id, IPin** outPin) {
    if (!id || !outPin)
        return E_POINTER;
    // The match is exact and case-sensitive, and the first pin with the name wins.
    const std::u16string wanted(id);
    for (int i = 0; i < GetPinCount(); ++i) {
        CBasePin* pin = GetPin(i);
        if (pin && pin->Name() == wanted) {
            pin->AddRef();
            *outPin = pin;
            return S_OK;
        }
    }
    *outPin = nullptr;
    return VFW_E_NOT_FOUND;
}

HRESULT CBaseFilter::QueryFilterInfo(FILTER_INFO* outInfo) {
    if (!outInfo)
        return E_POINTER;
    // achName holds 128 characters, so a name of 200 is cut to 127 and the terminator goes to
    // index 127.
    const std::size_t length = std::min<std::size_t>(name_.size(), std::size(outInfo->achName) - 1);
    std::copy_n(name_.data(), length, outInfo->achName);
    outInfo->achName[length] = 0;
    outInfo->pGraph = graph_;
    if (graph_)
        graph_->AddRef();
    return S_OK;
}

HRESULT CBaseFilter::JoinFilterGraph(IFilterGraph* graph, LPCWSTR name) {
    CAutoLock lock(lock_);
    graph_ = graph;
    name_ = name ? name : u"";
    return S_OK;
}

// --- CBasePin ---

CBasePin::CBasePin(const char*, CBaseFilter* filter, CCritSec* lock, HRESULT* outResult, LPCWSTR name,
                   PIN_DIRECTION direction)
    : filter_(filter), lock_(lock), name_(name ? name : u""), direction_(direction) {
    if (outResult)
        *outResult = S_OK;
}

CBasePin::~CBasePin() {
    if (connected_)
        connected_->Release();
}

HRESULT CBasePin::NonDelegatingQueryInterface(const IID& iid, void** outObject) {
    if (!outObject)
        return E_POINTER;
    if (iid == IID_IPin || iid == IID_IUnknown) {
        *outObject = static_cast<IPin*>(this);
        AddRef();
        return S_OK;
    }
    *outObject = nullptr;
    return E_NOINTERFACE;
}

// These defaults accept any peer. A derived pin overrides them to refuse one by returning a
// failure, or to set up and release what its connection needs.
HRESULT CBasePin::CheckConnect(IPin*) { return S_OK; }

HRESULT CBasePin::BreakConnect() { return S_OK; }

HRESULT CBasePin::CompleteConnect(IPin*) { return S_OK; }

HRESULT CBasePin::SetMediaType(const CMediaType* mediaType) {
    if (!mediaType)
        return E_POINTER;
    mediaType_ = *mediaType;
    return S_OK;
}

// With nothing offered, Connect stops at position 0 and returns VFW_E_NO_ACCEPTABLE_TYPES unless
// its caller names a type.
HRESULT CBasePin::GetMediaType(int, CMediaType*) { return VFW_S_NO_MORE_ITEMS; }

HRESULT CBasePin::QueryInternalConnections(IPin**, ULONG*) { return E_NOTIMPL; }

void CBasePin::DropConnection() {
    if (connected_)
        connected_->Release();
    connected_ = nullptr;
}

// Tries one type; Connect already holds the lock and has checked that there is no peer.
// BreakConnect is left to Connect, so it runs once however many types fail.
HRESULT CBasePin::AttemptConnection(IPin* receivePin, const CMediaType& mediaType) {
    HRESULT result = CheckMediaType(&mediaType);
    // S_FALSE is a success code but means refusal here, so it is turned into a failure; otherwise
    // Connect would take it for a connection.
    if (result != S_OK)
        return FAILED(result) ? result : VFW_E_TYPE_NOT_ACCEPTED;
    // Set before the peer is called, so ConnectedTo already answers while SetMediaType and
    // ReceiveConnection run.
    connected_ = receivePin;
    connected_->AddRef();
    result = SetMediaType(&mediaType);
    if (SUCCEEDED(result))
        result = receivePin->ReceiveConnection(this, &mediaType);
    if (FAILED(result)) {
        DropConnection();
        return result;
    }
    result = CompleteConnect(receivePin);
    if (FAILED(result)) {
        // The peer has accepted by now and must be told to undo its side. Our own reference is
        // dropped only after that call.
        receivePin->Disconnect();
        DropConnection();
        return result;
    }
    return S_OK;
}

HRESULT CBasePin::Connect(IPin* receivePin, const AM_MEDIA_TYPE* mediaType) {
    if (!receivePin)
        return E_POINTER;
    CAutoLock lock(lock_);
    if (connected_)
        return VFW_E_ALREADY_CONNECTED;
    HRESULT result = CheckConnect(receivePin);
    if (FAILED(result)) {
        BreakConnect();
        return result;
    }
    // A type named by the caller is the only one tried, with no fallback to the pin's own list.
    if (mediaType) {
        result = AttemptConnection(receivePin, CMediaType(*mediaType));
    } else {
        // Returned only when no type is offered; otherwise the last attempt decides. If position 0
        // is refused and position 1 accepted, the loop ends there with success.
        result = VFW_E_NO_ACCEPTABLE_TYPES;
        for (int position = 0;; ++position) {
            CMediaType offered;
            if (GetMediaType(position, &offered) != S_OK)
                break;
            result = AttemptConnection(receivePin, offered);
            if (SUCCEEDED(result))
                break;
        }
    }
    if (FAILED(result))
        BreakConnect();
    return result;
}

// The input side of AttemptConnection. It undoes its own steps on failure, because the connector
// then drops just its own pointer.
HRESULT CBasePin::ReceiveConnection(IPin* connector, const AM_MEDIA_TYPE* mediaType) {
    if (!connector || !mediaType)
        return E_POINTER;
    CAutoLock lock(lock_);
    if (connected_)
        return VFW_E_ALREADY_CONNECTED;
    HRESULT result = CheckConnect(connector);
    if (FAILED(result)) {
        BreakConnect();
        return result;
    }
    const CMediaType offered(*mediaType);
    if (CheckMediaType(&offered) != S_OK) {
        BreakConnect();
        return VFW_E_TYPE_NOT_ACCEPTED;
    }
    connected_ = connector;
    connected_->AddRef();
    result = SetMediaType(&offered);
    if (SUCCEEDED(result))
        result = CompleteConnect(connector);
    if (FAILED(result)) {
        DropConnection();
        BreakConnect();
        return result;
    }
    return S_OK;
}

// Clears this side only; the peer keeps its pointer and reference until its own Disconnect.
// BreakConnect runs after the pointer is gone, so an override sees ConnectedTo as null.
HRESULT CBasePin::Disconnect() {
    CAutoLock lock(lock_);
    if (!connected_)
        return S_FALSE;
    DropConnection();
    BreakConnect();
    return S_OK;
}

// --- CBaseVideoRenderer ---

class CRendererInputPin final : public CBasePin, public IMemInputPin {
public:
    CRendererInputPin(CBaseVideoRenderer* renderer, CCritSec* lock, HRESULT* outResult)
        : CBasePin("Renderer input pin", renderer, lock, outResult, u"In", PINDIR_INPUT), renderer_(renderer) {}

    // IPin and IMemInputPin each bring their own IUnknown; these overrides serve both, so either
    // interface reaches the same count on the filter.
    HRESULT QueryInterface(const IID& iid, void** outObject) override { return NonDelegatingQueryInterface(iid, outObject); }
    std::uint32_t AddRef() override { return CBasePin::AddRef(); }
    std::uint32_t Release() override { return CBasePin::Release(); }
    HRESULT NonDelegatingQueryInterface(const IID& iid, void** outObject) override {
        // A null outObject falls through to the base, which answers E_POINTER.
        if (outObject && iid == IID_IMemInputPin) {
            *outObject = static_cast<IMemInputPin*>(this);
            AddRef();
            return S_OK;
        }
        return CBasePin::NonDelegatingQueryInterface(iid, outObject);
    }

    HRESULT CheckMediaType(const CMediaType* mediaType) override { return renderer_->CheckMediaType(mediaType); }
    // The renderer sees the type after the pin has stored it, and its failure fails the
    // connection.
    HRESULT SetMediaType(const CMediaType* mediaType) override {
        const HRESULT result = CBasePin::SetMediaType(mediaType);
        return FAILED(result) ? result : renderer_->SetMediaType(mediaType);
    }
    // Not under the pin's lock: rendering runs on the pushing thread while the
    // graph's own thread may connect or stop.
    HRESULT Receive(IMediaSample* sample) override { return renderer_->DoRenderSample(sample); }

private:
    // A plain pointer, since the renderer owns the pin; a counted one would keep the renderer from
    // ever reaching zero.
    CBaseVideoRenderer* renderer_;
};

// The base gets the lock's address before the lock is constructed, which works because it only
// stores the pointer.
CBaseVideoRenderer::CBaseVideoRenderer(const CLSID& clsid, const char* objectName, HRESULT* outResult)
    : CBaseFilter(objectName, &interfaceLock_, clsid) {
    HRESULT result = S_OK;
    pin_.reset(new (std::nothrow) CRendererInputPin(this, &interfaceLock_, &result));
    if (!pin_)
        result = E_OUTOFMEMORY;
    if (outResult)
        *outResult = result;
}

// Defined here because pin_ can be destroyed only where CRendererInputPin is a complete type.
CBaseVideoRenderer::~CBaseVideoRenderer() = default;

CBasePin* CBaseVideoRenderer::GetPin(int index) { return index == 0 ? pin_.get() : nullptr; }

// --- CMemAllocator ---

CMemAllocator::CMemAllocator(const char*, HRESULT* outResult) {
    if (outResult)
        *outResult = S_OK;
}

HRESULT CMemAllocator::QueryInterface(const IID& iid, void** outObject) {
    if (!outObject)
        return E_POINTER;
    if (iid == IID_IMemAllocator || iid == IID_IUnknown) {
        *outObject = static_cast<IMemAllocator*>(this);
        AddRef();
        return S_OK;
    }
    *outObject = nullptr;
    return E_NOINTERFACE;
}

// The count starts at 0, so the creator has to add the first reference; a Release without it would
// wrap around instead of deleting.
std::uint32_t CMemAllocator::AddRef() { return ++references_; }

std::uint32_t CMemAllocator::Release() {
    const std::uint32_t left = --references_;
    if (left == 0)
        delete this;
    return left;
}

HRESULT CMemAllocator::SetProperties(ALLOCATOR_PROPERTIES* request, ALLOCATOR_PROPERTIES* outActual) {
    if (!request || !outActual)
        return E_POINTER;
    // A power of two shares no bit with the number below it: 16 & 15 is 0 and passes, 24 & 23 is
    // 16 and is refused. Negative values are ruled out first.
    const LONG alignment = request->cbAlign == 0 ? 1 : request->cbAlign;
    if (alignment < 0 || (alignment & (alignment - 1)) != 0)
        return VFW_E_BADALIGN;
    if (request->cBuffers < 0 || request->cbBuffer < 0 || request->cbPrefix < 0)
        return E_INVALIDARG;
    CAutoLock lock(&lock_);
    properties_ = *request;
    // The caller reads back the alignment in effect, so a request of 0 is reported as 1.
    properties_.cbAlign = alignment;
    *outActual = properties_;
    return S_OK;
}

HRESULT CMemAllocator::GetProperties(ALLOCATOR_PROPERTIES* outProperties) {
    if (!outProperties)
        return E_POINTER;
    CAutoLock lock(&lock_);
    *outProperties = properties_;
    return S_OK;
}

} // namespace Velto
