// The oldest WMF blit records (META_BITBLT, META_STRETCHBLT) carry a
// device-dependent bitmap: type, width, height, bytes a row, one byte each
// of planes and bits per pixel, then rows padded to 16 bits, top first.
// A monochrome one takes the DC's text colour for 0 bits and its
// background colour for 1 bits, as a blit from a monochrome bitmap does.
#include <gtest/gtest.h>

#include <vector>

#include "MetafileBuilder.h"
#include "gdi/metafile/RecordTypes.h"

using namespace platform::gdi::metafile;
using metafile_test::DibTarget;
using metafile_test::WmfBuilder;

namespace {

constexpr uint32_t kRed = 0xFF0000;  // as 0xRRGGBB pixels
constexpr uint32_t kBlue = 0x0000FF;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr WORD kSrcCopyLow = 0x0020, kSrcCopyHigh = 0x00CC;  // SRCCOPY
constexpr WORD kPatCopyLow = 0x0021, kPatCopyHigh = 0x00F0;  // PATCOPY

// The words of a bitmap header (type 0) followed by its bits.
std::vector<WORD> Bitmap16(int width, int height, int widthBytes, int planes, int bitsPerPixel,
                           const std::vector<WORD>& bits) {
    std::vector<WORD> words{0, WORD(width), WORD(height), WORD(widthBytes), WORD(planes | (bitsPerPixel << 8))};
    words.insert(words.end(), bits.begin(), bits.end());
    return words;
}

// META_BITBLT of a 4 x 2 monochrome bitmap (rows 1010 and 0101) to (2, 3),
// red text colour, blue background.
std::vector<WORD> MonoBitBlt(const std::vector<WORD>& bitmap) {
    std::vector<WORD> words{kSrcCopyLow, kSrcCopyHigh, 0, 0, 2, 4, 3, 2};  // rop, ySrc, xSrc, h, w, yDest, xDest
    words.insert(words.end(), bitmap.begin(), bitmap.end());
    return words;
}

const std::vector<WORD> kMonoBits{0x00A0, 0x0050};

HMETAFILE Load(const std::vector<BYTE>& bytes) { return SetMetaFileBitsEx(UINT(bytes.size()), bytes.data()); }

std::vector<BYTE> WithColours(WORD function, const std::vector<WORD>& words) {
    return WmfBuilder(1)
        .Record(META_SETTEXTCOLOR, {0x00FF, 0})
        .Record(META_SETBKCOLOR, {0, 0x00FF})
        .Record(function, words)
        .Eof()
        .Bytes();
}

TEST(WmfDeviceBitmap, MonochromeBitBltTakesTheTextAndBackgroundColours) {
    DibTarget target(10, 8);
    ASSERT_TRUE(target.IsValid());
    HMETAFILE wmf = Load(WithColours(META_BITBLT, MonoBitBlt(Bitmap16(4, 2, 2, 1, 1, kMonoBits))));
    ASSERT_NE(wmf, nullptr);
    EXPECT_TRUE(PlayMetaFile(target.Dc(), wmf));
    const uint32_t expected[2][4] = {{kBlue, kRed, kBlue, kRed}, {kRed, kBlue, kRed, kBlue}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(target.Pixel(2 + x, 3 + y), expected[y][x]) << x << ", " << y;
    EXPECT_EQ(target.Pixel(1, 3), kWhite);
    EXPECT_EQ(target.Pixel(6, 3), kWhite);
    EXPECT_EQ(target.Pixel(2, 5), kWhite);
    DeleteMetaFile(wmf);
}

TEST(WmfDeviceBitmap, StretchBltScalesAColourBitmap) {
    DibTarget target(24, 20);
    ASSERT_TRUE(target.IsValid());
    // 2 x 1 at 24 bits: blue, green, red bytes (green, then 0x102040).
    const std::vector<WORD> bits{0xFF00, 0x4000, 0x1020};
    // rop, srcHeight, srcWidth, ySrc, xSrc, destHeight, destWidth, yDest, xDest
    std::vector<WORD> words{kSrcCopyLow, kSrcCopyHigh, 1, 2, 0, 0, 4, 8, 10, 10};
    const std::vector<WORD> bitmap = Bitmap16(2, 1, 6, 1, 24, bits);
    words.insert(words.end(), bitmap.begin(), bitmap.end());
    HMETAFILE wmf = Load(WmfBuilder(1).Record(META_STRETCHBLT, words).Eof().Bytes());
    ASSERT_NE(wmf, nullptr);
    EXPECT_TRUE(PlayMetaFile(target.Dc(), wmf));
    for (int y : {10, 13}) {
        EXPECT_EQ(target.Pixel(10, y), kGreen);
        EXPECT_EQ(target.Pixel(13, y), kGreen);
        EXPECT_EQ(target.Pixel(14, y), 0x102040u);
        EXPECT_EQ(target.Pixel(17, y), 0x102040u);
    }
    EXPECT_EQ(target.Pixel(18, 10), kWhite);
    EXPECT_EQ(target.Pixel(10, 14), kWhite);
    EXPECT_EQ(target.Pixel(9, 10), kWhite);
    DeleteMetaFile(wmf);
}

TEST(WmfDeviceBitmap, ABitmapThatDoesNotFitItsRecordDrawsNothing) {
    struct Case {
        const char* what;
        std::vector<WORD> bitmap;
    };
    const Case cases[] = {
        {"rows cut short", Bitmap16(4, 3, 2, 1, 1, kMonoBits)},
        {"no room for the header", {0, 4, 2}},
        {"more than one plane", Bitmap16(4, 2, 2, 4, 1, kMonoBits)},
        {"no width", Bitmap16(0, 2, 2, 1, 1, kMonoBits)},
        {"a depth no bitmap has", Bitmap16(4, 2, 2, 1, 3, kMonoBits)},
    };
    for (const Case& c : cases) {
        DibTarget target(10, 8);
        ASSERT_TRUE(target.IsValid());
        HMETAFILE wmf = Load(WithColours(META_BITBLT, MonoBitBlt(c.bitmap)));
        ASSERT_NE(wmf, nullptr) << c.what;
        EXPECT_TRUE(PlayMetaFile(target.Dc(), wmf)) << c.what;
        for (int y = 0; y < target.Height(); ++y)
            for (int x = 0; x < target.Width(); ++x) ASSERT_EQ(target.Pixel(x, y), kWhite) << c.what;
        DeleteMetaFile(wmf);
    }
}

// Without a bitmap the record has a reserved word in its place and exactly
// the parameter count its function number gives; it fills with the brush.
TEST(WmfDeviceBitmap, TheFormWithoutABitmapPaintsThePattern) {
    struct Case {
        const char* what;
        WORD function;
        std::vector<WORD> words;
    };
    const Case cases[] = {
        // rop, ySrc, xSrc, reserved, height, width, yDest, xDest
        {"bit blit", META_BITBLT, {kPatCopyLow, kPatCopyHigh, 0, 0, 0, 3, 4, 2, 1}},
        // rop, srcHeight, srcWidth, ySrc, xSrc, reserved, destHeight, destWidth, yDest, xDest
        {"stretch blit", META_STRETCHBLT, {kPatCopyLow, kPatCopyHigh, 9, 9, 0, 0, 0, 3, 4, 2, 1}},
    };
    for (const Case& c : cases) {
        DibTarget target(10, 8);
        ASSERT_TRUE(target.IsValid());
        HMETAFILE wmf = Load(WmfBuilder(1)
                                 .Record(META_CREATEBRUSHINDIRECT, {BS_SOLID, 0x00FF, 0, 0})
                                 .Record(META_SELECTOBJECT, {0})
                                 .Record(c.function, c.words)
                                 .Eof()
                                 .Bytes());
        ASSERT_NE(wmf, nullptr) << c.what;
        EXPECT_TRUE(PlayMetaFile(target.Dc(), wmf)) << c.what;
        EXPECT_EQ(target.Pixel(1, 2), kRed) << c.what;
        EXPECT_EQ(target.Pixel(4, 4), kRed) << c.what;
        EXPECT_EQ(target.Pixel(5, 4), kWhite) << c.what;
        EXPECT_EQ(target.Pixel(1, 5), kWhite) << c.what;
        DeleteMetaFile(wmf);
    }
}

}  // namespace
