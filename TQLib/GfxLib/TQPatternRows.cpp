// The row routine and the fills built from it: the linear gradients and
// the pyramid.
#include <algorithm>

#include "GfxLib/TQPalette.h"
#include "GfxLib/TQPatternTarget.h"
#include "platform/Platform.h"
#include "platform/Win32.h"

namespace {

int Clamp(int value) { return value < 0 ? 0 : value > 255 ? 255 : value; }

// Gives -8 to 7, about one step of a five-bit channel, so neighbouring rows do not switch levels
// at the same pixel.
int RandomStartError() { return platform::crt::rand() % 16 - 8; }

// The step between neighbouring pixels; a row of one pixel has none.
int32_t StepOf(int32_t start, int32_t end, int width) { return width > 1 ? (end - start) / (width - 1) : 0; }

// The error object is new for each row, so no error passes from one row to the next.
void Row8(const TQPatternTarget& t, uint8_t* row, int32_t start, int32_t step, int clipLeft, int clipRight) {
    // Pixels left of the clip are dithered too, so that a clipped row
    // carries the same errors into its visible part as a whole one.
    TQPatternPaletteError error(t.palette);
    for (int x = 0; x < clipRight; ++x) {
        const uint8_t index = error.Next(TQRampAt(t, start + x * step));
        if (x >= clipLeft) row[x] = index;
    }
}

void Row16(const TQPatternTarget& t, uint8_t* row, int32_t start, int32_t step, int clipLeft, int clipRight) {
    const bool fiveSixFive = t.depth == 16;
    const int redShift = fiveSixFive ? 11 : 10;
    const int greenBits = fiveSixFive ? 6 : 5;
    TQPatternRandomError error;
    error.Start();
    // Starts at the clip, not at pixel 0 as Row8 does. The starting errors are random, so the
    // low-bit pattern differs between two paints of the same row.
    for (int x = clipLeft; x < clipRight; ++x)
        TQWritePixel16(row + 2 * x, error.Next(TQRampAt(t, start + x * step), redShift, greenBits));
}

void RowDirect(const TQPatternTarget& t, uint8_t* row, int32_t start, int32_t step, int clipLeft, int clipRight) {
    for (int x = clipLeft; x < clipRight; ++x) {
        const TQPatternRampEntry& entry = TQRampAt(t, start + x * step);
        if (t.depth == 24)
            TQWritePixel24(row + 3 * x, entry);
        else
            TQWritePixel32(row + 4 * x, entry);
    }
}

// Row y's position of a vertical gradient; a single row takes the first
// colour.
int32_t VerticalPosition(int y, int height) {
    if (height <= 1) return 0;
    // The product needs 64 bits: in 32 bits it would overflow from row 8398 on. For a height of 5,
    // row 1 is at 255744 / 4 = 63936, which is ramp entry 249.
    return int32_t(int64_t(y) * kTQPatternLastPosition / (height - 1));
}

// The pyramid's height at row y: rising over the top half, falling over
// the bottom half.
int32_t PyramidPeak(int y, int height) {
    // Needs a height of at least 4, or a divisor below becomes 0; TQFillPyramid checks this. With
    // 10 rows, row 4 reaches the full position, row 5 would come to 5/4 of it and is capped by the
    // minimum, and row 9 falls to a quarter.
    const int half = height / 2;
    const int64_t peak = y < half ? int64_t(y) * kTQPatternLastPosition / (half - 1)
                                  : int64_t(height - y) * kTQPatternLastPosition / (height - half - 1);
    return int32_t(std::min<int64_t>(peak, kTQPatternLastPosition));
}

}  // namespace

uint8_t TQPatternPaletteError::Next(const TQPatternRampEntry& entry) {
    // Each member holds the wanted value after this step and the leftover error after the
    // subtraction below. A wanted 100 matched by an entry of 80 leaves 20, so a following 100 is
    // looked up as 120. The whole error is passed on.
    m_blue = Clamp(m_blue + entry.blue);
    m_green = Clamp(m_green + entry.green);
    m_red = Clamp(m_red + entry.red);
    const uint8_t index = m_palette->MapColour(RGB(m_red, m_green, m_blue));
    const RGBQUAD* table = m_palette->GetColourTable();
    if (table != nullptr && index < m_palette->GetCount()) {
        m_blue -= table[index].rgbBlue;
        m_green -= table[index].rgbGreen;
        m_red -= table[index].rgbRed;
    }
    return index;
}

