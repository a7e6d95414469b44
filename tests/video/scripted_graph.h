/*
 * Drives the DirectShow decoder through a whole playback without any system filter.
 * ScriptedDXVADecoder makes a stage and a graph for each request. The graph's Connect joins
 * source, scripted decoder and renderer, and only after that can a run deliver pictures. The stage
 * is the state shared by the test's thread and the graph's streaming thread: its one mutex guards
 * the run flags and the call log, and its condition variable wakes either side. Run allows one
 * picture, the streaming thread pushes it, and PollSleep waits for that, so the tests do not
 * depend on real time. The last Release of the graph ends the thread and undoes the connections.
 */
#pragma once
// A filter graph played from a script, standing in for the system's graph in
// the DirectShow decoder tests. Connect inserts one decoder filter of the
// script's name: its input pin asks the source pin for IAsyncReader and reads
// the movie's first bytes through it, and its output pin offers the renderer
// the script's picture type. Run lets a streaming thread of the graph push
// the next script picture (one per run) into the renderer's input pin;
// Pause and Stop end the run, SetPositions seeks by picture time.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/dshow/base_classes.h"
#include "support/dshow_doubles.h"
#include "video/dxva_decoder.h"

namespace Velto::Test {

// The times are in DirectShow's units of 100 ns, so a frame of 0.04 s lasts 400000.
struct SScriptedPicture {
    std::vector<std::uint8_t> bytes;
    REFERENCE_TIME start = 0;
    REFERENCE_TIME end = 0;
};

struct SGraphScript {
    std::u16string decoderName = kSystemVideoDecoderName;
    // Whether the inserted decoder's input pin asks the source for IAsyncReader.
    bool asksForReader = true;
    GUID major = MEDIATYPE_Video;
    GUID subtype = MEDIASUBTYPE_NV12;
    GUID format = FORMAT_VideoInfo2;
    // The visible picture and the buffer's rows and stride (0: the picture's).
    int width = 8;
    int height = 4;
    // Width 8 with a bitmap width of 16 announces rows of 16 pixels of which the left 8 are
    // visible.
    int bitmapWidth = 0;
    int bitmapHeight = 0;
    REFERENCE_TIME duration = 0;
    // Must be sorted by start time, because SetPositions takes the first picture that does not
    // start before the position.
    std::vector<SScriptedPicture> pictures;
};

// What a graph was asked and did, kept past the graph's life; also the state
// its streaming thread and the tests wait on.
class SGraphStage {
public:
    // Takes the mutex itself, and std::mutex cannot be locked twice by one thread, so callers must
    // log before they lock the stage.
    void Log(const std::string& call) {
        std::lock_guard<std::mutex> lock(mutex);
        calls.push_back(call);
    }
    std::vector<std::string> Calls() {
        std::lock_guard<std::mutex> lock(mutex);
        return calls;
    }
    int Count(const std::string& call) {
        const std::vector<std::string> all = Calls();
        return static_cast<int>(std::count(all.begin(), all.end(), call));
    }
    // Until the current run has pushed its picture or has none to push.
    void WaitUntilIdle() {
        // The pushing flag is tested apart from the budget because Stream hands over a picture
        // without holding the mutex. The 20 s limit keeps a stuck graph from hanging the tests;
        // running into it is not reported here.
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait_for(lock, std::chrono::seconds(20), [&] { return !pushing && (budget == 0 || !running); });
    }

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> calls;
    bool running = false;
    // How many pictures the current run may still push.
    int budget = 0;
    bool pushing = false;
    bool quit = false;
    // Index of the next picture to push; a seek sets it, and starting or halting a run leaves it
    // alone.
    std::size_t next = 0;
    int pushed = 0;
    std::string firstBytes;
    LONGLONG length = 0;
};

class ScriptedDecoderFilter;

// A pin of the inserted decoder; its references count on the filter.
class ScriptedPin final : public IPin {
public:
    // The script is kept by reference. It belongs to the graph, which lets go of its filters
    // before it is deleted itself.
    ScriptedPin(IBaseFilter* filter, const SGraphScript& script, std::shared_ptr<SGraphStage> stage, bool input)
        : filter_(filter), script_(script), stage_(std::move(stage)), input_(input) {}
    ~ScriptedPin() { Disconnect(); }

