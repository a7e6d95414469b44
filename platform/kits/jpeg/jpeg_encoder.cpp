/*
 * Compresses RGB rows to JPEG in memory with libjpeg, and the file variant writes the finished
 * bytes out afterwards. The public functions check the input and own the vectors, while Encode
 * holds the library calls, because a fatal library error leaves it by longjmp. The compressed
 * buffer is allocated by libjpeg, copied into the caller's vector and then freed.
 */
#include "platform/kits/jpeg/jpeg_encoder.h"

#include "platform/win32/safe_file_write.h"

#include <csetjmp>
#include <cstdlib>
// jpeglib.h uses FILE without including its header.
#include <cstdio>

#include <jpeglib.h>

namespace Velto {
namespace {

// libjpeg reports fatal errors by calling error_exit, which must not return.
struct ErrorTrap {
    // Must stay the first member: TrapError gets a pointer to it and casts that to the whole
    // ErrorTrap.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void TrapError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorTrap*>(info->err)->jump, 1);
}

void IgnoreMessage(j_common_ptr, int) {}

// Only trivially destructible locals here: a longjmp skips destructors.
bool Encode(int width, int height, const std::uint8_t* pixels, const JpegEncoderParams& params,
            unsigned char** outBuffer, unsigned long* outSize) {
    jpeg_compress_struct info;
    ErrorTrap trap;
    info.err = jpeg_std_error(&trap.manager);
    // The overrides follow jpeg_std_error because that call fills in all the handlers.
    trap.manager.error_exit = TrapError;
    trap.manager.emit_message = IgnoreMessage;
    // Armed before the first call that can fail. When TrapError jumps, setjmp returns a second
    // time with 1 and the compressor is released here.
    if (setjmp(trap.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, outBuffer, outSize);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Needs in_color_space set beforehand, and it fills in comp_info, so the sampling and table
    // choices below have to come after it.
    jpeg_set_defaults(&info);
    // TRUE limits table entries to 255, which baseline JPEG requires even at low quality.
    jpeg_set_quality(&info, params.quality, TRUE);
    // Factors are relative: luma 2 against chroma 1 stores one chroma sample for each 2 by 2 block
    // of pixels.
    int lumaFactor = params.subsampling == JpegSubsampling::H2V2 ? 2 : 1;
    info.comp_info[0].h_samp_factor = lumaFactor;
    info.comp_info[0].v_samp_factor = lumaFactor;
    for (int chroma = 1; chroma < 3; ++chroma) {
        info.comp_info[chroma].h_samp_factor = 1;
        info.comp_info[chroma].v_samp_factor = 1;
        if (!params.chromaDiscrimination)
            info.comp_info[chroma].quant_tbl_no = 0;
    }
    info.optimize_coding = params.twoPass ? TRUE : FALSE;
    jpeg_start_compress(&info, TRUE);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
    // jpeg_write_scanlines advances next_scanline, which drives the loop.
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(pixels + info.next_scanline * rowBytes);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

bool CompressImageToJpegMemory(int width, int height, int channels, const std::uint8_t* pixels,
                               const JpegEncoderParams& params, std::vector<std::uint8_t>& out) {
    out.clear();
    // The format's own limit on each side.
    if (channels != 3 || !pixels || width < 1 || height < 1 || width > 65500 || height > 65500)
        return false;
    if (params.quality < 1 || params.quality > 100)
        return false;
    // A null buffer with size 0 tells jpeg_mem_dest to allocate its own memory with malloc, hence
    // the matching free below.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    bool encoded = Encode(width, height, pixels, params, &buffer, &size);
    if (encoded && buffer)
        out.assign(buffer, buffer + size);
    std::free(buffer);
    return encoded && !out.empty();
}

bool CompressImageToJpegFile(const char* utf8Path, int width, int height, int channels,
                             const std::uint8_t* pixels, const JpegEncoderParams& params) {
    // Encoding completes in memory first, so a failed encode never touches the file at the path.
    std::vector<std::uint8_t> bytes;
    if (!CompressImageToJpegMemory(width, height, channels, pixels, params, bytes))
        return false;
    return WriteFileViaTemporary(utf8Path, bytes.data(), bytes.size());
}

} // namespace Velto
