#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Canvas.h"
#include "GfxLib/TQPalette.h"
#include "platform/Platform.h"

namespace dib_test {
namespace {

using Row = std::vector<uint32_t>;

// The Windows generator from seed 1 gives 41, 18467, 6334, 26500, 19169,
// 15724, 11478: starting errors 1, -5, 6, then -4, -7, 4.
constexpr unsigned kSeed = 1;
constexpr int kSeventhValue = 11478;

const RGBQUAD kBlackAndWhite[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};

// Mid-grey on black and white: 128 is nearer white, and the -127 it leaves
// makes the next pixel black, and so on.
TEST(PatternDitherTest, EightBitRowsCarryTheErrorRightwards) {
    TQPalette palette(kBlackAndWhite, 2);
    Canvas canvas(8, 4, 2);
    canvas.Fill(kTQFillSolid, {RGB(128, 128, 128)}, nullptr, &palette);
    EXPECT_EQ(canvas.RowOf(0), (Row{1, 0, 1, 0}));
    EXPECT_EQ(canvas.RowOf(1), (Row{1, 0, 1, 0}));  // every row starts afresh
}

// Pixels left of the clip are dithered, not written.
TEST(PatternDitherTest, EightBitClippedRowsContinueTheWholeRowsErrors) {
    TQPalette palette(kBlackAndWhite, 2);
    Canvas canvas(8, 4, 1);
    canvas.Paint(7);
    const RECT clip{1, 0, 4, 1};
    canvas.Fill(kTQFillSolid, {RGB(128, 128, 128)}, &clip, &palette);
    EXPECT_EQ(canvas.RowOf(0), (Row{7, 0, 1, 0}));
}

TEST(PatternDitherTest, EightBitsWithoutAPaletteDrawNothing) {
    Canvas canvas(8, 2, 1);
    canvas.Paint(7);
    canvas.Fill(kTQFillSolid, {RGB(128, 128, 128)});
    EXPECT_EQ(canvas.RowOf(0), (Row{7, 7}));
}

// The per-pixel patterns run one error through the whole fill, row after
// row: the 8-bit result is the diffusion of the 24-bit one in that order.
TEST(PatternDitherTest, EightBitPerPixelErrorCarriesAcrossRows) {
    const std::vector<COLORREF> colours{RGB(60, 110, 90), RGB(140, 120, 100)};
    const int w = 7, h = 4;
    Canvas exact(24, w, h);
    exact.Fill(kTQFillRings, colours);
    TQPalette palette(kBlackAndWhite, 2);
    Canvas indexed(8, w, h);
    indexed.Fill(kTQFillRings, colours, nullptr, &palette);
    int error[3] = {0, 0, 0};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t rgb = exact.Pixel(x, y);
            for (int c = 0; c < 3; ++c) error[c] = std::clamp(error[c] + int((rgb >> (8 * c)) & 0xFF), 0, 255);
            const uint32_t index = palette.MapColour(RGB(error[2], error[1], error[0]));
            ASSERT_EQ(indexed.Pixel(x, y), index) << x << ", " << y;
            for (int& e : error) e -= index == 1 ? 255 : 0;
        }
    }
}

struct RandomStartCase {
    int depth;
    int type;
    Row pixels;  // of a 2 x 1 fill of grey 100
};

class RandomStartTest : public ::testing::TestWithParam<RandomStartCase> {};

// Errors 1, -5, 6 taken in the order red, green, blue: pixel 0 has red
// 101, green 95, blue 106; what each drops goes to pixel 1.
TEST_P(RandomStartTest, ErrorsAreDrawnRedGreenBlueAndCarried) {
    const RandomStartCase& c = GetParam();
    Canvas canvas(c.depth, 2, 1);
    platform::crt::srand(kSeed);
    canvas.Fill(c.type, {RGB(100, 100, 100)});
    EXPECT_EQ(canvas.RowOf(0), c.pixels);
}

