// The DirectShow decoder's two filters: the renderer filter's media types and
// samples, the source pin's connection handshake, allocators and reads, and
// padded NV12 pictures made by ffmpeg.
#include <gtest/gtest.h>

#include <cstring>

#include "Source/LowLevel/gfx_file_system.h"
#include "dxva_fixture.h"
#include "video/async_reader.h"
#include "video/dshow_texture_output.h"

namespace Velto::Test {
namespace {

// With a null info the type still names its format but carries no format block, which lets a test
// tell the two checks apart.
CMediaType VideoType(const GUID& major, const GUID& subtype, const GUID& format, const VIDEOINFOHEADER2* info) {
    CMediaType type;
    type.SetType(&major);
    type.SetSubtype(&subtype);
    type.SetFormatType(&format);
    if (info)
        type.SetFormat(reinterpret_cast<const BYTE*>(info), sizeof(*info));
    return type;
}

// The source rectangle is the visible part of the picture; the bitmap header gives the size of the
// buffer it lies in. The two may differ, as they do for padded pictures.
VIDEOINFOHEADER2 PictureInfo(RECT source, LONG bitmapWidth, LONG bitmapHeight) {
    VIDEOINFOHEADER2 info{};
    info.rcSource = source;
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = bitmapWidth;
    info.bmiHeader.biHeight = bitmapHeight;
    return info;
}

// Filters are counted objects; the test holds one reference for its life.
template <typename T>
struct Held {
    template <typename... Args>
    explicit Held(Args&&... args) : filter(new T(std::forward<Args>(args)...)) {
        filter->AddRef();
    }
    // Takes back the constructor's reference. A delete would destroy the filter even while a pin
    // or interface pointer still counted on it.
    ~Held() { filter->Release(); }
    T* operator->() { return filter; }
    T* filter;
};

TEST(DShowTextureOutput, CheckMediaType) {
    Held<CDShowTextureOutput> renderer(nullptr, nullptr);
    struct Case {
        const char* name;
        GUID major, subtype, format;
        HRESULT result;
    };
    // The code tells which part was wrong: another major type or subtype gives E_FAIL, another
    // format type E_INVALIDARG. None of the cases carries a format block, so the first one shows
    // that a missing block is not refused at this stage.
    const Case cases[] = {
        {"NV12 video", MEDIATYPE_Video, MEDIASUBTYPE_NV12, FORMAT_VideoInfo2, S_OK},
        {"another format block", MEDIATYPE_Video, MEDIASUBTYPE_NV12, FORMAT_VideoInfo, E_INVALIDARG},
        {"no format type", MEDIATYPE_Video, MEDIASUBTYPE_NV12, GUID_NULL, E_INVALIDARG},
        {"another subtype", MEDIATYPE_Video, GUID_NULL, FORMAT_VideoInfo2, E_FAIL},
        {"a byte stream", MEDIATYPE_Stream, MEDIASUBTYPE_NV12, FORMAT_VideoInfo2, E_FAIL},
    };
    for (const Case& c : cases) {
        const CMediaType type = VideoType(c.major, c.subtype, c.format, nullptr);
        EXPECT_EQ(renderer->CheckMediaType(&type), c.result) << c.name;
    }
    EXPECT_EQ(renderer->CheckMediaType(nullptr), E_POINTER);
    EXPECT_EQ(renderer->GetClassId(), CLSID_TextureRenderer);
}

TEST(DShowTextureOutput, SetMediaTypeTakesTheSourceRectangleOnce) {
    Held<CDShowTextureOutput> renderer(nullptr, nullptr);
    const CMediaType bare = VideoType(MEDIATYPE_Video, MEDIASUBTYPE_NV12, FORMAT_VideoInfo2, nullptr);
    // Here the block itself is needed, so the type that CheckMediaType accepts without one is
    // turned down.
    EXPECT_EQ(renderer->SetMediaType(&bare), S_FALSE);
    CMediaType shortBlock = bare;
    const VIDEOINFOHEADER2 info = PictureInfo({10, 20, 330, 260}, 384, 256);
    // One byte less than the structure needs. The block must be refused by its length before its
    // fields are read, and the width stays 0.
    shortBlock.SetFormat(reinterpret_cast<const BYTE*>(&info), sizeof(info) - 1);
    EXPECT_EQ(renderer->SetMediaType(&shortBlock), S_FALSE);
    EXPECT_EQ(renderer->GetWidth(), 0);

    const CMediaType first = VideoType(MEDIATYPE_Video, MEDIASUBTYPE_NV12, FORMAT_VideoInfo2, &info);
    EXPECT_EQ(renderer->SetMediaType(&first), S_OK);
    // The size comes from the source rectangle: 330 - 10 = 320 wide and 260 - 20 = 240 high.
    EXPECT_EQ(renderer->GetWidth(), 320);
    EXPECT_EQ(renderer->GetHeight(), 240);
    // The planes as the bitmap header lays them out.
    EXPECT_EQ(renderer->GetStride(), 384u);
    // The chroma starts after the 256 rows of the buffer, not after the 240 visible ones: 384 *
    // 256 = 98304. The picture then needs only the visible half of the chroma rows, 240 / 2 = 120,
    // so it takes 98304 + 46080 = 144384 bytes.
    EXPECT_EQ(renderer->GetChromaOffset(), 384u * 256u);
    EXPECT_EQ(renderer->GetPictureBytes(), 384u * 256u + 384u * 120u);

    const VIDEOINFOHEADER2 other = PictureInfo({0, 0, 64, 48}, 64, 48);
    const CMediaType second = VideoType(MEDIATYPE_Video, MEDIASUBTYPE_NV12, FORMAT_VideoInfo2, &other);
    // A later type is accepted but does not change the size: the first source rectangle stays in
    // force.
    EXPECT_EQ(renderer->SetMediaType(&second), S_OK);
    EXPECT_EQ(renderer->GetWidth(), 320);
    EXPECT_EQ(renderer->GetHeight(), 240);
}

TEST(DShowTextureOutput, SamplesThatCannotBeRendered) {
    Held<CDShowTextureOutput> renderer(nullptr, nullptr);
    EXPECT_EQ(renderer->DoRenderSample(nullptr), S_FALSE);
    // 48 bytes are exactly one NV12 picture of 8 by 4: 32 bytes of luma and 16 of chroma.
    MemorySample sample(std::vector<std::uint8_t>(48), 0, kFrameTime);
    EXPECT_EQ(renderer->DoRenderSample(&sample), S_OK) << "without an owner nothing is rendered";

    CDXVADecoder owner;
    Held<CDShowTextureOutput> owned(&owner, nullptr);
    sample.failTime = true;
    // The sample's own error is passed on unchanged, both for the time and, below, for the data
    // pointer.
    EXPECT_EQ(owned->DoRenderSample(&sample), MemorySample::VFW_E_SAMPLE_TIME_NOT_SET);
    sample.failTime = false;
    sample.failPointer = true;
    EXPECT_EQ(owned->DoRenderSample(&sample), E_FAIL);
    sample.failPointer = false;
    const VIDEOINFOHEADER2 info = PictureInfo({0, 0, 8, 4}, 8, 4);
    const CMediaType type = VideoType(MEDIATYPE_Video, MEDIASUBTYPE_NV12, FORMAT_VideoInfo2, &info);
    owned->SetMediaType(&type);
    // The length that counts is the actual data length, not the size of the buffer, which still
    // has 48 bytes.
    sample.SetActualDataLength(47);
    EXPECT_EQ(owned->DoRenderSample(&sample), S_FALSE) << "one byte short of a picture";
    sample.SetActualDataLength(48);
    EXPECT_EQ(owned->DoRenderSample(&sample), S_OK);
}

TEST(DShowTextureOutput, HasOneInputPinIn) {
    Held<CDShowTextureOutput> renderer(nullptr, nullptr);
    IPin* pin = nullptr;
    ASSERT_EQ(renderer->FindPin(u"In", &pin), S_OK);
    IMemInputPin* input = nullptr;
    // FindPin and QueryInterface both hand out a counted reference, so both are released below.
    EXPECT_EQ(pin->QueryInterface(IID_IMemInputPin, reinterpret_cast<void**>(&input)), S_OK);
    input->Release();
    pin->Release();
    EXPECT_EQ(renderer->FindPin(u"Out", &pin), VFW_E_NOT_FOUND);
    // pin still held the address of the released pin. A failed search has to set it to null, so
    // that a caller cannot use the old value.
    EXPECT_EQ(pin, nullptr);
}

class AsyncReaderTest : public testing::Test {
protected:
    void SetUp() override {
        // Byte i holds the value i, so the data read back shows which position it came from.
        for (int i = 0; i < 100; ++i)
            bytes_[i] = static_cast<std::uint8_t>(i);
        reader_->SetStream(std::make_shared<CGfxStream>(bytes_, 100u));
        // FindPin's reference is counted and is given back in TearDown, while the pointer from
        // GetPin is only borrowed. Both lead to the same pin, so a question asked through pin_
        // changes what output_ answers.
        ASSERT_EQ(reader_->FindPin(u"Output", reinterpret_cast<IPin**>(&pin_)), S_OK);
        output_ = static_cast<CAsyncOutputPin*>(reader_->GetPin(0));
    }
    void TearDown() override { pin_->Release(); }

