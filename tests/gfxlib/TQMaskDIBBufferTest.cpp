/*
 * Exercises an in-memory DIB, made by Create or taken from existing bytes by Attach, whose pixels
 * are read, matched against a key and rewritten. The tests store raw pixel values through
 * PixelAddress and read them back as colours with GetPixel, which shows how each depth is decoded.
 * A key is either a colour or a palette index marked with kTQPaletteIndexFlag. BuildMask turns an
 * image and a key into a one-bit mask, black where the key matched, and SetWhereMask paints where
 * a mask has a given value. Where pixels cannot be addressed, the calls report so and change
 * nothing.
 */
#include <gtest/gtest.h>

#include "RealData.h"

#include <filesystem>
#include <vector>

#include "DibBuilder.h"
#include "GfxLib/TQColour.h"
#include "GfxLib/TQMaskDIBBuffer.h"
#include "GfxLib/TQPalette.h"

namespace {

// RGBQUAD stores blue first, so the arguments are turned round here.
RGBQUAD Quad(BYTE r, BYTE g, BYTE b) { return RGBQUAD{b, g, r, 0}; }

// Two equal reds let the tests tell a match by index from a match by colour, and show which of two
// equal entries is chosen.
TQPalette ThreeColours() {
    const RGBQUAD colours[] = {Quad(255, 0, 0), Quad(255, 0, 0), Quad(0, 0, 255)};
    return TQPalette(colours, 3);
}

// Stores the value low byte first, as a DIB holds it. The position must lie inside the image,
// because PixelAddress gives null outside it.
void Put16(TQMaskDIBBuffer& b, int x, int y, uint16_t v) {
    uint8_t* p = b.PixelAddress(x, y, nullptr);
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

void Put24(TQMaskDIBBuffer& b, int x, int y, BYTE r, BYTE g, BYTE bl) {
    uint8_t* p = b.PixelAddress(x, y, nullptr);
    p[0] = bl;
    p[1] = g;
    p[2] = r;
}

TEST(TQMaskDIBBuffer, AddressesRowsFromTheTop) {
    TQMaskDIBBuffer bottomUp, topDown;
    ASSERT_TRUE(bottomUp.Create(3, 10, 24, nullptr));
    ASSERT_TRUE(topDown.Create(3, -10, 24, nullptr));
    // Row 0 is the top of the picture, which a bottom-up buffer of ten rows stores last, nine
    // strides in.
    EXPECT_EQ(bottomUp.PixelAddress(0, 0, nullptr), bottomUp.GetBits() + 9 * bottomUp.GetStride());
    EXPECT_EQ(topDown.PixelAddress(0, 0, nullptr), topDown.GetBits());
    // The second row starts one stride in, and two pixels of 3 bytes come before x = 2.
    EXPECT_EQ(topDown.PixelAddress(2, 1, nullptr), topDown.GetBits() + topDown.GetStride() + 6);
    EXPECT_EQ(bottomUp.PixelAddress(3, 0, nullptr), nullptr);
    EXPECT_EQ(bottomUp.PixelAddress(0, 10, nullptr), nullptr);
    EXPECT_EQ(bottomUp.PixelAddress(-1, 0, nullptr), nullptr);
    EXPECT_EQ(bottomUp.GetPixel(0, 10), kTQNoColour);
}

TEST(TQMaskDIBBuffer, StridesAndSlotsFollowTheDepth) {
    struct Case {
        int width, bitCount, stride, x, slot;
    };
    // Strides round up to 4 bytes: 33 pixels of one bit need 5 bytes and get 8, five of 24 bits
    // need 15 and get 16. The slot counts from the low end of the byte: at one bit x = 3 is bit 4,
    // at four bits x = 1 is the low half and x = 2 the high half of the next byte.
    const Case cases[] = {{1, 1, 4, 0, 7}, {33, 1, 8, 3, 4}, {3, 4, 4, 1, 0}, {3, 4, 4, 2, 1}, {5, 24, 16, 4, 0}};
    TQPalette palette;
    palette.SetDefault();
    for (const auto& c : cases) {
        TQMaskDIBBuffer b;
        ASSERT_TRUE(b.Create(c.width, 2, c.bitCount, &palette));
        EXPECT_EQ(b.GetStride(), c.stride) << c.width << "x" << c.bitCount;
        EXPECT_EQ(b.GetImageSize(), 2 * c.stride);
        int slot = -1;
        ASSERT_NE(b.PixelAddress(c.x, 0, &slot), nullptr);
        EXPECT_EQ(slot, c.slot) << c.width << "x" << c.bitCount;
    }
}

TEST(TQMaskDIBBuffer, CreateRefusesAnEightBitBufferWithoutColours) {
    TQMaskDIBBuffer b;
    TQPalette empty;
    // A missing palette and one without entries are refused alike.
    EXPECT_FALSE(b.Create(4, 4, 8, nullptr));
    EXPECT_FALSE(b.Create(4, 4, 8, &empty));
    EXPECT_TRUE(b.IsEmpty());
}

TEST(TQMaskDIBBuffer, ReadsPixelsOfEveryDepthAsColours) {
    TQMaskDIBBuffer b16, b24;
    ASSERT_TRUE(b16.Create(2, 1, 16, nullptr));
    Put16(b16, 0, 0, 0x7C00);
    Put16(b16, 1, 0, 0x03E0);
    // Five bits are widened by a shift alone, so full red is 31 << 3 = 0xF8 and not 0xFF. COLORREF
    // keeps red in the low byte and green in the next.
    EXPECT_EQ(b16.GetPixel(0, 0), 0x000000F8u);
    EXPECT_EQ(b16.GetPixel(1, 0), 0x0000F800u);
    ASSERT_TRUE(b24.Create(1, 1, 24, nullptr));
    Put24(b24, 0, 0, 1, 2, 3);
    EXPECT_EQ(b24.GetPixel(0, 0), RGB(1, 2, 3));

    auto fields = MakeDib({2, 1, 16, BI_BITFIELDS});  // 5-6-5
    TQMaskDIBBuffer b565;
    ASSERT_TRUE(b565.Attach(fields.data(), fields.size()));
    // With 5-6-5 masks this is green 63 << 2 = 252. Read as 5-5-5 it would be RGB(8, 248, 0), so
    // the test shows that the masks are used.
    Put16(b565, 0, 0, 0x07E0);
    Put16(b565, 1, 0, 0xF800);
    EXPECT_EQ(b565.GetPixel(0, 0), RGB(0, 252, 0));
    EXPECT_EQ(b565.GetPixel(1, 0), RGB(248, 0, 0));

    auto rgb32 = MakeDib({1, 1, 32});
    TQMaskDIBBuffer b32;
    ASSERT_TRUE(b32.Attach(rgb32.data(), rgb32.size()));
    *reinterpret_cast<uint32_t*>(b32.PixelAddress(0, 0, nullptr)) = 0xAA102030;
    EXPECT_EQ(b32.GetPixel(0, 0), RGB(0x10, 0x20, 0x30));
}

TEST(TQMaskDIBBuffer, IndicesBeyondTheColourTableReadAsBlack) {
    // The table has two entries, but an eight-bit pixel can hold any index up to 255.
    auto dib = MakeDib({2, 1, 8, BI_RGB, 2});
    ColoursOf(dib)[1] = Quad(9, 8, 7);
    TQMaskDIBBuffer b;
    ASSERT_TRUE(b.Attach(dib.data(), dib.size()));
    b.PixelAddress(0, 0, nullptr)[0] = 1;
    b.PixelAddress(1, 0, nullptr)[0] = 200;
    EXPECT_EQ(b.GetPixel(0, 0), RGB(9, 8, 7));
    EXPECT_EQ(b.GetPixel(1, 0), RGB(0, 0, 0));
}

// Three colours at one bit: entries 0 and 1 give the colours, and the
// pixels (index 0, then 1) come after the third entry, which a reader that
// stopped at two entries would take for the row.
TEST(TQMaskDIBBuffer, AColourTableLongerThanTheDepthIsSkippedToThePixels) {
    auto dib = MakeDib({2, 1, 1, BI_RGB, 3});
    ColoursOf(dib)[0] = Quad(255, 0, 0);
    ColoursOf(dib)[1] = Quad(0, 255, 0);
    ColoursOf(dib)[2] = Quad(0, 0, 255);
    // 0x40 is binary 0100 0000: pixel 0 takes the top bit, 0, and pixel 1 the next one, 1.
    dib[BitsOffsetOf({2, 1, 1, BI_RGB, 3})] = 0x40;
    TQMaskDIBBuffer b;
    ASSERT_TRUE(b.Attach(dib.data(), dib.size()));
    EXPECT_EQ(b.GetPixel(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(b.GetPixel(1, 0), RGB(0, 255, 0));
    // A key is matched among the colours the pixels can have: the third is none.
    EXPECT_EQ(b.ReplaceColourRange(RGB(0, 0, 255), 0), RGB(0, 255, 0));
    // Red and green are equally far from blue, and the higher index won the tie. Pixel 0 differs
    // from that green, so a range of 0 leaves it alone.
    EXPECT_EQ(b.GetPixel(0, 0), RGB(255, 0, 0));
}

TEST(TQMaskDIBBuffer, AttachRefusesALyingHeader) {
    auto dib = MakeDib({4, 4, 24});
    // The data holds four rows of 12 bytes, 48 in all, but five rows would need 60.
    HeaderOf(dib)->biHeight = 5;
    TQMaskDIBBuffer b;
    EXPECT_FALSE(b.Attach(dib.data(), dib.size()));
    EXPECT_TRUE(b.IsEmpty());
    EXPECT_EQ(b.GetPixel(0, 0), kTQNoColour);
}

TEST(TQMaskDIBBuffer, RunLengthDataHasNoAddressablePixels) {
    auto dib = MakeDib({4, 4, 8, BI_RLE8, 0, 40, 8});
    const auto before = dib;
    TQMaskDIBBuffer b;
    ASSERT_TRUE(b.Attach(dib.data(), dib.size()));
    EXPECT_EQ(b.PixelAddress(0, 0, nullptr), nullptr);
    EXPECT_EQ(b.GetPixel(0, 0), kTQNoColour);
    b.ReplaceColourRange(RGB(0, 0, 0), 255);
    b.ReplaceColour(kTQPaletteIndexFlag | 0, kTQPaletteIndexFlag | 1);
    // The whole vector is compared, so the header and colour table must be untouched too.
    EXPECT_EQ(dib, before);
}

TEST(TQMaskDIBBuffer, BuildMaskOfSixteenBitsMatchesOnlyMultiplesOfEight) {
    TQMaskDIBBuffer image, mask;
    ASSERT_TRUE(image.Create(3, 2, 16, nullptr));
    ASSERT_TRUE(mask.Create(3, 2, 1, nullptr));
    Put16(image, 1, 0, 0x7C00);  // pure red
    Put16(image, 2, 1, 0x7C00);
    // The result counts the rows handled, not the matches. The stored red reads as 248 and the key
    // 255 is not rounded to it, so the mask stays white throughout.
    EXPECT_EQ(mask.BuildMask(image, RGB(255, 0, 0)), 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(mask.GetPixel(x, y), RGB(255, 255, 255)) << x << "," << y;
    // 248 is 31 << 3, exactly what the two red pixels read as.
    mask.BuildMask(image, RGB(248, 0, 0));
    EXPECT_EQ(mask.GetPixel(1, 0), RGB(0, 0, 0));
    EXPECT_EQ(mask.GetPixel(2, 1), RGB(0, 0, 0));
    EXPECT_EQ(mask.GetPixel(0, 0), RGB(255, 255, 255));
    // Row 0 is white, black, white, so its bits are 101 and then zeros.
    EXPECT_EQ(mask.PixelAddress(0, 0, nullptr)[0], 0xA0);  // leftmost pixel in the top bit
}

TEST(TQMaskDIBBuffer, BuildMaskOfIndexedImagesByIndexOrColour) {
    TQPalette palette = ThreeColours();
    TQMaskDIBBuffer image, mask, wrongSize;
    ASSERT_TRUE(image.Create(3, 1, 8, &palette));
    ASSERT_TRUE(mask.Create(3, 1, 1, nullptr));
    ASSERT_TRUE(wrongSize.Create(4, 1, 1, nullptr));
    uint8_t* row = image.PixelAddress(0, 0, nullptr);
    row[0] = 0, row[1] = 1, row[2] = 2;
    // An index key picks entry 1 alone, although entry 0 is the same red.
    mask.BuildMask(image, kTQPaletteIndexFlag | 1);
    EXPECT_EQ(mask.PixelAddress(0, 0, nullptr)[0], 0xA0);
    mask.BuildMask(image, RGB(255, 0, 0));  // both red entries
    // With both reds black only pixel 2 stays white, binary 0010 0000.
    EXPECT_EQ(mask.PixelAddress(0, 0, nullptr)[0], 0x20);
    // A mask whose width differs from the image's handles no rows.
    EXPECT_EQ(wrongSize.BuildMask(image, RGB(255, 0, 0)), 0);
}

TEST(TQMaskDIBBuffer, ReplaceColourRangeOnDirectPixels) {
    TQMaskDIBBuffer b;
    ASSERT_TRUE(b.Create(2, 1, 24, nullptr));
    Put24(b, 0, 0, 10, 10, 10);
    Put24(b, 1, 0, 200, 10, 10);
    // Direct pixels have no table entry to report, so the result is kTQNoColour whether or not a
    // pixel changed.
    EXPECT_EQ(b.ReplaceColourRange(RGB(12, 12, 12), 0), kTQNoColour);
    EXPECT_EQ(b.GetPixel(0, 0), RGB(10, 10, 10));
    // Each channel is off by 2, which a range of 2 still includes, and the pixel becomes the key
    // itself.
    EXPECT_EQ(b.ReplaceColourRange(RGB(12, 12, 12), 2), kTQNoColour);
    EXPECT_EQ(b.GetPixel(0, 0), RGB(12, 12, 12));
    EXPECT_EQ(b.GetPixel(1, 0), RGB(200, 10, 10));

    auto rgb32 = MakeDib({1, 1, 32});
    TQMaskDIBBuffer b32;
    ASSERT_TRUE(b32.Attach(rgb32.data(), rgb32.size()));
    auto* pixel = reinterpret_cast<uint32_t*>(b32.PixelAddress(0, 0, nullptr));
    *pixel = 0x7F050505;
    b32.ReplaceColourRange(RGB(0, 0, 0), 5);
    EXPECT_EQ(*pixel, 0x7F000000u);  // the fourth byte stays
}

TEST(TQMaskDIBBuffer, ReplaceColourRangeOnIndicesReturnsTheChosenColour) {
    TQPalette palette = ThreeColours();
    TQMaskDIBBuffer b;
    ASSERT_TRUE(b.Create(3, 1, 8, &palette));
    uint8_t* row = b.PixelAddress(0, 0, nullptr);
    row[0] = 0, row[1] = 1, row[2] = 2;
    // The tie between the two reds goes to the higher index.
    EXPECT_EQ(b.ReplaceColourRange(RGB(250, 0, 0), 0), RGB(255, 0, 0));
    // The nearest entry to the key is red, and the range is measured from that entry, not from the
    // key: pixel 0 is the same red, so even a range of 0 moves it to index 1.
    EXPECT_EQ(row[0], 1);
    EXPECT_EQ(row[1], 1);
    EXPECT_EQ(row[2], 2);
    // An index key takes its entry's colour.
    EXPECT_EQ(b.ReplaceColourRange(kTQPaletteIndexFlag | 2, 0), RGB(0, 0, 255));
}

TEST(TQMaskDIBBuffer, KeyIndicesBeyondTheColourTableMatchNothing) {
    auto dib = MakeDib({2, 1, 8, BI_RGB, 2});
    const auto before = dib;
    TQMaskDIBBuffer b;
    ASSERT_TRUE(b.Attach(dib.data(), dib.size()));
    // Entry 255 does not exist in a table of two, so there is no colour to measure from and even
    // the widest range changes nothing.
    EXPECT_EQ(b.ReplaceColourRange(kTQPaletteIndexFlag | 255, 255), kTQNoColour);
    EXPECT_EQ(dib, before);
}

TEST(TQMaskDIBBuffer, ReplaceColourAndSetWhereMask) {
    TQMaskDIBBuffer b16, b24, mask;
    ASSERT_TRUE(b16.Create(2, 1, 16, nullptr));
    ASSERT_TRUE(b24.Create(2, 1, 24, nullptr));
    ASSERT_TRUE(mask.Create(2, 1, 1, nullptr));
    Put16(b16, 0, 0, 0x7C00);
    b16.ReplaceColour(RGB(255, 0, 0), RGB(0, 0, 255));  // compared on the top five bits
    // The new blue is cut to five bits, 255 >> 3 = 31, and reads back as 31 << 3 = 248.
    EXPECT_EQ(b16.GetPixel(0, 0), RGB(0, 0, 248));
    EXPECT_EQ(b16.GetPixel(1, 0), RGB(0, 0, 0));

    mask.PixelAddress(0, 0, nullptr)[0] = 0x40;  // pixel 1 opaque
    // The value 0 selects clear mask bits, so pixel 0 is painted and pixel 1, whose bit is set, is
    // kept.
    b24.SetWhereMask(mask, 0, RGB(1, 2, 3));
    EXPECT_EQ(b24.GetPixel(0, 0), RGB(1, 2, 3));
    EXPECT_EQ(b24.GetPixel(1, 0), RGB(0, 0, 0));
}

TEST(TQMaskDIBBuffer, MakeBottomUpSwapsTheOuterRowsOfThree) {
    TQMaskDIBBuffer b;
    ASSERT_TRUE(b.Create(1, -3, 24, nullptr));
    // The red channel numbers the rows 1 to 3 from the top, so their order in memory can be
    // followed.
    for (int y = 0; y < 3; ++y) Put24(b, 0, y, BYTE(y + 1), 0, 0);
    // Red is the third byte of a pixel, so this is the number of the row stored first.
    const uint8_t firstInMemory = b.GetBits()[2];
    b.MakeBottomUp();
    EXPECT_EQ(b.GetHeight(), 3);
    EXPECT_EQ(firstInMemory, 1);
    EXPECT_EQ(b.GetBits()[2], 3);
    EXPECT_EQ(b.GetBits()[b.GetStride() + 2], 2);
    for (int y = 0; y < 3; ++y) EXPECT_EQ(b.GetPixel(0, y), RGB(BYTE(y + 1), 0, 0));
    // A buffer that is already bottom-up must not be flipped back by a second call.
    const std::vector<uint8_t> settled(b.GetBits(), b.GetBits() + b.GetImageSize());
    b.MakeBottomUp();
    EXPECT_EQ(std::vector<uint8_t>(b.GetBits(), b.GetBits() + b.GetImageSize()), settled);
}

// Every real bitmap that attaches can be read, keyed and masked in place.
TEST(TQMaskDIBBuffer, WalksEveryRealBitmap) {
    ZEL_SKIP_WITHOUT_REALDATA();
    int attached = 0;
    for (const char* folder : {"bmp", "bmp/malformed"}) {
        for (const auto& entry : std::filesystem::directory_iterator(RealData(folder))) {
            if (!entry.is_regular_file()) continue;
            auto file = ReadWholeFile(entry.path().string());
            // A BMP file begins with a 14-byte file header, and the DIB that Attach expects starts
            // right after it.
            if (file.size() < 14 || file[0] != 'B') continue;
            std::vector<uint8_t> dib(file.begin() + 14, file.end());
            TQMaskDIBBuffer image, mask;
            if (!image.Attach(dib.data(), dib.size())) continue;
            ++attached;
            uint32_t sum = 0;
            // The height is negative for a top-down bitmap, so the row count is its absolute
            // value.
            for (int y = 0; y < std::abs(image.GetHeight()); ++y)
                for (int x = 0; x < image.GetWidth(); ++x) sum += image.GetPixel(x, y);
            const uint32_t key = image.GetPixel(0, 0);
            const bool addressable = image.PixelAddress(0, 0, nullptr) != nullptr;
            ASSERT_TRUE(mask.Create(image.GetWidth(), image.GetHeight(), 1, nullptr)) << entry.path();
            // The mask is made with the image's own signed height, and the result is the row
            // count, or 0 where the pixels have no address, as with run-length data.
            EXPECT_EQ(mask.BuildMask(image, key), addressable ? std::abs(image.GetHeight()) : 0) << entry.path();
            image.ReplaceColourRange(key, 8);
            image.MakeBottomUp();
            EXPECT_GE(image.GetHeight(), 0) << entry.path() << sum;
        }
    }
    // Refused files are skipped above, so without this floor the test would pass even if nothing
    // attached.
    EXPECT_GT(attached, 40);
}

}  // namespace
