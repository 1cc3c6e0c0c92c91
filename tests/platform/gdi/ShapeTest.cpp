// Shapes on a 32-bit DIB section: exact pixels of lines, boxes, ellipses,
// polygons and clipping.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>

#include "GdiTestSupport.h"

using gdi_test::Canvas;
using Picture = std::vector<std::string>;

namespace {

// Draws shapes on small canvases and checks the resulting pixels, the current position or the
// result of the call. Black normally comes from the pen and red from the fixture's brush, so
// outline and fill can be compared separately, and a null pen is selected where the fill alone
// matters. Tests that change the mapping undo it before reading pixels back, because GetPixel
// takes logical coordinates. Several cases use coordinates near the 32-bit limits, where plain int
// differences would overflow.
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);

// Keeps the red brush's handle until TearDown, which runs after the test body, when its local
// canvases are gone. Where SelectRedBrush is not called, brush_ stays null and nothing is deleted.
class ShapeTest : public ::testing::Test {
protected:
    void SelectRedBrush(HDC dc) {
        brush_ = CreateSolidBrush(kRed);
        SelectObject(dc, brush_);
    }
    void TearDown() override {
        if (brush_) DeleteObject(brush_);
    }
    HBRUSH brush_ = nullptr;
};

TEST_F(ShapeTest, LinesLeaveOutTheirLastPixelInEveryOctant) {
    // The first eight ends lie one in each octant, the rest on the axes and one diagonal. None
    // equals the start (8, 8), so the longer distance, the divisor below, is never zero.
    const POINT ends[] = {{15, 11}, {11, 15}, {5, 15}, {1, 11}, {1, 5}, {5, 1}, {11, 1}, {15, 5},
                          {16, 8},  {8, 16},  {0, 8},  {8, 0},  {16, 16}, {0, 0}};
    for (POINT end : ends) {
        SCOPED_TRACE(testing::Message() << "to " << end.x << "," << end.y);
        Canvas c(17, 17);
        c.Clear(kWhite);
        MoveToEx(c.dc(), 8, 8, nullptr);
        ASSERT_TRUE(LineTo(c.dc(), end.x, end.y));
        POINT at;
        GetCurrentPositionEx(c.dc(), &at);
        EXPECT_EQ(at.x, end.x);
        EXPECT_EQ(at.y, end.y);
        // The longer axis decides the pixel count, with the end left out: to (15, 11), dx is 7 and
        // dy is 3, so 7 pixels are expected.
        int dx = end.x - 8, dy = end.y - 8, steps = std::max(std::abs(dx), std::abs(dy));
        int drawn = 0;
        for (int y = 0; y < 17; ++y)
            for (int x = 0; x < 17; ++x) {
                if (GetPixel(c.dc(), x, y) != kBlack) continue;
                ++drawn;
                // Each pixel lies within half a pixel of the ideal line along its minor axis.
                double t = std::abs(dx) >= std::abs(dy) ? double(x - 8) / dx : double(y - 8) / dy;
                // t is the position along the line, 0 at the start and 1 at the end, which must
                // stay unpainted. To (15, 11), x = 10 gives t = 2/7 and an ideal y of about 8.86,
                // so row 9 is within half a pixel. The 1e-9 absorbs floating-point error at exact
                // halves.
                EXPECT_GE(t, 0.0);
                EXPECT_LT(t, 1.0);
                EXPECT_LE(std::abs(8 + t * dx - x), 0.5 + 1e-9);
                EXPECT_LE(std::abs(8 + t * dy - y), 0.5 + 1e-9);
            }
        EXPECT_EQ(drawn, steps);
        EXPECT_EQ(GetPixel(c.dc(), 8, 8), kBlack);
        EXPECT_EQ(GetPixel(c.dc(), end.x, end.y), kWhite);
    }
}

TEST_F(ShapeTest, ShallowLineRoundsItsMinorCoordinate) {
    Canvas c(5, 3);
    c.Clear(kWhite);
    MoveToEx(c.dc(), 0, 0, nullptr);
    LineTo(c.dc(), 4, 2);
    // The ideal y is x / 2 and halves go up: 0.5 gives row 1 at x = 1, and 1.5 gives row 2 at x =
    // 3. The end (4, 2) stays white.
    EXPECT_EQ(c.Picture(kBlack), (Picture{"#....", ".##..", "...#."}));
}

