// Every DIB section format: what the caller writes through `bits` GDI
// reads, what GDI draws lands in `bits`, and colours convert as documented.
#include <gtest/gtest.h>

#include <cstring>

#include "GdiTestSupport.h"

using gdi_test::AllFormats;
using gdi_test::Canvas;
using gdi_test::Format;

namespace {

int Stride(int width, int bpp) { return ((width * bpp + 31) / 32) * 4; }

// The byte offset of row y as stored.
size_t RowOffset(const Format& f, int height, int y) {
    return size_t(f.topDown ? y : height - 1 - y) * size_t(Stride(3, f.bpp));
}

TEST(FormatTest, DrawingAndDirectWritesMeetInEveryFormat) {
    for (const Format& f : AllFormats()) {
        SCOPED_TRACE(f.name);
        Canvas c(3, 2, f);
        ASSERT_TRUE(c.bits());
        c.Clear(RGB(0, 0, 0));
        // White lands in the last pixel of the top row.
        SetPixel(c.dc(), 2, 0, RGB(255, 255, 255));
        const uint8_t* top = static_cast<const uint8_t*>(c.bits()) + RowOffset(f, 2, 0);
        const uint8_t* bottom = static_cast<const uint8_t*>(c.bits()) + RowOffset(f, 2, 1);
        switch (f.bpp) {
        case 1: EXPECT_EQ(top[0], 0x20); break;
        case 4: EXPECT_EQ(top[1], 0x10); break;
        case 8: EXPECT_EQ(top[2], 1); break;
        case 16: EXPECT_EQ(top[4] | top[5] << 8, f.bitfields565 ? 0xFFFF : 0x7FFF); break;
        case 24: EXPECT_EQ(top[6] & top[7] & top[8], 0xFF); break;
        case 32: EXPECT_EQ(top[8] & top[9] & top[10], 0xFF); break;
        }
        EXPECT_EQ(bottom[0], 0);
        // A direct write into the bottom row is seen by GetPixel.
        uint8_t* row = static_cast<uint8_t*>(c.bits()) + RowOffset(f, 2, 1);
        switch (f.bpp) {
        case 1: row[0] = 0x80; break;
        case 4: row[0] = 0x10; break;
        case 8: row[0] = 1; break;
        case 16: row[0] = 0xFF, row[1] = 0xFF; break;
        default: row[0] = row[1] = row[2] = 0xFF; break;
        }
        EXPECT_EQ(GetPixel(c.dc(), 0, 1), RGB(255, 255, 255));
        EXPECT_EQ(GetPixel(c.dc(), 1, 1), RGB(0, 0, 0));
    }
}

TEST(FormatTest, ColoursNarrowByTruncationAndWidenByBitRepetition) {
    struct Case {
        const char* name;
        Format format;
        COLORREF written;
        COLORREF read;
    } cases[] = {
        {"555", {"555", 16, false, true}, RGB(0x87, 0x44, 0xFF), RGB(0x84, 0x42, 0xFF)},
        {"565", {"565", 16, true, true}, RGB(0x87, 0x47, 0x0F), RGB(0x84, 0x45, 0x08)},
        {"24", {"24", 24, false, false}, RGB(1, 2, 3), RGB(1, 2, 3)},
        {"32", {"32", 32, false, true}, RGB(250, 128, 7), RGB(250, 128, 7)},
        // Indexed: the nearest entry (black, white, red, green, blue, greys).
        {"8 nearest red", {"8", 8, false, true}, RGB(200, 30, 20), RGB(255, 0, 0)},
        {"1 nearest white", {"1", 1, false, true}, RGB(180, 170, 160), RGB(255, 255, 255)},
        {"4 nearest black", {"4", 4, false, true}, RGB(20, 20, 40), RGB(0, 0, 0)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Canvas c(2, 2, k.format);
        EXPECT_EQ(SetPixel(c.dc(), 1, 1, k.written), k.read);
        EXPECT_EQ(GetPixel(c.dc(), 1, 1), k.read);
    }
}

TEST(FormatTest, BlitsConvertBetweenEveryPairOfFormats) {
    // Colours every format holds exactly: black, white, and for the
    // colour formats pure red.
    for (const Format& from : AllFormats()) {
        for (const Format& to : AllFormats()) {
            SCOPED_TRACE(std::string(from.name) + " -> " + to.name);
            Canvas source(3, 1, from), dest(3, 1, to);
            source.Clear(RGB(255, 255, 255));
            SetPixel(source.dc(), 0, 0, RGB(0, 0, 0));
            bool colour = from.bpp > 1 && to.bpp > 1;
            if (colour) SetPixel(source.dc(), 2, 0, RGB(255, 0, 0));
            dest.Clear(RGB(0, 255, 0));
            ASSERT_TRUE(BitBlt(dest.dc(), 0, 0, 3, 1, source.dc(), 0, 0, SRCCOPY));
            if (from.bpp == 1 && to.bpp > 1) {
                // Monochrome bits take the destination's text (0) and background (1) colours.
                EXPECT_EQ(GetPixel(dest.dc(), 0, 0), RGB(0, 0, 0));
                EXPECT_EQ(GetPixel(dest.dc(), 1, 0), RGB(255, 255, 255));
                continue;
            }
            EXPECT_EQ(GetPixel(dest.dc(), 0, 0), RGB(0, 0, 0));
            EXPECT_EQ(GetPixel(dest.dc(), 1, 0), RGB(255, 255, 255));
            if (colour) {
                EXPECT_EQ(GetPixel(dest.dc(), 2, 0), RGB(255, 0, 0));
            }
        }
    }
}

TEST(FormatTest, MonochromeBlitsFollowTextAndBackgroundColours) {
    Canvas colour(3, 1, {"24", 24, false, true}), mono(3, 1, {"1", 1, false, true});
    SetPixel(colour.dc(), 0, 0, RGB(9, 9, 9));
    SetPixel(colour.dc(), 1, 0, RGB(200, 100, 50));
    SetPixel(colour.dc(), 2, 0, RGB(9, 9, 9));
    // Colour to mono: the source's background colour gives 1 (white).
    SetBkColor(colour.dc(), RGB(9, 9, 9));
    BitBlt(mono.dc(), 0, 0, 3, 1, colour.dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(mono.Picture(RGB(255, 255, 255)), std::vector<std::string>{"#.#"});
    // Mono to colour: 0 bits take the text colour, 1 bits the background colour.
    SetTextColor(colour.dc(), RGB(1, 2, 3));
    SetBkColor(colour.dc(), RGB(4, 5, 6));
    BitBlt(colour.dc(), 0, 0, 3, 1, mono.dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(colour.dc(), 0, 0), RGB(4, 5, 6));
    EXPECT_EQ(GetPixel(colour.dc(), 1, 0), RGB(1, 2, 3));
}

TEST(FormatTest, PaletteIndexColoursUseTheIndexOnIndexedTargets) {
    Canvas c(2, 1, {"8", 8, false, true});
    SetPixel(c.dc(), 0, 0, PALETTEINDEX(3));
    EXPECT_EQ(static_cast<const uint8_t*>(c.bits())[0], 3);
    EXPECT_EQ(GetPixel(c.dc(), 0, 0), RGB(0, 255, 0));
}

}  // namespace
