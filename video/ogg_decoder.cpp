/*
 * Plays a Theora movie by pulling pages out of the file, packets out of the pages and pictures out
 * of the packets. Open notes the names, Initialize opens the files and picks a video stream in
 * each, Update decodes up to a clock, and CopyToTexture converts the picture reached. An alpha
 * companion goes through the same steps in a second SFile on the same clock. Going back in time
 * means reading again from the start. A stripe callback links decoding to the conversion threads,
 * waking them shortly before a frame is ready.
 */
#include "video/ogg_decoder.h"

#include <map>

#include <ogg/ogg.h>
#include <theora/theoradec.h>

#include "io/stream_reader.h"
#include "video/frame_bands.h"
#include "video/movie_file_source.h"
#include "video/movie_frame.h"
#include "video/movie_texture.h"

namespace Velto {

namespace {

constexpr int kReadChunk = 4096;

// Header state of a logical stream.
constexpr int kNothingRecognised = 2;
constexpr int kTheoraHeaderSeen = 1;

// Owns the libtheora state of one logical stream. Parsing the headers fills setup, and
// ChooseStream makes context for the chosen stream alone, so either can still be null at
// destruction. A copy would free the same pointers twice.
struct STheoraDecoder {
    STheoraDecoder() {
        th_info_init(&info);
        th_comment_init(&comment);
    }
    ~STheoraDecoder() {
        if (setup)
            th_setup_free(setup);
        if (context)
            th_decode_free(context);
        th_comment_clear(&comment);
        th_info_clear(&info);
    }
    STheoraDecoder(const STheoraDecoder&) = delete;
    STheoraDecoder& operator=(const STheoraDecoder&) = delete;

    th_info info;
    th_comment comment;
    th_setup_info* setup = nullptr;
    th_dec_ctx* context = nullptr;
};

// One logical stream. Its ogg_stream_state owns heap buffers, so it is shared by pointer and never
// copied. Once ChooseStream clears active, the stream's pages are dropped.
class COggStream {
public:
    explicit COggStream(std::int32_t serialNumber) : serial(serialNumber) { ogg_stream_init(&state, serial); }
    ~COggStream() { ogg_stream_clear(&state); }
    COggStream(const COggStream&) = delete;
    COggStream& operator=(const COggStream&) = delete;

    std::int32_t serial;
    ogg_stream_state state;
    std::shared_ptr<STheoraDecoder> theora;
    int headerState = kNothingRecognised;
    bool active = true;
};

} // namespace

struct COggDecoder::SFile {
    SFile() { ogg_sync_init(&sync); }
    ~SFile() { ogg_sync_clear(&sync); }

    // Keeps file and name, which Restart needs. The buffered bytes must go too, or after the seek
    // they would run into data from another place in the file.
    void Reset() {
        chosen.reset();
        streams.clear();
        ogg_sync_reset(&sync);
        granule = 0;
        firstDecoded = false;
    }

    // Feeds chunks to libogg until a whole page comes out; false when the file gives no more
    // bytes. The page points into the sync buffer, so it must reach ogg_stream_pagein before the
    // next call.
    bool ReadPage(ogg_page& page) {
        while (ogg_sync_pageout(&sync, &page) != 1) {
            char* buffer = ogg_sync_buffer(&sync, kReadChunk);
            const std::uint32_t got = buffer ? file->Read(buffer, kReadChunk) : 0;
            if (got == 0)
                return false;
            ogg_sync_wrote(&sync, static_cast<long>(got));
        }
        return true;
    }

    void ReadHeaders() {
        ogg_page page;
        bool done = false;
        while (!done && ReadPage(page)) {
            const std::int32_t serial = ogg_page_serialno(&page);
            if (ogg_page_bos(&page))
                streams[serial] = std::make_shared<COggStream>(serial);
            auto found = streams.find(serial);
            if (found == streams.end())
                continue;
            COggStream& stream = *found->second;
            ogg_stream_pagein(&stream.state, &page);
            if (!stream.theora)
                stream.theora = std::make_shared<STheoraDecoder>();
            ogg_packet packet;
            // Peeking leaves the packet queued. Header and foreign packets are then taken out, but
            // the first video packet (result 0) stays, so that ReadNextPacket delivers it to the
            // decoder.
            while (ogg_stream_packetpeek(&stream.state, &packet) == 1) {
                STheoraDecoder& theora = *stream.theora;
                const int result = th_decode_headerin(&theora.info, &theora.comment, &theora.setup, &packet);
                if (result > 0) {
                    stream.headerState = kTheoraHeaderSeen;
                    ogg_stream_packetout(&stream.state, &packet);
                } else if (result == TH_ENOTFORMAT) {
                    ogg_stream_packetout(&stream.state, &packet);
                } else {
                    done = true;
                    break;
                }
            }
        }
    }

