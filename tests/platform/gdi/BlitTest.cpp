// Blits: every ROP3, stretching and mirroring, patterns and masks.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "GdiTestSupport.h"

using gdi_test::Canvas;

namespace {

// Equal channels let one value from 0 to 255 stand for a whole pixel; BYTE(v) keeps only the low
// eight bits.
COLORREF Grey(int v) { return RGB(BYTE(v), BYTE(v), BYTE(v)); }

// With P = 0xF0, S = 0xCC and D = 0xAA in every channel, a ROP3's result
// is its own index: the truth table written out.
TEST(BlitTest, EveryRop3CombinesPatternSourceAndDestinationBitwise) {
    Canvas source(1, 1), dest(1, 1);
    SetPixel(source.dc(), 0, 0, Grey(0xCC));
    HBRUSH pattern = CreateSolidBrush(Grey(0xF0));
    SelectObject(dest.dc(), pattern);
    for (int rop = 0; rop < 256; ++rop) {
        SCOPED_TRACE(rop);
        // D is an operand too, and the previous round overwrote it, so it is set again before each
        // blit.
        SetPixel(dest.dc(), 0, 0, Grey(0xAA));
        // The index sits in bits 16 to 23 of a raster operation code: SRCCOPY is 0x00CC0020, index
        // 0xCC. The low word stays zero here, so the result has to come from the index alone.
        ASSERT_TRUE(BitBlt(dest.dc(), 0, 0, 1, 1, source.dc(), 0, 0, DWORD(rop) << 16));
        EXPECT_EQ(GetPixel(dest.dc(), 0, 0), Grey(rop));
    }
    // The brush has to leave the DC first, since deleting a selected object fails.
    SelectObject(dest.dc(), GetStockObject(WHITE_BRUSH));
    DeleteObject(pattern);
}

TEST(BlitTest, NamedRopsGiveTheirTruthTables) {
    // The expected values follow from the operands: SRCINVERT is S ^ D, 0xCC ^ 0xAA = 0x66, and
    // MERGECOPY is P & S, 0xF0 & 0xCC = 0xC0.
    struct Case {
        const char* name;
        DWORD rop;
        int expected;  // with P = 0xF0, S = 0xCC, D = 0xAA
    } cases[] = {
        {"SRCCOPY", SRCCOPY, 0xCC},         {"SRCINVERT", SRCINVERT, 0x66}, {"SRCAND", SRCAND, 0x88},
        {"SRCPAINT", SRCPAINT, 0xEE},       {"NOTSRCERASE", NOTSRCERASE, 0x11}, {"WHITENESS", WHITENESS, 0xFF},
        {"BLACKNESS", BLACKNESS, 0x00},     {"PATCOPY", PATCOPY, 0xF0},     {"DSTINVERT", DSTINVERT, 0x55},
        {"MERGECOPY", MERGECOPY, 0xC0},     {"PATINVERT", PATINVERT, 0x5A},
    };
    Canvas source(1, 1), dest(1, 1);
    SetPixel(source.dc(), 0, 0, Grey(0xCC));
    HBRUSH pattern = CreateSolidBrush(Grey(0xF0));
    SelectObject(dest.dc(), pattern);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SetPixel(dest.dc(), 0, 0, Grey(0xAA));
        BitBlt(dest.dc(), 0, 0, 1, 1, source.dc(), 0, 0, k.rop);
        EXPECT_EQ(GetPixel(dest.dc(), 0, 0), Grey(k.expected));
    }
    SelectObject(dest.dc(), GetStockObject(WHITE_BRUSH));
    DeleteObject(pattern);
}

// Source columns hold the greys 10, 20, 30 and 40, and the destination starts pure red, so Row()
// shows which source column reached each pixel and which pixels were left alone.
class StretchTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int x = 0; x < 4; ++x) SetPixel(source_.dc(), x, 0, Grey(10 * (x + 1)));
        // COLORONCOLOR drops surplus columns instead of combining them, which keeps the results
        // exact source values. The halftone test overrides it.
        SetStretchBltMode(dest_.dc(), COLORONCOLOR);
        dest_.Clear(RGB(255, 0, 0));
    }
    std::vector<int> Row() {
        std::vector<int> values;
        for (int x = 0; x < 8; ++x) {
            COLORREF c = GetPixel(dest_.dc(), x, 0);
            // The whole colour is compared, because red's R value alone, 255, would read as a
            // white pixel. For a grey, R gives the value of all three channels.
            values.push_back(c == RGB(255, 0, 0) ? -1 : GetRValue(c));
        }
        return values;
    }
    Canvas source_{4, 1};
    Canvas dest_{8, 1};
};

