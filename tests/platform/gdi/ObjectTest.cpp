// DC state and objects: fresh defaults, selection, deletion, saved states,
// palettes and regions.
#include <gtest/gtest.h>

#include "GdiTestSupport.h"

namespace {

TEST(ObjectTest, FreshMemoryDcHasTheDefaults) {
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_TRUE(dc);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PAL), GetStockObject(DEFAULT_PALETTE));
    EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
    EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    EXPECT_EQ(GetROP2(dc), R2_COPYPEN);
    EXPECT_EQ(GetMapMode(dc), MM_TEXT);
    // The setter returns the previous mode, so this reads the default while changing it; nothing
    // is drawn afterwards.
    EXPECT_EQ(SetPolyFillMode(dc, WINDING), ALTERNATE);
    EXPECT_EQ(GetTextAlign(dc), TA_TOP | TA_LEFT);
    EXPECT_EQ(GetStretchBltMode(dc), BLACKONWHITE);
    EXPECT_EQ(GetObjectType(reinterpret_cast<HGDIOBJ>(dc)), OBJ_MEMDC);
    // The 1x1 monochrome bitmap.
    BITMAP bm;
    // GetObject returns the number of bytes it stored, so the full size shows that the structure
    // was filled.
    ASSERT_EQ(GetObject(GetCurrentObject(dc, OBJ_BITMAP), sizeof bm, &bm), int(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 1);
    EXPECT_EQ(bm.bmHeight, 1);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96);
    // A bitmap compatible with it is monochrome too.
    HBITMAP mono = CreateCompatibleBitmap(dc, 4, 4);
    GetObject(mono, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    DeleteObject(mono);
    DeleteDC(dc);
}

TEST(ObjectTest, SelectionReturnsThePreviousObjectAndProtectsIt) {
    HDC dc = CreateCompatibleDC(nullptr);
    HPEN pen = CreatePen(PS_SOLID, 3, RGB(1, 2, 3));
    EXPECT_EQ(SelectObject(dc, pen), GetStockObject(BLACK_PEN));
    EXPECT_FALSE(DeleteObject(pen));  // still selected
    LOGPEN lp;
    ASSERT_EQ(GetObject(pen, sizeof lp, &lp), int(sizeof lp));
    EXPECT_EQ(lp.lopnWidth.x, 3);
    EXPECT_EQ(lp.lopnColor, RGB(1, 2, 3));
    // Putting the stock pen back returns the custom one and releases it, which is what lets the
    // next deletion succeed.
    EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_PEN)), pen);
    EXPECT_TRUE(DeleteObject(pen));
    // Only the handle value is left here. No object is created between the deletion and these
    // checks, so nothing new can have taken that value.
    EXPECT_EQ(GetObjectType(pen), 0u);  // gone
    EXPECT_EQ(SelectObject(dc, pen), nullptr);
    // Deleting a stock object reports success but has no effect.
    EXPECT_TRUE(DeleteObject(GetStockObject(WHITE_BRUSH)));  // stock objects stay
    EXPECT_EQ(GetObjectType(GetStockObject(WHITE_BRUSH)), OBJ_BRUSH);
    DeleteDC(dc);
}

