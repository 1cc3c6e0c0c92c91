// DIB pixels handed in and out: StretchDIBits with bottom-up rows, RLE,
// GetDIBits/SetDIBits and colour tables.
#include <gtest/gtest.h>

#include <cstring>

#include "GdiTestSupport.h"

using gdi_test::Canvas;
using gdi_test::DibHeader;
using gdi_test::MakeHeader;

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255);

const BITMAPINFO* Info(const DibHeader& h) { return reinterpret_cast<const BITMAPINFO*>(&h); }

// A 1x3 bottom-up 32-bit DIB: memory rows red, green, blue, so the image
// shows blue at the top.
struct ThreeRows {
    DibHeader header = MakeHeader(1, 3, 32);
    uint32_t pixels[3] = {0xFF0000, 0x00FF00, 0x0000FF};
};

TEST(DibTest, StretchDIBitsSourceRowsOfABottomUpDibCountFromTheBottom) {
    ThreeRows dib;
    Canvas c(1, 3);
    struct Case {
        int ySource;
        COLORREF expected;
    } cases[] = {{0, kRed}, {1, kGreen}, {2, kBlue}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.ySource);
        ASSERT_EQ(StretchDIBits(c.dc(), 0, 0, 1, 1, 0, k.ySource, 1, 1, dib.pixels, Info(dib.header), DIB_RGB_COLORS,
                                SRCCOPY),
                  1);
        EXPECT_EQ(GetPixel(c.dc(), 0, 0), k.expected);
    }
    StretchDIBits(c.dc(), 0, 0, 1, 3, 0, 0, 1, 3, dib.pixels, Info(dib.header), DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(GetPixel(c.dc(), 0, 0), kBlue);
    EXPECT_EQ(GetPixel(c.dc(), 0, 2), kRed);
}

TEST(DibTest, SetDIBitsToDeviceTakesABandOfScanLines) {
    ThreeRows dib;
    Canvas c(1, 3);
    c.Clear(RGB(0, 0, 0));
    // Only rows 1 and 2 (from the bottom) are given, starting at green;
    // row 0 would land on the bottom pixel, which stays.
    EXPECT_EQ(SetDIBitsToDevice(c.dc(), 0, 0, 1, 3, 0, 0, 1, 2, dib.pixels + 1, Info(dib.header), DIB_RGB_COLORS), 2);
    EXPECT_EQ(GetPixel(c.dc(), 0, 0), kBlue);
    EXPECT_EQ(GetPixel(c.dc(), 0, 1), kGreen);
    EXPECT_EQ(GetPixel(c.dc(), 0, 2), RGB(0, 0, 0));
}