TEST_F(StretchTest, EnlargingDuplicatesColumns) {
    StretchBlt(dest_.dc(), 0, 0, 8, 1, source_.dc(), 0, 0, 4, 1, SRCCOPY);
    EXPECT_EQ(Row(), (std::vector<int>{10, 10, 20, 20, 30, 30, 40, 40}));
}

TEST_F(StretchTest, ShrinkingDropsColumns) {
    // Two source columns share each destination column and the first of the pair survives: columns
    // 0 and 2, so 10 and 30. The six columns to the right stay red.
    StretchBlt(dest_.dc(), 0, 0, 2, 1, source_.dc(), 0, 0, 4, 1, SRCCOPY);
    EXPECT_EQ(Row(), (std::vector<int>{10, 30, -1, -1, -1, -1, -1, -1}));
}

TEST_F(StretchTest, NegativeDestinationWidthMirrorsOntoTheColumnsBeforeX) {
    // Width -4 at x = 4 covers columns 1..4, mirrored.
    StretchBlt(dest_.dc(), 4, 0, -4, 1, source_.dc(), 0, 0, 4, 1, SRCCOPY);
    // Source column 0, grey 10, lands on x = 4 itself and column 3, grey 40, on x = 1; column 0 of
    // the destination is not touched.
    EXPECT_EQ(Row(), (std::vector<int>{-1, 40, 30, 20, 10, -1, -1, -1}));
}

TEST_F(StretchTest, HalftoneAveragesTheSourceBox) {
    // This replaces the mode from SetUp, so each pair is averaged: (10 + 20) / 2 = 15 and (30 +
    // 40) / 2 = 35.
    SetStretchBltMode(dest_.dc(), HALFTONE);
    StretchBlt(dest_.dc(), 0, 0, 2, 1, source_.dc(), 0, 0, 4, 1, SRCCOPY);
    EXPECT_EQ(Row(), (std::vector<int>{15, 35, -1, -1, -1, -1, -1, -1}));
}

TEST_F(StretchTest, SourceOutsideTheBitmapLeavesTheDestination) {
    // The blit asks for source columns 2 to 5, but only 2 and 3 exist, so destination columns 2
    // and 3 keep their red.
    BitBlt(dest_.dc(), 0, 0, 4, 1, source_.dc(), 2, 0, SRCCOPY);
    EXPECT_EQ(Row(), (std::vector<int>{30, 40, -1, -1, -1, -1, -1, -1}));
}

TEST(BlitTest, VerticalMirrorByNegativeSourceHeight) {
    Canvas source(1, 3), dest(1, 3);
    for (int y = 0; y < 3; ++y) SetPixel(source.dc(), 0, y, Grey(y + 1));
    // Height -3 from y = 2 reads rows 2, 1, 0 in that order, with the starting row included, so
    // the top destination row gets grey 3.
    StretchBlt(dest.dc(), 0, 0, 1, 3, source.dc(), 0, 2, 1, -3, SRCCOPY);
    EXPECT_EQ(GetPixel(dest.dc(), 0, 0), Grey(3));
    EXPECT_EQ(GetPixel(dest.dc(), 0, 2), Grey(1));
}

TEST(BlitTest, PatternBrushesRepeatFromTheBrushOrigin) {
    const BYTE bits[4] = {0x40, 0, 0x80, 0};  // row 0: .#  row 1: #. (rows of 16 bits)
    HBITMAP mono = CreateBitmap(2, 2, 1, 1, bits);
    HBRUSH brush = CreatePatternBrush(mono);
    Canvas c(4, 2);
    SetTextColor(c.dc(), RGB(0, 0, 0));       // 0 bits
    SetBkColor(c.dc(), RGB(255, 255, 255));  // 1 bits
    SelectObject(c.dc(), brush);
    // Origin x = 1 shifts the tiling by one column: pixel x = 0 takes pattern column (0 - 1) mod 2
    // = 1, so row 0 starts with '#' although its bits start with a gap.
    SetBrushOrgEx(c.dc(), 1, 0, nullptr);
    PatBlt(c.dc(), 0, 0, 4, 2, PATCOPY);
    EXPECT_EQ(c.Picture(RGB(255, 255, 255)), (std::vector<std::string>{"#.#.", ".#.#"}));
    SelectObject(c.dc(), GetStockObject(WHITE_BRUSH));
    DeleteObject(brush);
    DeleteObject(mono);
}

TEST(BlitTest, HatchBrushInTransparentModeLeavesTheGaps) {
    HBRUSH brush = CreateHatchBrush(HS_VERTICAL, RGB(0, 0, 255));
    Canvas c(8, 1);
    c.Clear(RGB(255, 0, 0));
    SelectObject(c.dc(), brush);
    // With a null pen Rectangle draws no outline and fills one pixel less in each direction, so 9
    // x 2 is what covers the 8 x 1 canvas.
    SelectObject(c.dc(), GetStockObject(NULL_PEN));
    // In OPAQUE mode the gaps between hatch lines would be filled with the background colour.
    SetBkMode(c.dc(), TRANSPARENT);
    Rectangle(c.dc(), 0, 0, 9, 2);
    // Here '#' marks red that survived; the single blue hatch line is the '.' at x = 7.
    EXPECT_EQ(c.Picture(RGB(255, 0, 0)), (std::vector<std::string>{"#######."}));
    SelectObject(c.dc(), GetStockObject(WHITE_BRUSH));
    DeleteObject(brush);
}

