/*
 * Checks how channel masks become shifts and pixel values, and how a DIB header becomes masks and
 * a row pitch. The mask cases feed SetMasks directly, while the header cases go through
 * SetFromDibHeader. The last test combines pitch and extent to find pixels in a bottom-up image,
 * where the sign of the pitch matters.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "TreeDoubles.h"

namespace {

struct FormatCase {
    const char* name;
    int32_t depth;
    uint32_t red, green, blue;
    // A positive shift moves an 8-bit channel left, a negative one right. It is the mask's highest
    // bit position minus 7: 0x7C00 ends at bit 14, giving 7, and 0x001F at bit 4, giving -3.
    int32_t redShift, greenShift, blueShift;
    // Differs from depth for 16-bit pixels with five green bits, where 15 bits carry colour;
    // 32-bit pixels still report 32.
    int32_t effectiveDepth;
    uint32_t magenta;
};

class MaskShifts : public testing::TestWithParam<FormatCase> {};

TEST_P(MaskShifts, PlaceEightBitChannelsOnTheMasks) {
    const FormatCase& c = GetParam();
    TQPixelFormat format;
    format.SetMasks(64, c.depth, c.red, c.green, c.blue);
    EXPECT_EQ(format.redShift, c.redShift);
    EXPECT_EQ(format.greenShift, c.greenShift);
    EXPECT_EQ(format.blueShift, c.blueShift);
    EXPECT_EQ(format.GetEffectiveBitsPerPixel(), c.effectiveDepth);
    // For five-five-five, 255 << 7 masked with 0x7C00 gives 0x7C00 and 255 >> 3 gives 0x1F,
    // together 0x7C1F.
    EXPECT_EQ(format.PixelFromColour(RGB(255, 0, 255)), c.magenta);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, MaskShifts,
    testing::Values(FormatCase{"fiveFiveFive", 16, 0x7C00, 0x03E0, 0x001F, 7, 2, -3, 15, 0x7C1F},
                    FormatCase{"fiveSixFive", 16, 0xF800, 0x07E0, 0x001F, 8, 3, -3, 16, 0xF81F},
                    FormatCase{"twentyFour", 24, 0xFF0000, 0xFF00, 0xFF, 16, 8, 0, 24, 0xFF00FF},
                    FormatCase{"thirtyTwo", 32, 0xFF0000, 0xFF00, 0xFF, 16, 8, 0, 32, 0xFF00FF},
                    FormatCase{"palettised", 8, 0xE0, 0x1C, 0x03, 0, 0, 0, 8, 0xE3}),
    [](const auto& info) { return std::string(info.param.name); });

// A header followed by room for three bit-field masks.
struct Header {
    BITMAPINFOHEADER info{};
    // Must directly follow the header, because that is where a BI_BITFIELDS bitmap keeps its
    // masks.
    uint32_t masks[3]{};

    Header(LONG width, LONG height, WORD depth) {
        info.biSize = sizeof(BITMAPINFOHEADER);
        info.biWidth = width;
        info.biHeight = height;
        info.biPlanes = 1;
        info.biBitCount = depth;
    }
    // The reference points into this object, so a temporary Header serves only within the same
    // full expression.
    const BITMAPINFO& Get() const { return *reinterpret_cast<const BITMAPINFO*>(this); }
};

TEST(TQPixelFormat, DibHeaderGivesDefaultMasksAndSignedPitch) {
    TQPixelFormat format;
    format.SetFromDibHeader(Header(3, 2, 16).Get());
    // Three 2-byte pixels take 6 bytes, padded to 8. A positive height means bottom-up, hence the
    // minus sign.
    EXPECT_EQ(format.pitch, -8);  // bottom-up rows
    EXPECT_EQ(format.greenMask, 0x03E0u);
    EXPECT_EQ(format.GetEffectiveBitsPerPixel(), 15);
    format.SetFromDibHeader(Header(3, -2, 24).Get());
    // Nine bytes are padded to 12, and the negative height makes the rows top-down.
    EXPECT_EQ(format.pitch, 12);
    EXPECT_EQ(format.redMask, 0xFF0000u);
    EXPECT_EQ(format.redShift, 16);
}

// The depth is 16 as in the default case, but the header's masks give green six bits.
TEST(TQPixelFormat, BitFieldHeaderGivesItsOwnMasks) {
    Header header(2, -1, 16);
    header.info.biCompression = BI_BITFIELDS;
    header.masks[0] = 0xF800, header.masks[1] = 0x07E0, header.masks[2] = 0x001F;
    TQPixelFormat format;
    format.SetFromDibHeader(header.Get());
    EXPECT_EQ(format.greenMask, 0x07E0u);
    EXPECT_EQ(format.greenShift, 3);
    EXPECT_EQ(format.GetEffectiveBitsPerPixel(), 16);
}

TEST(TQGfxSurfaceDib, BottomUpDibIsAddressedFromItsTopRow) {
    Header header(2, 3, 8);  // rows of 4 bytes, the top row last in memory
    std::vector<uint8_t> pixels(12);
    TQGfxSurfaceDib dib(header.Get(), pixels.data(), RECT{5, 7, 7, 10}, 0);
    EXPECT_EQ(dib.PixelAddress(5, 7), pixels.data() + 8);
    // Starts at offset 8 for the top row, goes two rows down at -4 each and one byte right: 8 - 8
    // + 1 = 1.
    EXPECT_EQ(dib.PixelAddress(6, 9), pixels.data() + 1);
}

}  // namespace
