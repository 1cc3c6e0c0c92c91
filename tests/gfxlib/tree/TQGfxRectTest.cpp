/*
 * Checks the rectangle helpers behind dirty areas: union, intersection, and the difference between
 * unset and empty. Unset means right is less than left, while equal edges make a rectangle that is
 * set but empty.
 */
#include <gtest/gtest.h>

#include "TreeDoubles.h"

namespace {

struct UnionCase {
    const char* name;
    RECT a, b, expected;
};

class RectUnion : public testing::TestWithParam<UnionCase> {};

TEST_P(RectUnion, LeavesOutEmptyAndUnsetRectangles) {
    // Tried in both orders, because the operand to leave out may be on either side. For
    // withZeroWidth, a plain bounding box would wrongly give (0, 0, 10, 40).
    EXPECT_EQ(TQUnionRects(GetParam().a, GetParam().b), GetParam().expected);
    EXPECT_EQ(TQUnionRects(GetParam().b, GetParam().a), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RectUnion,
    testing::Values(UnionCase{"apart", {0, 0, 10, 10}, {20, 20, 30, 30}, {0, 0, 30, 30}},
                    UnionCase{"withNotSet", {5, 6, 10, 12}, kTQRectNotSet, {5, 6, 10, 12}},
                    UnionCase{"withZeroWidth", {5, 6, 10, 12}, {0, 0, 0, 40}, {5, 6, 10, 12}},
                    UnionCase{"bothNotSet", kTQRectNotSet, kTQRectNotSet, kTQRectNotSet}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TQGfxRect, NotSetMeansRightLeftOfLeft) {
    EXPECT_FALSE(TQIsRectSet(kTQRectNotSet));
    EXPECT_FALSE(TQIsRectSet(RECT{0, 0, -7, -7}));
    EXPECT_TRUE(TQIsRectSet(RECT{3, 3, 3, 3}));  // set, though empty
    EXPECT_TRUE(TQIsRectEmpty(RECT{3, 3, 3, 3}));
}

TEST(TQGfxRect, IntersectionOfDisjointRectanglesIsEmpty) {
    EXPECT_EQ(TQIntersectRects(RECT{0, 0, 10, 10}, RECT{5, -5, 20, 8}), (RECT{5, 0, 10, 8}));
    // Right edges are exclusive, so rectangles that merely touch at x = 10 share no pixel.
    EXPECT_TRUE(TQIsRectEmpty(TQIntersectRects(RECT{0, 0, 10, 10}, RECT{10, 0, 20, 10})));
}

}  // namespace
