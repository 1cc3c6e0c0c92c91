// Colour values of the graphics library: a COLORREF (red in the low byte),
// or, with bit 24 set, a palette index in the low byte; all bits set means
// no colour.
#pragma once

#include <cstdint>

#include "platform/WinGdi.h"

constexpr uint32_t kTQNoColour = 0xFFFFFFFF;
constexpr uint32_t kTQPaletteIndexFlag = 0x01000000;

constexpr bool TQIsPaletteIndex(uint32_t colour) { return (colour & kTQPaletteIndexFlag) != 0; }

// The 15-bit code that indexes a palette's inverse map: the top five bits of
// red, green and blue, red lowest.
constexpr uint32_t TQ15BitCode(uint32_t red, uint32_t green, uint32_t blue) {
    return (red >> 3) | ((green >> 3) << 5) | ((blue >> 3) << 10);
}

constexpr uint32_t TQColourOf(const RGBQUAD& entry) {
    return RGB(entry.rgbRed, entry.rgbGreen, entry.rgbBlue);
}
