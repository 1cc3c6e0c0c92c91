// Styled one-pixel pens (dashes, dots, user styles) and the arc direction,
// on a 32-bit DIB section.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "GdiTestSupport.h"

using gdi_test::Canvas;
using Picture = std::vector<std::string>;

namespace {

// Draws lines and outlines with styled pens on small canvases and compares the pixels with text
// pictures of '#' and '.'. Runs and Repeat build the expected rows, Picture and Row read back the
// pixels of one colour, and ScopedPen keeps the pen selected in between. The later tests set the
// arc direction and look at which half, which fill or which order of dots results. Background
// mode, mapping and direction are state of the device context, so they are set before the drawing
// call they should affect.
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);

// '#' for `on` pixels, '.' for `off` ones, alternating from `on`.
std::string Runs(std::initializer_list<int> lengths) {
    std::string out;
    bool on = true;
    // The character flips after each length, so a leading 0 starts the row with '.': Runs({0, 18,
    // 6, 6}) is 18 dots, 6 hashes and 6 dots.
    for (int n : lengths) out += std::string(size_t(n), on ? '#' : '.'), on = !on;
    return out;
}

// Selects a pen for the lifetime of the object.
class ScopedPen {
public:
    // Takes ownership of the pen. Declare it after the canvas whose DC it uses, so that it is
    // destroyed first, while that DC still exists.
    ScopedPen(HDC dc, HPEN pen) : dc_(dc), pen_(pen), old_(SelectObject(dc, pen)) {}
    ~ScopedPen() {
        // The old pen goes back first, because GDI does not delete a pen that is still selected
        // into a device context.
        SelectObject(dc_, old_);
        DeleteObject(pen_);
    }
    HPEN get() const { return pen_; }

private:
    HDC dc_;
    HPEN pen_;
    HGDIOBJ old_;
};

// Cosmetic pens must have width 1. Run lengths go with PS_USERSTYLE; for other styles ExtCreatePen
// wants a count of 0 and a null array, which the empty default gives. The caller has to delete the
// pen.
HPEN CosmeticPen(DWORD style, std::vector<DWORD> user = {}) {
    LOGBRUSH brush{BS_SOLID, kBlack, 0};
    return ExtCreatePen(PS_COSMETIC | style, 1, &brush, DWORD(user.size()), user.empty() ? nullptr : user.data());
}

std::string Repeat(const std::string& part, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += part;
    return out;
}

std::string Row(const Canvas& c, int y, COLORREF ink) { return c.Picture(ink)[size_t(y)]; }

