#pragma once
// PNG files held in memory to 8-bit RGBA rows, with its own inflate. Failures
// are numbers (0 is success); callers and stored logs depend on them.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Velto {

enum EPngError : unsigned {
    kPngOk = 0,
    kPngDataEndsInsideCode = 10,
    kPngCodeLeavesTree = 11,
    kPngRepeatPastLengths = 13,
    kPngZeroRunPastLengths = 14,
    kPngLongZeroRunPastLengths = 15,
    kPngCodeLengthSymbolTooBig = 16,
    kPngDistanceSymbolTooBig = 18,
    kPngBlockType3 = 20,
    kPngStoredLengthMismatch = 21,
    kPngStoredBlockTooLong = 23,
    kPngZlibHeaderCheck = 24,
    kPngZlibMethod = 25,
    kPngZlibPresetDictionary = 26,
    kPngInputTooSmall = 27,
    kPngBadSignature = 28,
    kPngFirstChunkNotHeader = 29,
    kPngChunkHeaderPastEnd = 30,
    kPngBadColourType = 31,
    kPngBadCompressionMethod = 32,
    kPngBadFilterMethod = 33,
    kPngBadInterlaceMethod = 34,
    kPngChunkDataPastEnd = 35,
    kPngBadFilterType = 36,
    kPngBadBitDepth = 37,
    kPngPaletteTooBig = 38,
    kPngTooManyPaletteAlphas = 39,
    kPngBadGreyKeySize = 40,
    kPngBadRgbKeySize = 41,
    kPngKeyForAlphaImage = 42,
    kPngPaletteIndexTooBig8 = 46,
    kPngPaletteIndexTooBigPacked = 47,
    kPngEmptyInput = 48,
    kPngDynamicHeaderPastEnd = 49,
    kPngRepeatBitsPastEnd = 50,
    kPngLengthBitsPastEnd = 51,
    kPngBlockHeaderPastEnd = 52,
    kPngZlibTooShort = 53,
    // A repeat of the previous length as the first code length.
    kPngRepeatWithoutPrevious = 54,
    kPngCodesOversubscribed = 55,
    // A distance that reaches back before the first output byte.
    kPngDistanceBeforeStart = 56,
    kPngChunkLengthTooBig = 63,
    kPngEndCodeMissing = 64,
    kPngUnknownCriticalChunk = 69,
    // Width or height 0 or above kMaxImageSide.
    kPngBadImageSize = 90,
    // The inflated data holds fewer bytes than the scanlines need.
    kPngImageDataTooShort = 91,
    // The picture's size is not that of the rows it is to be decoded into.
    kPngRowsSizeMismatch = 92,
};

struct SPngImageInfo {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    unsigned bitDepth = 0;
    unsigned colourType = 0;
    unsigned compressionMethod = 0;
    unsigned filterMethod = 0;
    unsigned interlaceMethod = 0;
    bool hasKey = false;
    std::uint16_t keyRed = 0;
    std::uint16_t keyGreen = 0;
    std::uint16_t keyBlue = 0;
    // RGBA, 4 bytes per entry.
    std::vector<std::uint8_t> palette;
};

class CPngDecoder {
public:
    // Fills outRgba with width * height * 4 bytes, top row first, and returns
    // the error number. Width and height are in GetInfo() as soon as the
    // header was read, also when a later step fails.
    unsigned DecodePng(std::vector<std::uint8_t>& outRgba, const std::uint8_t* data, std::size_t size);
    // The same into rows the caller holds, pitch bytes apart, each width * 4 bytes, their
    // red and blue swapped (B, G, R, A) with swapRedBlue; rows of the caller's larger than
    // the picture keep their bytes past it. Only a success writes every pixel: after a
    // failure the rows hold what was decoded, the rest as it was.
    // A picture of another size than width x height writes nothing (kPngRowsSizeMismatch).
    unsigned DecodePngRows(std::uint8_t* outRows, std::uint32_t width, std::uint32_t height, std::size_t pitch,
                           bool swapRedBlue, const std::uint8_t* data, std::size_t size);

    const SPngImageInfo& GetInfo() const { return info_; }
    unsigned GetError() const { return error_; }

private:
    // DecodePng into an output that may hold an earlier image's bytes.
    unsigned DecodeInto(std::vector<std::uint8_t>& outRgba, const std::uint8_t* data, std::size_t size);
    // The header, the chunks and the inflated scanlines, into the thread's scratch.
    unsigned Inflate(const std::uint8_t* data, std::size_t size);
    // The inflated scanlines to RGBA rows pitch bytes apart.
    unsigned WriteRows(std::uint8_t* outRows, std::size_t pitch, bool swapRedBlue);
    // A picture that is not interlaced, its header read, inflated a few rows at a time straight
    // into rows of its size: the error WriteRows after Inflate would give.
    unsigned StreamRows(std::uint8_t* outRows, std::size_t pitch, bool swapRedBlue, const std::uint8_t* data,
                        std::size_t size);
    unsigned ReadHeader(const std::uint8_t* data, std::size_t size);
    unsigned ReadChunks(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& compressed);
    unsigned ReadTransparency(const std::uint8_t* chunk, std::uint32_t length);

    SPngImageInfo info_;
    unsigned error_ = 0;
};

// zlib stream (RFC 1950 around RFC 1951) to bytes with the decoder's error
// numbers; stops once maxOutput bytes are there. Adler-32 is not checked.
unsigned InflateZlib(std::vector<std::uint8_t>& out, const std::uint8_t* data, std::size_t size,
                     std::size_t maxOutput);

// Takes the bytes of a streamed inflate as they come.
class IInflateSink {
public:
    // Given the bytes made since it last took, answers how many from their start it takes now;
    // the rest come again, with more after them.
    virtual std::size_t Take(const std::uint8_t* bytes, std::size_t count) = 0;

protected:
    ~IInflateSink() = default;
};

// InflateZlib through a window of about windowBytes (the buffer given, kept for the next run):
// the sink takes the bytes whenever the window is full and once more at the end of a run that
// succeeds, so no buffer of the whole output is made. The errors are InflateZlib's.
unsigned InflateZlibStreamed(std::vector<std::uint8_t>& window, const std::uint8_t* data, std::size_t size,
                             std::size_t maxOutput, std::size_t windowBytes, IInflateSink& sink);

} // namespace Velto