    HRESULT QueryInterface(const IID& iid, void** outObject) override {
        if (iid == IID_IPin || iid == IID_IUnknown) {
            *outObject = static_cast<IPin*>(this);
            AddRef();
            return S_OK;
        }
        *outObject = nullptr;
        return E_NOINTERFACE;
    }
    // The pin is a member of its filter and cannot be deleted alone, so holding a pin keeps the
    // whole filter alive.
    std::uint32_t AddRef() override { return filter_->AddRef(); }
    std::uint32_t Release() override { return filter_->Release(); }

    HRESULT Connect(IPin*, const AM_MEDIA_TYPE*) override { return E_NOTIMPL; }
    // Only the input pin accepts a connection, one at a time and for a byte stream. The connector
    // is kept, with a reference, once all checks have passed.
    HRESULT ReceiveConnection(IPin* connector, const AM_MEDIA_TYPE* mediaType) override {
        if (!input_ || connected_)
            return E_FAIL;
        if (mediaType->majortype != MEDIATYPE_Stream)
            return VFW_E_TYPE_NOT_ACCEPTED;
        if (script_.asksForReader) {
            if (FAILED(connector->QueryInterface(IID_IAsyncReader, reinterpret_cast<void**>(&reader_))))
                return E_NOINTERFACE;
            LONGLONG total = 0, available = 0;
            reader_->Length(&total, &available);
            BYTE head[12] = {};
            // Short movies are read to their end and no further: a file of 3 bytes gives a read of
            // 3, not 12.
            const LONG wanted = static_cast<LONG>(std::min<LONGLONG>(total, sizeof(head)));
            reader_->SyncRead(0, wanted, head);
            // Locked only for storing the results, so the calls into the source's reader run
            // without the stage's mutex.
            std::lock_guard<std::mutex> lock(stage_->mutex);
            stage_->length = total;
            stage_->firstBytes.assign(reinterpret_cast<const char*>(head), static_cast<std::size_t>(wanted));
        }
        connected_ = connector;
        connected_->AddRef();
        return S_OK;
    }
    // The reader and the connector are separate references and are dropped separately. Both
    // pointers are cleared, so the further call from the destructor finds nothing to release.
    HRESULT Disconnect() override {
        if (reader_)
            reader_->Release();
        reader_ = nullptr;
        if (!connected_)
            return S_FALSE;
        connected_->Release();
        connected_ = nullptr;
        return S_OK;
    }
    HRESULT QueryInternalConnections(IPin**, ULONG*) override { return E_NOTIMPL; }

private:
    IBaseFilter* filter_;
    const SGraphScript& script_;
    std::shared_ptr<SGraphStage> stage_;
    bool input_;
    IPin* connected_ = nullptr;
    IAsyncReader* reader_ = nullptr;
};

class ScriptedDecoderFilter final : public IBaseFilter {
public:
    ScriptedDecoderFilter(const SGraphScript& script, std::shared_ptr<SGraphStage> stage)
        : script_(script), input(this, script, stage, true), output(this, script, stage, false) {}