TEST(PenStyleTest, EachStyleHasItsRunsOnAHorizontalLine) {
    struct Case {
        const char* name;
        std::function<HPEN()> make;
        // The patterns fit a whole number of times into 48. {2, 1, 5} adds up to 8 but repeats
        // after 16, once dashes and gaps have swapped and swapped back, and 3 * 16 = 48.
        std::string row;  // 48 pixels
    } cases[] = {
        {"solid", [] { return CreatePen(PS_SOLID, 1, kBlack); }, Runs({48})},
        {"dash", [] { return CreatePen(PS_DASH, 1, kBlack); }, Runs({18, 6, 18, 6})},
        {"dot", [] { return CreatePen(PS_DOT, 0, kBlack); }, Repeat(Runs({3, 3}), 8)},
        {"dash dot", [] { return CreatePen(PS_DASHDOT, 1, kBlack); }, Repeat(Runs({9, 6, 3, 6}), 2)},
        {"dash dot dot", [] { return CreatePen(PS_DASHDOTDOT, 1, kBlack); }, Repeat(Runs({9, 3, 3, 3, 3, 3}), 2)},
        {"cosmetic dash", [] { return CosmeticPen(PS_DASH); }, Runs({18, 6, 18, 6})},
        {"alternate", [] { return CosmeticPen(PS_ALTERNATE); }, Repeat("#.", 24)},
        // An odd count swaps dashes and gaps each time round.
        {"user 2 1 5", [] { return CosmeticPen(PS_USERSTYLE, {2, 1, 5}); }, Repeat(Runs({2, 1, 5, 2, 1, 5}), 3)},
        {"user 4 2", [] { return CosmeticPen(PS_USERSTYLE, {4, 2}); }, Repeat(Runs({4, 2}), 8)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Canvas c(50, 3);
        c.Clear(kWhite);
        SetBkMode(c.dc(), TRANSPARENT);
        ScopedPen pen(c.dc(), k.make());
        ASSERT_NE(pen.get(), nullptr);
        MoveToEx(c.dc(), 0, 1, nullptr);
        // LineTo leaves out its end point, so x 0 to 47 are drawn and columns 48 and 49 give the
        // two dots added to the expected row.
        LineTo(c.dc(), 48, 1);
        EXPECT_EQ(Row(c, 1, kBlack), k.row + "..");
        EXPECT_EQ(Row(c, 0, kWhite), std::string(50, '#'));
    }
}

TEST(PenStyleTest, UserStylesHoldAtMostSixteenEntries) {
    std::vector<DWORD> sixteen(16, 2), seventeen(17, 2);
    HPEN pen = CosmeticPen(PS_USERSTYLE, sixteen);
    EXPECT_NE(pen, nullptr);
    DeleteObject(pen);
    EXPECT_EQ(CosmeticPen(PS_USERSTYLE, seventeen), nullptr);
}

TEST(PenStyleTest, GapsTakeTheBackgroundColourOnlyWhenOpaque) {
    for (int mode : {OPAQUE, TRANSPARENT}) {
        SCOPED_TRACE(mode == OPAQUE ? "opaque" : "transparent");
        Canvas c(30, 1);
        c.Clear(kGreen);
        SetBkColor(c.dc(), kRed);
        SetBkMode(c.dc(), mode);
        ScopedPen pen(c.dc(), CreatePen(PS_DASH, 1, kBlack));
        MoveToEx(c.dc(), 0, 0, nullptr);
        LineTo(c.dc(), 28, 0);
        // The 28 drawn pixels are a dash of 18, a gap of 6 and 4 of the next dash; the last 2
        // columns lie past the line.
        EXPECT_EQ(Row(c, 0, kBlack), Runs({18, 6, 4, 2}));
        EXPECT_EQ(Row(c, 0, kRed), mode == OPAQUE ? Runs({0, 18, 6, 6}) : std::string(30, '.'));
        EXPECT_EQ(Row(c, 0, kGreen), mode == OPAQUE ? Runs({0, 28, 2}) : Runs({0, 18, 6, 4, 2}));
    }
}

TEST(PenStyleTest, XorDashesAndOpaqueGapsTwiceRestoreTheImage) {
    Canvas c(40, 12);
    c.Clear(RGB(10, 20, 30));
    // The raster operation applies to opaque gaps as well as dashes, and OPAQUE is the default
    // mode of a DC. Polyline starts the pattern afresh at its first point, so the second pass puts
    // the same colours on the same pixels and undoes the first.
    SetROP2(c.dc(), R2_XORPEN);
    SetBkColor(c.dc(), RGB(200, 100, 50));
    ScopedPen pen(c.dc(), CreatePen(PS_DASHDOT, 1, kWhite));
    POINT zigzag[] = {{0, 0}, {39, 5}, {1, 11}, {30, 10}};
    Polyline(c.dc(), zigzag, 4);
    // The first pixel is in a dash and becomes (245, 235, 225). Without this check the final
    // comparison would also pass if nothing were drawn.
    EXPECT_NE(GetPixel(c.dc(), 0, 0), RGB(10, 20, 30));
    Polyline(c.dc(), zigzag, 4);
    EXPECT_EQ(c.Picture(RGB(10, 20, 30)), Picture(12, std::string(40, '#')));
}

TEST(PenStyleTest, ThePatternRunsOnRoundAPolylineCorner) {
    Canvas c(12, 12);
    c.Clear(kWhite);
    SetBkMode(c.dc(), TRANSPARENT);
    ScopedPen pen(c.dc(), CreatePen(PS_DOT, 1, kBlack));
    POINT corner[] = {{0, 1}, {10, 1}, {10, 11}};
    // The corner (10, 1) is pixel 10 counted from 0, inside the gap of pixels 9 to 11. The next
    // dot is therefore pixels 12 to 14 on rows 3 to 5, and the last is pixels 18 and 19 on rows 9
    // and 10. A restart at the corner would blacken rows 1 to 3 instead.
    Polyline(c.dc(), corner, 3);
    // Ten pixels across (0..9), then the column from the corner at 10.
    EXPECT_EQ(c.Picture(kBlack), (Picture{"............", "###...###...", "............", "..........#.",
                                          "..........#.", "..........#.", "............", "............",
                                          "............", "..........#.", "..........#.", "............"}));
}

TEST(PenStyleTest, ClippingCutsThePatternWithoutShiftingIt) {
    auto draw = [](Canvas& c, bool clipped) {
        c.Clear(kWhite);
        SetBkMode(c.dc(), TRANSPARENT);
        // Counted from the line's start at x -7, one long dash covers x 17 to 25, so the clip edge
        // at 23 cuts it and leaves 3 pixels. A pattern restarted at the edge would show a full
        // dash of 9.
        if (clipped) IntersectClipRect(c.dc(), 23, 0, 60, 10);
        ScopedPen pen(c.dc(), CreatePen(PS_DASHDOTDOT, 1, kBlack));
        POINT line[] = {{-7, 2}, {55, 9}};
        Polyline(c.dc(), line, 2);
    };
    Canvas whole(60, 10), cut(60, 10);
    draw(whole, false);
    draw(cut, true);
    Picture expected = whole.Picture(kBlack);
    for (std::string& row : expected) row.replace(0, 23, std::string(23, '.'));
    EXPECT_EQ(cut.Picture(kBlack), expected);
}

TEST(PenStyleTest, APenWiderThanOnePixelDrawsSolid) {
    Canvas c(30, 6);
    c.Clear(kWhite);
    ScopedPen pen(c.dc(), CreatePen(PS_DASH, 2, kBlack));
    LOGPEN made{};
    ASSERT_EQ(GetObject(pen.get(), sizeof made, &made), int(sizeof made));
    // CreatePen makes a dashed style wider than one pixel solid, and GetObject reports the style
    // the pen ended up with.
    EXPECT_EQ(made.lopnStyle, UINT(PS_SOLID));
    MoveToEx(c.dc(), 2, 3, nullptr);
    LineTo(c.dc(), 27, 3);
    for (int x = 2; x < 27; ++x) EXPECT_EQ(GetPixel(c.dc(), x, 3), kBlack) << x;
}

// From the middle of the right side, counter-clockwise on screen: up the
// right side, along the top to the left, down, and back along the bottom.
TEST(PenStyleTest, RectangleOutlineIsDottedFromItsThreeOClockPoint) {
    Canvas c(10, 7);
    c.Clear(kWhite);
    SetBkMode(c.dc(), TRANSPARENT);
    SelectObject(c.dc(), GetStockObject(NULL_BRUSH));
    ScopedPen pen(c.dc(), CreatePen(PS_DOT, 1, kBlack));
    // The outline has 30 pixels, five whole periods. The first dot is (9, 3) up to (9, 1), and the
    // first gap turns the corner from (9, 0) to (7, 0). The last gap, (9, 6) up to (9, 4), ends
    // just below the start.
    Rectangle(c.dc(), 0, 0, 10, 7);
    EXPECT_EQ(c.Picture(kBlack), (Picture{"#...###...", "#........#", "#........#", ".........#", "..........",
                                          "..........", "###...###."}));
}

// Each outline drawn dashed with opaque gaps covers exactly the pixels of
// its solid outline, with both dashes and gaps along it.
TEST(PenStyleTest, DashedOutlinesCoverTheSolidOutlineOfEveryShape) {
    const POINT star[] = {{20, 2}, {36, 36}, {2, 14}, {38, 14}, {4, 36}};
    const POINT curve[] = {{2, 38}, {2, 2}, {38, 2}, {38, 38}};
    struct Case {
        const char* name;
        std::function<void(HDC)> draw;
    } cases[] = {
        {"rectangle", [](HDC dc) { Rectangle(dc, 3, 5, 37, 33); }},
        {"ellipse", [](HDC dc) { Ellipse(dc, 2, 4, 38, 35); }},
        {"round rect", [](HDC dc) { RoundRect(dc, 2, 3, 38, 37, 14, 10); }},
        {"arc", [](HDC dc) { Arc(dc, 2, 2, 38, 38, 38, 30, 0, 2); }},
        {"chord", [](HDC dc) { Chord(dc, 2, 2, 38, 38, 38, 30, 0, 2); }},
        {"pie", [](HDC dc) { Pie(dc, 2, 2, 38, 38, 38, 30, 0, 2); }},
        {"polygon", [&](HDC dc) { Polygon(dc, star, 5); }},
        {"bezier", [&](HDC dc) { PolyBezier(dc, curve, 4); }},
        {"path", [&](HDC dc) {
             BeginPath(dc);
             Polygon(dc, star, 5);
             EndPath(dc);
             StrokePath(dc);
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Canvas solid(40, 40), dashed(40, 40);
        for (Canvas* c : {&solid, &dashed}) {
            c->Clear(kWhite);
            // Gaps come out in this red, which tells them from untouched white; no SetBkMode is
            // needed, as OPAQUE is the default.
            SetBkColor(c->dc(), kRed);
            SelectObject(c->dc(), GetStockObject(NULL_BRUSH));
        }
        k.draw(solid.dc());
        {
            ScopedPen pen(dashed.dc(), CreatePen(PS_DASH, 1, kBlack));
            k.draw(dashed.dc());
        }
        EXPECT_EQ(dashed.Picture(kWhite), solid.Picture(kWhite));
        int dashes = 0, gaps = 0;
        for (const std::string& row : dashed.Picture(kBlack))
            for (char p : row) dashes += p == '#';
        for (const std::string& row : dashed.Picture(kRed))
            for (char p : row) gaps += p == '#';
        // The rectangle is 34 by 28 pixels with an outline of 120, so 90 are dashes and 30 gaps.
        // Asking for more than 2 to 1 instead of exactly 3 to 1 leaves room for outlines that stop
        // inside a pattern or cross themselves.
        EXPECT_GT(dashes, 2 * gaps);  // 18 on for 6 off
        EXPECT_GT(gaps, 0);
    }
}

TEST(PenStyleTest, ArcDirectionIsSavedWithTheDc) {
    Canvas c(4, 4);
    EXPECT_EQ(GetArcDirection(c.dc()), AD_COUNTERCLOCKWISE);
    EXPECT_EQ(SetArcDirection(c.dc(), AD_CLOCKWISE), AD_COUNTERCLOCKWISE);
    EXPECT_EQ(SetArcDirection(c.dc(), 3), 0);
    EXPECT_EQ(GetArcDirection(c.dc()), AD_CLOCKWISE);
    int saved = SaveDC(c.dc());
    SetArcDirection(c.dc(), AD_COUNTERCLOCKWISE);
    EXPECT_TRUE(RestoreDC(c.dc(), saved));
    EXPECT_EQ(GetArcDirection(c.dc()), AD_CLOCKWISE);
    EXPECT_EQ(GetArcDirection(nullptr), 0);
}

// From 3 o'clock to 9 o'clock: the top half counter-clockwise, the bottom
// half clockwise; a map that turns y over turns the direction over too.
TEST(PenStyleTest, ArcDirectionChoosesTheHalfOfTheEllipse) {
    struct Case {
        const char* name;
        int direction;
        bool flipY;
        bool top;  // the half drawn
    } cases[] = {
        {"counter-clockwise", AD_COUNTERCLOCKWISE, false, true},
        {"clockwise", AD_CLOCKWISE, false, false},
        {"counter-clockwise, y up", AD_COUNTERCLOCKWISE, true, false},
        {"clockwise, y up", AD_CLOCKWISE, true, true},
    };
    enum Shape { kArc, kPie, kArcPath };
    for (const Case& k : cases)
        for (Shape shape : {kArc, kPie, kArcPath}) {
            SCOPED_TRACE(testing::Message() << k.name << ", shape " << shape);
            Canvas c(21, 21);
            c.Clear(kWhite);
            HBRUSH red = CreateSolidBrush(kRed);
            HGDIOBJ oldBrush = SelectObject(c.dc(), red);
            // The box covers device rows 0 to 20. With y turned over, its edges 0 and 21 become
            // logical 20 and -1, while the centre row 10 maps to itself, so the radials stay the
            // same.
            int top = 0, bottom = 21, centreY = 10;
            if (k.flipY) {
                // Logical y = 20 - device y.
                SetMapMode(c.dc(), MM_ANISOTROPIC);
                // The extents count because the anisotropic mode is already set; MM_TEXT ignores
                // them. Their ratio turns y over, and the origin puts logical 0 on device row 20.
                SetWindowExtEx(c.dc(), 1, -1, nullptr);
                SetViewportExtEx(c.dc(), 1, 1, nullptr);
                SetViewportOrgEx(c.dc(), 0, 20, nullptr);
                top = 20, bottom = -1;
            }
            SetArcDirection(c.dc(), k.direction);
            if (shape == kArc) Arc(c.dc(), 0, top, 21, bottom, 20, centreY, 0, centreY);
            if (shape == kPie) Pie(c.dc(), 0, top, 21, bottom, 20, centreY, 0, centreY);
            if (shape == kArcPath) {
                BeginPath(c.dc());
                Arc(c.dc(), 0, top, 21, bottom, 20, centreY, 0, centreY);
                EndPath(c.dc());
                StrokePath(c.dc());
            }
            // Pixels are read in device coordinates.
            SetMapMode(c.dc(), MM_TEXT);
            // Changing the map mode leaves the viewport origin alone, so the offset of 20 is
            // removed separately before GetPixel, which takes logical coordinates.
            SetViewportOrgEx(c.dc(), 0, 0, nullptr);
            const int drawnRow = k.top ? 0 : 20, emptyRow = k.top ? 20 : 0;
            EXPECT_EQ(GetPixel(c.dc(), 10, drawnRow), kBlack);
            EXPECT_EQ(GetPixel(c.dc(), 10, emptyRow), kWhite);
            if (shape == kPie) {
                EXPECT_EQ(GetPixel(c.dc(), 10, k.top ? 5 : 15), kRed);
                EXPECT_EQ(GetPixel(c.dc(), 10, k.top ? 15 : 5), kWhite);
            }
            SelectObject(c.dc(), oldBrush);
            DeleteObject(red);
        }
}

TEST(PenStyleTest, ArcToRunsFromTheStartRadialToTheEndRadialEitherWay) {
    for (int direction : {AD_COUNTERCLOCKWISE, AD_CLOCKWISE}) {
        SCOPED_TRACE(direction);
        Canvas c(21, 21);
        c.Clear(kWhite);
        SetArcDirection(c.dc(), direction);
        MoveToEx(c.dc(), 20, 10, nullptr);
        // ArcTo first draws a line from the current position to the start of the arc, which adds
        // nothing here as both are (20, 10). It then moves the position to the arc's end, the same
        // point for both directions.
        ArcTo(c.dc(), 0, 0, 21, 21, 20, 10, 0, 10);
        POINT at{};
        GetCurrentPositionEx(c.dc(), &at);
        EXPECT_EQ(at.x, 0);
        EXPECT_EQ(at.y, 10);
        EXPECT_EQ(GetPixel(c.dc(), 10, direction == AD_CLOCKWISE ? 20 : 0), kBlack);
    }
}

// Nested figures of one direction fill as one under WINDING; of opposite
// directions the inner one is a hole.
TEST(PenStyleTest, ArcDirectionOrientsTheFiguresOfPaths) {
    using Draw = BOOL (*)(HDC, int, int, int, int);
    const std::pair<const char*, Draw> shapes[] = {{"rectangle", Rectangle}, {"ellipse", Ellipse}};
    for (auto [name, draw] : shapes)
        for (bool opposite : {false, true}) {
            SCOPED_TRACE(testing::Message() << name << (opposite ? ", opposite" : ", same"));
            Canvas c(24, 24);
            c.Clear(kWhite);
            HBRUSH red = CreateSolidBrush(kRed);
            HGDIOBJ oldBrush = SelectObject(c.dc(), red);
            SetPolyFillMode(c.dc(), WINDING);
            BeginPath(c.dc());
            draw(c.dc(), 0, 0, 24, 24);
            if (opposite) SetArcDirection(c.dc(), AD_CLOCKWISE);
            draw(c.dc(), 8, 8, 16, 16);
            EndPath(c.dc());
            FillPath(c.dc());
            // Where the figures overlap, equal directions wind 1 + 1 = 2 times and fill, while
            // opposite ones give 1 - 1 = 0 and leave a hole. (12, 4) is inside the outer figure
            // alone and is filled either way.
            EXPECT_EQ(GetPixel(c.dc(), 12, 12), opposite ? kWhite : kRed);
            EXPECT_EQ(GetPixel(c.dc(), 12, 4), kRed);
            SelectObject(c.dc(), oldBrush);
            DeleteObject(red);
        }
}

// Clockwise, the dotted rectangle starts at the same pixel and runs down
// the right side first.
TEST(PenStyleTest, ClockwiseOutlinesRunTheOtherWay) {
    Canvas c(10, 7);
    c.Clear(kWhite);
    SetBkMode(c.dc(), TRANSPARENT);
    SetArcDirection(c.dc(), AD_CLOCKWISE);
    SelectObject(c.dc(), GetStockObject(NULL_BRUSH));
    ScopedPen pen(c.dc(), CreatePen(PS_DOT, 1, kBlack));
    // The first dot is (9, 3) down to (9, 5) and the last gap (9, 0) to (9, 2). Row 3 is the
    // middle of 7, so the picture is the counter-clockwise one with its rows in reverse order.
    Rectangle(c.dc(), 0, 0, 10, 7);
    EXPECT_EQ(c.Picture(kBlack), (Picture{"###...###.", "..........", "..........", ".........#", "#........#",
                                          "#........#", "#...###..."}));
}

}  // namespace
