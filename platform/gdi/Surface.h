// The pixels behind a bitmap: a DIB-style image of 1, 4, 8, 16, 24 or 32
// bits per pixel. Drawing works on "pixel values" in the image's own format
// (a palette index, a packed 16-bit value, or 0x00RRGGBB for 24/32 bits),
// so raster operations stay bitwise on what is stored.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/WinGdi.h"

namespace platform::gdi {

// One colour channel of a packed 16- or 32-bit pixel.
struct Channel {
    int shift = 0;
    int bits = 0;
};

struct Surface {
    int width = 0;
    int height = 0;
    int bpp = 32;
    int stride = 0;        // bytes per row, a multiple of 4
    bool topDown = true;   // row 0 of `bits` is the top row
    bool isDib = false;    // made by CreateDIBSection
    uint8_t* bits = nullptr;
    std::vector<uint8_t> storage;
    std::vector<RGBQUAD> colours;  // for bpp <= 8
    uint32_t masks[3] = {0, 0, 0};  // red, green, blue for 16 and 32 bits
    Channel red, green, blue;
    DWORD compression = BI_RGB;

    uint8_t* Row(int y) { return bits + size_t(topDown ? y : height - 1 - y) * size_t(stride); }
    const uint8_t* Row(int y) const { return bits + size_t(topDown ? y : height - 1 - y) * size_t(stride); }
    uint32_t ValueMask() const { return bpp >= 32 ? 0xFFFFFFFFu : (1u << bpp) - 1u; }
    bool IsIndexed() const { return bpp <= 8; }
};

constexpr int RowBytes(int width, int bpp) { return int(((int64_t(width) * bpp + 31) / 32) * 4); }

// Allocates zeroed pixels; false when the image is too large.
bool AllocateSurface(Surface& surface, int width, int height, int bpp, bool topDown);
// Sets the channel layout from masks (zero masks: the BI_RGB defaults).
void SetChannelMasks(Surface& surface, uint32_t red, uint32_t green, uint32_t blue);
// The default colour table of a 1-, 4- or 8-bit image: black and white for
// 1 bit, the 16 VGA colours, the 20 static colours spread over 256.
std::vector<RGBQUAD> DefaultColourTable(int bpp);

// Colour conversion. 5- and 6-bit channels widen by repeating their top
// bits ((v << 3) | (v >> 2) for 5 bits) so that white stays white and
// narrowing by truncation gives the value back.
uint32_t PackColour(const Surface& surface, COLORREF colour);  // bpp > 8
COLORREF UnpackColour(const Surface& surface, uint32_t value);  // any bpp
int NearestIndex(const std::vector<RGBQUAD>& table, COLORREF colour);  // squared RGB distance
// The pixel value of an RGB colour in `surface`'s format.
uint32_t ValueOfColour(const Surface& surface, COLORREF colour);

// Rows of pixel values. `x` and `count` must lie inside the image.
void ReadRow(const Surface& surface, int x, int y, int count, uint32_t* out);
void WriteRow(Surface& surface, int x, int y, int count, const uint32_t* in);

}  // namespace platform::gdi