void TQPatternRandomError::Start() {
    m_red = RandomStartError();
    m_green = RandomStartError();
    m_blue = RandomStartError();
}

uint32_t TQPatternRandomError::Next(const TQPatternRampEntry& entry, int redShift, int greenBits) {
    const int red = Clamp(m_red + entry.red);
    const int green = Clamp(m_green + entry.green);
    const int blue = Clamp(m_blue + entry.blue);
    const int greenDropped = 8 - greenBits;
    // The bits that the pixel format drops become the next pixel's error. Red 100 is stored as 12
    // with 4 left over; the next 100 becomes 104 and is stored as 13, so the average stays close
    // to the wanted shade.
    m_red = red & 7;
    m_green = green & ((1 << greenDropped) - 1);
    m_blue = blue & 7;
    return uint32_t(red >> 3) << redShift | uint32_t(green >> greenDropped) << (redShift - greenBits) |
           uint32_t(blue >> 3);
}

// `row` is the address of pixel 0, where the position is `start`; the clip is counted from that
// same pixel.
void TQPatternRow(const TQPatternTarget& target, uint8_t* row, int width, int32_t start, int32_t end, int clipLeft,
                  int clipRight) {
    // The step is rounded towards zero, so positions stay between `start` and `end` but may stop
    // short of `end`. Over 300 pixels, 255744 / 299 gives 855, and the last pixel is at 255645,
    // entry 998 instead of 999.
    const int32_t step = StepOf(start, end, width);
    if (target.depth == 8)
        Row8(target, row, start, step, clipLeft, clipRight);
    else if (target.depth == 15 || target.depth == 16)
        Row16(target, row, start, step, clipLeft, clipRight);
    else
        RowDirect(target, row, start, step, clipLeft, clipRight);
}

void TQFillLinear(const TQPatternTarget& target, int fillType) {
    const int w = target.width;
    const int h = target.height;
    const int diagonal = w * w + h * h;
    for (int y = target.clip.top; y < target.clip.bottom; ++y) {
        int32_t start = 0;
        int32_t end = kTQPatternLastPosition;
        if (fillType == kTQFillVertical) {
            start = end = VerticalPosition(y, h);
        } else if (fillType != kTQFillHorizontal) {
            // A pixel's place along the diagonal is (x * w + y * h) / (w * w + h * h), so each row
            // needs only its two ends. In a 100 x 100 fill, row 50 runs from 5000 / 20000 to 15000
            // / 20000 of the ramp, positions 63936 to 191808. MulDiv keeps the intermediate
            // product in 64 bits.
            start = MulDiv(y * h, kTQPatternLastPosition, diagonal);
            end = MulDiv(w * w + y * h, kTQPatternLastPosition, diagonal);
            if (fillType == kTQFillDiagonalUp) std::swap(start, end);
        }
        TQPatternRow(target, target.Row(y), w, start, end, target.clip.left, target.clip.right);
    }
}

void TQFillPyramid(const TQPatternTarget& target) {
    const int w = target.width;
    const int h = target.height;
    // Smaller fills are left unpainted, since PyramidPeak would divide by zero for heights of 2 or
    // 3.
    if (w < 4 || h < 4) return;
    const int half = w / 2;
    // Each half is a row of its own, so the clip is split and the right part is counted from the
    // middle. With a width of 100 and a clip from 30 to 80, the left half paints 30..49 and the
    // right half its own pixels 0..29. A clip lying wholly in one half leaves the other an empty
    // range.
    const int leftEnd = std::min(half, int(target.clip.right));
    const int rightStart = std::max(0, int(target.clip.left) - half);
    const int rightEnd = std::max(0, int(target.clip.right) - half);
    for (int y = target.clip.top; y < target.clip.bottom; ++y) {
        const int32_t peak = PyramidPeak(y, h);
        uint8_t* row = target.Row(y);
        TQPatternRow(target, row, half, 0, peak, target.clip.left, leftEnd);
        TQPatternRow(target, row + half * target.BytesPerPixel(), w - half, peak, 0, rightStart, rightEnd);
    }
}
