/*
 * Plays a VP8 WebM movie by indexing the whole file first, then decoding forward to the frame a
 * clock time asks for. Open attaches the streams, Initialize walks each container into a table of
 * frame times and offsets and starts the codecs, Update moves the clock and decodes, and
 * CopyToTexture hands over the latest picture; they are meant to be called in that order. The
 * colour movie and its optional alpha companion each have their own stream, index and codec and
 * are matched by time. Pictures stay in the codec's memory, so each must be copied before the next
 * decode.
 */
#include "video/webm_decoder.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include <vpx/vp8dx.h>
#include <vpx/vpx_decoder.h>
#include <webm/callback.h>
#include <webm/reader.h>
#include <webm/status.h>
#include <webm/webm_parser.h>

#include "io/stream_reader.h"
#include "video/frame_bands.h"
#include "video/movie_file_source.h"
#include "video/movie_frame.h"
#include "video/movie_texture.h"

namespace Velto {

namespace {

// Presents an engine stream to the container parser.
class StreamWebmReader final : public webm::Reader {
public:
    explicit StreamWebmReader(IStreamReader& stream) : stream_(stream), size_(stream.GetSize()) {}

    webm::Status Read(std::size_t count, std::uint8_t* buffer, std::uint64_t* outRead) override {
        *outRead = 0;
        if (position_ >= size_)
            return webm::Status(webm::Status::kEndOfFile);
        const std::uint32_t wanted = static_cast<std::uint32_t>(std::min<std::uint64_t>(count, size_ - position_));
        // The position is kept in the reader, not taken from the stream's cursor, because Skip
        // moves it without touching the stream.
        stream_.Seek(static_cast<std::uint32_t>(position_));
        const std::uint32_t got = stream_.Read(buffer, wanted);
        if (got == 0)
            return webm::Status(webm::Status::kEndOfFile);
        position_ += got;
        *outRead = got;
        // A short read is partial, not an error: FeedAll feeds again and the parser carries on.
        // With 100 bytes left and 4096 asked for, this call delivers 100 and the next one reports
        // the end.
        return webm::Status(got == count ? webm::Status::kOkCompleted : webm::Status::kOkPartial);
    }

    webm::Status Skip(std::uint64_t count, std::uint64_t* outSkipped) override {
        *outSkipped = 0;
        if (position_ >= size_)
            return webm::Status(webm::Status::kEndOfFile);
        const std::uint64_t step = std::min<std::uint64_t>(count, size_ - position_);
        // Only the number moves, so passing over picture data costs no reading.
        position_ += step;
        *outSkipped = step;
        return webm::Status(step == count ? webm::Status::kOkCompleted : webm::Status::kOkPartial);
    }

