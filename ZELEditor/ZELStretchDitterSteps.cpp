/*
 * Stretches images to a lower colour depth while keeping a transparent key colour recognisable.
 * ReduceToPalette draws the source rectangle into a 24-bit section, masks the source-key pixels,
 * dithers to 8 bits and then writes the target key's index through the mask.
 * MarkKeyPixelsFromImage serves 16-bit copies: it looks each pixel up in the source image through
 * KeyTest and writes the target key where it matches. Keys are RGB colours or flagged palette
 * indices; ResolveSourceKey turns the second kind into the first.
 */
#include "ZELStretchDitterSteps.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "GfxLib/TQColour.h"
#include "GfxLib/TQDIBSection.h"
#include "GfxLib/TQGfxDC.h"
#include "GfxLib/TQMaskDIBBuffer.h"
#include "GfxLib/TQPalette.h"
#include "GfxLib/TQPaletteDither.h"
#include "foundation/TQDebug.h"

namespace zel_stretch {

namespace {

constexpr const char* kSourceName = "ZELEditor/ZELStretchDitter";

// The index a 1-, 4- or 8-bit pixel holds.
uint32_t IndexAt(const uint8_t* byte, int slot, int bitCount) {
    const uint32_t mask = (1u << bitCount) - 1;
    // Slots count from the low bits: in the 4-bit byte 0xA3, slot 0 holds 3 and slot 1 holds 0xA.
    return (uint32_t(*byte) >> (slot * bitCount)) & mask;
}

// Tells whether an image pixel is of the key; knows the depths it can read.
class KeyTest {
public:
    KeyTest(const TQMaskDIBBuffer& image, uint32_t key) : m_bitCount(image.GetBitCount()), m_key(key) {
        const TQPalette table(image.GetHeader());
        // At these depths a single index stands for the key, even when the table has only a near
        // colour.
        if (m_bitCount == 1 || m_bitCount == 4) m_index = table.NearestIndex(key);
        // At 8 bits the colour must be exact, and duplicate table entries of that colour all
        // match. Flags past the end of the table stay false.
        if (m_bitCount == 8 && !TQIsPaletteIndex(key)) {
            for (int i = 0; i < table.GetCount() && table.IsValid(); ++i)
                m_isKey[i] = TQColourOf(table.GetColourTable()[i]) == (key & 0x00FFFFFF);
        }
    }

    bool IsSupported() const { return m_bitCount == 1 || m_bitCount == 4 || m_bitCount == 8 || m_bitCount >= 24; }

