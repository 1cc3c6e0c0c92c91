/*
 * Draws through a TQGfxDC onto small images in memory and reads the pixels back. An image made
 * with `true` has an alpha image beside the colour one: drawing turns it white where it paints,
 * and a blit from such an image copies only where its alpha is white. The tests rely on new images
 * being black in both parts, and they count pixels as well as probing them, so a stray pixel
 * elsewhere fails too.
 */
#include <gtest/gtest.h>

#include "GfxLib/TQGfxDCState.h"
#include "GfxTestImage.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// RECT has no comparison operator of its own.
bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(TQGfxDC, DrawsAtCoordinatesLessTheOrigin) {
    GfxTestImage image(20, 20, true);
    image.dc.SetOrigin(100, 50);
    image.dc.SetPen(kRed);
    image.dc.SetBrush(kRed);
    // Less the origin (100, 50) this is (0, 0)-(10, 10), with right and bottom left out: 10 x 10 =
    // 100 pixels, outline included.
    image.dc.Rectangle(RECT{100, 50, 110, 60});
    EXPECT_EQ(image.At(0, 0), kRed);
    EXPECT_EQ(image.At(9, 9), kRed);
    EXPECT_EQ(image.At(10, 10), kBlack);
    EXPECT_EQ(image.Count(false, kRed), 100);
    EXPECT_EQ(image.Count(true, kWhite), 100);  // the alpha copy is white
}

TEST(TQGfxDC, PolygonPointsComeBackUnchanged) {
    GfxTestImage image(20, 20, false);
    image.dc.SetOrigin(5, 5);
    // The array is not const and the origin is not zero, so a shift made in place and left there
    // would show in the checks below.
    POINT points[] = {{5, 5}, {15, 5}, {5, 15}};
    image.dc.Polygon(points, 3);
    EXPECT_EQ(points[1].x, 15);
    EXPECT_EQ(points[2].y, 15);
}

TEST(TQGfxDC, FillRectCoversExactlyItsRectangleOnBothContexts) {
    GfxTestImage image(10, 10, true);
    image.dc.FillRect(RECT{2, 3, 6, 5}, kRed);
    EXPECT_EQ(image.Count(false, kRed), 8);
    EXPECT_EQ(image.At(2, 3), kRed);
    EXPECT_EQ(image.At(5, 4), kRed);
    // Edge pixels too: no outline in the alpha context's black pen.
    EXPECT_EQ(image.Count(true, kWhite), 8);
    EXPECT_EQ(image.AlphaAt(2, 3), kWhite);
    EXPECT_EQ(image.AlphaAt(5, 4), kWhite);
}

TEST(TQGfxDC, ClipRectanglesNarrowUntilCleared) {
    GfxTestImage image(20, 20, false);
    image.dc.SetOrigin(1, 1);
    // RECT{0, 0, -1, -1} means no clipping, both read and set, and the origin does not move it.
    EXPECT_TRUE(SameRect(image.dc.GetClipRect(), RECT{0, 0, -1, -1}));
    image.dc.SetClipRect(RECT{1, 1, 11, 11});
    image.dc.SetClipRect(RECT{6, 6, 16, 16});
    // Only the overlap of the two rectangles is left, 5 x 5 = 25 pixels for the fill that follows.
    EXPECT_TRUE(SameRect(image.dc.GetClipRect(), RECT{6, 6, 11, 11}));
    image.dc.FillRect(RECT{1, 1, 21, 21}, kRed);
    EXPECT_EQ(image.Count(false, kRed), 25);
    image.dc.SetClipRect(RECT{15, 15, 18, 18});  // disjoint: nothing left
    // An empty clip is not the same as no clip: it reads back as a rectangle without area, here at
    // (0, 0) plus the origin.
    EXPECT_TRUE(SameRect(image.dc.GetClipRect(), RECT{1, 1, 1, 1}));
    image.dc.SetClipRect(RECT{0, 0, -1, -1});
    EXPECT_TRUE(SameRect(image.dc.GetClipRect(), RECT{0, 0, -1, -1}));
}

TEST(TQGfxDC, StateRestoresOriginAndClip) {
    GfxTestImage image(20, 20, false);
    image.dc.SetClipRect(RECT{2, 2, 8, 8});
    {
        TQGfxDCState state(image.dc);
        image.dc.SetOrigin(3, 3);
        image.dc.SetClipRect(RECT{4, 4, 6, 6});
        // Restoring inside the block means the checks below also cover the end of a state that has
        // already been restored.
        state.Restore();
    }
    EXPECT_EQ(image.dc.GetOrigin().x, 0);
    EXPECT_TRUE(SameRect(image.dc.GetClipRect(), RECT{2, 2, 8, 8}));
}

