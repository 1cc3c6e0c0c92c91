// Text extents: sums of whole-pixel advances, with the character extra and
// the justification of SetTextJustification.
#include <gtest/gtest.h>

#include <vector>

#include "TextTestSupport.h"

using namespace gdi_text_test;

namespace {

// Measures strings on a canvas with a -16 Arial font, mostly checking the results against one
// another instead of fixed widths. SetUp selects the font for each test; Extents then returns the
// running width after each character, while the canvas's Extent gives the size of the whole
// string. The justification tests inherit both and change a setting held by the DC, so they read
// the plain widths first.
class ExtentTest : public testing::Test {
protected:
    void SetUp() override { canvas.UseFont({.face = "Arial", .height = -16}); }

    std::vector<INT> Extents(const std::string& text) {
        std::vector<INT> dx(text.size());
        SIZE size{};
        // With a null fit pointer GDI ignores the maximum of 0 and fills dx for the whole string.
        EXPECT_TRUE(GetTextExtentExPoint(canvas.Dc(), text.data(), int(text.size()), 0, nullptr, dx.data(), &size));
        return dx;
    }

    TextCanvas canvas;
};

TEST_F(ExtentTest, IsAdditiveOverConcatenation) {
    const std::pair<std::string, std::string> pairs[] = {
        {"Hello", ", world"}, {"AV", "AV"}, {"To", "wn"}, {"\x80", "\xE9\xFF"}, {"i", ""}};
    for (const auto& [a, b] : pairs)
        EXPECT_EQ(canvas.Extent(a).cx + canvas.Extent(b).cx, canvas.Extent(a + b).cx) << a << b;
}

TEST_F(ExtentTest, HeightIsTheCellEvenForNoText) {
    const LONG height = canvas.Metrics().tmHeight;
    EXPECT_EQ(canvas.Extent("").cx, 0);
    EXPECT_EQ(canvas.Extent("").cy, height);
    EXPECT_EQ(canvas.Extent("gj").cy, height);
}

TEST_F(ExtentTest, PartialExtentsAreCumulative) {
    const std::string text = "Wide words";
    const std::vector<INT> dx = Extents(text);
    for (size_t i = 0; i < text.size(); ++i)
        EXPECT_EQ(dx[i], canvas.Extent(text.substr(0, i + 1)).cx) << i;
}

TEST_F(ExtentTest, FitCountsCharactersWithinTheMaximum) {
    const std::string text = "Wide words";
    const std::vector<INT> dx = Extents(text);
    struct Case {
        int maxExtent;
        INT fit;
    };
    // dx[4] is the width of "Wide ", so that exact width fits 5 characters, and one pixel more
    // still fits 5 because the next letter is wider than that.
    const Case cases[] = {{0, 0}, {dx[0] - 1, 0}, {dx[0], 1}, {dx[4], 5}, {dx[4] + 1, 5}, {dx.back(), 10}, {100000, 10}};
    for (const Case& c : cases) {
        INT fit = -1;
        SIZE size{};
        ASSERT_TRUE(GetTextExtentExPoint(canvas.Dc(), text.data(), int(text.size()), c.maxExtent, &fit, nullptr, &size));
        EXPECT_EQ(fit, c.fit) << c.maxExtent;
        EXPECT_EQ(size.cx, dx.back());
    }
}

TEST_F(ExtentTest, CharacterExtraIsAddedToEveryCharacter) {
    const SIZE plain = canvas.Extent("spacing");
    EXPECT_EQ(SetTextCharacterExtra(canvas.Dc(), 3), 0);
    EXPECT_EQ(canvas.Extent("spacing").cx, plain.cx + 3 * 7);
    // The setter returns the old value and replaces it, so -1 takes 7 pixels off the plain width,
    // not off the widened one.
    EXPECT_EQ(SetTextCharacterExtra(canvas.Dc(), -1), 3);
    EXPECT_EQ(canvas.Extent("spacing").cx, plain.cx - 7);
}

struct JustificationCase {
    int extra;
    int breaks;
    std::vector<int> perSpace;  // what each space of "a b c d" gains, in order
};

class JustificationTest : public ExtentTest, public testing::WithParamInterface<JustificationCase> {};

// The extra pixels are shared over the break characters, the remainder going
// one pixel each to the first ones.
TEST_P(JustificationTest, SharesExtraOverTheBreaks) {
    const std::string text = "a b c d";
    const std::vector<INT> plain = Extents(text);
    ASSERT_TRUE(SetTextJustification(canvas.Dc(), GetParam().extra, GetParam().breaks));
    const std::vector<INT> justified = Extents(text);
    int gained = 0, space = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // A space's own advance holds its gain, so it is added before the comparison: 10 over 3
        // breaks gives running gains of 4, 7 and 10.
        if (text[i] == ' ') gained += GetParam().perSpace[space++];
        EXPECT_EQ(justified[i], plain[i] + gained) << i;
    }
    SetTextJustification(canvas.Dc(), 0, 0);
    EXPECT_EQ(Extents(text), plain);
}

// For -5 over 3, each space loses 1 and the first two lose one more each; a break count of 0
// changes nothing, even with an extra of 7.
INSTANTIATE_TEST_SUITE_P(Shares, JustificationTest,
                         testing::Values(JustificationCase{10, 3, {4, 3, 3}}, JustificationCase{9, 3, {3, 3, 3}},
                                         JustificationCase{2, 3, {1, 1, 0}}, JustificationCase{-5, 3, {-2, -2, -1}},
                                         JustificationCase{7, 0, {0, 0, 0}}));

}  // namespace