TEST_F(ShapeTest, XorPenTwiceRestoresTheImage) {
    Canvas c(8, 8);
    c.Clear(RGB(10, 20, 30));
    SelectObject(c.dc(), GetStockObject(WHITE_PEN));
    SetROP2(c.dc(), R2_XORPEN);
    POINT zigzag[] = {{0, 0}, {7, 3}, {1, 7}, {6, 6}};
    Polyline(c.dc(), zigzag, 4);
    EXPECT_NE(GetPixel(c.dc(), 0, 0), RGB(10, 20, 30));
    Polyline(c.dc(), zigzag, 4);
    EXPECT_EQ(c.Picture(RGB(10, 20, 30)), Picture(8, "########"));
}

// Control points a file put two thousand million units apart: the curve is
// flattened into a bounded number of steps and still crosses its row.
TEST_F(ShapeTest, BezierWithControlPointsAcrossThe32BitRangeTracesItsRow) {
    Canvas c(8, 3);
    c.Clear(kWhite);
    // The curve swings far out to the right, then returns to 7 from the far left. The final
    // approach leaves out its end pixel, but x 7 was already painted on the way out, so the row is
    // full.
    const POINT controls[] = {{0, 1}, {INT_MAX, 1}, {INT_MIN, 1}, {7, 1}};
    ASSERT_TRUE(PolyBezier(c.dc(), controls, 4));
    EXPECT_EQ(c.Picture(kBlack), (Picture{"........", "########", "........"}));
}

// Corner sizes as large as 32 bits go are larger than any box: the corners
// meet and the box is drawn as its ellipse.
TEST_F(ShapeTest, RoundRectWithTheLargestCornersIsItsEllipse) {
    Canvas ellipse(9, 7), rounded(9, 7);
    for (Canvas* c : {&ellipse, &rounded}) {
        c->Clear(kWhite);
        SelectRedBrush(c->dc());
    }
    Ellipse(ellipse.dc(), 0, 0, 9, 7);
    // INT_MIN has no positive counterpart in an int, so simply negating the corner size would
    // overflow.
    for (int corner : {INT_MAX, INT_MIN}) {
        ASSERT_TRUE(RoundRect(rounded.dc(), 0, 0, 9, 7, corner, corner));
        EXPECT_EQ(rounded.Picture(kBlack), ellipse.Picture(kBlack)) << corner;
        EXPECT_EQ(rounded.Picture(kRed), ellipse.Picture(kRed)) << corner;
    }
}

TEST_F(ShapeTest, RectangleOutlineLiesInsideTheBoxAndTheBrushFillsTheRest) {
    Canvas c(6, 5);
    c.Clear(kWhite);
    SelectRedBrush(c.dc());
    Rectangle(c.dc(), 1, 1, 5, 4);
    EXPECT_EQ(c.Picture(kBlack), (Picture{"......", ".####.", ".#..#.", ".####.", "......"}));
    EXPECT_EQ(c.Picture(kRed), (Picture{"......", "......", "..##..", "......", "......"}));
}

TEST_F(ShapeTest, RectangleWithNullPenFillsOnePixelLess) {
    Canvas c(6, 5);
    c.Clear(kWhite);
    SelectRedBrush(c.dc());
    SelectObject(c.dc(), GetStockObject(NULL_PEN));
    // The same box with a pen covers columns 1 to 4 and rows 1 to 3. The null pen paints nothing,
    // yet the last column and row are still left out, so the fill takes columns 1 to 3 and rows 1
    // and 2.
    Rectangle(c.dc(), 1, 1, 5, 4);
    EXPECT_EQ(c.Picture(kRed), (Picture{"......", ".###..", ".###..", "......", "......"}));
}