    std::uint64_t Position() const override { return position_; }

private:
    // Not owned: the stream must outlive the reader, which is why readers are made as locals
    // beside a stream that is held elsewhere.
    IStreamReader& stream_;
    std::uint64_t size_;
    std::uint64_t position_ = 0;
};

// A callback's own status that stops the parse after the EBML header.
constexpr std::int32_t kStopParse = 1;

// Judges a file by its EBML header alone. The header callback ends the parse with its own status,
// and if the parser fails before reaching it, the verdict stays false.
class EbmlHeaderCheck final : public webm::Callback {
public:
    webm::Status OnEbml(const webm::ElementMetadata&, const webm::Ebml& ebml) override {
        const std::string& docType = ebml.doc_type.value();
        valid = (docType == "webm" || docType == "matroska") && ebml.doc_type_read_version.value() >= 1;
        return webm::Status(kStopParse);
    }
    bool valid = false;
};

// Feeds until the status is anything but partial: the end of the file, an error, or a callback's
// own stop code. The parser keeps its state between feeds, so each one resumes where the last
// stopped.
webm::Status FeedAll(webm::WebmParser& parser, webm::Callback& callback, webm::Reader& reader) {
    webm::Status status(webm::Status::kOkPartial);
    while (status.code == webm::Status::kOkPartial)
        status = parser.Feed(&callback, &reader);
    return status;
}

bool HasValidEbmlHeader(IStreamReader& stream) {
    static const std::uint8_t kMagic[4] = {0x1A, 0x45, 0xDF, 0xA3};
    std::uint8_t magic[4] = {};
    stream.Seek(0);
    // The four magic bytes turn away files of other kinds before a parser is set up for them.
    if (stream.Read(magic, 4) != 4 || std::memcmp(magic, kMagic, 4) != 0)
        return false;
    StreamWebmReader reader(stream);
    EbmlHeaderCheck check;
    webm::WebmParser parser;
    FeedAll(parser, check, reader);
    return check.valid;
}

// Where one compressed frame lies in the stream and when it is shown, so that decoding never needs
// the container parser again.
struct SFrameEntry {
    std::int32_t timeMs;
    std::uint32_t position;
    std::uint32_t size;
};

struct SVideoTrack {
    std::uint64_t number = 0;
    std::uint64_t width = 0;
    std::uint64_t height = 0;
};

// Walks the whole container once: the first video track and the first frame of every block.
class FrameIndexBuilder final : public webm::Callback {
public:
    explicit FrameIndexBuilder(std::uint64_t streamSize) : streamSize_(streamSize) {}

    webm::Status OnInfo(const webm::ElementMetadata&, const webm::Info& info) override {
        // A scale of zero is ignored and the default kept, since it would put every frame at time
        // 0.
        if (info.timecode_scale.value() > 0)
            timecodeScale_ = info.timecode_scale.value();
        return webm::Status(webm::Status::kOkCompleted);
    }

    webm::Status OnTrackEntry(const webm::ElementMetadata&, const webm::TrackEntry& entry) override {
        if (!video && entry.track_type.value() == webm::TrackType::kVideo) {
            video = SVideoTrack{entry.track_number.value(), entry.video.value().pixel_width.value(),
                                entry.video.value().pixel_height.value()};
        }
        return webm::Status(webm::Status::kOkCompleted);
    }

    webm::Status OnClusterBegin(const webm::ElementMetadata&, const webm::Cluster& cluster,
                                webm::Action* action) override {
        // Block times are relative to their cluster, so this has to be stored before the cluster's
        // blocks are visited; kRead makes the parser go into them.
        clusterTimecode_ = cluster.timecode.value();
        *action = webm::Action::kRead;
        return webm::Status(webm::Status::kOkCompleted);
    }

    webm::Status OnSimpleBlockBegin(const webm::ElementMetadata&, const webm::SimpleBlock& block,
                                    webm::Action* action) override {
        BeginBlock(block.track_number, block.timecode);
        *action = webm::Action::kRead;
        return webm::Status(webm::Status::kOkCompleted);
    }

    webm::Status OnBlockBegin(const webm::ElementMetadata&, const webm::Block& block,
                              webm::Action* action) override {
        BeginBlock(block.track_number, block.timecode);
        *action = webm::Action::kRead;
        return webm::Status(webm::Status::kOkCompleted);
    }

    webm::Status OnFrame(const webm::FrameMetadata& frame, webm::Reader* reader,
                         std::uint64_t* bytesRemaining) override {
        // Only frame 0 of a block is shown; a frame cut off by the end of the file is left out.
        if (wantFrame_ && frame.size > 0 && frame.position <= streamSize_ &&
            frame.size <= streamSize_ - frame.position) {
            blocks_.push_back(SBlock{blockTrack_, blockTime_, frame.position, frame.size});
        }
        // Cleared even when the frame was rejected, so a later frame of the same block never takes
        // its place.
        wantFrame_ = false;
        // The callback has to consume the frame's bytes; skipping does so without loading them.
        return Skip(reader, bytesRemaining);
    }

