// Drawing: aliased glyphs in the text colour, the background cell, the
// alignment modes, the current position, clipping and lpDx.
#include <gtest/gtest.h>

#include "TextTestSupport.h"

using namespace gdi_text_test;

namespace {

constexpr COLORREF kInk = RGB(0, 0, 160);
constexpr COLORREF kPaper = RGB(0, 200, 0);

class DrawTest : public testing::Test {
protected:
    void SetUp() override { Prepare(canvas); }

    static void Prepare(TextCanvas& c, const FontSpec& wanted = {.face = "Arial", .height = -24}) {
        c.UseFont(wanted);
        SetTextColor(c.Dc(), kInk);
        SetBkColor(c.Dc(), kPaper);
        SetBkMode(c.Dc(), TRANSPARENT);
    }

    static bool Inside(const RECT& inner, const RECT& outer) {
        return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
               inner.bottom <= outer.bottom;
    }

    TextCanvas canvas;
};

class AliasingTest : public testing::TestWithParam<FontSpec> {};

// Only the text colour and untouched pixels: no edge pixel mixes with the
// key colour underneath.
TEST_P(AliasingTest, GlyphsHaveNoIntermediateColours) {
    TextCanvas canvas;
    canvas.UseFont(GetParam());
    SetTextColor(canvas.Dc(), kInk);
    SetBkMode(canvas.Dc(), TRANSPARENT);
    ASSERT_TRUE(TextOut(canvas.Dc(), 5, 5, "I@gW", 4));
    EXPECT_EQ(canvas.Colours(), (std::set<COLORREF>{kKey, kInk}));
}

INSTANTIATE_TEST_SUITE_P(Faces, AliasingTest,
                         testing::Values(FontSpec{.face = "Arial", .height = -16},
                                         FontSpec{.face = "Arial", .height = -33, .weight = FW_BOLD, .italic = 1},
                                         FontSpec{.face = "Times New Roman", .height = -20},
                                         FontSpec{.face = "Courier New", .height = 18, .underline = 1},
                                         FontSpec{.face = "DejaVu Sans", .height = -17, .weight = FW_BOLD}));

// A mapping that halves x but keeps y halves the glyphs' width, as it would
// any other shape.
TEST_F(DrawTest, AnisotropicMappingStretchesGlyphs) {
    TextOut(canvas.Dc(), 0, 0, "WWWW", 4);
    RECT plain = canvas.InkBox();
    canvas.Clear();
    SetMapMode(canvas.Dc(), MM_ANISOTROPIC);
    SetWindowExtEx(canvas.Dc(), 200, 100, nullptr);
    SetViewportExtEx(canvas.Dc(), 100, 100, nullptr);
    TextOut(canvas.Dc(), 0, 0, "WWWW", 4);
    RECT squeezed = canvas.InkBox();
    EXPECT_EQ(squeezed.bottom - squeezed.top, plain.bottom - plain.top);
    EXPECT_NEAR(squeezed.right - squeezed.left, (plain.right - plain.left) / 2.0, 3.0);
}

TEST_F(DrawTest, CapitalIIsASolidBar) {
    ASSERT_TRUE(TextOut(canvas.Dc(), 10, 10, "I", 1));
    const RECT ink = canvas.InkBox();
    ASSERT_LT(ink.left, ink.right);
    for (LONG y = ink.top; y < ink.bottom; ++y)
        for (LONG x = ink.left; x < ink.right; ++x) EXPECT_EQ(canvas.Pixel(x, y), kInk) << x << "," << y;
    // The bar stands on the baseline, below the top of the cell.
    EXPECT_EQ(ink.bottom, 10 + canvas.Metrics().tmAscent);
    EXPECT_GT(ink.top, 10);
}

// Left edge of the ink in row y, or -1.
int LeftmostInk(const TextCanvas& c, int y) {
    for (int x = 0; x < c.Width(); ++x)
        if (c.Pixel(x, y) != kKey) return x;
    return -1;
}

// A family with no italic file is slanted: the top of an upright bar leans
// to the right of its foot.
TEST_F(DrawTest, SyntheticItalicLeansTheGlyphs) {
    TextCanvas slanted;
    Prepare(slanted, {.face = "DejaVu Math TeX Gyre", .height = -40, .italic = 1});
    SetTextAlign(slanted.Dc(), TA_BASELINE);  // the face's cell is taller than the canvas
    TextOut(slanted.Dc(), 10, 60, "I", 1);
    const RECT ink = slanted.InkBox();
    ASSERT_GT(ink.bottom - ink.top, 20);
    EXPECT_GE(LeftmostInk(slanted, ink.top) - LeftmostInk(slanted, ink.bottom - 1), 4);
}

TEST_F(DrawTest, OpaqueModeFillsTheCell) {
    SetBkMode(canvas.Dc(), OPAQUE);
    ASSERT_TRUE(TextOut(canvas.Dc(), 10, 10, "Hi", 2));
    const SIZE cell = canvas.Extent("Hi");
    EXPECT_EQ(Sides(canvas.InkBox()), Sides(RECT{10, 10, 10 + cell.cx, 10 + cell.cy}));
    for (LONG y = 10; y < 10 + cell.cy; ++y)
        for (LONG x = 10; x < 10 + cell.cx; ++x) {
            const COLORREF c = canvas.Pixel(x, y);
            EXPECT_TRUE(c == kInk || c == kPaper) << x << "," << y;
        }
    EXPECT_TRUE(canvas.Colours().count(kInk));
}

TEST_F(DrawTest, TransparentModeLeavesTheCell) {
    ASSERT_TRUE(TextOut(canvas.Dc(), 10, 10, "Hi", 2));
    EXPECT_EQ(canvas.Colours().count(kPaper), 0u);
    EXPECT_TRUE(canvas.Colours().count(kInk));
}

struct AlignCase {
    UINT align;
    double widthShare;  // of the extent, leftwards
    int lift;           // 0 top, 1 baseline, 2 bottom
};

class AlignTest : public DrawTest, public testing::WithParamInterface<AlignCase> {};

TEST_P(AlignTest, MovesTheDrawnTextByTheExpectedAmount) {
    const char text[] = "Align";
    TextOut(canvas.Dc(), 100, 40, text, 5);
    const RECT reference = canvas.InkBox();
    canvas.Clear();
    SetTextAlign(canvas.Dc(), GetParam().align);
    TextOut(canvas.Dc(), 100, 40, text, 5);
    const RECT moved = canvas.InkBox();

    const TEXTMETRIC tm = canvas.Metrics();
    const LONG width = canvas.Extent(text).cx;
    const LONG dx = -LONG(GetParam().widthShare == 0.5 ? width / 2 : GetParam().widthShare * width);
    const LONG lifts[] = {0, tm.tmAscent, tm.tmHeight};
    const LONG dy = -lifts[GetParam().lift];
    EXPECT_EQ(moved.left, reference.left + dx);
    EXPECT_EQ(moved.right, reference.right + dx);
    EXPECT_EQ(moved.top, reference.top + dy);
    EXPECT_EQ(moved.bottom, reference.bottom + dy);
}

INSTANTIATE_TEST_SUITE_P(Modes, AlignTest,
                         testing::Values(AlignCase{TA_RIGHT, 1.0, 0}, AlignCase{TA_CENTER, 0.5, 0},
                                         AlignCase{TA_BASELINE, 0, 1}, AlignCase{TA_BOTTOM, 0, 2},
                                         AlignCase{TA_RIGHT | TA_BASELINE, 1.0, 1},
                                         AlignCase{TA_CENTER | TA_BOTTOM, 0.5, 2}));

TEST_F(DrawTest, UpdateCpDrawsAtAndAdvancesTheCurrentPosition) {
    MoveToEx(canvas.Dc(), 10, 20, nullptr);
    SetTextAlign(canvas.Dc(), TA_UPDATECP);
    ASSERT_TRUE(TextOut(canvas.Dc(), 999, 999, "ab", 2));
    ASSERT_TRUE(TextOut(canvas.Dc(), 999, 999, "cd", 2));
    POINT position{};
    GetCurrentPositionEx(canvas.Dc(), &position);
    EXPECT_EQ(position.x, 10 + canvas.Extent("abcd").cx);
    EXPECT_EQ(position.y, 20);

    TextCanvas whole;
    Prepare(whole);
    TextOut(whole.Dc(), 10, 20, "abcd", 4);
    EXPECT_TRUE(canvas.SamePixels(whole));
}

TEST_F(DrawTest, UpdateCpWithRightAlignmentMovesLeft) {
    MoveToEx(canvas.Dc(), 200, 20, nullptr);
    SetTextAlign(canvas.Dc(), TA_UPDATECP | TA_RIGHT);
    TextOut(canvas.Dc(), 0, 0, "ab", 2);
    POINT position{};
    GetCurrentPositionEx(canvas.Dc(), &position);
    EXPECT_EQ(position.x, 200 - canvas.Extent("ab").cx);
    EXPECT_LE(canvas.InkBox().right, 200);
}

TEST_F(DrawTest, ClippedTextStaysInsideTheRectangle) {
    const RECT clip{20, 15, 45, 30};
    ASSERT_TRUE(ExtTextOut(canvas.Dc(), 10, 5, ETO_CLIPPED, &clip, "WWW", 3, nullptr));
    const RECT ink = canvas.InkBox();
    EXPECT_LT(ink.left, ink.right);
    EXPECT_TRUE(Inside(ink, clip));
}

TEST_F(DrawTest, ClippedOpaqueCellStaysInsideTheRectangle) {
    SetBkMode(canvas.Dc(), OPAQUE);
    const RECT clip{20, 15, 45, 30};
    ExtTextOut(canvas.Dc(), 10, 5, ETO_CLIPPED, &clip, "WWW", 3, nullptr);
    EXPECT_EQ(Sides(canvas.InkBox()), Sides(clip));
}

TEST_F(DrawTest, OpaqueOptionFillsTheRectangleWithoutText) {
    const RECT box{3, 4, 30, 9};
    ASSERT_TRUE(ExtTextOut(canvas.Dc(), 0, 0, ETO_OPAQUE, &box, nullptr, 0, nullptr));
    EXPECT_EQ(Sides(canvas.InkBox()), Sides(box));
    EXPECT_EQ(canvas.Colours(), (std::set<COLORREF>{kKey, kPaper}));
}

TEST_F(DrawTest, UnclippedTextMayLeaveTheOpaqueRectangle) {
    const RECT box{10, 10, 14, 14};
    ExtTextOut(canvas.Dc(), 10, 10, ETO_OPAQUE, &box, "WWW", 3, nullptr);
    EXPECT_GT(canvas.InkBox().right, box.right);
}

// lpDx places each character where it says: "II" with advances of 30 draws
// exactly the two bars of "I" drawn 30 pixels apart.
TEST_F(DrawTest, DxPlacesEachCharacter) {
    const INT dx[] = {30, 30};
    ExtTextOut(canvas.Dc(), 10, 10, 0, nullptr, "II", 2, dx);
    TextCanvas separate;
    Prepare(separate);
    TextOut(separate.Dc(), 10, 10, "I", 1);
    TextOut(separate.Dc(), 40, 10, "I", 1);
    EXPECT_TRUE(canvas.SamePixels(separate));
}

TEST_F(DrawTest, DxIgnoresCharacterExtraAndJustification) {
    const INT dx[] = {12, 12, 12};
    TextCanvas plain;
    Prepare(plain);
    ExtTextOut(plain.Dc(), 10, 10, 0, nullptr, "a b", 3, dx);
    SetTextCharacterExtra(canvas.Dc(), 5);
    SetTextJustification(canvas.Dc(), 9, 1);
    ExtTextOut(canvas.Dc(), 10, 10, 0, nullptr, "a b", 3, dx);
    EXPECT_TRUE(canvas.SamePixels(plain));
}

// Advances from a file can throw a character from one end of the pinned
// device range to the other: the rest of the string lands off the bitmap
// and the first character stays where it is.
TEST_F(DrawTest, DxThatJumpsAcrossTheWholeDeviceRangeDrawsOnlyWhatLandsInside) {
    SetMapMode(canvas.Dc(), MM_ANISOTROPIC);
    SetWindowExtEx(canvas.Dc(), 1, 1, nullptr);
    SetViewportExtEx(canvas.Dc(), 4, 4, nullptr);
    const INT dx[] = {-(1 << 29), 1 << 30, 0};
    ExtTextOut(canvas.Dc(), 2, 2, 0, nullptr, "IXX", 3, dx);
    TextCanvas alone;
    Prepare(alone);
    SetMapMode(alone.Dc(), MM_ANISOTROPIC);
    SetWindowExtEx(alone.Dc(), 1, 1, nullptr);
    SetViewportExtEx(alone.Dc(), 4, 4, nullptr);
    TextOut(alone.Dc(), 2, 2, "I", 1);
    EXPECT_TRUE(canvas.SamePixels(alone));
}

TEST_F(DrawTest, JustifiedSpacesMoveTheFollowingText) {
    TextOut(canvas.Dc(), 10, 10, "a b", 3);
    const RECT plain = canvas.InkBox();
    canvas.Clear();
    SetTextJustification(canvas.Dc(), 7, 1);
    TextOut(canvas.Dc(), 10, 10, "a b", 3);
    EXPECT_EQ(canvas.InkBox().right, plain.right + 7);
    EXPECT_EQ(canvas.InkBox().left, plain.left);
}

// The Windows-1252 byte 0x80 is the euro sign; 0x81 is undefined and draws
// the face's default glyph or nothing.
TEST_F(DrawTest, Windows1252HighBytes) {
    ASSERT_TRUE(TextOut(canvas.Dc(), 10, 10, "\x80", 1));
    const RECT euro = canvas.InkBox();
    EXPECT_LT(euro.left, euro.right);
    canvas.Clear();
    TextOut(canvas.Dc(), 10, 10, "C", 1);
    EXPECT_NE(canvas.InkBox().right - canvas.InkBox().left, 0);
    canvas.Clear();
    EXPECT_TRUE(TextOut(canvas.Dc(), 10, 10, "\x81\x8D\x9D", 3));
}

// Symbol-set text in a face that has no symbol codes is not drawn as the
// letters of its bytes ("a" is alpha, 0xE9 a bracket's top).
TEST_F(DrawTest, SymbolCharsetNeverDrawsTheLettersOfItsBytes) {
    TextOut(canvas.Dc(), 10, 10, "a\xE9", 2);
    TextCanvas symbol;
    Prepare(symbol, {.face = "Arial", .height = -24, .charSet = SYMBOL_CHARSET});
    TextOut(symbol.Dc(), 10, 10, "a\xE9", 2);
    EXPECT_FALSE(canvas.SamePixels(symbol));
}

struct BandCase {
    FontSpec wanted;
    bool below;  // underline below the baseline, strike-out above it
};

class BandTest : public DrawTest, public testing::WithParamInterface<BandCase> {};

// The added line spans the whole text width, at its side of the baseline.
TEST_P(BandTest, SpansTheTextAtItsSide) {
    TextOut(canvas.Dc(), 10, 10, "..", 2);
    TextCanvas banded;
    Prepare(banded, GetParam().wanted);
    TextOut(banded.Dc(), 10, 10, "..", 2);
    const LONG width = banded.Extent("..").cx;
    const LONG baseline = 10 + banded.Metrics().tmAscent;
    int bandRows = 0;
    for (int y = 0; y < canvas.Height(); ++y) {
        bool added = false;
        for (int x = 0; x < canvas.Width(); ++x)
            if (banded.Pixel(x, y) != canvas.Pixel(x, y)) {
                added = true;
                EXPECT_TRUE(x >= 10 && x < 10 + width) << x;
                EXPECT_EQ(y >= baseline, GetParam().below) << y;
            }
        if (!added) continue;
        ++bandRows;
        for (int x = 10; x < 10 + width; ++x) EXPECT_EQ(banded.Pixel(x, y), kInk) << x << "," << y;
    }
    EXPECT_GE(bandRows, 1);
}

INSTANTIATE_TEST_SUITE_P(Lines, BandTest,
                         testing::Values(BandCase{{.face = "Arial", .height = -24, .underline = 1}, true},
                                         BandCase{{.face = "Arial", .height = -24, .strikeOut = 1}, false}));

}  // namespace