TEST(ObjectTest, RestoreDCBringsBackObjectsAndAttributes) {
    gdi_test::Canvas c(2, 2);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    // SaveDC returns the depth of the new state, counted from 1.
    int level = SaveDC(c.dc());
    ASSERT_EQ(level, 1);
    SelectObject(c.dc(), red);
    SetTextColor(c.dc(), RGB(9, 9, 9));
    SetMapMode(c.dc(), MM_ANISOTROPIC);
    // Narrows the clip to one pixel; a box.right of 2 after the restore shows that the clip region
    // was saved as well.
    IntersectClipRect(c.dc(), 0, 0, 1, 1);
    EXPECT_EQ(SaveDC(c.dc()), 2);
    // A negative level counts back from the current state: with two saved, -2 is the first one,
    // taken before the changes. -1 would bring back the state with the red brush selected.
    // Restoring also drops the states above it.
    EXPECT_TRUE(RestoreDC(c.dc(), -2));
    EXPECT_EQ(GetCurrentObject(c.dc(), OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(GetTextColor(c.dc()), RGB(0, 0, 0));
    EXPECT_EQ(GetMapMode(c.dc()), MM_TEXT);
    RECT box;
    EXPECT_EQ(GetClipBox(c.dc(), &box), SIMPLEREGION);
    EXPECT_EQ(box.right, 2);
    EXPECT_FALSE(RestoreDC(c.dc(), 1));  // that level is gone
    // This succeeds only because neither the DC nor a saved state holds the brush any more.
    EXPECT_TRUE(DeleteObject(red));
}

// An object held by a saved state cannot be deleted; deleting the DC lets
// go of everything it held, current or saved, and every object is freed.
TEST(ObjectTest, DeletingADcReleasesWhatItHolds) {
    // Comparing against a starting count keeps objects that already exist out of the result.
    const unsigned long before = platform::test::LiveGdiObjects();
    HDC dc = CreateCompatibleDC(nullptr);
    HPEN pen = CreatePen(PS_SOLID, 2, RGB(1, 2, 3));
    HBRUSH brush = CreateSolidBrush(RGB(4, 5, 6));
    HBITMAP bitmap = CreateBitmap(4, 4, 1, 32, nullptr);
    ASSERT_TRUE(dc && pen && brush && bitmap);
    // The four are the DC, pen, brush and bitmap; the DC's default objects add nothing to the
    // count.
    EXPECT_EQ(platform::test::LiveGdiObjects(), before + 4);
    SelectObject(dc, pen);
    SelectObject(dc, bitmap);
    SaveDC(dc);
    // After this the pen is held only by the saved state, the brush selected next only by the
    // current one, and the bitmap by both, so each way of holding an object is covered.
    SelectObject(dc, GetStockObject(WHITE_PEN));
    SelectObject(dc, brush);
    EXPECT_FALSE(DeleteObject(pen));  // only the saved state holds it
    EXPECT_FALSE(DeleteObject(brush));
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_EQ(platform::test::LiveGdiObjects(), before);
}

TEST(ObjectTest, PalettesFindTheNearestEntry) {
    // LOGPALETTE declares room for one entry, so `more` directly behind it supplies entries 1 and
    // 2. The palette is black, a near red and a near blue.
    struct {
        LOGPALETTE header;
        PALETTEENTRY more[2];
    } lp = {{0x300, 3, {{0, 0, 0, 0}}}, {{250, 10, 10, 0}, {10, 10, 250, 0}}};
    HPALETTE palette = CreatePalette(&lp.header);
    ASSERT_TRUE(palette);
    // By squared distance, entry 1 is 50² + 10² + 10² = 2700 away and black 40000.
    EXPECT_EQ(GetNearestPaletteIndex(palette, RGB(200, 0, 0)), 1u);
    // Dark blue is nearer to black, 100² = 10000, than to the blue entry, 10² + 10² + 150² =
    // 22700.
    EXPECT_EQ(GetNearestPaletteIndex(palette, RGB(0, 0, 100)), 0u);
    WORD count = 0;
    GetObject(palette, sizeof count, &count);
    EXPECT_EQ(count, 3);
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(SelectPalette(dc, palette, FALSE), GetStockObject(DEFAULT_PALETTE));
    EXPECT_EQ(RealizePalette(dc), 3u);
    // The palette has to be out of the DC before it is deleted.
    SelectPalette(dc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    DeleteDC(dc);
    EXPECT_TRUE(DeleteObject(palette));
}

TEST(ObjectTest, RegionsCombineInEveryMode) {
    // (0, 0) lies only in a and (5, 5) in both regions, so the two points tell the modes apart.
    // The overlap is 4 to 8 on each axis; XOR and DIFF lose it. DIFF leaves an L shape, hence a
    // complex region, although its box is still that of a.
    struct Case {
        int mode;
        int kind;
        RECT box;
        bool hasCorner;  // (0, 0)
        bool hasMiddle;  // (5, 5)
    } cases[] = {
        {RGN_AND, SIMPLEREGION, {4, 4, 8, 8}, false, true},
        {RGN_OR, COMPLEXREGION, {0, 0, 12, 12}, true, true},
        {RGN_XOR, COMPLEXREGION, {0, 0, 12, 12}, true, false},
        {RGN_DIFF, COMPLEXREGION, {0, 0, 8, 8}, true, false},
        {RGN_COPY, SIMPLEREGION, {0, 0, 8, 8}, true, true},
    };
    HRGN a = CreateRectRgn(0, 0, 8, 8), b = CreateRectRgn(4, 4, 12, 12);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.mode);
        // CombineRgn needs an existing destination region and replaces its contents, so an empty
        // one is enough.
        HRGN out = CreateRectRgn(0, 0, 0, 0);
        EXPECT_EQ(CombineRgn(out, a, b, k.mode), k.kind);
        RECT box;
        GetRgnBox(out, &box);
        EXPECT_EQ(box.left, k.box.left);
        EXPECT_EQ(box.top, k.box.top);
        EXPECT_EQ(box.right, k.box.right);
        EXPECT_EQ(box.bottom, k.box.bottom);
        EXPECT_EQ(bool(PtInRegion(out, 0, 0)), k.hasCorner);
        EXPECT_EQ(bool(PtInRegion(out, 5, 5)), k.hasMiddle);
        DeleteObject(out);
    }
    HRGN empty = CreateRectRgn(0, 0, 0, 0);
    // A region minus itself is empty, which is reported as NULLREGION, not as an error.
    EXPECT_EQ(CombineRgn(empty, a, a, RGN_DIFF), NULLREGION);
    DeleteObject(empty);
    DeleteObject(a);
    DeleteObject(b);
}

TEST(ObjectTest, FrameRgnAndInvertRgnPaintTheRegion) {
    gdi_test::Canvas c(5, 4);
    c.Clear(RGB(255, 255, 255));
    HRGN r = CreateRectRgn(0, 0, 5, 4);
    // The one-pixel frame lies inside the region, so the 5 x 4 area keeps a white interior of 3 x
    // 2.
    FrameRgn(c.dc(), r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), 1, 1);
    EXPECT_EQ(c.Picture(RGB(0, 0, 0)), (std::vector<std::string>{"#####", "#...#", "#...#", "#####"}));
    // Inverting swaps black and white throughout the region, so the second picture is the exact
    // complement of the first.
    InvertRgn(c.dc(), r);
    EXPECT_EQ(c.Picture(RGB(0, 0, 0)), (std::vector<std::string>{".....", ".###.", ".###.", "....."}));
    DeleteObject(r);
}

}  // namespace
