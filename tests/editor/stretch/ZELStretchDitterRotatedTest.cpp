#include <gtest/gtest.h>

#include <memory>

#include "StretchTestSupport.h"
#include "ZELStretchDitter.h"

namespace stretch_test {
namespace {

constexpr uint32_t kGrey = 0x00404040;
constexpr int kWidth = 4, kHeight = 3;
constexpr int kLeft = 2, kTop = 1;  // where the rotated picture's bounding box starts

// Multiples of 8, so that 5-5-5 keeps them exactly.
uint32_t ColourAt(int x, int y) { return RGB(32 * x + 8, 64 * y + 8, 200); }

// The source's top-left goes to the top-right: a quarter turn clockwise
// into the box (2, 1, 5, 5).
const POINT kQuarterTurn[4] = {{kLeft + 2, kTop}, {kLeft + 2, kTop + 3}, {kLeft, kTop + 3}, {kLeft, kTop}};

std::unique_ptr<TQMaskDIBBuffer> DirectImage(int bitCount, uint32_t keyAt11) {
    auto image = std::make_unique<TQMaskDIBBuffer>();
    EXPECT_TRUE(image->Create(kWidth, kHeight, bitCount, nullptr));
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) SetColour(*image, x, y, ColourAt(x, y));
    SetColour(*image, 1, 1, keyAt11);
    return image;
}

// The same picture in 8 bits, its colour table holding each colour once.
std::unique_ptr<TQMaskDIBBuffer> IndexedImage(TQPalette& palette, uint32_t keyAt11) {
    auto image = std::make_unique<TQMaskDIBBuffer>();
    EXPECT_TRUE(image->Create(kWidth, kHeight, 8, &palette));
    RGBQUAD* table = image->GetHeader()->bmiColors;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t colour = x == 1 && y == 1 ? keyAt11 : ColourAt(x, y);
            const int index = y * kWidth + x;
            table[index] = RGBQUAD{GetBValue(colour), GetGValue(colour), GetRValue(colour), 0};
            SetIndex(*image, x, y, uint8_t(index));
        }
    }
    return image;
}

struct RotationCase {
    int imageDepth;  // 8: read through a 24-bit copy
    int deviceDepth;
};

class QuarterTurnTest : public ::testing::TestWithParam<RotationCase> {};

// Device pixel (x, y) shows source pixel (y - top, left + 2 - x). The mapper
// draws a polygon's rows down to, not including, its bottom vertex, so the
// source's last column stays in the key like the rest of the box; nothing
// outside the box is touched.
TEST_P(QuarterTurnTest, MatchesTheTurnedPictureAndKeysTheRestOfTheBox) {
    const RotationCase& c = GetParam();
    auto palette = DistinctPalette();
    auto image = c.imageDepth == 8 ? IndexedImage(*palette, kGreen) : DirectImage(c.imageDepth, kGreen);
    Target canvas(8, 8, c.deviceDepth, nullptr, 0);
    const uint32_t grey = canvas.Encoded(kGrey);
    canvas.Fill(grey);
    ZELStretchDitter::BlitRotated(canvas.DC(), *image, kQuarterTurn, RECT{0, 0, kWidth, kHeight}, kGreen, kMagenta,
                                  palette.get());
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const int sx = y - kTop, sy = kLeft + 2 - x;
            const bool inBox = x >= kLeft && x < kLeft + 3 && y >= kTop && y < kTop + 4;
            uint32_t expected = grey;
            if (inBox) expected = canvas.Encoded(kMagenta);
            if (inBox && sx < kWidth - 1 && !(sx == 1 && sy == 1)) expected = canvas.Encoded(ColourAt(sx, sy));
            EXPECT_EQ(canvas.Raw(x, y), expected) << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, QuarterTurnTest,
                         ::testing::Values(RotationCase{24, 24}, RotationCase{16, 16}, RotationCase{32, 32},
                                           RotationCase{8, 24}, RotationCase{24, 16}));

// On an 8-bit device the picture is dithered into the box; the source key
// and the rest of the box take the target key's index, and a genuine pixel
// of the key's colour is still drawn.
TEST(StretchDitterRotated, EightBitDeviceKeepsGenuineKeyColouredPixelsVisible) {
    auto palette = DistinctPalette();
    const uint32_t colours[] = {0x00FFFFFF, kMagenta, 0x00000000, kGreen};
    auto image = TrueColourImage(2, 2, colours);
    Target canvas(6, 6, 8, palette.get(), 7);
    // No turn: the source's corners, one pixel in from the canvas's corner.
    const POINT corners[4] = {{1, 1}, {3, 1}, {3, 3}, {1, 3}};
    ZELStretchDitter::BlitRotated(canvas.DC(), *image, corners, RECT{0, 0, 2, 2}, kGreen, kMagenta, palette.get());
    EXPECT_EQ(canvas.Raw(1, 1), kWhiteIndex);
    EXPECT_EQ(canvas.Raw(3, 1), kNearKeyIndex) << "the key's colour, nudged off the key's index";
    EXPECT_EQ(canvas.Raw(1, 2), kBlackIndex);
    EXPECT_EQ(canvas.Raw(3, 2), kKeyIndex) << "the source key";
    for (int x = 1; x <= 3; ++x) EXPECT_EQ(canvas.Raw(x, 3), kKeyIndex) << "the box's last row";
    EXPECT_EQ(canvas.Raw(0, 0), 7u);
    EXPECT_EQ(canvas.Raw(4, 4), 7u);
}

// Indexed images and 8-bit devices need the palette.
TEST(StretchDitterRotated, WithoutPaletteLowDepthsDrawNothing) {
    auto palette = DistinctPalette();
    const uint32_t colours[] = {0x00FFFFFF, 0x00000000, 0x00FFFFFF, 0x00000000};
    auto image = TrueColourImage(2, 2, colours);
    Target eightBit(4, 4, 8, palette.get(), 7);
    const POINT corners[4] = {{0, 0}, {3, 0}, {3, 3}, {0, 3}};
    ZELStretchDitter::BlitRotated(eightBit.DC(), *image, corners, RECT{0, 0, 2, 2}, kNone, kMagenta, nullptr);
    auto indexed = IndexedImage(*palette, kGreen);
    Target deep(4, 4, 24, nullptr, 0x123456);
    ZELStretchDitter::BlitRotated(deep.DC(), *indexed, corners, RECT{0, 0, 2, 2}, kNone, kMagenta, nullptr);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(eightBit.Raw(x, y), 7u);
            EXPECT_EQ(deep.Raw(x, y), 0x123456u);
        }
    }
}

// A source rectangle reaching past the image is read through a copy that
// GDI clips, never from beyond the image's pixels.
TEST(StretchDitterRotated, SourceBeyondTheImageIsReadSafely) {
    auto image = DirectImage(24, ColourAt(1, 1));
    Target canvas(8, 8, 24, nullptr, 0);
    const POINT corners[4] = {{0, 0}, {7, 0}, {7, 7}, {0, 7}};
    // Bottom-up, so StretchDIBits puts the image's three rows at the
    // bottom of the eight asked for.
    ZELStretchDitter::BlitRotated(canvas.DC(), *image, corners, RECT{2, 0, 10, 8}, kNone, kMagenta, nullptr);
    EXPECT_EQ(canvas.Raw(0, 5), canvas.Encoded(ColourAt(2, 0)));
    EXPECT_EQ(canvas.Raw(1, 6), canvas.Encoded(ColourAt(3, 1)));
    EXPECT_EQ(canvas.Raw(7, 7), canvas.Encoded(kMagenta));
}

}  // namespace
}  // namespace stretch_test
