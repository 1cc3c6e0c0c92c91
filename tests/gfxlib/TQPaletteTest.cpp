/*
 * Tests the palette class and its session-aware variant: where the colours come from, how the
 * nearest entry is found, and which tables are derived from them. A palette is filled from an
 * array, from a DIB header or with the default colours, and the searches, the inverse map and the
 * log palette all answer from that one table. A palette whose colours were refused still answers
 * queries, with a null table and index -1.
 */
#include <gtest/gtest.h>

#include <vector>

#include "DibBuilder.h"
#include "GfxLib/TQColour.h"
#include "GfxLib/TQDefaultPalette.h"
#include "GfxLib/TQGfxPalette.h"
#include "GfxLib/TQPalette.h"

namespace {

// RGBQUAD stores blue first, so the arguments are turned round here to let the tests read as red,
// green, blue.
RGBQUAD Quad(BYTE r, BYTE g, BYTE b) { return RGBQUAD{b, g, r, 0}; }

TEST(TQPalette, NearestIndexPrefersTheHigherIndexOnATie) {
    const RGBQUAD colours[] = {Quad(0, 0, 0), Quad(20, 0, 0), Quad(0, 0, 200)};
    TQPalette palette(colours, 3);
    // Red 10 is equally far from entry 0 at red 0 and entry 1 at red 20, and the later entry wins.
    EXPECT_EQ(palette.NearestIndex(RGB(10, 0, 0)), 1);
    EXPECT_EQ(palette.NearestIndex(RGB(0, 0, 0)), 0);
    EXPECT_EQ(palette.NearestIndex(RGB(0, 0, 180)), 2);
}

TEST(TQPalette, IndexValuesPassThroughEvenBeyondTheCount) {
    const RGBQUAD colours[] = {Quad(0, 0, 0), Quad(255, 255, 255)};
    TQPalette palette(colours, 2);
    // A flagged value already names an index, so 200 comes back unchanged although the table has
    // just two entries.
    EXPECT_EQ(palette.NearestIndex(kTQPaletteIndexFlag | 200), 200);
}

TEST(TQPalette, NearestIndexExceptSkipsTheExcludedEntry) {
    const RGBQUAD colours[] = {Quad(255, 0, 255), Quad(250, 0, 250), Quad(0, 0, 0)};
    TQPalette palette(colours, 3);
    // Entry 0 is an exact match but excluded, so the near match at entry 1 is returned.
    EXPECT_EQ(palette.NearestIndexExcept(RGB(255, 0, 255), 0), 1);
    // An index value searches for its entry's colour.
    EXPECT_EQ(palette.NearestIndexExcept(kTQPaletteIndexFlag | 0, 0), 1);
    // An index beyond the table stands for black, not a read past it.
    EXPECT_EQ(palette.NearestIndexExcept(kTQPaletteIndexFlag | 77, 1), 2);
}

TEST(TQPalette, RefusedColourSetsLeaveItInvalid) {
    // More colours than the 256 a palette accepts; the other two palettes have a count of 0 and no
    // colours set.
    std::vector<RGBQUAD> many(300, Quad(1, 2, 3));
    TQPalette tooMany(many.data(), 300);
    TQPalette none(many.data(), 0);
    TQPalette empty;
    for (const TQPalette* p : {&tooMany, &none, &empty}) {
        EXPECT_FALSE(p->IsValid());
        EXPECT_EQ(p->GetColourTable(), nullptr);
        EXPECT_EQ(p->NearestIndex(RGB(1, 2, 3)), -1);
    }
}

TEST(TQPalette, TakesTheColourTableOfIndexedHeaders) {
    struct Case {
        const char* name;
        DibSpec shape;
        bool valid;
        int count;
    };
    // The 300-colour table is refused here, although TQGetPackedDibLayout accepts a DIB of that
    // kind and caps its count at 256. The 24-bit image has no indexed colours to take.
    const Case cases[] = {
        {"8 bits, all colours", {2, 2, 8}, true, 256},
        {"4 bits, 12 colours", {2, 2, 4, BI_RGB, 12}, true, 12},
        {"1 bit", {2, 2, 1}, true, 2},
        {"8 bits claiming 300 colours", {2, 2, 8, BI_RGB, 300}, false, 0},
        {"24 bits", {2, 2, 24}, false, 0},
    };
    for (const auto& c : cases) {
        auto dib = MakeDib(c.shape);
        TQPalette palette(reinterpret_cast<const BITMAPINFO*>(dib.data()));
        EXPECT_EQ(palette.IsValid(), c.valid) << c.name;
        EXPECT_EQ(palette.GetCount(), c.count) << c.name;
        if (!c.valid) {
            EXPECT_EQ(palette.NearestIndex(RGB(0, 0, 0)), -1) << c.name;
        }
    }
}

TEST(TQPalette, ReadsTheTableAfterALongerHeader) {
    // With a 108-byte header the table starts at byte 108. Reading it at a fixed offset of 40
    // would take header fields for colours, and entry 1 would not be green.
    auto dib = MakeDib({2, 2, 8, BI_RGB, 2, 108});
    ColoursOf(dib)[1] = Quad(0, 255, 0);
    TQPalette palette(reinterpret_cast<const BITMAPINFO*>(dib.data()));
    ASSERT_TRUE(palette.IsValid());
    EXPECT_EQ(TQColourOf(palette.GetColourTable()[1]), RGB(0, 255, 0));
}

TEST(TQPalette, DefaultTableHoldsTheStaticColoursAndTheKey) {
    TQPalette palette;
    palette.SetDefault();
    ASSERT_EQ(palette.GetCount(), 256);
    const RGBQUAD* table = palette.GetColourTable();
    // These values are 0xRRGGBB, the reverse of COLORREF's byte order, so the channels are taken
    // out by shifting and not compared as a COLORREF.
    const std::pair<int, uint32_t> entries[] = {
        {0, 0x000000}, {8, 0xC0DCC0}, {10, 0x101010}, {191, 0x70A0F8}, {246, 0xFFFBF0},
        {249, 0xFF0000}, {253, 0xFF00FF}, {255, 0xFFFFFF}};
    for (const auto& [index, rrggbb] : entries) {
        EXPECT_EQ(TQDefaultPaletteRgb(index), rrggbb) << index;
        EXPECT_EQ(table[index].rgbRed, BYTE(rrggbb >> 16)) << index;
        EXPECT_EQ(table[index].rgbGreen, BYTE(rrggbb >> 8)) << index;
        EXPECT_EQ(table[index].rgbBlue, BYTE(rrggbb)) << index;
        EXPECT_EQ(table[index].rgbReserved, 0) << index;
    }
}

TEST(TQPalette, InverseMapFindsTheNearestEntryPerCode) {
    TQPalette palette;
    palette.SetDefault();
    const uint8_t* map = palette.GetInverseMap();
    // The highest code has 31 in each channel, which the expansion below would turn into 248. It
    // is tested apart from the loop because it stands for full white.
    EXPECT_EQ(map[32767], 255);  // pure white, not (248, 248, 248)
    EXPECT_EQ(palette.MapColour(RGB(255, 0, 255)), 253);
    EXPECT_EQ(palette.MapColour(RGB(0, 0, 0)), 0);
    for (uint32_t code : {0u, 1234u, 20000u, 32766u}) {
        // Red sits in the low five bits, then green, then blue. Code 1234 is 18 + 6 * 32 + 1 *
        // 1024, which gives RGB(144, 48, 8).
        const COLORREF c = RGB(BYTE((code & 31) * 8), BYTE(((code >> 5) & 31) * 8), BYTE(((code >> 10) & 31) * 8));
        EXPECT_EQ(map[code], palette.NearestIndex(c)) << code;
    }
    const uint16_t* codes = palette.Get15BitColours();
    EXPECT_EQ(codes[249], 31);           // red in the low bits
    EXPECT_EQ(codes[252], 31u << 10);    // blue in the high bits
}

TEST(TQPalette, LogPaletteCopiesTheColours) {
    const RGBQUAD colours[] = {Quad(1, 2, 3), Quad(4, 5, 6)};
    TQPalette palette(colours, 2);
    const LOGPALETTE* log = palette.GetLogPalette();
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->palVersion, 0x300);
    EXPECT_EQ(log->palNumEntries, 2);
    // Log palette entries begin with red while RGBQUAD begins with blue, so a plain byte copy
    // would swap 4 and 6.
    EXPECT_EQ(log->palPalEntry[1].peRed, 4);
    EXPECT_EQ(log->palPalEntry[1].peBlue, 6);
    EXPECT_EQ(log->palPalEntry[1].peFlags, 0);
}

