// Lip-sync data: the same bytes as a voice line's timeline (binary ".lipbtex" and XML
// ".liptext") and as a character file (".lipbcha" and the "#bitmaps" text). What a reader
// accepts, written in the binary form, reads back the same.
#include <string_view>

#include "fuzz_support.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "widgets/lip_data.h"

namespace {

void ExpectTimelineRoundTrip(const Velto::LipTimeline& timeline) {
    Velto::CMemoryStreamWriter writer;
    if (!Velto::WriteLipTimelineBinary(timeline, writer))
        return;
    Velto::CMemoryStreamReader reader(writer.GetBytes());
    Velto::LipTimeline again;
    if (!Velto::ReadLipTimelineBinary(reader, again) || again != timeline)
        __builtin_trap();
}

void ExpectCharacterRoundTrip(const Velto::MouthBitmaps& bitmaps) {
    Velto::CMemoryStreamWriter writer;
    if (!Velto::WriteCharacterBinary(bitmaps, writer))
        return;
    Velto::CMemoryStreamReader reader(writer.GetBytes());
    Velto::MouthBitmaps again;
    if (!Velto::ReadCharacterBinary(reader, again) || again != bitmaps)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Velto::LipTimeline timeline;
    if (Velto::ReadLipTimelineBinary(*Velto::Fuzz::Stream(data, size), timeline))
        ExpectTimelineRoundTrip(timeline);
    if (Velto::ReadLipTimelineText(*Velto::Fuzz::Stream(data, size), timeline))
        ExpectTimelineRoundTrip(timeline);
    Velto::MouthBitmaps bitmaps;
    if (Velto::ReadCharacterBinary(*Velto::Fuzz::Stream(data, size), bitmaps))
        ExpectCharacterRoundTrip(bitmaps);
    if (Velto::ReadCharacterText(std::string_view(reinterpret_cast<const char*>(data), size), bitmaps))
        ExpectCharacterRoundTrip(bitmaps);
    return 0;
}