TEST_F(ShapeTest, WidePensCentreOnTheEdgeUnlessInsideFrame) {
    struct Case {
        int style;
        Picture expected;
    } cases[] = {
        {PS_INSIDEFRAME, {"........", "........", "..####..", "..####..", "..####..", "..####..", "........", "........"}},
        {PS_SOLID, {"........", ".#####..", ".#####..", ".##.##..", ".#####..", ".#####..", "........", "........"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.style);
        Canvas c(8, 8);
        c.Clear(kWhite);
        HPEN pen = CreatePen(k.style, 2, kBlack);
        HGDIOBJ old = SelectObject(c.dc(), pen);
        SelectObject(c.dc(), GetStockObject(NULL_BRUSH));
        // The box holds pixels 2 to 5 each way. An inside frame two pixels thick fills it
        // completely. Centred, the left edge covers columns 1 and 2 and the right edge columns 4
        // and 5, and the rows do likewise, which leaves a hole at (3, 3).
        Rectangle(c.dc(), 2, 2, 6, 6);
        EXPECT_EQ(c.Picture(kBlack), k.expected);
        SelectObject(c.dc(), old);
        DeleteObject(pen);
    }
}

TEST_F(ShapeTest, EllipseTouchesEveryEdgeOfItsBoxAndIsSymmetric) {
    for (auto [w, h] : {std::pair{9, 7}, {10, 6}, {16, 16}, {3, 11}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        Canvas c(w + 4, h + 4);
        c.Clear(kWhite);
        SelectRedBrush(c.dc());
        Ellipse(c.dc(), 2, 2, 2 + w, 2 + h);
        // Asking for white makes '#' an untouched pixel, so '.' stands for outline and fill
        // together.
        Picture drawn = c.Picture(kWhite);
        int left = 100, right = -1, top = 100, bottom = -1;
        for (int y = 0; y < h + 4; ++y)
            for (int x = 0; x < w + 4; ++x)
                if (drawn[size_t(y)][size_t(x)] == '.') {
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                    // Mirror images across both axes of the box.
                    EXPECT_EQ(drawn[size_t(y)][size_t(2 + w - 1 - (x - 2))], '.');
                    EXPECT_EQ(drawn[size_t(2 + h - 1 - (y - 2))][size_t(x)], '.');
                }
        EXPECT_EQ(left, 2);
        EXPECT_EQ(right, 2 + w - 1);
        EXPECT_EQ(top, 2);
        EXPECT_EQ(bottom, 2 + h - 1);
        EXPECT_EQ(GetPixel(c.dc(), 2, 2), kWhite);  // corners stay out
        EXPECT_EQ(GetPixel(c.dc(), 2 + w / 2, 2), kBlack);
        if (w > 4 && h > 4) {
            EXPECT_EQ(GetPixel(c.dc(), 2 + w / 2, 2 + h / 2), kRed);
        }
    }
}

TEST_F(ShapeTest, StarFillsItsCentreOnlyWhenWinding) {
    const POINT star[] = {{10, 0}, {16, 19}, {0, 7}, {20, 7}, {4, 19}};
    struct Case {
        int mode;
        COLORREF centre;
    } cases[] = {{ALTERNATE, kWhite}, {WINDING, kRed}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.mode);
        Canvas c(21, 21);
        c.Clear(kWhite);
        SelectRedBrush(c.dc());
        SelectObject(c.dc(), GetStockObject(NULL_PEN));
        SetPolyFillMode(c.dc(), k.mode);
        Polygon(c.dc(), star, 5);
        // To the right of (10, 10) the star has two sides, at about x 13.2 and 16, both heading
        // down. The winding number is 2, which is even, so ALTERNATE leaves the centre empty, and
        // not zero, so WINDING fills it.
        EXPECT_EQ(GetPixel(c.dc(), 10, 10), k.centre);
        EXPECT_EQ(GetPixel(c.dc(), 10, 3), kRed);   // a point of the star
        EXPECT_EQ(GetPixel(c.dc(), 1, 18), kWhite);  // outside
    }
}

TEST_F(ShapeTest, PolygonFillsPixelCentresWithTopLeftRule) {
    Canvas c(6, 6);
    c.Clear(kWhite);
    SelectRedBrush(c.dc());
    SelectObject(c.dc(), GetStockObject(NULL_PEN));
    const POINT square[] = {{1, 1}, {5, 1}, {5, 4}, {1, 4}};
    // These are the corners of the null-pen rectangle above, but a polygon fills one more column
    // and row. Its left and top edges belong to it and its right and bottom edges do not, giving
    // columns 1 to 4 and rows 1 to 3.
    Polygon(c.dc(), square, 4);
    EXPECT_EQ(c.Picture(kRed), (Picture{"......", ".####.", ".####.", ".####.", "......", "......"}));
}

TEST_F(ShapeTest, PieCoversTheCounterClockwiseSectorFromStartToEnd) {
    Canvas c(21, 21);
    c.Clear(kWhite);
    SelectRedBrush(c.dc());
    Pie(c.dc(), 0, 0, 21, 21, 21, 10, 10, 0);  // from the right radial up to the top one
    EXPECT_EQ(GetPixel(c.dc(), 15, 5), kRed);
    EXPECT_EQ(GetPixel(c.dc(), 5, 5), kWhite);
    EXPECT_EQ(GetPixel(c.dc(), 15, 15), kWhite);
    EXPECT_EQ(GetPixel(c.dc(), 10, 0), kBlack);   // the arc meets the top radial
    EXPECT_EQ(GetPixel(c.dc(), 14, 10), kBlack);  // the radial to the start
}

TEST_F(ShapeTest, ChordCutsTheEllipseAlongTheLineBetweenItsEnds) {
    Canvas c(21, 21);
    c.Clear(kWhite);
    SelectRedBrush(c.dc());
    SelectObject(c.dc(), GetStockObject(NULL_PEN));
    Chord(c.dc(), 0, 0, 21, 21, 20, 10, 0, 10);  // right radial round through the top to the left
    EXPECT_EQ(GetPixel(c.dc(), 10, 3), kRed);
    EXPECT_EQ(GetPixel(c.dc(), 10, 15), kWhite);
}

TEST_F(ShapeTest, ClippingLimitsEveryWrite) {
    Canvas c(8, 4);
    c.Clear(kWhite);
    HRGN a = CreateRectRgn(0, 0, 2, 4);
    HRGN b = CreateRectRgn(5, 1, 8, 3);
    // The union is columns 0 and 1 at full height plus columns 5 to 7 on rows 1 and 2, from which
    // column 6 is later excluded. CombineRgn may write its result into one of its sources.
    ASSERT_EQ(CombineRgn(a, a, b, RGN_OR), COMPLEXREGION);
    EXPECT_EQ(SelectClipRgn(c.dc(), a), COMPLEXREGION);
    EXPECT_EQ(ExcludeClipRect(c.dc(), 6, 0, 7, 4), COMPLEXREGION);
    RECT box;
    GetClipBox(c.dc(), &box);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.right, 8);
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    RECT all{0, 0, 8, 4};
    FillRect(c.dc(), &all, black);
    EXPECT_EQ(c.Picture(kBlack), (Picture{"##......", "##...#.#", "##...#.#", "##......"}));
    // A null region removes the clipping, so the next fill reaches the whole canvas. SelectClipRgn
    // works on a copy, so both regions still have to be deleted here.
    SelectClipRgn(c.dc(), nullptr);
    FillRect(c.dc(), &all, black);
    EXPECT_EQ(c.Picture(kBlack), Picture(4, "########"));
    DeleteObject(a);
    DeleteObject(b);
}

