/*
 * Plays a movie by running a DirectShow graph in short bursts. Open tests that a file can be
 * played and, if so, keeps its name; Initialize builds the graph again from that name and decodes
 * the first pictures. The renderer filter passes NV12 samples to OnSample on a graph thread, which
 * converts them to BGRA in frames taken from free_ and queues them in ready_. Update moves the
 * clock, returns outdated frames to free_ and runs the graph again once ready_ is empty, while
 * CopyToTexture copies the front frame. lock_ guards both lists.
 */
#include "video/dxva_decoder.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "Source/LowLevel/gfx_file_system.h"
#include "Source/LowLevel/renderer.h"
#include "gfx/gfx_renderer.h"
#include "platform/dshow/dshow.h"
#include "video/async_reader.h"
#include "video/dshow_texture_output.h"
#include "video/movie_texture.h"
#include "video/yuv_to_rgb.h"

namespace Velto {

namespace {

template <typename T>
void ReleaseAndClear(T*& object) {
    if (object)
        object->Release();
    object = nullptr;
}

// Renderer kinds whose devices take the decoder's frames.
bool RendererTakesMovies(int kind) { return kind == RendererDirect3D9 || kind == 4; }

} // namespace

struct CDXVADecoder::SGraph {
    IGraphBuilder* builder = nullptr;
    IMediaControl* control = nullptr;
    IMediaPosition* position = nullptr;
    IMediaSeeking* seeking = nullptr;
    IMediaEvent* event = nullptr;
    IMediaFilter* filter = nullptr;
    CAsyncReader* source = nullptr;
    CDShowTextureOutput* renderer = nullptr;
};

CDXVADecoder::CDXVADecoder() : graph_(std::make_unique<SGraph>()) {}

CDXVADecoder::~CDXVADecoder() {
    TearDown();
    ReleaseAll();
}

HRESULT CDXVADecoder::CreateFilterGraph(IGraphBuilder** outGraph) {
    return CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                            reinterpret_cast<void**>(outGraph));
}

void CDXVADecoder::PollSleep(std::uint32_t milliseconds) { ThreadSleep(milliseconds); }

// A trial run: the whole graph is built and torn down again, and only a name that worked is kept
// for Initialize. The size is cleared too, so GetSize gives 0 by 0 until then.
bool CDXVADecoder::Open(const std::string& name) {
    if (stream_)
        ReleaseAll();
    const bool result = Build(name);
    if (result)
        name_ = name;
    ReleaseAll();
    TearDown();
    return result;
}

bool CDXVADecoder::Initialize() {
    if (!Build(name_)) {
        TearDown();
        ReleaseAll();
        return false;
    }
    {
        ScopedLock lock(lock_);
        graph_->control->Run();
        // Set before the lock is let go: OnSample clears the flag under the same lock, so the
        // signal of an early picture cannot be overwritten here.
        running_ = true;
    }
    WaitForSample();
    started_ = true;
    return true;
}

bool CDXVADecoder::Close() {
    ReleaseAll();
    TearDown();
    return true;
}

bool CDXVADecoder::GetSize(std::uint32_t& outWidth, std::uint32_t& outHeight) {
    outWidth = width_;
    outHeight = height_;
    return true;
}

bool CDXVADecoder::GetTextureSize(std::uint32_t& outWidth, std::uint32_t& outHeight) {
    outWidth = width_;
    outHeight = height_;
    return true;
}

