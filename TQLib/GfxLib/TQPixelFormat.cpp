/*
 * Derives channel shifts from a surface's masks and uses them to turn a COLORREF into a pixel
 * value. SetFromDibHeader works out pitch and masks and hands them to SetMasks. PixelFromColour
 * relies on the stored shifts, so the masks have to be set first.
 */
#include "GfxLib/TQPixelFormat.h"

#include <bit>
#include <cstring>

namespace {

constexpr uint32_t kFiveFiveFiveGreen = 0x03E0;

uint32_t Place(uint32_t channel, int32_t shift, uint32_t mask) {
    // Shifting by a negative count is undefined, so it is negated and goes right: 255 with shift
    // -3 gives 31.
    const uint32_t placed = shift >= 0 ? channel << shift : channel >> -shift;
    return placed & mask;
}

int32_t DibStride(const BITMAPINFOHEADER& h) {
    const int32_t width = h.biWidth < 0 ? -h.biWidth : h.biWidth;
    // Rows are padded to whole 32-bit words: 3 pixels at 24 bits are 72 bits, so 3 words or 12
    // bytes.
    return ((width * h.biBitCount + 31) / 32) * 4;
}

}  // namespace

int32_t TQPixelFormat::ShiftForMask(uint32_t mask) {
    // Mask 0x03E0 gives 5 + 5 - 8 = 2. An empty mask gives 32 + 0 - 8 = 24, still a valid shift,
    // and Place then masks the result to 0.
    return std::countr_zero(mask) + std::popcount(mask) - 8;
}

void TQPixelFormat::SetMasks(int32_t pitchBytes, int32_t depth, uint32_t red, uint32_t green, uint32_t blue) {
    pitch = pitchBytes;
    bitsPerPixel = depth;
    redMask = red;
    greenMask = green;
    blueMask = blue;
    const bool direct = depth >= 9;
    redShift = direct ? ShiftForMask(red) : 0;
    greenShift = direct ? ShiftForMask(green) : 0;
    blueShift = direct ? ShiftForMask(blue) : 0;
}

void TQPixelFormat::SetFromDibHeader(const BITMAPINFO& header) {
    const BITMAPINFOHEADER& h = header.bmiHeader;
    const int32_t stride = DibStride(h);
    const int32_t rowPitch = h.biHeight > 0 ? -stride : stride;
    uint32_t masks[3] = {0, 0, 0};
    if (h.biBitCount == 15 || h.biBitCount == 16) {
        masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
    } else if (h.biBitCount == 24 || h.biBitCount == 32) {
        masks[0] = 0xFF0000, masks[1] = 0x00FF00, masks[2] = 0x0000FF;
    }
    // Copied last so that masks from the header replace the defaults.
    if (h.biCompression == BI_BITFIELDS)
        std::memcpy(masks, reinterpret_cast<const uint8_t*>(&header) + h.biSize, sizeof(masks));
    SetMasks(rowPitch, h.biBitCount, masks[0], masks[1], masks[2]);
}

int32_t TQPixelFormat::GetEffectiveBitsPerPixel() const {
    return bitsPerPixel == 16 && greenMask == kFiveFiveFiveGreen ? 15 : bitsPerPixel;
}

uint32_t TQPixelFormat::PixelFromColour(COLORREF colour) const {
    return Place(GetRValue(colour), redShift, redMask) | Place(GetGValue(colour), greenShift, greenMask) |
           Place(GetBValue(colour), blueShift, blueMask);
}
