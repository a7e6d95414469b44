/*
 * Answers a DirectShow parser's requests for byte ranges out of a CGfxStream. SetStream on the
 * filter hands the stream to its pin; during connection the other pin must ask for IAsyncReader,
 * and then it reads through SyncRead or through Request followed by WaitForNext. Both ways end in
 * ReadAt, which moves the stream's single read position, so callers hold the lock that filter and
 * pin share. Until a stream is set, reads fail with E_FAIL.
 */
#include "video/async_reader.h"

#include <new>

#include "Source/LowLevel/gfx_file_system.h"

namespace Velto {

CAsyncOutputPin::CAsyncOutputPin(CAsyncReader* filter, CCritSec* lock, HRESULT* outResult)
    : CBasePin("Async output pin", filter, lock, outResult, u"Output", PINDIR_OUTPUT), reader_(filter) {}

HRESULT CAsyncOutputPin::NonDelegatingQueryInterface(const IID& iid, void** outObject) {
    if (outObject && iid == IID_IAsyncReader) {
        askedForReader_ = true;
        *outObject = static_cast<IAsyncReader*>(this);
        AddRef();
        return S_OK;
    }
    return CBasePin::NonDelegatingQueryInterface(iid, outObject);
}

HRESULT CAsyncOutputPin::CheckConnect(IPin* pin) {
    // Clears what an earlier attempt left, so CompleteConnect judges only the peer now connecting.
    askedForReader_ = false;
    return CBasePin::CheckConnect(pin);
}

HRESULT CAsyncOutputPin::BreakConnect() {
    askedForReader_ = false;
    CBasePin::BreakConnect();
    return S_OK;
}

// The peer pulls its data through IAsyncReader, so one that never asked for it would have no way
// to get any bytes.
HRESULT CAsyncOutputPin::CompleteConnect(IPin*) { return askedForReader_ ? S_OK : VFW_E_NO_TRANSPORT; }

HRESULT CAsyncOutputPin::GetMediaType(int position, CMediaType* outMediaType) {
    if (position < 0)
        return E_INVALIDARG;
    if (position > 0)
        return VFW_S_NO_MORE_ITEMS;
    if (!outMediaType)
        return E_POINTER;
    *outMediaType = reader_->GetMediaType();
    return S_OK;
}

HRESULT CAsyncOutputPin::CheckMediaType(const CMediaType* mediaType) {
    if (!mediaType)
        return E_POINTER;
    CAutoLock lock(lock_);
    const CMediaType& own = reader_->GetMediaType();
    // A null own subtype matches every subtype: with the types set by the filter's constructor,
    // MEDIATYPE_Stream passes whatever its subtype and MEDIATYPE_Video gets S_FALSE.
    if (*mediaType->Type() == *own.Type() && (*own.Subtype() == GUID_NULL || *own.Subtype() == *mediaType->Subtype()))
        return S_OK;
    return S_FALSE;
}

HRESULT CAsyncOutputPin::QueryInternalConnections(IPin**, ULONG*) { return E_NOTIMPL; }

// Tries the caller's allocator first and makes one only when that is absent, refuses the
// properties or aligns to something other than 1. On success the caller receives one reference to
// release.
HRESULT CAsyncOutputPin::RequestAllocator(IMemAllocator* preferred, ALLOCATOR_PROPERTIES* properties,
                                          IMemAllocator** outActual) {
    if (!properties || !outActual)
        return E_POINTER;
    *outActual = nullptr;
    if (properties->cbAlign != 0 && properties->cbAlign != 1)
        return VFW_E_BADALIGN;
    ALLOCATOR_PROPERTIES actual{};
    if (preferred && SUCCEEDED(preferred->SetProperties(properties, &actual)) && actual.cbAlign == 1) {
        preferred->AddRef();
        *outActual = preferred;
        return S_OK;
    }
    HRESULT result = S_OK;
    CMemAllocator* made = new (std::nothrow) CMemAllocator("Base memory allocator", &result);
    if (!made)
        return E_OUTOFMEMORY;
    // The new object starts with no references; this one keeps it alive through QueryInterface and
    // lets Release destroy it on failure.
    made->AddRef();
    if (FAILED(result)) {
        made->Release();
        return E_OUTOFMEMORY;
    }
    IMemAllocator* allocator = nullptr;
    if (FAILED(made->QueryInterface(IID_IMemAllocator, reinterpret_cast<void**>(&allocator))) || !allocator) {
        made->Release();
        return E_NOINTERFACE;
    }
    made->Release();
    result = allocator->SetProperties(properties, &actual);
    if (SUCCEEDED(result) && actual.cbAlign != 1)
        result = VFW_E_BADALIGN;
    if (FAILED(result)) {
        allocator->Release();
        return result;
    }
    *outActual = allocator;
    return S_OK;
}

// The caller holds the lock and has checked stream_. Consecutive reads skip the seek; a failed
// seek counts as 0 bytes read.
std::uint32_t CAsyncOutputPin::ReadAt(std::uint32_t position, std::uint32_t length, BYTE* buffer) {
    if (position != stream_->Tell() && !stream_->Seek(position))
        return 0;
    return stream_->Read(buffer, length);
}

HRESULT CAsyncOutputPin::ReadSample(IMediaSample* sample) {
    if (!sample)
        return E_POINTER;
    REFERENCE_TIME start = 0, stop = 0;
    HRESULT result = sample->GetTime(&start, &stop);
    if (FAILED(result))
        return result;
    // Times from the parser name byte ranges; none of them may lie before the start.
    if (start < 0 || stop < start)
        return E_INVALIDARG;
    CAutoLock lock(lock_);
    if (!stream_)
        return E_FAIL;
    const LONGLONG size = stream_->GetSize();
    // Times carry byte positions multiplied by UNITS (10,000,000): start 20,480,000,000 and stop
    // 25,600,000,000 mean 512 bytes from byte 2048.
    LONGLONG position = start / UNITS;
    LONGLONG length = (stop - start) / UNITS;
    // With 1000 bytes in the stream, a request for 900 to 1100 gets its stop moved to 1000 and its
    // length cut to 100.
    if (position + length > size) {
        stop = size * UNITS;
        sample->SetTime(&start, &stop);
        // A request past the end reads nothing rather than a negative count.
        length = position < size ? size - position : 0;
    }
    BYTE* buffer = nullptr;
    result = sample->GetPointer(&buffer);
    if (FAILED(result))
        return result;
    if (length > sample->GetSize())
        return VFW_E_BUFFER_OVERFLOW;
    const std::uint32_t read =
        length > 0 && buffer ? ReadAt(static_cast<std::uint32_t>(position), static_cast<std::uint32_t>(length), buffer) : 0;
    // A short read still succeeds, so this length is how the parser learns what arrived.
    sample->SetActualDataLength(static_cast<LONG>(read));
    return S_OK;
}

HRESULT CAsyncOutputPin::Request(IMediaSample* sample, DWORD_PTR user) {
    const HRESULT result = ReadSample(sample);
    if (FAILED(result))
        return result;
    CAutoLock lock(lock_);
    // Queued as a bare pointer without AddRef: the requester keeps the sample alive until
    // WaitForNext returns it.
    requests_.push_back({sample, user});
    return S_OK;
}

HRESULT CAsyncOutputPin::WaitForNext(DWORD, IMediaSample** outSample, DWORD_PTR* outUser) {
    if (!outSample || !outUser)
        return E_POINTER;
    CAutoLock lock(lock_);
    *outSample = nullptr;
    *outUser = 0;
    // Every request completes when made, so an empty queue will stay empty.
    if (requests_.empty())
        return VFW_E_TIMEOUT;
    *outSample = requests_.front().sample;
    *outUser = requests_.front().user;
    requests_.pop_front();
    return S_OK;
}

HRESULT CAsyncOutputPin::SyncReadAligned(IMediaSample* sample) { return ReadSample(sample); }

HRESULT CAsyncOutputPin::SyncRead(LONGLONG position, LONG length, BYTE* outBuffer) {
    if (!outBuffer)
        return E_POINTER;
    if (position < 0 || length < 0)
        return E_INVALIDARG;
    CAutoLock lock(lock_);
    if (!stream_)
        return E_FAIL;
    // Compared before the cast to 32 bits, which could wrap a far position round to a byte inside
    // the stream.
    if (position > stream_->GetSize())
        return length == 0 ? S_OK : S_FALSE;
    const std::uint32_t read = ReadAt(static_cast<std::uint32_t>(position), static_cast<std::uint32_t>(length), outBuffer);
    return read == static_cast<std::uint32_t>(length) ? S_OK : S_FALSE;
}

HRESULT CAsyncOutputPin::Length(LONGLONG* outTotal, LONGLONG* outAvailable) {
    if (!outTotal || !outAvailable)
        return E_POINTER;
    CAutoLock lock(lock_);
    if (!stream_)
        return E_FAIL;
    *outTotal = *outAvailable = stream_->GetSize();
    return S_OK;
}

void CAsyncOutputPin::SetStream(std::shared_ptr<CGfxStream> stream) {
    CAutoLock lock(lock_);
    stream_ = std::move(stream);
}

CAsyncReader::CAsyncReader(HRESULT* outResult) : CBaseFilter("Pack Reader", &lock_, CLSID_AsyncReader), pin_(this, &lock_, outResult) {
    mediaType_.SetType(&MEDIATYPE_Stream);
    mediaType_.SetSubtype(&GUID_NULL);
}

CBasePin* CAsyncReader::GetPin(int index) { return index == 0 && GetPinCount() > 0 ? &pin_ : nullptr; }

void CAsyncReader::SetStream(std::shared_ptr<CGfxStream> stream) {
    CAutoLock lock(&lock_);
    stream_ = stream;
    // The pin takes the same lock again on this thread, so the lock has to be re-entrant.
    pin_.SetStream(std::move(stream));
}

} // namespace Velto
