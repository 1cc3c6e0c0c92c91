/*
 * Turns a layered image into a plain packed DIB in memory. The image is loaded, frame 0 is
 * selected, its transparent pixels are painted in the stored colour, and the result is copied out
 * as header, colour table and rows. Painting has to come before the copy, because the packed form
 * carries no mask.
 */
#include "ZELLayeredResource.h"

#include <cstring>

#include "GfxLib/TQPackedDib.h"
#include "GfxLib/TQPalette.h"
#include "GfxLib/layered/TQLayeredImage.h"
#include "TQFILE/TQFolderFile.h"
#include "ZELRecordReader.h"
#include "ZELResourceContent.h"

namespace {

constexpr uint32_t kPaletteIndexBit = 0x01000000;

// The pixel value a colour has in the target's format: an index (the
// nearest colour unless the colour names one) up to 8 bits, 5-5-5 at 16.
uint32_t PixelValueOf(const TQLayeredTarget& target, uint32_t colour) {
    // The colour has red in its lowest byte, while DIB pixels of 24 and 32 bits have blue there,
    // hence the swapped order below.
    const int red = colour & 0xFF, green = colour >> 8 & 0xFF, blue = colour >> 16 & 0xFF;
    switch (target.BitCount()) {
    // Each channel keeps its top 5 bits: red 255, green 128, blue 0 become 31, 16 and 0, which
    // pack to 0x7E00.
    case 16: return uint32_t(red >> 3 << 10 | green >> 3 << 5 | blue >> 3);
    case 24:
    case 32: return uint32_t(blue | green << 8 | red << 16);
    default:
        if (colour & kPaletteIndexBit) return colour & 0xFF;
        if (target.ColourCount() == 0) return 0;
        return uint32_t(TQPalette(target.Colours(), target.ColourCount()).NearestIndex(colour));
    }
}

void SetPixel(uint8_t* row, int x, int bitCount, uint32_t value) {
    if (bitCount < 8) {
        const int perByte = 8 / bitCount, mask = (1 << bitCount) - 1;
        // The leftmost pixel sits in the highest bits. At 4 bits per pixel, x = 2 gives shift 4
        // and x = 3 gives shift 0, both in byte 1.
        const int shift = 8 - bitCount * (x % perByte + 1);
        row[x / perByte] = uint8_t((row[x / perByte] & ~(mask << shift)) | (value & uint32_t(mask)) << shift);
        return;
    }
    for (int b = 0; b < bitCount / 8; ++b) row[x * (bitCount / 8) + b] = uint8_t(value >> (8 * b));
}

// Pixels whose mask bit is clear (or alpha 0) take the colour, so that the
// bitmap shows it where the image was transparent.
void PaintTransparent(TQLayeredTarget& target, uint32_t colour) {
    if (target.Plane() == TQLayeredPlane::kNone) return;
    // Worked out once for the whole image, since at 8 bits or fewer it may mean a search of the
    // colour table.
    const uint32_t value = PixelValueOf(target, colour);
    for (int y = 0; y < target.Height(); ++y)
        for (int x = 0; x < target.Width(); ++x)
            if (!target.IsOpaque(x, y)) SetPixel(target.PixelRow(y), x, target.BitCount(), value);
}

// Header (positive height), colour table, rows bottom row first.
void TakePackedDib(const TQLayeredTarget& target, ZELResourceContent& content) {
    const size_t tableBytes = sizeof(RGBQUAD) * size_t(target.ColourCount());
    const size_t headerBytes = sizeof(BITMAPINFOHEADER) + tableBytes;
    const size_t stride = size_t(target.Stride());
    const size_t size = headerBytes + stride * size_t(target.Height());
    TQAutoArrayPtr<uint8_t> bytes(new uint8_t[size]);
    BITMAPINFOHEADER header = target.Info()->bmiHeader;
    // The copied height may be negative for rows stored top first; it must be positive to match
    // the bottom-up order written below.
    header.biHeight = target.Height();
    std::memcpy(bytes.Get(), &header, sizeof header);
    std::memcpy(bytes.Get() + sizeof header, target.Colours(), tableBytes);
    // Row y goes to slot Height - 1 - y, so with three rows, row 0 is written last in the block.
    for (int y = 0; y < target.Height(); ++y)
        std::memcpy(bytes.Get() + headerBytes + stride * size_t(target.Height() - 1 - y), target.PixelRow(y), stride);
    content.bytes = bytes.Release();
    content.size = uint32_t(size);
}

}  // namespace

bool ZELReadLayeredImage(TQFolderFile& container, ZELResourceContent& content) {
    const int32_t transparentColour = ReadFieldOr<int32_t>(container, -1);
    TQLayeredImage image(false);
    if (!image.Load(container, nullptr, 0) || !image.SelectFrame(0)) return false;
    if (transparentColour != -1) PaintTransparent(image.Target(), uint32_t(transparentColour));
    TakePackedDib(image.Target(), content);
    // The content already holds the bytes when this check fails, so a caller must go by the result
    // and not by whether bytes are present.
    return TQValidatePackedDib(content.bytes.Get(), content.size);
}
