#include <gtest/gtest.h>

#include <vector>

#include "Canvas.h"

namespace dib_test {
namespace {

uint32_t RgbOf(const TQPatternRampEntry& e) { return uint32_t(e.red) << 16 | uint32_t(e.green) << 8 | e.blue; }

std::vector<TQPatternRampEntry> Ramp(const std::vector<COLORREF>& colours) {
    std::vector<TQPatternRampEntry> ramp(kTQPatternRampSize, TQPatternRampEntry{1, 2, 3, 4});
    EXPECT_TRUE(TQBuildPatternRamp(colours.data(), int(colours.size()), ramp.data()));
    return ramp;
}

TEST(PatternRampTest, TwoColoursBlendWithExactEnds) {
    const auto ramp = Ramp({RGB(10, 0, 200), RGB(250, 255, 0)});
    EXPECT_EQ(RgbOf(ramp[0]), 0x0A00C8u);
    EXPECT_EQ(RgbOf(ramp[999]), 0xFAFF00u);
    // (c0 x (999 - j) + c1 x j) / 999 per channel, at j = 500.
    EXPECT_EQ(ramp[500].red, (10 * 499 + 250 * 500) / 999);
    EXPECT_EQ(ramp[500].green, 255 * 500 / 999);
    EXPECT_EQ(ramp[500].blue, 200 * 499 / 999);
    EXPECT_EQ(ramp[500].extra, 0);
}

// Each share ends on the next colour, which also begins the next share.
TEST(PatternRampTest, ThreeColoursMeetInTheMiddle) {
    const auto ramp = Ramp({RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)});
    EXPECT_EQ(RgbOf(ramp[0]), 0xFF0000u);
    EXPECT_EQ(RgbOf(ramp[499]), 0x00FF00u);
    EXPECT_EQ(RgbOf(ramp[500]), 0x00FF00u);
    EXPECT_EQ(RgbOf(ramp[999]), 0x0000FFu);
    EXPECT_EQ(ramp[250].red, 255 * 249 / 499);
}

TEST(PatternRampTest, OneColourFillsTheRampAndNoneIsRefused) {
    const auto ramp = Ramp({RGB(1, 2, 3)});
    for (const TQPatternRampEntry& e : ramp) ASSERT_EQ(RgbOf(e), 0x010203u);
    TQPatternRampEntry untouched[kTQPatternRampSize] = {};
    EXPECT_FALSE(TQBuildPatternRamp(nullptr, 0, untouched));
}

// More colours than the ramp spreads two entries to leave shares of one.
TEST(PatternRampTest, LongListsLeaveNoEntryUnset) {
    std::vector<COLORREF> colours;
    for (int i = 0; i < 700; ++i) colours.push_back(RGB(i % 256, 7, 9));
    const auto ramp = Ramp(colours);
    EXPECT_EQ(RgbOf(ramp[0]), 0x000709u);
    EXPECT_EQ(RgbOf(ramp[999]), Rgb(colours.back()));
    for (const TQPatternRampEntry& e : ramp) ASSERT_EQ(e.extra, 0);
}

}  // namespace
}  // namespace dib_test
