/*
 * Runs the palette dither from 24-bit sources to 8-bit destinations with a two-colour palette,
 * where the index written for each pixel can be worked out by hand. The images come from
 * MakeImage; a test sets source pixels, calls Dither with the headers, pixel pointers and optional
 * rectangles, then compares destination bytes. The cases cover how the error spreads, opposite row
 * orders, rectangles and refusals.
 */
#include <gtest/gtest.h>

#include <vector>

#include "DibBuilder.h"
#include "GfxLib/TQPaletteDither.h"

namespace {

// Owns a DIB along with the shape it was built from. Both accessors point into the vector, so
// their results hold just until it is resized or reassigned. The order of the two data members
// matters, as MakeImage fills them by position.
struct Image {
    std::vector<uint8_t> dib;
    BITMAPINFOHEADER* header() { return HeaderOf(dib); }
    uint8_t* bits() { return dib.data() + BitsOffsetOf(shape); }
    DibSpec shape;
};

Image MakeImage(int width, int height, int bitCount) {
    DibSpec shape{width, height, uint16_t(bitCount)};
    return Image{MakeDib(shape), shape};
}

TQPalette BlackAndWhite() {
    const RGBQUAD colours[] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    return TQPalette(colours, 2);
}

// Fills whole rows, padding included, which makes red, green and blue equal at 24 bits. The
// absolute height is needed because top-down images have a negative one.
void FillGrey(Image& image, uint8_t level) {
    const int bytes = StrideOf(image.shape) * std::abs(image.shape.height);
    std::fill(image.bits(), image.bits() + bytes, level);
}

TEST(TQPaletteDither, CarriesHalfTheErrorToTheRight) {
    TQPalette palette = BlackAndWhite();
    TQPaletteDither dither(&palette, nullptr);
    Image source = MakeImage(4, 1, 24), destination = MakeImage(4, 1, 8);
    FillGrey(source, 128);
    ASSERT_TRUE(dither.Dither(source.header(), destination.header(), source.bits(), destination.bits(), nullptr,
                              nullptr));
    // 128 is nearer to white, which leaves an error of -127. Half of it brings the next pixel to
    // about 65, so black; half of 65 lifts the third to about 160, so white; half of -95 lowers
    // the last to about 81, so black.
    const uint8_t expected[] = {1, 0, 1, 0};
    EXPECT_EQ(std::vector<uint8_t>(destination.bits(), destination.bits() + 4),
              std::vector<uint8_t>(expected, expected + 4));
    const RGBQUAD* table = ColoursOf(destination.dib);
    EXPECT_EQ(table[1].rgbGreen, 255);
    EXPECT_EQ(table[0].rgbGreen, 0);
}

TEST(TQPaletteDither, NoErrorPassesBetweenRows) {
    TQPalette palette = BlackAndWhite();
    TQPaletteDither dither(&palette, nullptr);
    Image source = MakeImage(2, 2, 24), destination = MakeImage(2, 2, 8);
    FillGrey(source, 128);
    ASSERT_TRUE(dither.Dither(source.header(), destination.header(), source.bits(), destination.bits(), nullptr,
                              nullptr));
    const int stride = StrideOf(destination.shape);
    // The rows have equal input and both start without error, so both must come out as 1, 0.
    EXPECT_EQ(destination.bits()[0], destination.bits()[stride]);
    EXPECT_EQ(destination.bits()[1], destination.bits()[stride + 1]);
}

TEST(TQPaletteDither, FlipsRowsBetweenOppositeRowOrders) {
    TQPalette palette = BlackAndWhite();
    TQPaletteDither dither(&palette, nullptr);
    // Positive height stores the bottom row first, negative height the top row. The white row,
    // first in the source's memory, is therefore the bottom one and must come second in the
    // destination.
    Image source = MakeImage(1, 2, 24), destination = MakeImage(1, -2, 8);
    std::fill(source.bits(), source.bits() + 3, 255);  // memory row 0 white, row 1 black
    ASSERT_TRUE(dither.Dither(source.header(), destination.header(), source.bits(), destination.bits(), nullptr,
                              nullptr));
    EXPECT_EQ(destination.bits()[0], 0);
    EXPECT_EQ(destination.bits()[StrideOf(destination.shape)], 1);
}

TEST(TQPaletteDither, PlacesASourceRectangleAtTheDestinationOrigin) {
    TQPalette palette = BlackAndWhite();
    TQPaletteDither dither(&palette, nullptr);
    Image source = MakeImage(4, 1, 24), destination = MakeImage(4, 1, 8);
    std::fill(source.bits() + 3, source.bits() + 6, 255);  // pixel 1 white
    // Right and bottom are exclusive, so each rectangle is one pixel: source pixel 1 goes to
    // destination pixel 3. The zeros expected elsewhere show that the position comes from the
    // destination rectangle.
    const RECT from{1, 0, 2, 1}, to{3, 0, 4, 1};
    ASSERT_TRUE(dither.Dither(source.header(), destination.header(), source.bits(), destination.bits(), &from, &to));
    const uint8_t expected[] = {0, 0, 0, 1};
    EXPECT_EQ(std::vector<uint8_t>(destination.bits(), destination.bits() + 4),
              std::vector<uint8_t>(expected, expected + 4));
}

TEST(TQPaletteDither, RefusesMismatchedSizesAndLeavesTheDestination) {
    TQPalette palette = BlackAndWhite();
    TQPaletteDither dither(&palette, nullptr);
    Image source = MakeImage(4, 2, 24), destination = MakeImage(3, 2, 8);
    // Compared after the refused call to show that neither the pixels nor the colour table were
    // touched.
    const auto before = destination.dib;
    EXPECT_FALSE(dither.Dither(source.header(), destination.header(), source.bits(), destination.bits(), nullptr,
                               nullptr));
    EXPECT_EQ(destination.dib, before);
    const RECT a{0, 0, 2, 2}, b{0, 0, 2, 1};
    EXPECT_FALSE(dither.CanDither(source.header(), destination.header(), &a, &b));
    EXPECT_TRUE(dither.CanDither(source.header(), destination.header(), &a, &a));
    EXPECT_FALSE(dither.CanDither(nullptr, destination.header(), nullptr, nullptr));
    // Heights of 2 and -2 are the same size; just the row order differs, so this pair is accepted.
    Image upsideDown = MakeImage(4, -2, 8);
    EXPECT_TRUE(dither.CanDither(source.header(), upsideDown.header(), nullptr, nullptr));
}

}  // namespace