bool CDXVADecoder::Build(const std::string& name) {
    const std::shared_ptr<IRenderer> renderer = CGfxRenderer::GetLowLevelRenderer();
    if (!renderer || !RendererTakesMovies(renderer->GetRendererType()))
        return false;
    std::shared_ptr<CGfxStream> stream = OpenGfxStream(name, false);
    if (!stream)
        return false;
    ReleaseAll();
    stream_ = stream;
    // A graph left from an earlier Initialize would otherwise leak with its filters.
    TearDown();

    SGraph& graph = *graph_;
    if (FAILED(CreateFilterGraph(&graph.builder)) || !graph.builder) {
        graph.builder = nullptr;
        return false;
    }

    HRESULT result = S_OK;
    auto* output = new (std::nothrow) CDShowTextureOutput(this, &result);
    if (!output)
        return false;
    if (FAILED(result)) {
        delete output;
        return false;
    }
    // Taken before AddFilter, so that the graph's own references coming and going cannot destroy
    // the filter while graph.renderer points to it.
    output->AddRef();
    graph.renderer = output;
    if (FAILED(graph.builder->AddFilter(output, u"TEXTURERENDERER")))
        return false;

    result = S_OK;
    auto* source = new (std::nothrow) CAsyncReader(&result);
    if (!source)
        return false;
    if (FAILED(result)) {
        delete source;
        return false;
    }
    // Has to come before Connect, since parsers read the stream while connecting to recognise its
    // format.
    source->SetStream(stream_);
    graph.source = source;
    source->AddRef();
    graph.builder->AddFilter(source, nullptr);

    IPin* sourcePin = nullptr;
    if (FAILED(source->FindPin(u"Output", &sourcePin)) || !sourcePin) {
        if (FAILED(source->FindPin(u"Video", &sourcePin)) || !sourcePin)
            return false;
    }
    IPin* rendererPin = nullptr;
    if (FAILED(output->FindPin(u"In", &rendererPin)) || !rendererPin) {
        sourcePin->Release();
        return false;
    }
    // The graph builder adds the splitter and decoder it needs between the two pins; the
    // renderer's CheckMediaType limits the choice to decoders that give NV12.
    result = graph.builder->Connect(sourcePin, rendererPin);
    sourcePin->Release();
    rendererPin->Release();
    if (FAILED(result))
        return false;

    const auto query = [&](const IID& iid, auto*& outInterface) {
        outInterface = nullptr;
        return SUCCEEDED(graph.builder->QueryInterface(iid, reinterpret_cast<void**>(&outInterface))) && outInterface;
    };
    if (!query(IID_IMediaControl, graph.control) || !query(IID_IMediaPosition, graph.position) ||
        !query(IID_IMediaEvent, graph.event) || !query(IID_IMediaFilter, graph.filter) ||
        !query(IID_IMediaSeeking, graph.seeking))
        return false;

    // Connect may settle on another installed decoder, so the graph is searched for the one named
    // by kSystemVideoDecoderName and refused without it.
    IEnumFilters* filters = nullptr;
    bool found = false;
    if (SUCCEEDED(graph.builder->EnumFilters(&filters)) && filters) {
        const std::u16string wanted(kSystemVideoDecoderName);
        IBaseFilter* filter = nullptr;
        ULONG fetched = 0;
        while (!found && filters->Next(1, &filter, &fetched) == S_OK && fetched == 1 && filter) {
            FILTER_INFO info{};
            if (SUCCEEDED(filter->QueryFilterInfo(&info))) {
                info.achName[std::size(info.achName) - 1] = 0;
                found = wanted == info.achName;
                // QueryFilterInfo adds a reference to the graph it reports; keeping it would leave
                // the graph alive after TearDown.
                if (info.pGraph)
                    info.pGraph->Release();
            }
            filter->Release();
            filter = nullptr;
        }
        filters->Release();
    }
    if (!found)
        return false;
    // No reference clock: pictures come as fast as they can be decoded.
    graph.filter->SetSyncSource(nullptr);

    // Pictures the textures cannot hold are refused like the other decoders'.
    if (output->GetWidth() <= 0 || output->GetHeight() <= 0 || output->GetWidth() > static_cast<int>(kMaxMovieSide) ||
        output->GetHeight() > static_cast<int>(kMaxMovieSide))
        return false;
    LONGLONG duration = 0;
    graph.seeking->GetDuration(&duration);
    ScopedLock lock(lock_);
    width_ = static_cast<std::uint16_t>(output->GetWidth());
    height_ = static_cast<std::uint16_t>(output->GetHeight());
    stride_ = output->GetStride();
    chromaOffset_ = output->GetChromaOffset();
    // Units of 100 ns go to whole milliseconds, then to seconds: 123,456,789 becomes 12,345 ms and
    // 12.345 s. A duration left at 0 makes Update report the end at once.
    duration_ = static_cast<float>(duration / 10000) * 0.001f;
    return true;
}

void CDXVADecoder::TearDown() {
    SGraph& graph = *graph_;
    ReleaseAndClear(graph.control);
    ReleaseAndClear(graph.position);
    ReleaseAndClear(graph.seeking);
    ReleaseAndClear(graph.event);
    ReleaseAndClear(graph.filter);
    // The graph goes first: it stops its threads and lets go of the filters it holds.
    ReleaseAndClear(graph.builder);
    ReleaseAndClear(graph.source);
    ReleaseAndClear(graph.renderer);
}

// Resets playback but leaves the graph objects to TearDown and keeps name_. Rewind and
// ResetBuffers take lock_ again on the same thread, so the lock has to be recursive.
void CDXVADecoder::ReleaseAll() {
    ScopedLock lock(lock_);
    Rewind();
    stream_.reset();
    timeOffset_ = 0.0f;
    width_ = height_ = 0;
    stride_ = chromaOffset_ = 0;
    duration_ = 0.0f;
    running_ = false;
    started_ = false;
}