    // Declared before reader_, so it is destroyed after it and the bytes are still there while the
    // reader is taken down.
    std::uint8_t bytes_[100];
    Held<CAsyncReader> reader_{nullptr};
    IPin* pin_ = nullptr;
    CAsyncOutputPin* output_ = nullptr;
};

TEST_F(AsyncReaderTest, PinsAndMediaTypes) {
    EXPECT_EQ(reader_->GetPin(1), nullptr);
    IPin* video = nullptr;
    EXPECT_EQ(reader_->FindPin(u"Video", &video), VFW_E_NOT_FOUND);
    EXPECT_EQ(reader_->GetClassId(), CLSID_AsyncReader);

    CMediaType type;
    // A negative index is an error, but one past the only type is the normal end of the list and
    // has a code of its own.
    EXPECT_EQ(output_->GetMediaType(-1, &type), E_INVALIDARG);
    EXPECT_EQ(output_->GetMediaType(1, &type), VFW_S_NO_MORE_ITEMS);
    EXPECT_EQ(output_->GetMediaType(0, &type), S_OK);
    EXPECT_EQ(type.majortype, MEDIATYPE_Stream);
    EXPECT_EQ(type.subtype, GUID_NULL);

    CMediaType anyStream = type;
    anyStream.SetSubtype(&MEDIASUBTYPE_NV12);
    const CMediaType video2 = VideoType(MEDIATYPE_Video, GUID_NULL, GUID_NULL, nullptr);
    EXPECT_EQ(output_->CheckMediaType(&type), S_OK);
    EXPECT_EQ(output_->CheckMediaType(&anyStream), S_OK) << "the reader names no subtype";
    // Only the major type decides. The offered subtype is empty, so another subtype is no reason
    // to refuse.
    EXPECT_EQ(output_->CheckMediaType(&video2), S_FALSE);
    EXPECT_EQ(output_->QueryInternalConnections(nullptr, nullptr), E_NOTIMPL);
}

TEST_F(AsyncReaderTest, ConnectionCompletesOnlyForAReaderClient) {
    // The pin remembers whether the other side has asked it for IAsyncReader, and a connection
    // completes only after that question. CheckConnect starts a new attempt and BreakConnect ends
    // one, so both forget it.
    EXPECT_EQ(output_->CompleteConnect(nullptr), VFW_E_NO_TRANSPORT);
    IAsyncReader* asked = nullptr;
    ASSERT_EQ(pin_->QueryInterface(IID_IAsyncReader, reinterpret_cast<void**>(&asked)), S_OK);
    EXPECT_EQ(output_->CompleteConnect(nullptr), S_OK);
    EXPECT_EQ(output_->CheckConnect(nullptr), S_OK);
    EXPECT_EQ(output_->CompleteConnect(nullptr), VFW_E_NO_TRANSPORT) << "CheckConnect forgets the question";
    // Asked once more so that BreakConnect has something to forget. There were two successful
    // queries, hence two releases in all.
    pin_->QueryInterface(IID_IAsyncReader, reinterpret_cast<void**>(&asked));
    asked->Release();
    EXPECT_EQ(output_->BreakConnect(), S_OK);
    EXPECT_EQ(output_->CompleteConnect(nullptr), VFW_E_NO_TRANSPORT) << "and so does BreakConnect";
    asked->Release();
    IMediaSeeking* none = nullptr;
    EXPECT_EQ(pin_->QueryInterface(IID_IMediaSeeking, reinterpret_cast<void**>(&none)), E_NOINTERFACE);
}

TEST_F(AsyncReaderTest, RequestAllocator) {
    IMemAllocator* actual = nullptr;
    // Four buffers of 4096 bytes with an alignment of 2 and no prefix.
    ALLOCATOR_PROPERTIES wanted{4, 4096, 2, 0};
    AligningAllocator exact(1), coarse(4);
    // The alignment is turned down before the offered allocator is touched, which the call count
    // of 0 confirms.
    EXPECT_EQ(output_->RequestAllocator(&exact, &wanted, &actual), VFW_E_BADALIGN);
    EXPECT_EQ(exact.calls, 0);

    wanted.cbAlign = 1;
    ASSERT_EQ(output_->RequestAllocator(&exact, &wanted, &actual), S_OK);
    EXPECT_EQ(actual, &exact);
    // One reference is the allocator's own; the other was added for the caller, who has to release
    // it.
    EXPECT_EQ(exact.references, 2u);
    actual->Release();

    // An allocator that cannot keep the wanted alignment is treated like none at all: in both
    // cases the pin makes one of its own.
    for (IMemAllocator* preferred : {static_cast<IMemAllocator*>(&coarse), static_cast<IMemAllocator*>(nullptr)}) {
        // Set anew on each pass, because wanted is handed over by address. Zero means no wish and
        // ends up as an alignment of 1.
        wanted.cbAlign = 0;
        ASSERT_EQ(output_->RequestAllocator(preferred, &wanted, &actual), S_OK);
        ASSERT_NE(actual, nullptr);
        EXPECT_NE(actual, preferred) << "our own allocator";
        ALLOCATOR_PROPERTIES kept{};
        actual->GetProperties(&kept);
        EXPECT_EQ(kept.cBuffers, 4);
        EXPECT_EQ(kept.cbBuffer, 4096);
        EXPECT_EQ(kept.cbAlign, 1);
        // A count of 0 shows that the caller held the only reference: the pin keeps none to the
        // allocator it made.
        EXPECT_EQ(actual->Release(), 0u);
    }
    // Trying the unsuitable allocator must leave no reference behind.
    EXPECT_EQ(coarse.references, 1u);
    ALLOCATOR_PROPERTIES negative{-1, 4096, 1, 0};
    EXPECT_EQ(output_->RequestAllocator(nullptr, &negative, &actual), E_INVALIDARG);
    // The pointer still held an allocator that is already gone, so a failure has to clear it.
    EXPECT_EQ(actual, nullptr);
}

TEST_F(AsyncReaderTest, ReadSampleTurnsTimesIntoBytes) {
    struct Case {
        const char* name;
        LONGLONG start, stop;
        LONG bytesRead;
        LONGLONG stopAfter;
    };
    // Media times stand for byte positions, one byte per UNITS. From 90 to 120 in a stream of 100
    // bytes, 10 bytes are read and the stop time is pulled back to 100. From 120 nothing is read,
    // yet the call succeeds and the stop time becomes 100, which then lies before the start.
    const Case cases[] = {
        {"inside the stream", 10, 30, 20, 30},
        {"to the end exactly", 80, 100, 20, 100},
        {"past the end", 90, 120, 10, 100},
        {"starting past the end", 120, 130, 0, 100},
        {"nothing", 50, 50, 0, 50},
    };
    for (const Case& c : cases) {
        MemorySample sample(64, c.start * UNITS, c.stop * UNITS);
        // The stream's bytes go no higher than 99, so 0xEE cannot come from it. Finding it right
        // behind the data shows that the read stopped in time; the 64-byte buffer leaves room for
        // that check.
        std::memset(sample.bytes.data(), 0xEE, sample.bytes.size());
        EXPECT_EQ(output_->SyncReadAligned(&sample), S_OK) << c.name;
        EXPECT_EQ(sample.GetActualDataLength(), c.bytesRead) << c.name;
        EXPECT_EQ(sample.Start(), c.start * UNITS) << c.name;
        EXPECT_EQ(sample.End(), c.stopAfter * UNITS) << c.name;
        for (LONG i = 0; i < c.bytesRead; ++i)
            ASSERT_EQ(sample.bytes[i], c.start + i) << c.name;
        EXPECT_EQ(sample.bytes[c.bytesRead], 0xEE) << c.name;
    }
    MemorySample backwards(64, 30 * UNITS, 10 * UNITS);
    EXPECT_EQ(output_->SyncReadAligned(&backwards), E_INVALIDARG);
    // 20 bytes are asked for and the buffer holds 8. The request is refused as a whole and not cut
    // short, unlike one that runs past the end of the stream.
    MemorySample small(8, 0, 20 * UNITS);
    EXPECT_EQ(output_->SyncReadAligned(&small), VFW_E_BUFFER_OVERFLOW) << "more than the buffer holds";
    MemorySample timeless(64, 0, 10 * UNITS);
    timeless.failTime = true;
    EXPECT_EQ(output_->SyncReadAligned(&timeless), MemorySample::VFW_E_SAMPLE_TIME_NOT_SET);
    MemorySample pointerless(64, 0, 10 * UNITS);
    pointerless.failPointer = true;
    EXPECT_EQ(output_->SyncReadAligned(&pointerless), E_FAIL);
}

TEST_F(AsyncReaderTest, RequestsCompleteAtOnce) {
    IMediaSample* sample = nullptr;
    DWORD_PTR user = 0;
    // With an INFINITE timeout a call that really waited would hang the test, so this also shows
    // that an empty queue is answered at once.
    EXPECT_EQ(output_->WaitForNext(INFINITE, &sample, &user), VFW_E_TIMEOUT) << "nothing asked, nothing to wait for";
    EXPECT_EQ(sample, nullptr);

    MemorySample first(16, 0, 16 * UNITS), second(16, 16 * UNITS, 32 * UNITS);
    ASSERT_EQ(output_->Request(&first, 7), S_OK);
    ASSERT_EQ(output_->Request(&second, 8), S_OK);
    // The data is there before WaitForNext is called: Request does the reading and only the
    // finished sample is queued. The samples then come out in the order of the requests, with the
    // caller's number beside them.
    EXPECT_EQ(second.bytes[0], 16) << "read when asked";
    ASSERT_EQ(output_->WaitForNext(0, &sample, &user), S_OK);
    EXPECT_EQ(sample, &first);
    EXPECT_EQ(user, 7u);
    ASSERT_EQ(output_->WaitForNext(0, &sample, &user), S_OK);
    EXPECT_EQ(sample, &second);
    EXPECT_EQ(user, 8u);
    EXPECT_EQ(output_->WaitForNext(0, &sample, &user), VFW_E_TIMEOUT);
    MemorySample bad(16, 20 * UNITS, 10 * UNITS);
    EXPECT_EQ(output_->Request(&bad, 9), E_INVALIDARG);
    EXPECT_EQ(output_->WaitForNext(0, &sample, &user), VFW_E_TIMEOUT) << "a failed request is not queued";
}

TEST_F(AsyncReaderTest, SyncReadAndLength) {
    // Calls go through the interface, as a connected client would make them.
    IAsyncReader* reader = output_;
    LONGLONG total = 0, available = 0;
    EXPECT_EQ(reader->Length(&total, &available), S_OK);
    EXPECT_EQ(total, 100);
    EXPECT_EQ(available, 100);
    BYTE buffer[16] = {};
    EXPECT_EQ(reader->SyncRead(40, 16, buffer), S_OK);
    EXPECT_EQ(buffer[0], 40);
    EXPECT_EQ(buffer[15], 55);
    // 40 + 16 = 56, so this read carries on exactly where the first one ended.
    EXPECT_EQ(reader->SyncRead(56, 4, buffer), S_OK) << "from where the last read ended";
    EXPECT_EQ(buffer[0], 56);
    // Bytes 96 to 99 are delivered and S_FALSE tells that fewer came than were asked for. A start
    // beyond the end gives the same code, while a negative one is an error.
    EXPECT_EQ(reader->SyncRead(96, 16, buffer), S_FALSE) << "four bytes were left";
    EXPECT_EQ(buffer[3], 99);
    EXPECT_EQ(reader->SyncRead(200, 4, buffer), S_FALSE);
    EXPECT_EQ(reader->SyncRead(-1, 4, buffer), E_INVALIDARG);
    EXPECT_EQ(reader->SyncRead(0, 4, nullptr), E_POINTER);

    // A reader without a stream still has its pin, but neither length nor data, and both calls
    // have to say so.
    Held<CAsyncReader> empty(nullptr);
    IAsyncReader* unfed = static_cast<CAsyncOutputPin*>(empty->GetPin(0));
    EXPECT_EQ(unfed->Length(&total, &available), E_FAIL);
    EXPECT_EQ(unfed->SyncRead(0, 4, buffer), E_FAIL);
}

// ffmpeg's test pattern at 1080p as NV12, tightly packed and in the 1088-row
// buffer a decoder pads it to.
struct SPaddedPictures {
    std::string tight;
    std::string padded;
};

const SPaddedPictures& PaddedPictures() {
    // Made on first use and kept for the whole run, so ffmpeg does not run again for later
    // callers. A failed run is not caught here; the size checks in the test notice it.
    static const SPaddedPictures pictures = [] {
        SPaddedPictures p;
        TempDir dir;
        const std::string quiet = "ffmpeg -nostdin -hide_banner -loglevel error -y ";
        const std::string tight = dir.File("tight.nv12"), padded = dir.File("padded.nv12");
        RunTool(quiet + "-f lavfi -i testsrc=size=1920x1080 -frames:v 1 -pix_fmt nv12 -f rawvideo '" + tight + "'");
        // The picture stays at the top left, so the eight extra rows lie below the luma and push
        // the chroma back by 8 * 1920 = 15360 bytes.
        RunTool(quiet + "-f rawvideo -pix_fmt nv12 -s 1920x1080 -i '" + tight +
                "' -vf pad=1920:1088:0:0 -pix_fmt nv12 -f rawvideo '" + padded + "'");
        p.tight = ReadFileBytes(tight);
        p.padded = ReadFileBytes(padded);
        return p;
    }();
    return pictures;
}

std::vector<std::uint8_t> FrameThroughTheDecoder(const std::string& picture, int bitmapHeight) {
    RendererKindScope renderer(0);
    auto script = std::make_shared<SGraphScript>();
    script->width = 1920;
    script->height = 1080;
    // The visible size is the same for both pictures; only this height tells the decoder where the
    // chroma begins.
    script->bitmapHeight = bitmapHeight;
    script->duration = kFrameTime;
    script->pictures.push_back({std::vector<std::uint8_t>(picture.begin(), picture.end()), 0, kFrameTime});
    ScriptedDXVADecoder decoder(script);
    if (!decoder.Open("clip.mp4") || !decoder.Initialize())
        return {};
    FakeMovieTexture texture(0, 1920, 1080);
    // The texture lives on the stack, so the shared pointer gets a deleter that does nothing.
    auto shared = std::shared_ptr<IMovieTexture>(&texture, [](IMovieTexture*) {});
    decoder.CopyToTexture(shared);
    return texture.pixels;
}

TEST_F(DXVADecoderTest, PaddedNv12ConvertsLikeTheTightPicture) {
    const SPaddedPictures& pictures = PaddedPictures();
    // NV12 takes one and a half bytes per pixel: 3110400 bytes for 1080 rows and 3133440 for 1088.
    ASSERT_EQ(pictures.tight.size(), 1920u * 1080u * 3u / 2u);
    ASSERT_EQ(pictures.padded.size(), 1920u * 1088u * 3u / 2u);
    const std::vector<std::uint8_t> tight = FrameThroughTheDecoder(pictures.tight, 1080);
    const std::vector<std::uint8_t> padded = FrameThroughTheDecoder(pictures.padded, 1088);
    ASSERT_EQ(tight.size(), 1920u * 1080u * 4u);
    EXPECT_TRUE(tight == padded) << "the padded picture converts to other pixels";

    // Reading the chroma where a tightly packed picture keeps it gives wrong colours.
    std::vector<std::uint8_t> misread(tight.size());
    const auto* data = reinterpret_cast<const std::uint8_t*>(pictures.padded.data());
    // The luma is read correctly, but the chroma is taken from 1920 * 1080 = 2073600, where the
    // padded picture still has padding rows; its chroma starts at 1920 * 1088 = 2088960. U and V
    // alternate, hence the second pointer one byte on. The difference proves that the comparison
    // above would notice a wrong offset.
    ConvertNv12ToBgra(misread.data(), data, data + 1920 * 1080, data + 1920 * 1080 + 1, 1920, 1080, 1920, 1920,
                      1920 * 4, YuvToRgbTable, false, false);
    EXPECT_FALSE(misread == tight);
}

} // namespace
} // namespace Velto::Test