    std::uint32_t AddRef() override { return ++references_; }
    // The count starts at 0, so whoever creates the filter must call AddRef before passing it on.
    // The new count is kept in a local because the object may be gone by the time it is returned.
    std::uint32_t Release() override {
        const std::uint32_t left = --references_;
        if (left == 0)
            delete this;
        return left;
    }
    HRESULT FindPin(LPCWSTR, IPin** outPin) override {
        *outPin = nullptr;
        return E_NOTIMPL;
    }
    HRESULT QueryFilterInfo(FILTER_INFO* outInfo) override {
        // The name field holds 128 characters, so 127 are copied at most and one is left for the
        // closing zero. The graph pointer is null, which leaves the caller no reference to
        // release.
        const std::size_t length = std::min<std::size_t>(script_.decoderName.size(), 127);
        std::copy_n(script_.decoderName.data(), length, outInfo->achName);
        outInfo->achName[length] = 0;
        outInfo->pGraph = nullptr;
        return S_OK;
    }
    HRESULT JoinFilterGraph(IFilterGraph*, LPCWSTR) override { return S_OK; }

private:
    std::atomic<std::uint32_t> references_{0};
    const SGraphScript& script_;

public:
    ScriptedPin input;
    ScriptedPin output;
};

class ScriptedFilterEnum final : public IEnumFilters {
public:
    // Works on a copy of the list and holds a reference to each filter in it: filters added to the
    // graph later do not appear, and those listed live at least as long as the enumerator.
    explicit ScriptedFilterEnum(std::vector<IBaseFilter*> filters) : filters_(std::move(filters)) {
        for (IBaseFilter* filter : filters_)
            filter->AddRef();
    }
    ~ScriptedFilterEnum() {
        for (IBaseFilter* filter : filters_)
            filter->Release();
    }
    std::uint32_t AddRef() override { return ++references_; }
    std::uint32_t Release() override {
        const std::uint32_t left = --references_;
        if (left == 0)
            delete this;
        return left;
    }
    // Each filter handed out carries a reference for the caller to release. Of three filters, a
    // call for two returns S_OK, and the next call for two fetches one and returns S_FALSE.
    HRESULT Next(ULONG count, IBaseFilter** outFilters, ULONG* outFetched) override {
        ULONG fetched = 0;
        while (fetched < count && next_ < filters_.size()) {
            outFilters[fetched] = filters_[next_++];
            outFilters[fetched++]->AddRef();
        }
        if (outFetched)
            *outFetched = fetched;
        return fetched == count ? S_OK : S_FALSE;
    }

private:
    std::uint32_t references_ = 0;
    std::vector<IBaseFilter*> filters_;
    std::size_t next_ = 0;
};

class ScriptedGraph final : public IGraphBuilder,
                            public IMediaControl,
                            public IMediaSeeking,
                            public IMediaPosition,
                            public IMediaEvent,
                            public IMediaFilter {
public:
    // The streaming thread starts inside the constructor and waits at once, since no run has been
    // allowed yet.
    ScriptedGraph(SGraphScript script, std::shared_ptr<SGraphStage> stage)
        : script_(std::move(script)), stage_(std::move(stage)), thread_([this] { Stream(); }) {}

    // Every interface is a separate base with its own pointer, so each needs its own cast.
    // IUnknown is answered through IGraphBuilder, which gives the same pointer each time, as COM
    // asks for comparing objects.
    HRESULT QueryInterface(const IID& iid, void** outObject) override {
        void* found = nullptr;
        if (iid == IID_IGraphBuilder || iid == IID_IFilterGraph || iid == IID_IUnknown)
            found = static_cast<IGraphBuilder*>(this);
        else if (iid == IID_IMediaControl)
            found = static_cast<IMediaControl*>(this);
        else if (iid == IID_IMediaSeeking)
            found = static_cast<IMediaSeeking*>(this);
        else if (iid == IID_IMediaPosition)
            found = static_cast<IMediaPosition*>(this);
        else if (iid == IID_IMediaEvent)
            found = static_cast<IMediaEvent*>(this);
        else if (iid == IID_IMediaFilter)
            found = static_cast<IMediaFilter*>(this);
        *outObject = found;
        if (!found)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    std::uint32_t AddRef() override { return ++references_; }
    std::uint32_t Release() override {
        const std::uint32_t left = --references_;
        if (left == 0)
            Destroy();
        return left;
    }

    HRESULT AddFilter(IBaseFilter* filter, LPCWSTR name) override {
        filter->AddRef();
        filters_.push_back(filter);
        stage_->Log("AddFilter " + Narrow(name ? name : u""));
        return filter->JoinFilterGraph(this, name);
    }
    HRESULT EnumFilters(IEnumFilters** outEnum) override {
        auto* filters = new ScriptedFilterEnum(filters_);
        filters->AddRef();
        *outEnum = filters;
        return S_OK;
    }
    // Joins the source to the scripted decoder first and the decoder to the renderer second. A
    // refusal by either returns its error at once; what was joined or added by then stays until
    // Destroy.
    HRESULT Connect(IPin* output, IPin* input) override {
        stage_->Log("Connect");
        auto* decoder = new ScriptedDecoderFilter(script_, stage_);
        decoder->AddRef();
        AddFilter(decoder, script_.decoderName.c_str());
        // Gives up the reference taken at creation. The one AddFilter stored keeps the decoder
        // alive, and decoder_ is a plain pointer beside it.
        decoder->Release();
        decoder_ = decoder;
        HRESULT result = output->Connect(&decoder->input, nullptr);
        if (FAILED(result))
            return result;
        output->AddRef();
        source_ = output;

        // The source rectangle carries the visible picture and the bitmap header the size of the
        // buffer, so the renderer can be given a buffer larger than its picture.
        VIDEOINFOHEADER2 info{};
        info.rcSource = {0, 0, script_.width, script_.height};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = script_.bitmapWidth ? script_.bitmapWidth : script_.width;
        info.bmiHeader.biHeight = script_.bitmapHeight ? script_.bitmapHeight : script_.height;
        CMediaType type;
        type.SetType(&script_.major);
        type.SetSubtype(&script_.subtype);
        type.SetFormatType(&script_.format);
        type.SetFormat(reinterpret_cast<const BYTE*>(&info), sizeof(info));
        // The type under test goes to the renderer's own input pin, whose answer decides whether
        // the graph connects.
        result = input->ReceiveConnection(&decoder->output, &type);
        if (FAILED(result))
            return result;
        input->AddRef();
        renderer_ = input;
        IMemInputPin* samples = nullptr;
        result = input->QueryInterface(IID_IMemInputPin, reinterpret_cast<void**>(&samples));
        // samples_ is the one pointer set here that the streaming thread reads, and it reads it
        // under the same mutex. If the query gave no pointer, later runs end without pushing.
        std::lock_guard<std::mutex> lock(stage_->mutex);
        samples_ = samples;
        return result;
    }

    HRESULT Run() override {
        stage_->Log("Run");
        std::lock_guard<std::mutex> lock(stage_->mutex);
        stage_->running = true;
        // Set to one and not added to: two calls before the thread wakes still allow a single
        // picture.
        stage_->budget = 1;
        stage_->changed.notify_all();
        return S_OK;
    }
    HRESULT Pause() override { return Halt("Pause"); }
    HRESULT Stop() override { return Halt("Stop"); }

    HRESULT GetDuration(LONGLONG* outDuration) override {
        *outDuration = script_.duration;
        return S_OK;
    }
    HRESULT SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop, DWORD stopFlags) override {
        stage_->Log("SetPositions " + std::to_string(*current) + " " + std::to_string(currentFlags) +
                    (stop ? " stop" : " no stop") + " " + std::to_string(stopFlags));
        std::lock_guard<std::mutex> lock(stage_->mutex);
        // With pictures starting at 0, 400000 and 800000, position 400000 selects index 1 and
        // 500000 selects index 2. A position after the last start selects none, and the next run
        // then has nothing to push. The stop position is logged but does not limit playback.
        std::size_t index = 0;
        while (index < script_.pictures.size() && script_.pictures[index].start < *current)
            ++index;
        stage_->next = index;
        return S_OK;
    }
    HRESULT SetSyncSource(IReferenceClock* clock) override {
        stage_->Log(clock ? "SetSyncSource clock" : "SetSyncSource none");
        return S_OK;
    }

private:
    static std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

    // Takes back the picture the run had not pushed yet. The index of the next one stays, so a
    // later Run goes on from there unless SetPositions moves it.
    HRESULT Halt(const char* call) {
        stage_->Log(call);
        std::lock_guard<std::mutex> lock(stage_->mutex);
        stage_->running = false;
        stage_->budget = 0;
        stage_->changed.notify_all();
        return S_OK;
    }

    void Stream() {
        std::unique_lock<std::mutex> lock(stage_->mutex);
        for (;;) {
            stage_->changed.wait(lock, [&] { return stage_->quit || (stage_->running && stage_->budget > 0); });
            if (stage_->quit)
                return;
            // With no picture left or no renderer connected, the run is used up without a push.
            // Clearing the budget and waking the waiters lets WaitUntilIdle return at once and not
            // after its time limit.
            if (stage_->next >= script_.pictures.size() || !samples_) {
                stage_->budget = 0;
                stage_->changed.notify_all();
                continue;
            }
            const SScriptedPicture& picture = script_.pictures[stage_->next++];
            stage_->pushing = true;
            // Receive runs without the mutex, because the renderer may block in it while the
            // test's thread needs the stage to log, halt or seek. The pushing flag tells the
            // waiters about this gap.
            lock.unlock();
            MemorySample sample(picture.bytes, picture.start, picture.end);
            samples_->Receive(&sample);
            lock.lock();
            stage_->pushing = false;
            // Spent after Receive has returned, so a waiter that sees the budget at 0 in a normal
            // run also finds the picture delivered.
            --stage_->budget;
            ++stage_->pushed;
            stage_->changed.notify_all();
        }
    }

    void Destroy() {
        {
            // The lock ends with this block: the thread needs the mutex to see the quit flag, and
            // joining while holding it would never finish.
            std::lock_guard<std::mutex> lock(stage_->mutex);
            stage_->quit = true;
            stage_->running = false;
            stage_->changed.notify_all();
        }
        // Comes before the releases below because the thread uses samples_. For the same reason
        // the last Release must not come from the streaming thread, which cannot join itself.
        thread_.join();
        if (samples_)
            samples_->Release();
        if (source_) {
            source_->Disconnect();
            source_->Release();
        }
        if (renderer_) {
            renderer_->Disconnect();
            renderer_->Release();
        }
        // Done while filters_ still holds the decoder, since decoder_ owns no reference. It gives
        // back the source's pin and reader.
        if (decoder_)
            decoder_->input.Disconnect();
        for (IBaseFilter* filter : filters_)
            filter->Release();
        // The stage is shared with the test, so this entry can be read after the graph is gone.
        stage_->Log("Released");
        delete this;
    }

    std::atomic<std::uint32_t> references_{0};
    SGraphScript script_;
    std::shared_ptr<SGraphStage> stage_;
    std::vector<IBaseFilter*> filters_;
    ScriptedDecoderFilter* decoder_ = nullptr;
    IPin* source_ = nullptr;
    IPin* renderer_ = nullptr;
    IMemInputPin* samples_ = nullptr;
    // Declared last, so that every member Stream uses is ready when the thread starts.
    std::thread thread_;
};

// The decoder over a scripted graph; no script means the graph cannot be made.
// Each poll for a picture waits until the graph's run has pushed it.
class ScriptedDXVADecoder final : public CDXVADecoder {
public:
    explicit ScriptedDXVADecoder(std::shared_ptr<SGraphScript> script = nullptr) : script(std::move(script)) {}
    // Close is called here and not left to the base class: once this destructor has finished,
    // PollSleep would no longer reach the override and the stage would be gone.
    ~ScriptedDXVADecoder() override { Close(); }

    // Each graph gets its own stage and its own copy of the script, so logs and counts start
    // afresh and stage points to the latest graph. The caller receives the graph with one
    // reference. Without a script the error is the one COM gives for an unregistered class.
    HRESULT CreateFilterGraph(IGraphBuilder** outGraph) override {
        ++graphsMade;
        if (!script)
            return REGDB_E_CLASSNOTREG;
        stage = std::make_shared<SGraphStage>();
        auto* graph = new ScriptedGraph(*script, stage);
        graph->AddRef();
        *outGraph = graph;
        return S_OK;
    }
    // The requested time is ignored: the wait ends when the picture has been pushed, however long
    // or short that takes. Before a graph exists there is nothing to wait for.
    void PollSleep(std::uint32_t) override {
        ++polls;
        if (stage)
            stage->WaitUntilIdle();
    }

    std::shared_ptr<SGraphScript> script;
    std::shared_ptr<SGraphStage> stage;
    int graphsMade = 0;
    int polls = 0;
};

} // namespace Velto::Test