TEST(TQGfxDC, PlainBlitCopiesAndMarksTheTargetOpaque) {
    GfxTestImage source(4, 4, false), target(8, 8, true);
    source.dc.FillRect(RECT{0, 0, 4, 4}, kRed);
    // The source has no alpha image, so all 2 x 2 pixels are copied and the same four turn white
    // in the target's alpha.
    source.dc.Blit(target.dc, nullptr, RECT{0, 0, 2, 2}, RECT{3, 3, 5, 5});
    EXPECT_EQ(target.Count(false, kRed), 4);
    EXPECT_EQ(target.At(3, 3), kRed);
    EXPECT_EQ(target.Count(true, kWhite), 4);
}

TEST(TQGfxDC, MaskedBlitCopiesOnlyWhereTheSourceAlphaIsWhite) {
    GfxTestImage source(4, 1, true), target(4, 1, true);
    source.dc.FillRect(RECT{0, 0, 4, 1}, kRed);  // marks all of the source alpha white
    // This has to come after the fill, which whitened the alpha; then x = 2 is the one pixel let
    // through.
    GfxTestImage::Fill(*source.alpha, kBlack);
    SetPixel(source.alpha->GetDC(), 2, 0, kWhite);
    target.dc.FillRect(RECT{0, 0, 4, 1}, RGB(0, 0, 255));
    // The blue fill whitened this alpha as well, so it is reset to make sure that white found
    // later comes from the blit.
    GfxTestImage::Fill(*target.alpha, kBlack);
    source.dc.Blit(target.dc, nullptr, RECT{0, 0, 4, 1}, RECT{0, 0, 4, 1});
    EXPECT_EQ(target.At(0, 0), RGB(0, 0, 255));
    EXPECT_EQ(target.At(2, 0), kRed);
    EXPECT_EQ(target.AlphaAt(0, 0), kBlack);
    EXPECT_EQ(target.AlphaAt(2, 0), kWhite);
}

TEST(TQGfxDC, MaskedBlitThroughBlackAlphaChangesNothing) {
    GfxTestImage source(3, 3, true), target(3, 3, true);
    source.dc.FillRect(RECT{0, 0, 3, 3}, kRed);
    GfxTestImage::Fill(*source.alpha, kBlack);
    source.dc.Blit(target.dc, nullptr, RECT{0, 0, 3, 3}, RECT{0, 0, 3, 3});
    EXPECT_EQ(target.Count(false, kBlack), 9);
    EXPECT_EQ(target.Count(true, kBlack), 9);
}

TEST(TQGfxDC, StretchDIBitsKeepsAReversedDestinationMirrored) {
    GfxTestImage image(2, 2, true);
    // A 1 x 2 bottom-up DIB: bottom row red, top row white.
    struct {
        BITMAPINFOHEADER h;
        // A row of one 24-bit pixel is 3 bytes padded to 4, in the order blue, green, red.
        uint8_t rows[2][4];
    } dib{{40, 1, 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0}, {{0, 0, 255, 0}, {255, 255, 255, 0}}};
    const auto* info = reinterpret_cast<const BITMAPINFO*>(&dib.h);
    image.dc.StretchDIBits(RECT{0, 0, 1, 2}, RECT{0, 0, 1, 2}, dib.rows, info, DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(image.At(0, 0), kWhite);
    EXPECT_EQ(image.At(0, 1), kRed);
    // Flipped vertically: top = old bottom - 1, bottom = old top - 1.
    image.dc.StretchDIBits(RECT{1, 1, 2, -1}, RECT{0, 0, 1, 2}, dib.rows, info, DIB_RGB_COLORS, SRCCOPY);
    // The height is -1 - 1 = -2, so the picture runs from row 1 up to row 0 and its white top row
    // ends at the bottom.
    EXPECT_EQ(image.At(1, 0), kRed);
    EXPECT_EQ(image.At(1, 1), kWhite);
    EXPECT_EQ(image.Count(true, kWhite), 4);
}

TEST(TQGfxDC, InvertedTextInvertsOnlyUnderTheGlyphs) {
    GfxTestImage image(60, 30, false);
    image.dc.FillRect(RECT{0, 0, 60, 30}, RGB(0x12, 0x34, 0x56));
    const SIZE size = image.dc.TextOutInverted(2, 2, "Hi", 2);
    EXPECT_GT(size.cx, 0);
    EXPECT_GT(size.cy, 0);
    const int inverted = image.Count(false, RGB(0xED, 0xCB, 0xA9));
    const int kept = image.Count(false, RGB(0x12, 0x34, 0x56));
    EXPECT_GT(inverted, 0);
    // Each channel is complemented (0xFF - 0x12 = 0xED), and the two colours together must fill
    // the image, so a blended glyph edge would fail here.
    EXPECT_EQ(inverted + kept, 60 * 30);
}

}  // namespace