TEST(BlitTest, MaskBltPicksForegroundRopWhereTheMaskIsSet) {
    const BYTE bits[2] = {0xA0, 0};  // 1 0 1 0
    HBITMAP mask = CreateBitmap(4, 1, 1, 1, bits);
    Canvas source(4, 1), dest(4, 1);
    source.Clear(RGB(0, 0, 255));
    dest.Clear(RGB(255, 0, 0));
    // Foreground SRCCOPY, background the destination (0xAA).
    MaskBlt(dest.dc(), 0, 0, 4, 1, source.dc(), 0, 0, mask, 0, 0, 0xAACC0020);
    EXPECT_EQ(dest.Picture(RGB(0, 0, 255)), (std::vector<std::string>{"#.#."}));
    DeleteObject(mask);
}

// Positions and extents as a metafile may give them, at the ends of 32
// bits: the far edge and the source rows are worked out without
// overflowing, and what lands on the bitmap is drawn.
TEST(BlitTest, ExtentsReachingPastThe32BitRangeDrawWhatLandsOnTheBitmap) {
    gdi_test::DibHeader header = gdi_test::MakeHeader(2, 2, 32);
    const BITMAPINFO* info = reinterpret_cast<const BITMAPINFO*>(&header);
    const uint32_t black[4] = {};
    // Every mask bit is set, so the mask itself never hides a pixel in the MaskBlt case.
    const BYTE maskBits[4] = {0xFF, 0, 0xFF, 0};
    HBITMAP mask = CreateBitmap(8, 2, 1, 1, maskBits);
    Canvas source(2, 2);
    source.Clear(RGB(0, 0, 0));
    struct Case {
        const char* what;
        // Some of the lambdas capture the DIB, the source and the mask by reference, so those
        // locals must stay alive until the loop has run.
        std::function<void(HDC)> draw;
        const char* row;  // both rows, '#' black
    };
    // For a stretch at x = 4 the far edge is 4 + 2147483647, beyond INT_MAX, yet columns 4 to 7
    // must be painted. SetDIBitsToDevice does not stretch, so its two-pixel-wide DIB fills only
    // columns 4 and 5. Source rows near INT_MIN miss the DIB and draw nothing.
    const Case cases[] = {
        {"PatBlt to a far edge past 2^31", [](HDC dc) { PatBlt(dc, 4, 0, INT_MAX, 2, BLACKNESS); }, "....####"},
        {"PatBlt from just below 2^31", [](HDC dc) { PatBlt(dc, INT_MAX - 4, 0, 10, 2, BLACKNESS); }, "........"},
        {"StretchDIBits to a far edge past 2^31",
         [&](HDC dc) { StretchDIBits(dc, 4, 0, INT_MAX, 2, 0, 0, 2, 2, black, info, DIB_RGB_COLORS, SRCCOPY); },
         "....####"},
        {"StretchDIBits from rows at -2^31",
         [&](HDC dc) { StretchDIBits(dc, 0, 0, 8, 2, 0, INT_MIN, 2, INT_MIN, black, info, DIB_RGB_COLORS, SRCCOPY); },
         "........"},
        {"SetDIBitsToDevice wider than 2^31",
         [&](HDC dc) { SetDIBitsToDevice(dc, 4, 0, 0xFFFFFFFF, 2, 0, 0, 0, 2, black, info, DIB_RGB_COLORS); },
         "....##.."},
        {"SetDIBitsToDevice from a row at -2^31",
         [&](HDC dc) { SetDIBitsToDevice(dc, 0, 0, 2, 2, 0, INT_MIN, 0, 2, black, info, DIB_RGB_COLORS); },
         "........"},
        {"MaskBlt with its mask at 2^31: unmasked",
         [&](HDC dc) { MaskBlt(dc, 0, 0, 4, 2, source.dc(), 0, 0, mask, INT_MAX, INT_MAX, 0xAACC0020); },
         "##......"},
    };
    for (const Case& c : cases) {
        // A fresh canvas for each case keeps one case's pixels from passing for another's.
        Canvas dest(8, 2);
        dest.Clear(RGB(255, 255, 255));
        c.draw(dest.dc());
        EXPECT_EQ(dest.Picture(RGB(0, 0, 0)), (std::vector<std::string>(2, c.row))) << c.what;
    }
    DeleteObject(mask);
}

}  // namespace