// Coordinates from files can be far outside any bitmap: only what can be
// seen is drawn, and drawing it costs what the bitmap costs.
TEST_F(ShapeTest, HugeShapesDrawTheirVisiblePart) {
    Canvas c(8, 4);
    c.Clear(kWhite);
    SelectRedBrush(c.dc());
    SelectObject(c.dc(), GetStockObject(NULL_PEN));
    // From -huge to huge is 4000000000, more than a 32-bit int holds. The canvas lies near the
    // middle of these boxes, so the fill has to cover it completely.
    const int huge = 2000000000;
    EXPECT_TRUE(Ellipse(c.dc(), -huge, -huge, huge, huge));
    EXPECT_EQ(c.Picture(kRed), Picture(4, "########"));
    c.Clear(kWhite);
    EXPECT_TRUE(RoundRect(c.dc(), -huge, -huge, huge, huge, 16, 16));
    EXPECT_EQ(c.Picture(kRed), Picture(4, "########"));

    c.Clear(kWhite);
    SelectObject(c.dc(), GetStockObject(BLACK_PEN));
    MoveToEx(c.dc(), -huge, 1, nullptr);
    EXPECT_TRUE(LineTo(c.dc(), huge, 1));
    MoveToEx(c.dc(), 6, huge, nullptr);
    EXPECT_TRUE(LineTo(c.dc(), 6, -huge));
    EXPECT_EQ(c.Picture(kBlack), (Picture{"......#.", "########", "......#.", "......#."}));
}

