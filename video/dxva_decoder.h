#pragma once
// CDXVADecoder: ".mp4" movies through a DirectShow filter graph and the
// system's hardware video decoder. The graph holds our source filter (the
// movie bytes from a graphics stream), whatever splitter and decoder the graph
// inserts, and our renderer filter, which hands each NV12 picture to
// OnSample on the graph's streaming thread. The decoder pulls: whenever it has
// no frame left it runs the graph until one picture arrived, then pauses it.
// Five frame buffers; converted frames wait in a ready queue, oldest first.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/thread.h"
#include "platform/com/com.h"
#include "video/movie_decoder.h"

namespace Velto {

class CGfxStream;
class IGraphBuilder;

// The filter the graph must have inserted, or the movie is refused.
constexpr const char16_t* kSystemVideoDecoderName = u"Microsoft DTV-DVD Video Decoder";

class CDXVADecoder : public CMovieDecoder {
public:
    CDXVADecoder();
    ~CDXVADecoder() override;
    CDXVADecoder(const CDXVADecoder&) = delete;
    CDXVADecoder& operator=(const CDXVADecoder&) = delete;

    // Builds the graph to prove the movie plays, then tears it down again.
    bool Open(const std::string& name) override;
    bool Initialize() override;
    bool Close() override;
    bool GetSize(std::uint32_t& outWidth, std::uint32_t& outHeight) override;
    bool GetTextureSize(std::uint32_t& outWidth, std::uint32_t& outHeight) override;
    // False once the clock has reached the duration.
    bool Update(float time, bool absolute) override;
    // The oldest ready frame, which stays queued until an Update passes it.
    bool CopyToTexture(std::shared_ptr<IMovieTexture> texture) override;
    bool Rewind() override;
    float GetTime() override { return clock_; }

    // On the streaming thread: one NV12 picture laid out as the renderer
    // filter's media type says; times in seconds. Dropped when every buffer waits.
    void OnSample(const std::uint8_t* data, float start, float end);

    static constexpr int kFrameCount = 5;

protected:
    // Seams: where the graph comes from (COM, which has no such class here),
    // and the wait between two polls for a picture.
    virtual HRESULT CreateFilterGraph(IGraphBuilder** outGraph);
    virtual void PollSleep(std::uint32_t milliseconds);

private:
    struct SGraph;
    struct SFrame {
        float time = 0.0f;
        std::vector<std::uint8_t> pixels;
    };

    bool Build(const std::string& name);
    void TearDown();
    void ReleaseAll();
    void WaitForSample();
    void ResetBuffers();

    std::unique_ptr<SGraph> graph_;
    std::shared_ptr<CGfxStream> stream_;
    std::uint16_t width_ = 0;
    std::uint16_t height_ = 0;
    // The picture layout in the samples: luma row stride and chroma plane offset, in bytes.
    std::uint32_t stride_ = 0;
    std::uint32_t chromaOffset_ = 0;
    float clock_ = 0.0f;
    float duration_ = 0.0f;
    float timeOffset_ = 0.0f;
    float clockLimit_ = 86400.0f;
    std::string name_;
    bool started_ = false;
    // Guards the frame lists and buffers and the picture layout, which the streaming thread reads.
    CriticalSection lock_;
    // Set while the graph runs for the next picture; polled without the lock.
    std::atomic<bool> running_{false};
    std::vector<SFrame*> free_;
    std::vector<SFrame*> ready_;
    SFrame frames_[kFrameCount];
};

} // namespace Velto