TEST(TQGfxPalette, SessionPaletteHasAllEntriesWithNoCollapseInTheMiddle) {
    std::vector<RGBQUAD> colours(16, Quad(9, 9, 9));
    int sessionStandIn = 0;  // only its identity matters to the palette
    // The pointer really leads to an int, so neither the constructor nor GetLogPalette may read
    // through it.
    TQGfxPalette palette(colours.data(), 16, reinterpret_cast<TQGfxSession*>(&sessionStandIn));
    const LOGPALETTE* log = palette.GetLogPalette();
    ASSERT_EQ(log->palNumEntries, 256);
    // Entries 9, 10 and 246 mark the edges of the middle range: the flag is set at 10 and absent
    // at 9 and 246.
    EXPECT_EQ(log->palPalEntry[9].peFlags, 0);
    EXPECT_EQ(log->palPalEntry[10].peFlags, PC_NOCOLLAPSE);
    EXPECT_EQ(log->palPalEntry[10].peRed, 9);
    // Beyond the 16 colours: black, not whatever follows the table.
    EXPECT_EQ(log->palPalEntry[100].peRed, 0);
    EXPECT_EQ(log->palPalEntry[246].peFlags, 0);
}

TEST(TQGfxPalette, WithoutSessionItIsAPlainLogPalette) {
    TQGfxPalette palette;
    palette.SetDefault();
    const LOGPALETTE* log = palette.GetLogPalette();
    ASSERT_EQ(log->palNumEntries, 256);
    // The same entry range that a session would flag stays unflagged here.
    EXPECT_EQ(log->palPalEntry[100].peFlags, 0);
    EXPECT_EQ(log->palPalEntry[253].peGreen, 0);
    EXPECT_EQ(log->palPalEntry[253].peRed, 255);
}

}  // namespace
