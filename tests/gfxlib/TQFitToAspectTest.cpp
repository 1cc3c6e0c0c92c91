/*
 * Runs a table of rectangles through FitToAspect, which changes its argument in place, and
 * compares all four edges.
 */
#include <gtest/gtest.h>

#include "GfxLib/TQFitToAspect.h"

namespace {

struct FitCase {
    const char* name;
    RECT rect;
    int contentWidth, contentHeight;
    bool centre;
    RECT expected;
};

TEST(FitToAspect, ShrinksToTheContentShape) {
    // In the first case square content in a 200 x 100 box gets 100 x 100, and the spare 100 is
    // split into 50 on each side. The last one needs 100000 * 50000, about 5 * 10^9.
    const FitCase cases[] = {
        {"wide, centred", {0, 0, 200, 100}, 100, 100, true, {50, 0, 150, 100}},
        {"wide, not centred", {0, 0, 200, 100}, 100, 100, false, {0, 0, 100, 100}},
        {"tall, centred", {10, 20, 110, 220}, 50, 50, true, {10, 70, 110, 170}},
        {"same shape", {0, 0, 40, 20}, 4, 2, true, {0, 0, 40, 20}},
        {"content height 0", {0, 0, 200, 100}, 100, 0, false, {0, 0, 0, 0}},
        {"products beyond 32 bits", {0, 0, 100000, 100000}, 100000, 50000, true, {0, 25000, 100000, 75000}},
    };
    for (const auto& c : cases) {
        RECT r = c.rect;
        FitToAspect(r, c.contentWidth, c.contentHeight, c.centre);
        EXPECT_EQ(r.left, c.expected.left) << c.name;
        EXPECT_EQ(r.top, c.expected.top) << c.name;
        EXPECT_EQ(r.right, c.expected.right) << c.name;
        EXPECT_EQ(r.bottom, c.expected.bottom) << c.name;
    }
}

}  // namespace