TEST(DibTest, PaletteDibsUseTheirColourTableAndBitfields) {
    DibHeader indexed = MakeHeader(4, -1, 4);
    indexed.colours[0] = RGBQUAD{0, 0, 255, 0};
    indexed.colours[1] = RGBQUAD{255, 0, 0, 0};
    const uint8_t nibbles[4] = {0x01, 0x10, 0, 0};
    Canvas c(4, 1);
    StretchDIBits(c.dc(), 0, 0, 4, 1, 0, 0, 4, 1, nibbles, Info(indexed), DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(c.Picture(kRed), (std::vector<std::string>{"#..#"}));
    EXPECT_EQ(c.Picture(kBlue), (std::vector<std::string>{".##."}));

    DibHeader fields = MakeHeader(1, 1, 16, BI_BITFIELDS);
    DWORD masks[3] = {0xF800, 0x07E0, 0x001F};
    std::memcpy(fields.colours, masks, sizeof masks);
    const uint16_t green565[2] = {0x07E0, 0};
    StretchDIBits(c.dc(), 0, 0, 1, 1, 0, 0, 1, 1, green565, Info(fields), DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(GetPixel(c.dc(), 0, 0), kGreen);
}

struct RleCase {
    const char* name;
    DWORD compression;
    std::vector<uint8_t> data;
    std::vector<std::string> expected;  // '#' where index 1 (white) landed, top row first
};

TEST(DibTest, RleRunsDecodeAndMalformedRunsStayInsideTheImage) {
    const RleCase cases[] = {
        {"rle8 runs and absolute", BI_RLE8, {2, 1, 0, 0, 0, 3, 0, 1, 0, 0, 0, 1}, {".#..", "##.."}},
        {"rle8 delta", BI_RLE8, {0, 2, 3, 1, 1, 1, 0, 1}, {"...#", "...."}},
        {"rle4 alternating nibbles", BI_RLE4, {4, 0x10, 0, 0, 0, 4, 0x01, 0x01, 0, 1}, {".#.#", "#.#."}},
        {"run past the right edge", BI_RLE8, {255, 1, 255, 1, 0, 1}, {"....", "####"}},
        {"delta past the bottom", BI_RLE8, {0, 2, 200, 200, 4, 1, 0, 1}, {"....", "...."}},
        {"absolute run past the data", BI_RLE8, {0, 200, 1, 1}, {"....", "...."}},
        {"no end marker", BI_RLE8, {4, 1, 0, 0, 4, 1, 4, 1, 4, 1}, {"####", "####"}},
    };
    for (const RleCase& k : cases) {
        SCOPED_TRACE(k.name);
        DibHeader h = MakeHeader(4, 2, k.compression == BI_RLE8 ? 8 : 4, k.compression);
        h.header.biSizeImage = DWORD(k.data.size());
        h.colours[1] = RGBQUAD{255, 255, 255, 0};
        // The data sits at the end of its own allocation so that a read past it is caught.
        std::vector<uint8_t> data(k.data);
        Canvas c(4, 2);
        c.Clear(RGB(0, 0, 0));
        StretchDIBits(c.dc(), 0, 0, 4, 2, 0, 0, 4, 2, data.data(), Info(h), DIB_RGB_COLORS, SRCCOPY);
        EXPECT_EQ(c.Picture(RGB(255, 255, 255)), k.expected);
    }
}

TEST(DibTest, GetDIBitsAndSetDIBitsRoundTripThroughAnotherFormat) {
    Canvas c(2, 2, {"565", 16, true, true});
    SetPixel(c.dc(), 0, 0, kRed);
    SetPixel(c.dc(), 1, 1, kBlue);
    DibHeader h = MakeHeader(2, 2, 24);  // bottom-up 24-bit
    uint8_t pixels[16] = {};
    ASSERT_EQ(GetDIBits(c.dc(), c.bitmap(), 0, 2, pixels, reinterpret_cast<BITMAPINFO*>(&h), DIB_RGB_COLORS), 2);
    // The bottom row comes first: (0,1) black, (1,1) blue; then (0,0) red.
    EXPECT_EQ(pixels[3], 0xFF);  // blue byte of (1,1)
    EXPECT_EQ(pixels[8 + 2], 0xFF);  // red byte of (0,0)

    Canvas other(2, 2, {"8", 8, false, false});
    ASSERT_EQ(SetDIBits(other.dc(), other.bitmap(), 0, 2, pixels, reinterpret_cast<BITMAPINFO*>(&h), DIB_RGB_COLORS), 2);
    EXPECT_EQ(GetPixel(other.dc(), 0, 0), kRed);
    EXPECT_EQ(GetPixel(other.dc(), 1, 1), kBlue);
    EXPECT_EQ(GetPixel(other.dc(), 1, 0), RGB(0, 0, 0));
}

TEST(DibTest, ColourTablesAndDibSectionDescriptions) {
    Canvas c(3, 2, {"8", 8, false, false});
    RGBQUAD table[2];
    ASSERT_EQ(GetDIBColorTable(c.dc(), 1, 2, table), 2u);
    EXPECT_EQ(table[0].rgbRed, 255);  // entry 1 is white
    RGBQUAD yellow{0, 255, 255, 0};
    ASSERT_EQ(SetDIBColorTable(c.dc(), 7, 1, &yellow), 1u);
    static_cast<uint8_t*>(c.bits())[0] = 7;  // bottom-up: the first byte is the bottom-left pixel
    EXPECT_EQ(GetPixel(c.dc(), 0, 1), RGB(255, 255, 0));

    DIBSECTION ds;
    ASSERT_EQ(GetObject(c.bitmap(), sizeof ds, &ds), int(sizeof ds));
    EXPECT_EQ(ds.dsBm.bmWidth, 3);
    EXPECT_EQ(ds.dsBm.bmWidthBytes, 4);
    EXPECT_EQ(ds.dsBm.bmBits, c.bits());
    EXPECT_EQ(ds.dsBmih.biHeight, 2);
    BITMAP bm;
    EXPECT_EQ(GetObject(c.bitmap(), sizeof bm, &bm), int(sizeof bm));
    EXPECT_EQ(bm.bmBitsPixel, 8);
}

TEST(DibTest, InvalidHeadersAreRefused) {
    Canvas c(2, 2);
    uint32_t pixel = 0;
    DibHeader zeroWidth = MakeHeader(0, 1, 32);
    DibHeader oddDepth = MakeHeader(1, 1, 7);
    DibHeader topDownRle = MakeHeader(1, -1, 8, BI_RLE8);
    for (const DibHeader* h : {&zeroWidth, &oddDepth, &topDownRle}) {
        EXPECT_EQ(StretchDIBits(c.dc(), 0, 0, 1, 1, 0, 0, 1, 1, &pixel, Info(*h), DIB_RGB_COLORS, SRCCOPY), 0);
        void* bits = nullptr;
        EXPECT_EQ(CreateDIBSection(c.dc(), Info(*h), DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
    }
}

// A 2 x 1 one-bit DIB whose table holds three colours, red, green, blue:
// only the first two can be indexed, and in a packed block the pixels
// (index 0 then 1) follow all three.
struct LongTableDib {
    BITMAPINFOHEADER header = MakeHeader(2, 1, 1).header;
    RGBQUAD colours[3] = {{0, 0, 255, 0}, {0, 255, 0, 0}, {255, 0, 0, 0}};
    uint8_t row[4] = {0x40, 0, 0, 0};
    LongTableDib() { header.biClrUsed = 3; }
};

TEST(DibTest, AColourTableLongerThanTheDepthGivesItsFirstEntries) {
    LongTableDib dib;
    Canvas c(2, 1);
    ASSERT_EQ(StretchDIBits(c.dc(), 0, 0, 2, 1, 0, 0, 2, 1, dib.row, reinterpret_cast<const BITMAPINFO*>(&dib),
                            DIB_RGB_COLORS, SRCCOPY),
              1);
    EXPECT_EQ(GetPixel(c.dc(), 0, 0), kRed);
    EXPECT_EQ(GetPixel(c.dc(), 1, 0), kGreen);

    HBRUSH brush = CreateDIBPatternBrushPt(&dib, DIB_RGB_COLORS);
    ASSERT_NE(brush, nullptr);
    c.Clear(RGB(0, 0, 0));
    const RECT all{0, 0, 2, 1};
    FillRect(c.dc(), &all, brush);
    DeleteObject(brush);
    EXPECT_EQ(GetPixel(c.dc(), 0, 0), kRed);
    EXPECT_EQ(GetPixel(c.dc(), 1, 0), kGreen);
}

}  // namespace