    bool Matches(const uint8_t* pixel, int slot) const {
        switch (m_bitCount) {
        case 1:
        case 4: return m_index >= 0 && IndexAt(pixel, slot, m_bitCount) == uint32_t(m_index);
        case 8: return TQIsPaletteIndex(m_key) ? *pixel == (m_key & 0xFF) : m_isKey[*pixel];
        default:
            // Pixels are stored blue, green, red; at 32 bits the fourth byte is ignored.
            return pixel[0] == GetBValue(m_key) && pixel[1] == GetGValue(m_key) && pixel[2] == GetRValue(m_key);
        }
    }

private:
    int m_bitCount;
    uint32_t m_key;
    int m_index = -1;
    bool m_isKey[256] = {};
};

uint16_t Pixel555(uint32_t colour) {
    // Each channel keeps its top five bits: red 255, green 128, blue 0 gives 31, 16 and 0, packed
    // as 0x7E00.
    return uint16_t((GetBValue(colour) >> 3) | ((GetGValue(colour) >> 3) << 5) | ((GetRValue(colour) >> 3) << 10));
}

}  // namespace

void Trace(int line, const char* format, ...) {
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    // Longer messages are cut to 511 characters and the terminator.
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    TQDebugPrint("%s(%d): %s", kSourceName, line, text);
}

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

uint32_t ResolveSourceKey(const TQMaskDIBBuffer& image, uint32_t key) {
    if (key == kTQNoColour || !TQIsPaletteIndex(key)) return key;
    const TQPalette table(image.GetHeader());
    const int index = int(key & 0xFF);
    if (!table.IsValid() || index >= table.GetCount()) return kTQNoColour;
    return TQColourOf(table.GetColourTable()[index]);
}

int SourceTopRow(const TQMaskDIBBuffer& image, const RECT& source) {
    const int height = image.GetHeight();
    // For a bottom-up image of 100 rows, a rectangle from 10 to 30 starts at row 70; in a top-down
    // image it starts at row 10.
    return height > 0 ? height - source.bottom : source.top;
}

void DrawInto(TQDIBSection& section, const TQMaskDIBBuffer& image, const RECT& source) {
    const BITMAPINFOHEADER& header = section.GetInfo()->bmiHeader;
    // A top-down section has a negative biHeight, and the target rectangle needs the plain size.
    const RECT whole{0, 0, header.biWidth, std::abs(header.biHeight)};
    TQGfxDC dc(section.GetDC(), nullptr);
    dc.StretchDIBits(whole, source, image.GetBits(), image.GetHeader(), DIB_RGB_COLORS, SRCCOPY);
}

bool ReduceToPalette(const TQMaskDIBBuffer& image, const RECT& source, int width, int height, uint32_t sourceKey,
                     uint32_t targetKey, TQPalette& palette, TQMaskDIBBuffer& result) {
    TQDIBSection truecolour(width, height, 24, nullptr);
    if (!truecolour.IsValid()) return false;
    DrawInto(truecolour, image, source);
    TQMaskDIBBuffer copy;
    if (!copy.Attach(truecolour.GetInfo(), truecolour.GetBits())) return false;

    // The mask is taken before dithering: afterwards the key is no longer
    // an exact colour.
    TQMaskDIBBuffer mask;
    const bool keyed = sourceKey != kTQNoColour;
    // A mask that does not cover all rows counts as failure, since key pixels could not be
    // restored after dithering.
    if (keyed && (!mask.Create(width, height, 1, nullptr) || mask.BuildMask(copy, sourceKey) != height)) return false;

    if (!result.Create(width, height, 8, &palette)) return false;
    TQPaletteDither dither(&palette, nullptr);
    if (!dither.Dither(&copy.GetHeader()->bmiHeader, &result.GetHeader()->bmiHeader, copy.GetBits(),
                       result.GetBits(), nullptr, nullptr))
        return false;

    const int keyIndex = palette.NearestIndex(targetKey);
    // Must come before SetWhereMask: it clears the key's index of genuine pixels that dithered to
    // it. In the other order the restored key pixels would be replaced as well.
    if (targetKey != kTQNoColour) {
        const int replacement = palette.NearestIndexExcept(targetKey, keyIndex);
        if (replacement >= 0)
            result.ReplaceColour(kTQPaletteIndexFlag | uint32_t(keyIndex), kTQPaletteIndexFlag | uint32_t(replacement));
    }
    if (keyed) result.SetWhereMask(mask, 0, kTQPaletteIndexFlag | uint32_t(keyIndex & 0xFF));
    return true;
}

uint32_t NudgedColour(uint32_t targetKey, int step) {
    const int blue = GetBValue(targetKey);
    // With step 8, blue 5 becomes 13 and blue 200 becomes 192. A step from 0 to 128 keeps the
    // result within the byte; a larger one could spill into the top byte.
    const int nudged = blue < step ? blue + step : blue - step;
    return (targetKey & 0xFF00FFFF) | (uint32_t(nudged) << 16);
}

void MarkKeyPixelsFromImage(const TQMaskDIBBuffer& image, const RECT& source, uint32_t key, uint32_t targetKey,
                            TQMaskDIBBuffer& copy) {
    if (copy.GetBitCount() != 16) return;
    const KeyTest test(image, key);
    if (!test.IsSupported() || image.PixelAddress(0, 0, nullptr) == nullptr) {
        Trace(__LINE__, "Unsupported mask colour depth (%d)\n", image.GetBitCount());
        return;
    }
    const uint16_t value = Pixel555(targetKey);
    const int top = SourceTopRow(image, source);
    for (int y = 0; y < std::abs(copy.GetHeight()); ++y) {
        for (int x = 0; x < copy.GetWidth(); ++x) {
            int slot = 0;
            // Copy and image pixels are paired one to one, so this fits only an unstretched copy.
            // Positions without an address are skipped.
            const uint8_t* pixel = image.PixelAddress(source.left + x, top + y, &slot);
            if (pixel == nullptr || !test.Matches(pixel, slot)) continue;
            uint8_t* out = copy.PixelAddress(x, y, nullptr);
            // The 16-bit pixel is stored low byte first.
            out[0] = uint8_t(value);
            out[1] = uint8_t(value >> 8);
        }
    }
}

}  // namespace zel_stretch