INSTANTIATE_TEST_SUITE_P(
    Depths, RandomStartTest,
    ::testing::Values(
        // 5-6-5 rows: green keeps two bits (95 -> 23 r 3, then 103 -> 25).
        RandomStartCase{16, kTQFillSolid, Row{12u << 11 | 23u << 5 | 13u, 13u << 11 | 25u << 5 | 12u}},
        // 5-5-5 rows: green keeps three bits (95 -> 11 r 7, then 107 -> 13).
        RandomStartCase{15, kTQFillSolid, Row{12u << 10 | 11u << 5 | 13u, 13u << 10 | 13u << 5 | 12u}},
        // Per-pixel patterns place five bits of green at bit 6 in 16 bits.
        RandomStartCase{16, kTQFillRadial, Row{12u << 11 | 11u << 6 | 13u, 13u << 11 | 13u << 6 | 12u}},
        RandomStartCase{15, kTQFillRings, Row{12u << 10 | 11u << 5 | 13u, 13u << 10 | 13u << 5 | 12u}}));

struct DrawCountCase {
    int type;
    int width, height;
    int drawn;  // values taken from the generator
};

class RandomDrawCountTest : public ::testing::TestWithParam<DrawCountCase> {};

// Three values per row call: one call per row, two per pyramid row (one
// for each half), none for the undithered swirls.
TEST_P(RandomDrawCountTest, EachRowCallDrawsThreeValues) {
    const DrawCountCase& c = GetParam();
    Canvas canvas(16, c.width, c.height);
    platform::crt::srand(kSeed);
    canvas.Fill(c.type, {RGB(100, 100, 100), RGB(200, 10, 60)});
    platform::crt::srand(kSeed);
    for (int i = 0; i < c.drawn; ++i) platform::crt::rand();
    const int expectedNext = platform::crt::rand();
    platform::crt::srand(kSeed);
    canvas.Fill(c.type, {RGB(100, 100, 100), RGB(200, 10, 60)});
    EXPECT_EQ(platform::crt::rand(), expectedNext);
}

INSTANTIATE_TEST_SUITE_P(Types, RandomDrawCountTest,
                         ::testing::Values(DrawCountCase{kTQFillHorizontal, 3, 2, 6},
                                           DrawCountCase{kTQFillPyramid, 4, 4, 24},
                                           DrawCountCase{kTQFillRadial, 3, 3, 9}, DrawCountCase{kTQFillSwirl, 3, 3, 0},
                                           DrawCountCase{kTQFillThreeArmsRoot, 3, 3, 0}));

TEST(PatternDitherTest, SeedOneDrawsTheDocumentedSequence) {
    platform::crt::srand(kSeed);
    for (int i = 0; i < 6; ++i) platform::crt::rand();
    EXPECT_EQ(platform::crt::rand(), kSeventhValue);
}

struct MaskCase {
    int depth;  // 15: a 16-bit surface made from a BI_RGB header
    uint32_t pixel;
};

class GreenMaskTest : public ::testing::TestWithParam<MaskCase> {};

// The undithered swirls show the routine plainly: RGB(200, 100, 50) is
// 25, 12, 6 in five bits, green at bit 5 in 5-5-5 and bit 6 in 5-6-5.
TEST_P(GreenMaskTest, SixteenBitsWithAFiveBitGreenAreFilledAsFifteen) {
    const MaskCase& c = GetParam();
    Canvas canvas(c.depth, 3, 2);
    canvas.Fill(kTQFillSwirl, {RGB(200, 100, 50), RGB(200, 100, 50)});
    EXPECT_EQ(canvas.RowOf(1), Row(3, c.pixel));
}

INSTANTIATE_TEST_SUITE_P(Masks, GreenMaskTest,
                         ::testing::Values(MaskCase{16, 25u << 11 | 12u << 6 | 6u},
                                           MaskCase{15, 25u << 10 | 12u << 5 | 6u}));

}  // namespace
}  // namespace dib_test