    // The frames of the chosen video track, with times in milliseconds.
    std::vector<SFrameEntry> BuildIndex() const {
        std::vector<SFrameEntry> index;
        if (!video)
            return index;
        // Blocks of all tracks were collected, and the choice is made only now, so it does not
        // matter where in the file the track entry came.
        for (const SBlock& block : blocks_) {
            if (block.track != video->number)
                continue;
            // The scale is in nanoseconds per tick, hence the division by a million. Time 67 at a
            // scale of 500000 gives 33.5, which is cut to 33 ms.
            const long double ms = static_cast<long double>(block.time) * timecodeScale_ / 1000000.0L;
            index.push_back(SFrameEntry{static_cast<std::int32_t>(static_cast<std::int64_t>(ms)),
                                        static_cast<std::uint32_t>(block.position),
                                        static_cast<std::uint32_t>(block.size)});
        }
        return index;
    }

    std::optional<SVideoTrack> video;

private:
    struct SBlock {
        std::uint64_t track;
        std::int64_t time;
        std::uint64_t position;
        std::uint64_t size;
    };

    void BeginBlock(std::uint64_t track, std::int16_t timecode) {
        blockTrack_ = track;
        // The block's offset is signed and may point before its cluster: cluster 5000 with offset
        // -20 gives 4980.
        blockTime_ = static_cast<std::int64_t>(clusterTimecode_) + timecode;
        wantFrame_ = true;
    }

    std::uint64_t streamSize_;
    std::uint64_t timecodeScale_ = 1000000;
    std::uint64_t clusterTimecode_ = 0;
    std::uint64_t blockTrack_ = 0;
    std::int64_t blockTime_ = 0;
    bool wantFrame_ = false;
    std::vector<SBlock> blocks_;
};

} // namespace

// Everything needed to decode one file. The stream is set by Open, the index by Parse and the
// codec by StartCodec; Release undoes the last two and keeps the stream, so Initialize can run
// again without another Open.
struct CWebmDecoder::STrack {
    ~STrack() { StopCodec(); }

    bool StartCodec() {
        // Ends a codec left from an earlier start, so repeated calls do not leak its context.
        StopCodec();
        if (vpx_codec_dec_init(&codec, vpx_codec_vp8_dx(), nullptr, 0) != VPX_CODEC_OK)
            return false;
        codecStarted = true;
        return true;
    }

    void StopCodec() {
        if (codecStarted)
            vpx_codec_destroy(&codec);
        codecStarted = false;
        // The picture belongs to the codec and is gone with it.
        image = nullptr;
    }

    // Parses the container; false on a parse failure before any video track was seen.
    std::optional<SVideoTrack> Parse() {
        index.clear();
        StreamWebmReader reader(*stream);
        FrameIndexBuilder builder(stream->GetSize());
        webm::WebmParser parser;
        // A damaged or cut file keeps the frames indexed before the damage.
        FeedAll(parser, builder, reader);
        if (builder.video)
            index = builder.BuildIndex();
        return builder.video;
    }

    // Decodes one indexed frame; keeps the last picture, or the first when `firstOnly`.
    bool Decode(std::size_t entry, bool firstOnly) {
        image = nullptr;
        if (!codecStarted)
            return false;
        const SFrameEntry& frame = index[entry];
        frameBuffer.resize(frame.size);
        stream->Seek(frame.position);
        // The codec is given complete frames only; a short read fails the call before anything
        // reaches it.
        if (stream->Read(frameBuffer.data(), frame.size) != frame.size)
            return false;
        // The returned status is not examined: success is measured by whether a picture comes out
        // below.
        vpx_codec_decode(&codec, frameBuffer.data(), frame.size, nullptr, 1);
        vpx_codec_iter_t iterator = nullptr;
        while (vpx_image_t* picture = vpx_codec_get_frame(&codec, &iterator)) {
            if (!image || !firstOnly)
                image = picture;
        }
        return image != nullptr;
    }

