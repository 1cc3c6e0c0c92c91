#include <gtest/gtest.h>

#include <cstring>

#include "StretchTestSupport.h"
#include "ZELStretchDitter.h"

namespace stretch_test {
namespace {

constexpr uint32_t kPlain = 0x00102030;
constexpr uint32_t kGrey = 0x00404040;

struct NudgeCase {
    int deviceDepth;
    uint32_t targetKey;
    uint32_t nudged;  // what genuine pixels of the target key become
};

class NudgeTest : public ::testing::TestWithParam<NudgeCase> {};

// A 24-bit image with a genuine target-key pixel, a source-key pixel and a
// plain one, drawn 1:1: the first is nudged, the second painted in the
// target key, the third converted unchanged.
TEST_P(NudgeTest, KeysAreSettledInTheDeviceDepth) {
    const NudgeCase& c = GetParam();
    const uint32_t colours[] = {c.targetKey, kGreen, kPlain};
    auto image = TrueColourImage(3, 1, colours);
    Target target(3, 1, c.deviceDepth, nullptr, 0);
    ZELStretchDitter::Blit(target.DC(), *image, RECT{0, 0, 3, 1}, RECT{0, 0, 3, 1}, kGreen, c.targetKey, nullptr);
    EXPECT_EQ(target.Raw(0, 0), target.Encoded(c.nudged));
    EXPECT_EQ(target.Raw(1, 0), target.Encoded(c.targetKey));
    EXPECT_EQ(target.Raw(2, 0), target.Encoded(kPlain));
}

INSTANTIATE_TEST_SUITE_P(Depths, NudgeTest,
                         ::testing::Values(NudgeCase{24, kMagenta, 0x00FE00FF}, NudgeCase{32, kMagenta, 0x00FE00FF},
                                           NudgeCase{16, kMagenta, 0x00F700FF},
                                           NudgeCase{16, 0x00000005, 0x00080005}));

TEST(StretchDitterDC, SixteenBitNudgeLeavesTheKeysFiveBitCode) {
    const uint32_t colours[] = {kMagenta};
    auto image = TrueColourImage(1, 1, colours);
    Target target(1, 1, 16, nullptr, 0);
    ZELStretchDitter::Blit(target.DC(), *image, RECT{0, 0, 1, 1}, RECT{0, 0, 1, 1}, kNone, kMagenta, nullptr);
    EXPECT_EQ(target.Raw(0, 0), 0x7C1Eu) << "blue one 5-bit step below the key's 0x7C1F";
}

struct PlainCase {
    int deviceDepth;
    uint32_t key;  // source and target alike
};

class PlainStretchTest : public ::testing::TestWithParam<PlainCase> {};

// Equal keys need no settling: the picture is stretched as it is, key
// pixels and all.
TEST_P(PlainStretchTest, EqualKeysStretchThePictureUnchanged) {
    const PlainCase& c = GetParam();
    const uint32_t colours[] = {kMagenta, kPlain, kGreen, kGrey};
    auto image = TrueColourImage(2, 2, colours);
    Target target(6, 6, c.deviceDepth, nullptr, 0);
    ZELStretchDitter::Blit(target.DC(), *image, RECT{1, 1, 5, 5}, RECT{0, 0, 2, 2}, c.key, c.key, nullptr);
    for (int y = 1; y < 5; ++y)
        for (int x = 1; x < 5; ++x)
            EXPECT_EQ(target.Raw(x, y), target.Encoded(colours[(y - 1) / 2 * 2 + (x - 1) / 2])) << x << "," << y;
    EXPECT_EQ(target.Raw(0, 0), 0u);
    EXPECT_EQ(target.Raw(5, 5), 0u);
}

INSTANTIATE_TEST_SUITE_P(Keys, PlainStretchTest,
                         ::testing::Values(PlainCase{16, kNone}, PlainCase{24, kNone}, PlainCase{24, kMagenta}));

// The keyed copy is made at the source's size and then stretched.
TEST(StretchDitterDC, KeyedCopyIsStretchedOntoTheDestination) {
    const uint32_t colours[] = {kGreen, kPlain};
    auto image = TrueColourImage(2, 1, colours);
    Target target(4, 2, 24, nullptr, 0);
    ZELStretchDitter::Blit(target.DC(), *image, RECT{0, 0, 4, 2}, RECT{0, 0, 2, 1}, kGreen, kMagenta, nullptr);
    for (int y = 0; y < 2; ++y) {
        EXPECT_EQ(target.Raw(0, y), target.Encoded(kMagenta));
        EXPECT_EQ(target.Raw(1, y), target.Encoded(kMagenta));
        EXPECT_EQ(target.Raw(2, y), target.Encoded(kPlain));
        EXPECT_EQ(target.Raw(3, y), target.Encoded(kPlain));
    }
}

// An indexed image on a 16-bit device: two entries that 5-5-5 cannot tell
// apart, of which only the key's pixels become the target key.
struct IndexedCase {
    int bitCount;
    uint32_t sourceKey;
};

class IndexedKeyTest : public ::testing::TestWithParam<IndexedCase> {};

TEST_P(IndexedKeyTest, KeyPixelsAreFoundInTheImagesOwnIndices) {
    const IndexedCase& c = GetParam();
    const RGBQUAD start[] = {{0, 0, 0, 0}, {0, 0, 0, 0}};
    TQPalette twoColours(start, 2);
    auto image = std::make_unique<TQMaskDIBBuffer>();
    ASSERT_TRUE(image->Create(5, 2, c.bitCount, &twoColours));
    RGBQUAD* table = image->GetHeader()->bmiColors;
    table[0] = RGBQUAD{0, 0, 201, 0};  // red 201: the same 5-bit code as the key
    table[1] = RGBQUAD{0, 0, 200, 0};  // the key, red 200
    const uint8_t rows[2][5] = {{1, 0, 0, 1, 0}, {0, 1, 1, 0, 1}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 5; ++x) SetIndex(*image, x, y, rows[y][x]);
    Target target(5, 2, 16, nullptr, 0);
    ZELStretchDitter::Blit(target.DC(), *image, RECT{0, 0, 5, 2}, RECT{0, 0, 5, 2}, c.sourceKey, kMagenta, nullptr);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(target.Raw(x, y), rows[y][x] == 1 ? 0x7C1Fu : target.Encoded(RGB(201, 0, 0))) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Depths, IndexedKeyTest,
                         ::testing::Values(IndexedCase{1, RGB(200, 0, 0)}, IndexedCase{4, RGB(200, 0, 0)},
                                           IndexedCase{8, RGB(200, 0, 0)}, IndexedCase{8, 0x01000001}));

// The key pixels of a part of a bottom-up image are looked for in the rows
// that StretchDIBits copied.
TEST(StretchDitterDC, KeySearchFollowsTheSourceRectangle) {
    auto image = std::make_unique<TQMaskDIBBuffer>();
    auto palette = DistinctPalette();
    ASSERT_TRUE(image->Create(4, 4, 8, palette.get()));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) SetIndex(*image, x, y, kWhiteIndex);
    SetIndex(*image, 1, 0, kKeyIndex);  // the top row, left out below
    SetIndex(*image, 2, 3, kKeyIndex);  // the bottom row
    Target target(2, 3, 16, nullptr, 0);
    // Rows 1 to 3 from the top: bottom-up, StretchDIBits counts them from
    // the bottom, so the source rectangle's top is 0.
    ZELStretchDitter::Blit(target.DC(), *image, RECT{0, 0, 2, 3}, RECT{1, 0, 3, 3}, RGB(255, 0, 255), 0x00000005,
                           nullptr);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(target.Raw(x, y), x == 1 && y == 2 ? target.Encoded(0x00000005) : target.Encoded(0x00FFFFFF))
                << x << "," << y;
}

// Run-length pixels cannot be walked: the search is traced and the key
// pixels keep their colour.
TEST(StretchDitterDC, KeySearchInRunLengthImageIsTracedAndSkipped) {
    struct RunLengthDib {
        BITMAPINFOHEADER header;
        RGBQUAD colours[2];
        uint8_t runs[4];
    } dib{};
    dib.header = BITMAPINFOHEADER{40, 2, 1, 1, 8, BI_RLE8, sizeof dib.runs, 0, 0, 2, 0};
    dib.colours[1] = RGBQUAD{0, 0, 200, 0};
    const uint8_t runs[] = {2, 1, 0, 1};  // two pixels of index 1, end of picture
    std::memcpy(dib.runs, runs, sizeof runs);
    TQMaskDIBBuffer image;
    ASSERT_TRUE(image.Attach(&dib, sizeof dib));
    platform::test::ClearCaptures();
    Target target(2, 1, 16, nullptr, 0);
    ZELStretchDitter::Blit(target.DC(), image, RECT{0, 0, 2, 1}, RECT{0, 0, 2, 1}, RGB(200, 0, 0), kMagenta, nullptr);
    EXPECT_TRUE(TraceContains("Unsupported mask colour depth (8)\n")) << platform::test::DebugOutput();
    EXPECT_EQ(target.Raw(0, 0), target.Encoded(RGB(200, 0, 0)));
    EXPECT_EQ(target.Raw(1, 0), target.Encoded(RGB(200, 0, 0)));
}

// An 8-bit device: the picture is dithered to the palette; genuine pixels
// keep off the target key's index, which only the source key's pixels get.
TEST(StretchDitterDC, EightBitDeviceGetsPaletteIndices) {
    auto palette = DistinctPalette();
    const uint32_t colours[] = {kMagenta, 0x00FFFFFF, 0x00000000, kGreen};
    auto image = TrueColourImage(2, 2, colours);
    Target target(4, 4, 8, palette.get(), 7);
    ZELStretchDitter::Blit(target.DC(), *image, RECT{1, 1, 3, 3}, RECT{0, 0, 2, 2}, kGreen, kMagenta, palette.get());
    EXPECT_EQ(target.Raw(1, 1), kNearKeyIndex);
    EXPECT_EQ(target.Raw(2, 1), kWhiteIndex);
    EXPECT_EQ(target.Raw(1, 2), kBlackIndex);
    EXPECT_EQ(target.Raw(2, 2), kKeyIndex);
    EXPECT_EQ(target.Raw(0, 0), 7u);
    EXPECT_EQ(target.Raw(3, 3), 7u);
}

TEST(StretchDitterDC, EightBitDeviceWithoutPaletteDrawsNothing) {
    auto palette = DistinctPalette();
    const uint32_t colours[] = {kPlain};
    auto image = TrueColourImage(1, 1, colours);
    Target target(2, 2, 8, palette.get(), 7);
    ZELStretchDitter::Blit(target.DC(), *image, RECT{0, 0, 2, 2}, RECT{0, 0, 1, 1}, kNone, kMagenta, nullptr);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) EXPECT_EQ(target.Raw(x, y), 7u);
}

}  // namespace
}  // namespace stretch_test