    // The map is ordered by serial number, so the usable Theora stream with the lowest one wins;
    // the others become inactive.
    void ChooseStream() {
        chosen.reset();
        for (auto& [serial, stream] : streams) {
            if (!chosen && stream->headerState == kTheoraHeaderSeen && Usable(stream->theora->info)) {
                STheoraDecoder& theora = *stream->theora;
                // Headers cut short leave no setup, and then no decoder.
                theora.context = theora.setup ? th_decode_alloc(&theora.info, theora.setup) : nullptr;
                if (theora.context) {
                    // Each new context needs the callback again, so installing it here keeps the
                    // announcements going after a Restart.
                    th_stripe_callback stripes{this, &SFile::StripeDecoded};
                    th_decode_ctl(theora.context, TH_DECCTL_SET_STRIPE_CB, &stripes, sizeof(stripes));
                    int maxLevel = 0;
                    th_decode_ctl(theora.context, TH_DECCTL_GET_PPLEVEL_MAX, &maxLevel, sizeof(maxLevel));
                    int level = 0;
                    th_decode_ctl(theora.context, TH_DECCTL_SET_PPLEVEL, &level, sizeof(level));
                    chosen = stream;
                    continue;
                }
            }
            stream->active = false;
        }
    }

    // The last eighth of a frame being decoded (its stripes come in falling rows): the
    // conversion threads wake for its copy. Earlier, their wait awake costs more processor
    // time than the copy they share saves.
    static void StripeDecoded(void* context, th_ycbcr_buffer, int firstFragmentRow, int) {
        SFile& file = *static_cast<SFile*>(context);
        // Both sides count rows of 8 pixels: a frame 720 high has 90, so stripes starting at row
        // 11 or lower announce.
        if (file.announceTo && firstFragmentRow * 8 <= static_cast<int>(file.chosen->theora->info.frame_height / 8))
            file.announceTo->Announce();
    }

    // Sizes come from the file: refuse what no texture could hold before anything is made for it.
    static bool Usable(const th_info& info) {
        return info.frame_width > 0 && info.frame_height > 0 && info.frame_width <= kMaxMovieSide &&
               info.frame_height <= kMaxMovieSide && info.pic_x + info.pic_width <= info.frame_width &&
               info.pic_y + info.pic_height <= info.frame_height;
    }

    // A packet can span several pages, so this reads on until one is whole. Pages of inactive or
    // unknown streams are skipped: nothing takes their packets out, and their queues would grow
    // with the file.
    bool ReadNextPacket(ogg_packet& packet) {
        // Pages already buffered when the file's end was read still count.
        while (ogg_stream_packetout(&chosen->state, &packet) != 1) {
            ogg_page page;
            if (!ReadPage(page))
                return false;
            auto found = streams.find(ogg_page_serialno(&page));
            if (found != streams.end() && found->second->active)
                ogg_stream_pagein(&found->second->state, &page);
        }
        return true;
    }

    double FrameTime() const { return th_granule_time(chosen->theora->context, granule); }

    // Decodes forward until the end time of the last frame reaches the clock. At 25 frames a
    // second and a clock of 0.1, the frames ending at 0.04, 0.08 and 0.12 are decoded and the
    // third stays. When the times are equal, a packet is still decoded if there is no picture yet.
    // False when the file runs out first.
    bool DecodeTo(float clock) {
        if (!chosen)
            return false;
        // Compared as the float GetTime answers: handing GetTime back must keep the frame, and the
        // double end time can lie just below its float.
        float frameTime = static_cast<float>(FrameTime());
        while (frameTime < clock || (frameTime == clock && !firstDecoded)) {
            ogg_packet packet;
            if (!ReadNextPacket(packet))
                return false;
            const int result = th_decode_packetin(chosen->theora->context, &packet, &granule);
            // Only a packet that decoded gives a picture worth copying.
            if (result == 0 || (result == TH_DUPFRAME && firstDecoded))
                firstDecoded = true;
            frameTime = static_cast<float>(FrameTime());
        }
        return true;
    }

    // True says only that there is a file; without a usable stream in it, chosen stays empty.
    bool Restart() {
        Reset();
        if (!file)
            return false;
        file->Seek(0);
        ReadHeaders();
        ChooseStream();
        return true;
    }

    const th_info* Info() const { return chosen ? &chosen->theora->info : nullptr; }

    // Needs a chosen stream. The pointers lead into the decoder's own planes and hold until the
    // next packet is decoded. Chroma has half the resolution each way, so a picture offset of 8
    // moves luma by 8 samples and chroma by 4.
    bool Frame(SMovieFrame& outFrame) const {
        th_ycbcr_buffer planes;
        if (th_decode_ycbcr_out(chosen->theora->context, planes) != 0)
            return false;
        const th_info& info = chosen->theora->info;
        const int x = static_cast<int>(info.pic_x);
        const int y = static_cast<int>(info.pic_y);
        outFrame.y = planes[0].data + static_cast<std::ptrdiff_t>(y) * planes[0].stride + x;
        outFrame.u = planes[1].data + static_cast<std::ptrdiff_t>(y / 2) * planes[1].stride + x / 2;
        outFrame.v = planes[2].data + static_cast<std::ptrdiff_t>(y / 2) * planes[2].stride + x / 2;
        outFrame.yStride = planes[0].stride;
        outFrame.uvStride = planes[1].stride;
        // From the picture offset to the end of the planes, never past them.
        outFrame.width = planes[0].width - x;
        outFrame.height = planes[0].height - y;
        return outFrame.width > 0 && outFrame.height > 0;
    }