    // Decodes up to the first frame at or after `targetMs`; false when there is none.
    bool DecodeTo(std::int32_t targetMs, bool firstOnly) {
        // The binary search needs rising times. The index keeps file order, so it relies on the
        // blocks being stored in time order.
        auto found = std::lower_bound(index.begin(), index.end(), targetMs,
                                      [](const SFrameEntry& e, std::int32_t t) { return e.timeMs < t; });
        if (found == index.end())
            return false;
        const std::int32_t target = static_cast<std::int32_t>(found - index.begin());
        // VP8 frames build on earlier ones, so those in between are decoded too. With frames at 0,
        // 33 and 66 ms, entry 0 decoded and a target of 40, entries 1 and 2 are decoded and 66 is
        // shown. If the target was already reached, the loop does nothing and the current picture
        // stays.
        for (std::int32_t i = lastDecoded + 1; i <= target; ++i) {
            if (!Decode(static_cast<std::size_t>(i), firstOnly))
                return false;
        }
        // Never moves back, or frames the codec has already consumed would be sent again; only
        // Rewind and Release reset it.
        lastDecoded = std::max(lastDecoded, target);
        return true;
    }

    void Release() {
        index.clear();
        index.shrink_to_fit();
        frameBuffer.clear();
        frameBuffer.shrink_to_fit();
        StopCodec();
        lastDecoded = -1;
    }

