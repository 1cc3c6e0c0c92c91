/*
 * Checks the pixels that pattern fills leave on small canvases, mostly at 24 bits, where the
 * expected colours can be stated exactly. The linear patterns are compared with hand-worked rows:
 * a position along the pattern, from 0 to 255744, is divided by 256 to pick one of the ramp
 * entries 0 to 999. Sine patterns are compared with a second implementation of their formulas,
 * within one grey level. The other tests cover clipping, fill rectangles that differ from the
 * canvas, and sizes or types for which nothing is drawn; these paint a known background first, so
 * that untouched pixels can be recognised.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "Canvas.h"

namespace dib_test {
namespace {

using Row = std::vector<uint32_t>;

// Repeats each level in all three channels, so 85 becomes 0x555555.
Row Greys(std::initializer_list<uint32_t> levels) {
    Row row;
    for (uint32_t level : levels) row.push_back(level << 16 | level << 8 | level);
    return row;
}

TEST(PatternFillTest, SolidIsTheFirstColour) {
    Canvas canvas(24, 5, 3);
    canvas.Fill(kTQFillSolid, {RGB(255, 0, 0), RGB(0, 0, 255)});
    for (int y = 0; y < 3; ++y) EXPECT_EQ(canvas.RowOf(y), Row(5, 0xFF0000)) << "row " << y;
}

TEST(PatternFillTest, ThirtyTwoBitsCopyTheWholeRampEntry) {
    Canvas canvas(32, 2, 2);
    // The background is non-zero in the top byte too, so a fill that wrote only three bytes would
    // leave 0xEE there instead of 0.
    canvas.Paint(0xEE);
    canvas.Fill(kTQFillSolid, {RGB(1, 2, 3)});
    EXPECT_EQ(canvas.Pixel(1, 1), 0x00010203u);
}

TEST(PatternFillTest, VerticalRunsFromTopToBottom) {
    Canvas canvas(24, 3, 4);
    canvas.Fill(kTQFillVertical, {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)});
    EXPECT_EQ(canvas.RowOf(0), Row(3, 0xFF0000));
    EXPECT_EQ(canvas.RowOf(3), Row(3, 0x0000FF));
    // The second row's colour is a blend whose exact value is left open; only its evenness is
    // checked.
    const Row second = canvas.RowOf(1);
    EXPECT_EQ(second, Row(3, second[0]));  // one colour across
}

TEST(PatternFillTest, HorizontalRunsFromLeftToRight) {
    Canvas canvas(24, 4, 3);
    // Four pixels have three steps between them, each 255744 / 3 = 85248, so the first and last
    // colours fall exactly on the end pixels.
    canvas.Fill(kTQFillHorizontal, kBlackToWhite);
    // Positions 0, 85248, 170496, 255744: entries 0, 333, 666, 999.
    for (int y = 0; y < 3; ++y) EXPECT_EQ(canvas.RowOf(y), Greys({0, 85, 170, 255})) << "row " << y;
}

struct DiagonalCase {
    int type;
    Row top;
    Row bottom;
};

class DiagonalTest : public ::testing::TestWithParam<DiagonalCase> {};

// On 4 x 4 the row ends are MulDiv(y x 4, 255744, 32) and
// MulDiv(16 + y x 4, 255744, 32), three equal steps apart.
TEST_P(DiagonalTest, RowsRunBetweenTheirDiagonalEnds) {
    const DiagonalCase& c = GetParam();
    Canvas canvas(24, 4, 4);
    canvas.Fill(c.type, kBlackToWhite);
    EXPECT_EQ(canvas.RowOf(0), c.top);
    EXPECT_EQ(canvas.RowOf(3), c.bottom);
}

// In the bottom row y is 3, so it runs from 12 x 255744 / 32 = 95904 to 28 x 255744 / 32 = 223776
// in steps of 42624. Divided by 256 these are entries 374, 541, 707 and 874, which give greys 95,
// 138, 180 and 223. The upward diagonal has the same values from right to left.
INSTANTIATE_TEST_SUITE_P(
    Types, DiagonalTest,
    ::testing::Values(DiagonalCase{kTQFillDiagonalDown, Greys({0, 42, 85, 127}), Greys({95, 138, 180, 223})},
                      DiagonalCase{kTQFillDiagonalUp, Greys({127, 85, 42, 0}), Greys({223, 180, 138, 95})}));

TEST(PatternFillTest, PyramidRisesToTheMiddleRowAndColumns) {
    Canvas canvas(24, 8, 8);
    canvas.Fill(kTQFillPyramid, kBlackToWhite);
    EXPECT_EQ(canvas.RowOf(0), Greys({0, 0, 0, 0, 0, 0, 0, 0}));
    // Each half is four pixels wide and so has three steps, through entries 0, 333, 666 and 999;
    // the right half mirrors the left.
    EXPECT_EQ(canvas.RowOf(4), Greys({0, 85, 170, 255, 255, 170, 85, 0}));
    // Row 2 peaks at 2 x 255744 / 3: entry 666.
    EXPECT_EQ(canvas.Pixel(3, 2), GreyOfEntry(666));
}

TEST(PatternFillTest, PyramidBelowFourPixelsDrawsNothing) {
    // One short side is enough to stop the fill, so height and width are each tried at 3 with the
    // other at 8.
    for (const SIZE size : {SIZE{8, 3}, SIZE{3, 8}}) {
        Canvas canvas(24, int(size.cx), int(size.cy));
        canvas.Paint(0x5A);
        canvas.Fill(kTQFillPyramid, kBlackToWhite);
        for (int y = 0; y < size.cy; ++y) EXPECT_EQ(canvas.RowOf(y), Row(size_t(size.cx), 0x5A5A5A));
    }
}

TEST(PatternFillTest, RadialIsTheLastColourAtTheCentreAndTheFirstInTheCorner) {
    Canvas canvas(24, 8, 8);
    canvas.Fill(kTQFillRadial, {RGB(255, 0, 0), RGB(0, 0, 255)});
    // The centre is width / 2, height / 2, which is a real pixel on an even size. The corner 0, 0
    // is the pixel farthest from it.
    EXPECT_EQ(canvas.Pixel(4, 4), 0x0000FFu);
    EXPECT_EQ(canvas.Pixel(0, 0), 0xFF0000u);
}

TEST(PatternFillTest, UnknownTypesChangeNothing) {
    for (int type : {15, 99, -1}) {
        Canvas canvas(24, 3, 2);
        canvas.Paint(0x5A);
        canvas.Fill(type, kBlackToWhite);
        EXPECT_EQ(canvas.RowOf(0), Row(3, 0x5A5A5A)) << "type " << type;
        EXPECT_EQ(canvas.RowOf(1), Row(3, 0x5A5A5A)) << "type " << type;
    }
}

TEST(PatternFillTest, OnlyTheClippedPartIsWritten) {
    Canvas canvas(24, 4, 4);
    canvas.Paint(0);
    // Right and bottom are exclusive, so the clip covers columns and rows 1 and 2.
    const RECT clip{1, 1, 3, 3};
    canvas.Fill(kTQFillSolid, {RGB(255, 255, 255)}, &clip);
    EXPECT_EQ(canvas.RowOf(0), Greys({0, 0, 0, 0}));
    EXPECT_EQ(canvas.RowOf(1), Greys({0, 255, 255, 0}));
    EXPECT_EQ(canvas.RowOf(2), Greys({0, 255, 255, 0}));
    EXPECT_EQ(canvas.RowOf(3), Greys({0, 0, 0, 0}));
    // This clip does not meet the canvas at all. Row 0 is still black from before, so any white in
    // it would come from this second fill.
    const RECT outside{10, 10, 20, 20};
    canvas.Fill(kTQFillSolid, {RGB(255, 255, 255)}, &outside);
    EXPECT_EQ(canvas.RowOf(0), Greys({0, 0, 0, 0}));
}

// The pattern is laid over the fill rectangle wherever it lies, and a
// rectangle reaching past the locked pixels writes only those.
TEST(PatternFillTest, PatternFollowsTheFillRectangle) {
    Canvas canvas(24, 6, 2);
    canvas.Paint(0);
    const RECT inner{2, 0, 6, 2};
    // FillPattern is called directly because Canvas::Fill passes the whole canvas as the
    // rectangle. Four columns from x = 2 give the same greys as a canvas four wide.
    FillPattern(canvas.Lock(), &inner, kTQFillHorizontal, kBlackToWhite.data(), 2, nullptr, nullptr);
    EXPECT_EQ(canvas.RowOf(1), Greys({0, 0, 0, 85, 170, 255}));
    // The pattern starts at x = -2, so its first two columns fall outside and x = 0 and 1 get
    // entries 666 and 999. The other columns keep the greys of the first fill.
    const RECT past{-2, 0, 2, 2};
    FillPattern(canvas.Lock(), &past, kTQFillHorizontal, kBlackToWhite.data(), 2, nullptr, nullptr);
    EXPECT_EQ(canvas.RowOf(0), Greys({170, 255, 0, 85, 170, 255}));
}

// One pixel across or down has no step to divide by: the pixel takes the
// row's start, which for the rising diagonal on 1 x 2 is
// MulDiv(1, 255744, 5) = 51149, entry 199 of red to blue.
TEST(PatternFillTest, SinglePixelRowsAndColumnsTakeTheRowStart) {
    struct Case {
        int type, width, height;
        uint32_t pixel;
    };
    // The first three cases start at position 0, which is pure red. The last divides 51149 by 256
    // to reach entry 199, where blue is 255 x 199 / 999 = 50 (0x32) and red is what remains, 204
    // (0xCC).
    for (const Case& c : {Case{kTQFillVertical, 3, 1, 0xFF0000}, Case{kTQFillHorizontal, 1, 3, 0xFF0000},
                          Case{kTQFillDiagonalDown, 1, 1, 0xFF0000}, Case{kTQFillDiagonalUp, 1, 2, 0xCC0032}}) {
        Canvas canvas(24, c.width, c.height);
        canvas.Fill(c.type, {RGB(255, 0, 0), RGB(0, 0, 255)});
        EXPECT_EQ(canvas.Pixel(0, 0), c.pixel) << "type " << c.type;
    }
}

// The sine patterns, written out from their definitions: the ramp entry of
// pixel (x, y) of a w x h rectangle.
int SineEntry(int type, int x, int y, int w, int h) {
    // The halves are integer divisions, so the centre lies on a pixel: 6, 4 for 12 x 9.
    const double dx = x - w / 2, dy = y - h / 2;
    const double r = std::sqrt(dx * dx + dy * dy);
    // The x distance comes first, so the angle is measured from the vertical axis. The small term
    // keeps the second argument from being zero on the centre row.
    const double theta = std::atan2(dx, dy + 0.00001);
    // Scales distances by the width, so that a pattern 100 pixels wide has a factor of 1.
    const double s = 100.0 / w;
    double phi = 0;
    switch (type) {
        case 6:
            phi = theta + (s * 0.6) * (r + 10);
            break;
        case 7:
            phi = std::sqrt((s * 9) * (r + 5)) + theta;
            break;
        case 8:
            // The added 10 keeps the divisor above zero at the centre, where the term is 1 / 0.04
            // = 25.
            phi = theta + 1 / ((r + 10) * 0.004);
            break;
        case 9:
            phi = 3 * theta + (s * 0.7) * (r + 20);
            break;
        case 10:
            phi = std::sqrt((s * 14) * r) + 3 * theta;
            break;
        case 11:
            phi = (theta + 1) * 3 + 1 / ((r + 20) * 0.001);
            break;
        case 12:
            phi = (s * 0.8) * (r + 28);
            break;
        default:
            phi = s * std::pow((r + 50) * 0.3, 2);
            break;
    }
    // Maps the sine from -1..1 to entries 0..999, cutting off the fraction: a sine of 0 gives 499.
    return int((std::sin(phi) + 1) * 0.5 * 999);
}

// The ramp runs from black to white, so the channels are equal and the lowest byte stands for the
// pixel.
int GreyLevel(uint32_t pixel) { return int(pixel & 0xFF); }

class SinePatternTest : public ::testing::TestWithParam<int> {};

// Types 8, 9 and 10 draw their top row with y = h - 1: the vertical mirror
// of their formula. The others count y from the top.
TEST_P(SinePatternTest, PixelsFollowTheFormulaMirroredOrNot) {
    const int type = GetParam();
    const bool mirrored = type == 8 || type == 9 || type == 10;
    // With an odd height, mirroring only flips the sign of dy. The distance r stays the same and
    // theta changes, so it is the angle in types 8, 9 and 10 that reveals the mirror.
    const int w = 12, h = 9;
    Canvas canvas(24, w, h);
    canvas.Fill(type, kBlackToWhite);
    int unmirroredMisses = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int level = GreyLevel(canvas.Pixel(x, y));
            const int expected = 255 * SineEntry(type, x, mirrored ? h - 1 - y : y, w, h) / 999;
            // One ramp entry is worth about a quarter of a grey level, so an entry off by one
            // through rounding moves the level by 1 at most.
            ASSERT_LE(std::abs(level - expected), 1) << "type " << type << " at " << x << ", " << y;
            if (std::abs(level - 255 * SineEntry(type, x, y, w, h) / 999) > 1) ++unmirroredMisses;
        }
    }
    if (mirrored) {
        EXPECT_GT(unmirroredMisses, 0) << "the unmirrored formula fits too: nothing was proven";
    }
}

// The end of Range is exclusive: the types are 6 to 13, and 13 takes the default branch of
// SineEntry.
INSTANTIATE_TEST_SUITE_P(Types, SinePatternTest, ::testing::Range(6, 14));

}  // namespace
}  // namespace dib_test