    std::map<std::int32_t, std::shared_ptr<COggStream>> streams;
    std::shared_ptr<COggStream> chosen;
    ogg_sync_state sync;
    std::string name;
    std::int64_t granule = 0;
    std::shared_ptr<IStreamReader> file;
    bool firstDecoded = false;
    // The bands that will copy this file's frames, told when one is nearly decoded.
    CFrameBands* announceTo = nullptr;
};

COggDecoder::COggDecoder(std::shared_ptr<IMovieFileSource> files)
    : files_(std::move(files)), main_(std::make_unique<SFile>()), companion_(std::make_unique<SFile>()) {}

COggDecoder::~COggDecoder() = default;

bool COggDecoder::Open(const std::string& name) {
    clock_ = 0.0f;
    main_->Reset();
    main_->name = name;
    if (name.empty() || !files_)
        return false;
    const std::string companionName = MakeAlphaCompanionName(name);
    // The companion's existence alone decides here; Initialize clears alpha_ again if the two
    // movies do not match.
    alpha_ = files_->FileExists(companionName);
    if (alpha_) {
        companion_->Reset();
        companion_->name = companionName;
    }
    return true;
}

// True means that the files opened, not that a video was found, which GetSize tells. A companion
// that cannot be opened fails the call, but one without a usable stream or with another frame size
// is only dropped, and the movie plays opaque.
bool COggDecoder::Initialize() {
    AlphaFromLuma();
    if (main_->name.empty() || !files_)
        return false;
    main_->Reset();
    main_->file = files_->OpenRead(main_->name);
    if (!main_->file)
        return false;
    main_->ReadHeaders();
    main_->ChooseStream();
    if (!alpha_)
        return true;
    if (companion_->name.empty())
        return false;
    companion_->Reset();
    companion_->file = files_->OpenRead(companion_->name);
    if (!companion_->file)
        return false;
    companion_->ReadHeaders();
    companion_->ChooseStream();
    const th_info* mainInfo = main_->Info();
    const th_info* companionInfo = companion_->Info();
    if (!mainInfo || !companionInfo || companionInfo->frame_width != mainInfo->frame_width ||
        companionInfo->frame_height != mainInfo->frame_height)
        alpha_ = false;
    return true;
}

// Since the bands are destroyed, announceTo must be cleared too, or StripeDecoded would call a
// dead object after the next Initialize. The names stay, so the same movie can be initialized
// again.
bool COggDecoder::Close() {
    bands_.reset();
    for (SFile* file : {main_.get(), companion_.get()}) {
        file->announceTo = nullptr;
        file->chosen.reset();
        file->streams.clear();
        file->file.reset();
        file->firstDecoded = false;
        file->granule = 0;
    }
    return true;
}

bool COggDecoder::GetSize(std::uint32_t& outWidth, std::uint32_t& outHeight) {
    const th_info* info = main_->Info();
    if (!info)
        return false;
    outWidth = info->pic_width;
    outHeight = info->pic_height;
    return true;
}

bool COggDecoder::GetTextureSize(std::uint32_t& outWidth, std::uint32_t& outHeight) {
    const th_info* info = main_->Info();
    if (!info)
        return false;
    outWidth = info->frame_width;
    outHeight = info->frame_height;
    return true;
}

float COggDecoder::GetTime() {
    if (!main_->chosen)
        return 0.0f;
    return static_cast<float>(main_->FrameTime());
}

bool COggDecoder::Update(float time, bool absolute) {
    if (!main_->chosen)
        return false;
    const float newClock = absolute ? time : clock_ + time;
    if (clock_ > newClock)
        Rewind();
    clock_ = newClock;
    if (!main_->DecodeTo(clock_))
        return false;
    if (alpha_ && !companion_->DecodeTo(clock_))
        return false;
    return true;
}

// No picture is left afterwards: CopyToTexture answers false until Update has decoded one.
bool COggDecoder::Rewind() {
    main_->Restart();
    clock_ = 0.0f;
    if (alpha_)
        companion_->Restart();
    return true;
}

bool COggDecoder::CopyToTexture(std::shared_ptr<IMovieTexture> texture) {
    if (!texture || !main_->chosen)
        return false;
    const int format = texture->GetFormat();
    if (format != IMovieTexture::FormatArgb && format != IMovieTexture::FormatYuva)
        return false;
    if (!main_->firstDecoded || (alpha_ && !companion_->firstDecoded))
        return false;
    SMovieFrame frame;
    if (!main_->Frame(frame))
        return false;
    CFrameBands* bands = FrameBandsFor(bands_, frame);
    // The file decoded last in an update announces the next copy.
    main_->announceTo = alpha_ ? nullptr : bands;
    companion_->announceTo = alpha_ ? bands : nullptr;
    if (alpha_) {
        SMovieFrame companion;
        if (companion_->Frame(companion))
            return CopyMovieFrame(texture.get(), frame, &companion, bands);
    }
    return CopyMovieFrame(texture.get(), frame, nullptr, bands);
}

} // namespace Velto
