/*
 * Turns rows of 24-bit pixels into palette indices with error diffusion along each row. The
 * constructor copies the palette's colours into m_colours. Dither then checks the sizes, writes
 * those colours into the destination header and passes each row to DitherRow. The index comes from
 * the palette's inverse map but the error is measured against the copied colours, so the palette
 * must not change between construction and Dither.
 */
#include "GfxLib/TQPaletteDither.h"

#include <algorithm>
#include <cstdlib>

#include "GfxLib/TQColour.h"

namespace {

// Rows are padded to whole 32-bit units. Five pixels at 24 bits are 120 bits: (120 + 31) / 32 = 4
// units, so 16 bytes for 15 bytes of pixels.
int64_t StrideOf(const BITMAPINFOHEADER& h) { return (int64_t(h.biBitCount) * h.biWidth + 31) / 32 * 4; }

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

}  // namespace

TQPaletteDither::TQPaletteDither(TQPalette* palette, TQProgressSink* progress) : m_palette(palette) {
    const RGBQUAD* table = palette != nullptr ? palette->GetColourTable() : nullptr;
    if (table != nullptr) {
        m_count = palette->GetCount();
        for (int i = 0; i < m_count; ++i) {
            m_colours[i][0] = table[i].rgbBlue;
            m_colours[i][1] = table[i].rgbGreen;
            m_colours[i][2] = table[i].rgbRed;
        }
    }
    if (progress != nullptr) progress->SetRange(0, 100);
}

bool TQPaletteDither::CanDither(const BITMAPINFOHEADER* source, const BITMAPINFOHEADER* destination,
                                const RECT* sourceRect, const RECT* destinationRect) const {
    if (source == nullptr || destination == nullptr) return false;
    if (sourceRect != nullptr && destinationRect != nullptr)
        return Width(*sourceRect) == Width(*destinationRect) && Height(*sourceRect) == Height(*destinationRect);
    // Absolute heights are compared so that a top-down image can be dithered into a bottom-up one.
    return source->biWidth == destination->biWidth &&
           std::abs(int64_t(source->biHeight)) == std::abs(int64_t(destination->biHeight));
}

void TQPaletteDither::CopyColoursTo(BITMAPINFOHEADER* destination) const {
    // The table holds as many entries as the depth can index: 16 at 4 bits, 256 at 8 bits, and
    // none above that. Taking the smaller of this and m_count keeps the loop from writing past the
    // table.
    const int room = destination->biBitCount >= 9 ? 0 : 1 << destination->biBitCount;
    auto* table = reinterpret_cast<RGBQUAD*>(reinterpret_cast<uint8_t*>(destination) + destination->biSize);
    for (int i = 0; i < std::min(m_count, room); ++i) {
        table[i].rgbBlue = m_colours[i][0];
        table[i].rgbGreen = m_colours[i][1];
        table[i].rgbRed = m_colours[i][2];
    }
}

// Reads three bytes and writes one for each pixel, so the rows must be 24-bit and 8-bit.
void TQPaletteDither::DitherRow(const uint8_t* source, uint8_t* destination, int pixels,
                                const uint8_t* inverseMap) const {
    int carried[3] = {0, 0, 0};  // blue, green, red
    for (int x = 0; x < pixels; ++x, source += 3) {
        int pixel[3];
        // Without the clamp a bright or dark run could push the sum outside 0..255, and the 15-bit
        // code would be formed from a wrong value.
        for (int c = 0; c < 3; ++c) pixel[c] = std::clamp(source[c] + carried[c], 0, 255);
        const uint8_t index = inverseMap[TQ15BitCode(pixel[2], pixel[1], pixel[0])];
        destination[x] = index;
        // Half of the error goes to the next pixel only; rows do not share.
        for (int c = 0; c < 3; ++c) carried[c] = (pixel[c] >> 1) - (m_colours[index][c] >> 1);
    }
}

bool TQPaletteDither::Dither(const BITMAPINFOHEADER* source, BITMAPINFOHEADER* destination,
                             const uint8_t* sourceBits, uint8_t* destinationBits, const RECT* sourceRect,
                             const RECT* destinationRect) {
    if (m_palette == nullptr || !CanDither(source, destination, sourceRect, destinationRect)) return false;
    CopyColoursTo(destination);
    const RECT whole{0, 0, source->biWidth, std::abs(source->biHeight)};
    const RECT& from = sourceRect != nullptr ? *sourceRect : whole;
    const RECT& to = destinationRect != nullptr ? *destinationRect : from;
    const int64_t sourceStride = StrideOf(*source), destinationStride = StrideOf(*destination);
    const bool flipped = (source->biHeight < 0) != (destination->biHeight < 0);
    const int64_t sourceHeight = std::abs(int64_t(source->biHeight));
    const uint8_t* inverseMap = m_palette->GetInverseMap();
    // The order of rows has no effect on the result, because DitherRow starts each one with no
    // carried error.
    for (int64_t y = from.bottom - 1; y >= from.top; --y) {
        const uint8_t* row = sourceBits + y * sourceStride + int64_t(from.left) * source->biBitCount / 8;
        // Unflipped, a source rectangle from row 2 and a destination top of 5 put row 2 at 2 + 3 =
        // 5. Flipped, a whole image of 10 rows sends row 9 to row 0.
        const int64_t target = to.top - from.top + (flipped ? sourceHeight - y - 1 : y);
        uint8_t* out = destinationBits + target * destinationStride + int64_t(to.left) * destination->biBitCount / 8;
        DitherRow(row, out, Width(from), inverseMap);
    }
    return true;
}
