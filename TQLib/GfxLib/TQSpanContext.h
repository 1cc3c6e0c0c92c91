// What a span routine gets for one row piece of a software blit or a
// texture-mapped polygon, and the parameter blocks its `value` points at.
#pragma once

#include <cstdint>

#include "platform/WinGdi.h"

// Gathered by the blitters for every software blit. The three palette tables
// are set for 8-bit destinations only.
struct TQPaletteBlock {
    const uint8_t* inverseMap = nullptr;       // 32768 entries, by 15-bit code
    const RGBQUAD* colourTable = nullptr;      // the destination palette
    const uint16_t* fifteenBitColours = nullptr;  // each entry's 15-bit code
    uint32_t colourKey = 0;                    // the source's key as a pixel value
    int32_t level = 0;
};

// The background reveal copies from a third surface, addressed in the same
// coordinates as the destination: `bits` is the pixel at (left, top).
struct TQRevealBlock {
    const uint8_t* bits = nullptr;
    int32_t pitch = 0;
    int32_t left = 0;
    int32_t top = 0;
    uint32_t colourKey = 0;  // the source's key as a pixel value
};

struct TQSpanContext {
    const uint8_t* source = nullptr;      // first pixel of the locked source
    uint8_t* destination = nullptr;       // the destination pixel at (x0, y)
    const uint8_t* sourceMask = nullptr;  // first byte of the source mask
    uint8_t* destinationMask = nullptr;   // mask byte at (x0, y)
    int32_t maskBit = 7;                  // bit of (x0, y) in that byte
    int32_t sourcePitch = 0;
    int32_t maskPitch = 0;
    int32_t y = 0;
    int32_t x0 = 0;  // first destination pixel
    int32_t x1 = 0;  // last destination pixel, inclusive
    int32_t u = 0;   // texture position of x0, 16.16
    int32_t v = 0;
    int32_t du = 0;  // per destination pixel, 16.16
    int32_t dv = 0;
    int32_t clipLeft = 0;  // nothing left of it is written
    // The address of a TQPaletteBlock (pixel routines) or TQRevealBlock
    // (reveal routines), or the byte the 8-bit mask update writes.
    uintptr_t value = 0;
};

using TQSpanRoutine = void (*)(const TQSpanContext&);

inline uintptr_t TQSpanValue(const void* block) { return reinterpret_cast<uintptr_t>(block); }
inline const TQPaletteBlock& TQSpanPaletteBlock(const TQSpanContext& c) {
    return *reinterpret_cast<const TQPaletteBlock*>(c.value);
}
inline const TQRevealBlock& TQSpanRevealBlock(const TQSpanContext& c) {
    return *reinterpret_cast<const TQRevealBlock*>(c.value);
}
