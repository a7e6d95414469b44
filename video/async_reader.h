#pragma once
// CAsyncReader ("Pack Reader"): the source filter of the movie decoder's
// graph. Its one pin "Output" serves the movie bytes from a graphics stream
// to the splitter through IAsyncReader, so movies inside data packages play.
// Every read is done at once, on whichever graph thread asks.
#include <cstdint>
#include <deque>
#include <memory>

#include "platform/dshow/base_classes.h"

namespace Velto {

class CAsyncReader;
class CGfxStream;

class CAsyncOutputPin final : public IAsyncReader, public CBasePin {
public:
    CAsyncOutputPin(CAsyncReader* filter, CCritSec* lock, HRESULT* outResult);

    HRESULT QueryInterface(const IID& iid, void** outObject) override { return NonDelegatingQueryInterface(iid, outObject); }
    std::uint32_t AddRef() override { return CBasePin::AddRef(); }
    std::uint32_t Release() override { return CBasePin::Release(); }
    // Asking for IAsyncReader is what lets the connection complete.
    HRESULT NonDelegatingQueryInterface(const IID& iid, void** outObject) override;

    HRESULT CheckConnect(IPin* pin) override;
    HRESULT BreakConnect() override;
    HRESULT CompleteConnect(IPin* receivePin) override;
    HRESULT GetMediaType(int position, CMediaType* outMediaType) override;
    HRESULT CheckMediaType(const CMediaType* mediaType) override;
    HRESULT QueryInternalConnections(IPin** outPins, ULONG* inOutCount) override;

    HRESULT RequestAllocator(IMemAllocator* preferred, ALLOCATOR_PROPERTIES* properties,
                             IMemAllocator** outActual) override;
    HRESULT Request(IMediaSample* sample, DWORD_PTR user) override;
    // The oldest completed request; VFW_E_TIMEOUT at once when none is queued.
    HRESULT WaitForNext(DWORD timeout, IMediaSample** outSample, DWORD_PTR* outUser) override;
    HRESULT SyncReadAligned(IMediaSample* sample) override;
    HRESULT SyncRead(LONGLONG position, LONG length, BYTE* outBuffer) override;
    HRESULT Length(LONGLONG* outTotal, LONGLONG* outAvailable) override;
    HRESULT BeginFlush() override { return S_OK; }
    HRESULT EndFlush() override { return S_OK; }

    void SetStream(std::shared_ptr<CGfxStream> stream);

private:
    struct SRequest {
        IMediaSample* sample;
        DWORD_PTR user;
    };

    // The sample's times name the bytes; the stop is cut back to the stream's end.
    HRESULT ReadSample(IMediaSample* sample);
    // Bytes read into the buffer, from `position`.
    std::uint32_t ReadAt(std::uint32_t position, std::uint32_t length, BYTE* buffer);

    CAsyncReader* reader_;
    std::shared_ptr<CGfxStream> stream_;
    bool askedForReader_ = false;
    std::deque<SRequest> requests_;
};

class CAsyncReader final : public CBaseFilter {
public:
    explicit CAsyncReader(HRESULT* outResult);

    int GetPinCount() override { return 1; }
    CBasePin* GetPin(int index) override;

    void SetStream(std::shared_ptr<CGfxStream> stream);
    const CMediaType& GetMediaType() const { return mediaType_; }

private:
    CCritSec lock_;
    CAsyncOutputPin pin_;
    std::shared_ptr<CGfxStream> stream_;
    CMediaType mediaType_;
};

} // namespace Velto