TEST_F(ShapeTest, AnisotropicMappingScalesAndMovesShapes) {
    Canvas c(8, 8);
    c.Clear(kWhite);
    SetMapMode(c.dc(), MM_ANISOTROPIC);
    // A logical unit is 20 / 10 = 2 pixels wide and 40 / 10 = 4 high. Point (3, 1) therefore maps
    // to x 1 + (3 - 1) * 2 = 5 and y 1 * 4 = 4, and DPtoLP leads back.
    SetWindowExtEx(c.dc(), 10, 10, nullptr);
    SetViewportExtEx(c.dc(), 20, 40, nullptr);
    SetWindowOrgEx(c.dc(), 1, 0, nullptr);
    SetViewportOrgEx(c.dc(), 1, 0, nullptr);
    RECT r{1, 0, 3, 1};  // device x 1 + (1-1)*2 .. 1 + (3-1)*2, y 0 .. 4
    FillRect(c.dc(), &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    POINT p{3, 1};
    LPtoDP(c.dc(), &p, 1);
    EXPECT_EQ(p.x, 5);
    EXPECT_EQ(p.y, 4);
    DPtoLP(c.dc(), &p, 1);
    EXPECT_EQ(p.x, 3);
    EXPECT_EQ(p.y, 1);
    SetMapMode(c.dc(), MM_TEXT);  // read back in device pixels
    SetWindowOrgEx(c.dc(), 0, 0, nullptr);
    SetViewportOrgEx(c.dc(), 0, 0, nullptr);
    EXPECT_EQ(c.Picture(kBlack), (Picture{".####...", ".####...", ".####...", ".####...", "........", "........",
                                          "........", "........"}));
}

TEST_F(ShapeTest, RotatedWorldTransformTurnsRectanglesIntoPolygons) {
    Canvas c(20, 20);
    c.Clear(kWhite);
    SelectRedBrush(c.dc());
    SelectObject(c.dc(), GetStockObject(NULL_PEN));
    // SetWorldTransform fails unless the DC is in advanced mode, so this has to come first. The
    // call returns the mode it replaces.
    ASSERT_EQ(SetGraphicsMode(c.dc(), GM_ADVANCED), GM_COMPATIBLE);
    XFORM quarterTurn{0, 1, -1, 0, 15, 2};  // (x, y) -> (15 - y, 2 + x)
    ASSERT_TRUE(SetWorldTransform(c.dc(), &quarterTurn));
    Rectangle(c.dc(), 0, 0, 10, 4);  // lands on x 11..15, y 2..12
    // Left in place, the transform would also turn the coordinates given to GetPixel.
    ModifyWorldTransform(c.dc(), nullptr, MWT_IDENTITY);
    EXPECT_EQ(GetPixel(c.dc(), 12, 6), kRed);
    EXPECT_EQ(GetPixel(c.dc(), 5, 3), kWhite);
    EXPECT_EQ(GetPixel(c.dc(), 12, 14), kWhite);

    // A reversed box of file coordinates must not overflow the ellipse's step count.
    ASSERT_TRUE(SetWorldTransform(c.dc(), &quarterTurn));
    EXPECT_TRUE(Ellipse(c.dc(), 2000000000, 2000000000, -2000000000, -2000000000));
}

TEST_F(ShapeTest, StrokeAndFillPathDrawsTheRecordedFigure) {
    Canvas c(10, 10);
    c.Clear(kWhite);
    SelectRedBrush(c.dc());
    BeginPath(c.dc());
    MoveToEx(c.dc(), 1, 1, nullptr);
    LineTo(c.dc(), 8, 1);
    LineTo(c.dc(), 8, 8);
    LineTo(c.dc(), 1, 8);
    // Joins (1, 8) back to the start (1, 1) as the fourth side, recorded like the others and not
    // yet drawn.
    CloseFigure(c.dc());
    EXPECT_EQ(GetPixel(c.dc(), 1, 1), kWhite);  // nothing drawn while recording
    EndPath(c.dc());
    ASSERT_TRUE(StrokeAndFillPath(c.dc()));
    EXPECT_EQ(GetPixel(c.dc(), 1, 1), kBlack);
    EXPECT_EQ(GetPixel(c.dc(), 1, 8), kBlack);
    EXPECT_EQ(GetPixel(c.dc(), 4, 4), kRed);
    EXPECT_EQ(GetPixel(c.dc(), 9, 9), kWhite);
    EXPECT_FALSE(FillPath(c.dc()));  // the path is used up
}

}  // namespace
