// Reading DIBs handed in by callers (StretchDIBits, SetDIBits, DIB pattern
// brushes): the header with its masks and colour table, and the pixels as
// a Surface, RLE runs decoded with every run checked against the image.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gdi/Surface.h"

namespace platform::gdi {

struct DibFormat {
    int width = 0;
    int height = 0;  // rows, always positive
    int bpp = 0;
    bool topDown = false;
    DWORD compression = BI_RGB;
    uint32_t masks[3] = {0, 0, 0};
    std::vector<RGBQUAD> colours;
    size_t infoBytes = 0;   // header, masks and colour table
    size_t imageBytes = 0;  // biSizeImage for RLE; rows x stride otherwise
};

// Accepts BITMAPCOREHEADER, BITMAPINFOHEADER and the V4/V5 headers (read by
// their size). DIB_PAL_COLORS tables index `palette`. False for a header
// that does not describe an image we can read.
bool ParseDibHeader(const BITMAPINFO* info, UINT usage, const std::vector<PALETTEENTRY>* palette,
                    DibFormat& format);
// A surface over `bits` (`available` bytes; SIZE_MAX when the caller gives
// no size). Uncompressed pixels are used in place; RLE is decoded to 8 bits.
bool DibSurface(const DibFormat& format, const void* bits, size_t available, Surface& surface);
// RLE8/RLE4 into an 8-bit bottom-up surface already allocated; skipped
// pixels keep index 0. Stops at the first run that leaves the data.
void DecodeRle(const uint8_t* data, size_t size, bool fourBit, Surface& surface);

}  // namespace platform::gdi