    std::shared_ptr<IStreamReader> stream;
    std::vector<SFrameEntry> index;
    std::vector<std::uint8_t> frameBuffer;
    vpx_codec_ctx_t codec{};
    bool codecStarted = false;
    // Points into the codec's memory and is valid until the next decode; null when there is no
    // picture.
    vpx_image_t* image = nullptr;
    // Entry of the newest frame decoded, or -1 so that the next decode starts with entry 0.
    std::int32_t lastDecoded = -1;
};

// Both tracks exist from the start, so the other methods test a track's stream and not the track
// itself.
CWebmDecoder::CWebmDecoder(std::shared_ptr<IMovieFileSource> files)
    : files_(std::move(files)), main_(std::make_unique<STrack>()), companion_(std::make_unique<STrack>()) {}

// Defined here because the header only declares STrack and CFrameBands, and unique_ptr needs the
// complete types to delete them.
CWebmDecoder::~CWebmDecoder() = default;

bool CWebmDecoder::Open(const std::string& name) {
    if (!files_)
        return false;
    main_->stream = files_->OpenRead(name);
    if (!main_->stream)
        return false;
    if (!HasValidEbmlHeader(*main_->stream)) {
        main_->stream.reset();
        return false;
    }
    const std::string companionName = MakeAlphaCompanionName(name);
    // Having no companion is normal and leaves the movie opaque, but one that exists and cannot be
    // opened or checked makes the whole Open fail.
    alpha_ = files_->FileExists(companionName);
    if (!alpha_)
        return true;
    companion_->stream = files_->OpenRead(companionName);
    if (!companion_->stream)
        return false;
    if (!HasValidEbmlHeader(*companion_->stream)) {
        companion_->stream.reset();
        return false;
    }
    return true;
}

bool CWebmDecoder::Initialize() {
    AlphaFromLuma();
    width_ = height_ = 0;
    clock_ = 0.0f;
    if (!main_->stream)
        return false;
    const std::optional<SVideoTrack> video = main_->Parse();
    // Sizes come from the file: refuse what no texture could hold before anything is made for it.
    if (!video || video->width == 0 || video->height == 0 || video->width > kMaxMovieSide ||
        video->height > kMaxMovieSide)
        return false;
    if (!main_->StartCodec())
        return false;
    // The limits above were tested on the 64-bit values, before this narrowing could cut a huge
    // size down to an acceptable one.
    width_ = static_cast<std::uint32_t>(video->width);
    height_ = static_cast<std::uint32_t>(video->height);
    main_->lastDecoded = -1;
    if (!alpha_)
        return true;
    if (!companion_->stream)
        return false;
    const std::optional<SVideoTrack> companionVideo = companion_->Parse();
    if (!companionVideo)
        return false;
    // An alpha picture of another size cannot be laid over the colour picture, so the companion is
    // dropped and the movie plays without it.
    if (companionVideo->width != width_ || companionVideo->height != height_) {
        companion_->Release();
        companion_->stream.reset();
        alpha_ = false;
        return true;
    }
    if (!companion_->StartCodec())
        return false;
    companion_->lastDecoded = -1;
    return true;
}

bool CWebmDecoder::Close() {
    clock_ = 0.0f;
    bands_.reset();
    main_->Release();
    if (alpha_)
        companion_->Release();
    return false;
}

bool CWebmDecoder::GetSize(std::uint32_t& outWidth, std::uint32_t& outHeight) {
    // Both sizes are 0 until Initialize has accepted a video track.
    outWidth = width_;
    outHeight = height_;
    return true;
}

bool CWebmDecoder::GetTextureSize(std::uint32_t& outWidth, std::uint32_t& outHeight) {
    return GetSize(outWidth, outHeight);
}

bool CWebmDecoder::Update(float time, bool absolute) {
    const float newClock = absolute ? time : clock_ + time;
    // The codec can only go forward, so an earlier time starts over: going from 2 s to 0.5 s
    // decodes again from the first frame up to 500 ms.
    if (clock_ > newClock)
        Rewind();
    clock_ = newClock;
    // A finished animation seeks to the last of an unknown count of frames, hours past any end:
    // such a time saturates instead of overflowing the millisecond count.
    const float ms = clock_ * 1000.0f;
    // The first test is negated so that NaN also lands there and selects the first frame. The
    // upper bound is 2 to the power 31, because the largest 32-bit integer has no exact float.
    const std::int32_t targetMs = !(ms > -2147483648.0f) ? std::numeric_limits<std::int32_t>::min()
                                  : ms >= 2147483648.0f  ? std::numeric_limits<std::int32_t>::max()
                                                         : static_cast<std::int32_t>(ms);
    if (!main_->DecodeTo(targetMs, false))
        return false;
    if (!alpha_)
        return true;
    // The same target time is looked up in the companion's own index, so the two files need not
    // have equal frame counts. If either has no frame left, the update fails.
    return companion_->DecodeTo(targetMs, true);
}

bool CWebmDecoder::Rewind() {
    clock_ = 0.0f;
    // Index and codec are kept; the next DecodeTo simply begins again at entry 0.
    main_->lastDecoded = -1;
    companion_->lastDecoded = -1;
    return true;
}

namespace {

// Describes the codec's picture without copying it, so the result is usable only until that track
// decodes again.
SMovieFrame FrameOf(const vpx_image_t& image, std::uint32_t width, std::uint32_t height) {
    SMovieFrame frame;
    frame.y = image.planes[VPX_PLANE_Y];
    frame.u = image.planes[VPX_PLANE_U];
    frame.v = image.planes[VPX_PLANE_V];
    frame.yStride = image.stride[VPX_PLANE_Y];
    frame.uvStride = image.stride[VPX_PLANE_U];
    // A picture smaller than the track says is copied only as far as it goes.
    frame.width = static_cast<int>(std::min<std::uint32_t>(width, image.d_w));
    frame.height = static_cast<int>(std::min<std::uint32_t>(height, image.d_h));
    return frame;
}

} // namespace

bool CWebmDecoder::CopyToTexture(std::shared_ptr<IMovieTexture> texture) {
    if (!texture || !main_->image)
        return false;
    const SMovieFrame frame = FrameOf(*main_->image, width_, height_);
    CFrameBands* bands = FrameBandsFor(bands_, frame);
    // If the companion has no picture at the moment, the colour frame is still copied, without
    // alpha.
    if (alpha_ && companion_->image) {
        const SMovieFrame companion = FrameOf(*companion_->image, width_, height_);
        return CopyMovieFrame(texture.get(), frame, &companion, bands);
    }
    return CopyMovieFrame(texture.get(), frame, nullptr, bands);
}

} // namespace Velto