// Waits until OnSample clears running_, for nine sleeps of 1 ms at most, then pauses the graph
// whether or not a picture came. A caller still holding lock_ would block OnSample and use up the
// whole wait.
void CDXVADecoder::WaitForSample() {
    for (int poll = 0; poll < 9 && running_; ++poll) {
        PollSleep(1);
        if (poll == 8)
            running_ = false;
    }
    if (graph_->control)
        graph_->control->Pause();
}

// Puts each frame back in free_ and keeps its pixel memory for reuse. A frame belongs to one list
// at a time, never both.
void CDXVADecoder::ResetBuffers() {
    ScopedLock lock(lock_);
    free_.clear();
    ready_.clear();
    for (SFrame& frame : frames_)
        free_.push_back(&frame);
}

bool CDXVADecoder::Rewind() {
    ScopedLock lock(lock_);
    ResetBuffers();
    clock_ = 0.0f;
    timeOffset_ = 0.0f;
    if (graph_->control)
        graph_->control->Stop();
    if (graph_->seeking) {
        LONGLONG start = 0;
        graph_->seeking->SetPositions(&start, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning);
    }
    return true;
}

bool CDXVADecoder::Update(float time, bool absolute) {
    if (!graph_->builder || !graph_->control)
        return true;
    float next = absolute ? time : clock_ + time;
    // Written as a negated test so that NaN also becomes 0.
    if (!(next > 0.0f))
        next = 0.0f;
    next = std::min(next, duration_);
    next = std::min(next, clockLimit_);
    {
        ScopedLock lock(lock_);
        // Going back means starting over: a jump from 5 s to 3 s decodes from 0, and later updates
        // discard frames until one reaches the clock.
        if (clock_ > next)
            Rewind();
        // At the end the last frame stays, and the answer lets the element finish or loop.
        if (!(duration_ > next)) {
            clock_ = next;
            return false;
        }
        clock_ = next;
        // With the clock at 1.00 and frames at 0.96, 1.00 and 1.04, the first is recycled and the
        // second becomes the one to show.
        while (!ready_.empty() && next > ready_.front()->time) {
            free_.push_back(ready_.front());
            ready_.erase(ready_.begin());
        }
        if (!ready_.empty())
            return true;
        timeOffset_ = 0.0f;
        graph_->control->Run();
        running_ = true;
    }
    WaitForSample();
    return true;
}

void CDXVADecoder::OnSample(const std::uint8_t* data, float start, float) {
    if (!data || start < 0.0f)
        return;
    ScopedLock lock(lock_);
    // With every buffer waiting the picture is dropped; the queue drains as the clock moves.
    if (!free_.empty() && width_ > 0 && height_ > 0) {
        SFrame* frame = free_.front();
        free_.erase(free_.begin());
        frame->time = start + timeOffset_;
        frame->pixels.resize(static_cast<std::size_t>(width_) * height_ * 4);
        // NV12 stores U and V bytes in turn after the luma rows, so V starts one byte after U with
        // the same stride. Rows of 1920 bytes coded 1088 high put U at 2,088,960.
        const std::uint8_t* chroma = data + chromaOffset_;
        ConvertNv12ToBgra(frame->pixels.data(), data, chroma, chroma + 1, width_, height_, static_cast<int>(stride_),
                          static_cast<int>(stride_), width_ * 4, YuvToRgbTable, false, false);
        ready_.push_back(frame);
    }
    running_ = false;
}

// The front frame stays queued until Update finds it outdated, so repeated calls copy the same
// picture; with none ready the texture is left as it is.
bool CDXVADecoder::CopyToTexture(std::shared_ptr<IMovieTexture> texture) {
    if (!texture)
        return true;
    ScopedLock lock(lock_);
    if (ready_.empty())
        return true;
    const SFrame& frame = *ready_.front();
    std::uint16_t pitch = 0;
    std::uint8_t* pixels = texture->Lock(pitch);
    if (!pixels)
        return true;
    // Cut to the texture, should it be smaller than the movie.
    const std::size_t rowBytes = static_cast<std::size_t>(std::min<int>(width_, texture->GetWidth())) * 4;
    const int rows = std::min<int>(height_, texture->GetHeight());
    const std::size_t frameRowBytes = static_cast<std::size_t>(width_) * 4;
    if (frame.pixels.size() >= frameRowBytes * height_ && pitch >= rowBytes) {
        // Rows that lie without gaps go in one copy: a 640-pixel row takes 2560 bytes, so a pitch
        // of 2560 qualifies and one of 2816 goes row by row.
        if (pitch == frameRowBytes && rowBytes == frameRowBytes)
            std::memcpy(pixels, frame.pixels.data(), frameRowBytes * rows);
        else
            for (int row = 0; row < rows; ++row)
                std::memcpy(pixels + static_cast<std::size_t>(row) * pitch, frame.pixels.data() + row * frameRowBytes,
                            rowBytes);
    }
    texture->Unlock();
    return true;
}

} // namespace Velto
