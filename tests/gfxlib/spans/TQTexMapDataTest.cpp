/*
 * Checks the values derived from a texture polygon's points: bounds, top and bottom vertices,
 * winding, and the notice sent to a parent. No pixels are drawn. Points are inclusive pixel
 * positions, while the bounds made from them are exclusive at right and bottom.
 */
#include <gtest/gtest.h>

#include <vector>

#include "GfxLib/TQTexMapData.h"

namespace {

bool Same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

struct BoundsLog : TQTexMapDataParent {
    std::vector<RECT> seen;
    void BoundsChanged(const RECT& bounds) override { seen.push_back(bounds); }
};

TEST(TexMapData, SetRectsMakesFourInclusiveCorners) {
    TQTexMapData data;
    data.SetRects(RECT{0, 0, 4, 4}, RECT{0, 0, 4, 4});
    ASSERT_EQ(data.GetCount(), 4);
    const POINT expected[] = {{0, 0}, {3, 0}, {3, 3}, {0, 3}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(data.DestPoint(i).x, expected[i].x);
        EXPECT_EQ(data.DestPoint(i).y, expected[i].y);
        EXPECT_EQ(data.SourcePoint(i).x, expected[i].x);
        EXPECT_EQ(data.SourcePoint(i).y, expected[i].y);
    }
    EXPECT_TRUE(Same(data.GetBounds(), RECT{0, 0, 4, 4}));
    EXPECT_EQ(data.GetTopIndex(), 0);     // first of the two at y = 0
    EXPECT_EQ(data.GetBottomIndex(), 2);  // first of the two at y = 3
}

TEST(TexMapData, WindingFollowsTheSignedAreaWhateverTheRotation) {
    struct Case {
        const char* what;
        std::vector<POINT> points;
        bool clockwise;
    };
    // For the first case the sum of x * nextY - nextX * y is 90, and a positive sum reads as not
    // clockwise, although with y pointing down the points look clockwise on screen. The mirrored
    // order gives -90, hence true.
    const Case cases[] = {
        {"as seen clockwise", {{0, 0}, {9, 0}, {9, 5}, {0, 5}}, false},
        {"mirrored", {{9, 0}, {0, 0}, {0, 5}, {9, 5}}, true},
        {"diamond", {{5, 0}, {10, 5}, {5, 10}, {0, 5}}, false},
        {"reversed diamond", {{5, 0}, {0, 5}, {5, 10}, {10, 5}}, true},
        // Top vertex's successor left and below the centroid.
        {"reversed, tilted", {{100, 0}, {0, 17}, {3, 37}, {103, 20}}, true},
    };
    for (const Case& c : cases) {
        TQTexMapData data;
        data.SetPolygon(4, c.points.data(), c.points.data());
        EXPECT_EQ(data.IsClockwise(), c.clockwise) << c.what;
    }
}

TEST(TexMapData, EveryRecomputeTellsTheParentTheNewBounds) {
    BoundsLog log;
    TQTexMapData data(&log);
    data.SetRects(RECT{0, 0, 8, 8}, RECT{10, 20, 18, 28});
    const POINT moved[] = {{5, 1}, {9, 4}, {6, 9}, {2, 5}};
    // Takes no count, so the array must hold as many points as the polygon set before it, here
    // four.
    data.SetDestPoints(moved);
    data.SetDestRect(RECT{-3, -2, 3, 2});
    ASSERT_EQ(log.seen.size(), 3u);
    EXPECT_TRUE(Same(log.seen[0], RECT{10, 20, 18, 28}));
    // The moved points span x 2 to 9 and y 1 to 9; adding one at right and bottom gives (2, 1, 10,
    // 10).
    EXPECT_TRUE(Same(log.seen[1], RECT{2, 1, 10, 10}));
    EXPECT_TRUE(Same(log.seen[2], RECT{-3, -2, 3, 2}));
    EXPECT_EQ(data.GetTopIndex(), 0);
    EXPECT_EQ(data.SourcePoint(2).x, 7);  // source points kept
}

TEST(TexMapData, NoPolygonUntilOneIsSet) {
    TQTexMapData data;
    EXPECT_FALSE(data.HasPolygon());
    EXPECT_TRUE(Same(data.GetBounds(), RECT{0, 0, -1, -1}));
}

}  // namespace
