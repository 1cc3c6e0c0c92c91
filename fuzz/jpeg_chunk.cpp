// Decodes the input as a JPEG chunk: into an empty buffer (made at the
// image's size), into a 24-bit buffer and into an 8-bit one of a fixed
// size, which it must fit or be refused.
#include <cstddef>
#include <cstdint>

#include "GfxLib/TQMaskDIBBuffer.h"
#include "GfxLib/TQPalette.h"
#include "GfxLib/layered/TQJpegDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TQMaskDIBBuffer fresh;
    TQDecodeJpeg(data, size, fresh);
    TQMaskDIBBuffer colour;
    if (colour.Create(16, -8, 24, nullptr)) TQDecodeJpeg(data, size, colour);
    RGBQUAD grey[256];
    for (int i = 0; i < 256; ++i) grey[i] = RGBQUAD{uint8_t(i), uint8_t(i), uint8_t(i), 0};
    TQPalette palette(grey, 256);
    TQMaskDIBBuffer indexed;
    if (indexed.Create(16, 8, 8, &palette)) TQDecodeJpeg(data, size, indexed);
    return 0;
}
