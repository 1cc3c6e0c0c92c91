#include "GfxLib/layered/TQJpegDecoder.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

#include "GfxLib/TQMaskDIBBuffer.h"
#include "GfxLib/layered/TQLayeredTarget.h"

namespace {

// The library reports fatal errors by calling error_exit, which must not
// return; it jumps back to the decode. Only trivially destructible objects
// live between the setjmp and the library's frames, so the jump skips no
// destructor.
struct JumpingErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

void ExitByJump(j_common_ptr info) {
    char message[JMSG_LENGTH_MAX];
    info->err->format_message(info, message);  // formatted as the library expects, then dropped
    std::longjmp(reinterpret_cast<JumpingErrorManager*>(info->err)->jump, 1);
}

void DiscardMessage(j_common_ptr) {}

// The source is one block: reading past its end is an error, not a wait
// for more data (which would make the scanline loop spin).
void InitSource(j_decompress_ptr) {}
boolean FillInputBuffer(j_decompress_ptr info) {
    ERREXIT(info, JERR_INPUT_EOF);
    return FALSE;
}
void SkipInputData(j_decompress_ptr info, long count) {
    if (count <= 0) return;
    jpeg_source_mgr* source = info->src;
    const size_t skip = size_t(count) < source->bytes_in_buffer ? size_t(count) : source->bytes_in_buffer;
    source->next_input_byte += skip;
    source->bytes_in_buffer -= skip;
}
boolean ResyncToRestart(j_decompress_ptr, int) { return TRUE; }
void TermSource(j_decompress_ptr) {}

void UseMemorySource(jpeg_decompress_struct& info, jpeg_source_mgr& source, const uint8_t* data, size_t size) {
    source.next_input_byte = data;
    source.bytes_in_buffer = size;
    source.init_source = InitSource;
    source.fill_input_buffer = FillInputBuffer;
    source.skip_input_data = SkipInputData;
    source.resync_to_restart = ResyncToRestart;
    source.term_source = TermSource;
    info.src = &source;
}

// What the decoded rows must fit: the existing buffer's size and depth, or
// the image's own size at 24 bits.
struct Shape {
    int width = 0;
    int height = 0;
    int bytesPerPixel = 0;
};

bool ChooseOutput(jpeg_decompress_struct& info, const TQMaskDIBBuffer& target, Shape& shape) {
    const bool grey = info.num_components == 1;
    if (target.IsEmpty()) {
        shape = {int(info.image_width), int(info.image_height), 3};
        if (shape.width > kTQLayeredMaxSide || shape.height > kTQLayeredMaxSide ||
            int64_t(shape.width) * shape.height > kTQLayeredMaxPixels)
            return false;
    } else {
        shape = {target.GetWidth(), std::abs(target.GetHeight()), target.GetBitCount() / 8};
        if (shape.width != int(info.image_width) || shape.height != int(info.image_height)) return false;
        if (target.GetBitCount() != 24 && !(target.GetBitCount() == 8 && grey)) return false;
    }
    // A one-component image into a 24-bit buffer is widened by the library,
    // so that each row fills all three bytes of every pixel.
    info.out_color_space = shape.bytesPerPixel == 3 ? JCS_EXT_BGR : JCS_GRAYSCALE;
    return true;
}

// The decode proper. Returns false, with the decompressor destroyed, on any
// refusal or library error. An empty target is created and decoded into
// directly (and emptied again on failure); an existing one gets its rows
// in `rows` only.
bool DecodeRows(const uint8_t* data, size_t size, TQMaskDIBBuffer& target, Shape& shape,
                std::vector<uint8_t>& rows) {
    const bool direct = target.IsEmpty();
    jpeg_decompress_struct info;
    JumpingErrorManager errors;
    jpeg_source_mgr source;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = ExitByJump;
    errors.base.output_message = DiscardMessage;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        if (direct) target.Clear();
        return false;
    }
    // The 6b interface: the macro passes the library's own version and the
    // structure size, which the library checks.
    jpeg_create_decompress(&info);
    UseMemorySource(info, source, data, size);
    jpeg_read_header(&info, TRUE);
    if (!ChooseOutput(info, target, shape)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_start_decompress(&info);
    if (info.output_components != shape.bytesPerPixel || int(info.output_width) != shape.width) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    const size_t rowBytes = size_t(shape.width) * size_t(shape.bytesPerPixel);
    if (direct ? !target.Create(shape.width, shape.height, 24, nullptr) : (rows.resize(rowBytes * size_t(shape.height)), false)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = direct ? target.PixelAddress(0, int(info.output_scanline), nullptr)
                              : rows.data() + rowBytes * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace

bool TQDecodeJpeg(const uint8_t* data, size_t size, TQMaskDIBBuffer& target) {
    if (data == nullptr || size == 0) return false;
    Shape shape;
    std::vector<uint8_t> rows;
    const bool direct = target.IsEmpty();
    if (!DecodeRows(data, size, target, shape, rows)) return false;
    if (direct) return true;
    const size_t rowBytes = size_t(shape.width) * size_t(shape.bytesPerPixel);
    for (int y = 0; y < shape.height; ++y)
        std::memcpy(target.PixelAddress(0, y, nullptr), rows.data() + rowBytes * size_t(y), rowBytes);
    return true;
}
