// What the pattern routines share: the fill rectangle's pixels and ramp,
// and the two ways colours are dithered down to fewer bits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "GfxLib/TQPatternFill.h"
#include "platform/WinGdi.h"

class TQPalette;

struct TQPatternTarget {
    const TQPatternRampEntry* ramp;
    TQPalette* palette;  // 8 bits only
    int depth;           // 8, 15, 16, 24 or 32
    uint8_t* origin;     // the fill rectangle's top-left pixel
    int32_t pitch;
    int width;  // of the fill rectangle
    int height;
    RECT clip;  // the part to write, relative to the fill rectangle

    int BytesPerPixel() const { return (depth + 1) / 8; }
    uint8_t* Row(int y) const { return origin + ptrdiff_t(y) * pitch; }
};

// The ramp entry of a fill position; positions past either end are held
// at that end.
inline const TQPatternRampEntry& TQRampAt(const TQPatternTarget& target, int32_t position) {
    const int32_t index = position >> 8;
    return target.ramp[index < 0 ? 0 : index >= kTQPatternRampSize ? kTQPatternRampSize - 1 : index];
}

inline void TQWritePixel16(uint8_t* pixel, uint32_t value) {
    const uint16_t word = uint16_t(value);
    std::memcpy(pixel, &word, sizeof word);
}

inline void TQWritePixel24(uint8_t* pixel, const TQPatternRampEntry& entry) {
    pixel[0] = entry.blue;
    pixel[1] = entry.green;
    pixel[2] = entry.red;
}

inline void TQWritePixel32(uint8_t* pixel, const TQPatternRampEntry& entry) {
    std::memcpy(pixel, &entry, sizeof entry);
}

// 8 bits: the whole error of each chosen palette colour goes to the next
// pixel.
class TQPatternPaletteError {
   public:
    // Only 8-bit fills, which always have a palette, call Next.
    explicit TQPatternPaletteError(TQPalette* palette) : m_palette(palette) {}
    uint8_t Next(const TQPatternRampEntry& entry);

   private:
    TQPalette* m_palette;
    int m_blue = 0;
    int m_green = 0;
    int m_red = 0;
};

// 15 and 16 bits: errors that start at random (-8..7, drawn red, green,
// blue) and then carry the low bits each pixel drops to the next one.
class TQPatternRandomError {
   public:
    // Draws the three starting errors.
    void Start();
    // The pixel of the entry with the errors added: red's top five bits at
    // `redShift`, green's top `greenBits` just below them, blue's top five
    // at bit 0. Each error keeps the low bits its channel dropped.
    uint32_t Next(const TQPatternRampEntry& entry, int redShift, int greenBits);

   private:
    int m_red = 0;
    int m_green = 0;
    int m_blue = 0;
};

// One row, or one part of a row, of `width` pixels from the fill position
// `start` to `end`; only columns clipLeft..clipRight - 1 are written.
void TQPatternRow(const TQPatternTarget& target, uint8_t* row, int width, int32_t start, int32_t end, int clipLeft,
                  int clipRight);

// Types 0 to 3.
void TQFillLinear(const TQPatternTarget& target, int fillType);
void TQFillPyramid(const TQPatternTarget& target);
// Types 5 to 13.
void TQFillPerPixel(const TQPatternTarget& target, int fillType);
