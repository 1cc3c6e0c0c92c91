// Plane chunks, and the mask rebuilt from a transparent colour.
#include <gtest/gtest.h>

#include "LayeredFixtures.h"

namespace layered_test {
namespace {

using docwriter::LayeredImage;
using docwriter::RunWriter;

LayeredImage WithPlane(uint32_t transparency, std::vector<docwriter::LayeredChunk> chunks) {
    LayeredImage image = Indexed(10, 2, {Frame(std::move(chunks), true)});
    image.transparency = transparency;
    return image;
}

std::vector<int> Opaque(const TQLayeredTarget& target, int y) {
    std::vector<int> row;
    for (int x = 0; x < target.Width(); ++x) row.push_back(target.IsOpaque(x, y) ? 1 : 0);
    return row;
}

TEST(MaskChunks, RawMaskRowsAreBitsFromTheTop) {
    TQLayeredImage image;
    ASSERT_TRUE(Load(image, WithPlane(docwriter::kLayeredOneBitMask, {Chunk("ALU1", 1, 0, 10, 1, {0b10100000, 0b10000000})})));
    ASSERT_TRUE(image.SelectFrame(0));
    EXPECT_EQ(Opaque(image.Target(), 0), (std::vector<int>{1, 1, 0, 1, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(Opaque(image.Target(), 1), std::vector<int>(10, 1)) << "a new mask shows everything";
    EXPECT_TRUE(SameRect(image.ChangedRect(), RECT{1, 0, 10, 1})) << Describe(image.ChangedRect());
}

TEST(MaskChunks, RunCodedMaskBytesCoverEightPixelsAndAreNotAChange) {
    TQLayeredImage image;
    // The rectangle's rows are 2 bytes; the fill gives both rows 0x0F.
    ASSERT_TRUE(Load(image, WithPlane(docwriter::kLayeredOneBitMask,
                                      {Chunk("ALP1", 0, 0, 10, 2, RunWriter(1).Fill(4, std::vector<uint8_t>{0x0F}).Take())})));
    ASSERT_TRUE(image.SelectFrame(0));
    EXPECT_EQ(Opaque(image.Target(), 1), (std::vector<int>{0, 0, 0, 0, 1, 1, 1, 1, 0, 0}));
    EXPECT_TRUE(SameRect(image.ChangedRect(), RECT{0, 0, -1, -1}));
}

// In alpha runs 255 is a palette size like any other.
TEST(AlphaChunks, APaletteOf255ValuesIsValid) {
    std::vector<uint8_t> palette(255);
    for (int i = 0; i < 255; ++i) palette[size_t(i)] = uint8_t(i);
    const std::vector<int> indices = {0, 254, 7};
    TQLayeredImage image;
    ASSERT_TRUE(Load(image, WithPlane(docwriter::kLayeredEightBitAlpha,
                                      {Chunk("ALP8", 0, 0, 3, 1, RunWriter(1).Palette(palette, indices).Take())})));
    ASSERT_TRUE(image.SelectFrame(0));
    const uint8_t* alpha = image.Target().PlaneRow(0);
    EXPECT_EQ(std::vector<int>(alpha, alpha + 4), (std::vector<int>{0, 254, 7, 255}));
}

TEST(AlphaChunks, RawAlphaRowsAreBytes) {
    TQLayeredImage image;
    ASSERT_TRUE(Load(image, WithPlane(docwriter::kLayeredEightBitAlpha, {Chunk("ALU8", 8, 1, 11, 2, {10, 20, 30})})));
    ASSERT_TRUE(image.SelectFrame(0));
    const uint8_t* alpha = image.Target().PlaneRow(1);
    EXPECT_EQ(std::vector<int>(alpha + 7, alpha + 10), (std::vector<int>{255, 10, 20}));
}

// A plane chunk for a plane the image does not have is skipped: 8-bit rows
// into a 1-bit plane would overrun it, and an opaque image has no plane.
struct WrongPlane {
    uint32_t transparency;
    const char* tag;
};

class PlaneChunkForAnotherPlane : public ::testing::TestWithParam<WrongPlane> {};

TEST_P(PlaneChunkForAnotherPlane, IsSkipped) {
    const std::vector<uint8_t> data =
        GetParam().tag[3] == '8' && GetParam().tag[2] == 'U' ? std::vector<uint8_t>(20, 0) : std::vector<uint8_t>{0x14, 0x00, 0x01, 0x00};
    TQLayeredImage image;
    ASSERT_TRUE(Load(image, WithPlane(GetParam().transparency, {Chunk(GetParam().tag, 0, 0, 10, 2, data)})));
    ASSERT_TRUE(image.SelectFrame(0));
    for (int y = 0; y < 2; ++y) EXPECT_EQ(Opaque(image.Target(), y), std::vector<int>(10, 1));
    EXPECT_TRUE(SameRect(image.ChangedRect(), RECT{0, 0, -1, -1}));
}

INSTANTIATE_TEST_SUITE_P(Planes, PlaneChunkForAnotherPlane,
                         ::testing::Values(WrongPlane{docwriter::kLayeredOneBitMask, "ALU8"},
                                           WrongPlane{docwriter::kLayeredOneBitMask, "ALP8"},
                                           WrongPlane{docwriter::kLayeredEightBitAlpha, "ALP1"},
                                           WrongPlane{docwriter::kLayeredOpaque, "ALU8"},
                                           WrongPlane{docwriter::kLayeredOpaque, "ALP1"}));

// A transparent colour becomes a mask after each frame (without the
// colour-key option), matched within the header's tolerance.
TEST(TransparentColour, BecomesTheMaskOfEveryFrame) {
    LayeredImage described = Indexed(4, 1, {Frame({Chunk("BMP ", 0, 0, 4, 1, {200, 203, 205, 50})}, true),
                                            Frame({Chunk("BMP ", 3, 0, 4, 1, {201})})});
    described.transparency = 0x00C8C8C8;  // grey 200
    described.tolerance = 3;
    TQLayeredImage image;
    ASSERT_TRUE(Load(image, described));
    ASSERT_EQ(image.Target().Plane(), TQLayeredPlane::kMask1);
    ASSERT_TRUE(image.SelectFrame(0));
    EXPECT_EQ(Opaque(image.Target(), 0), (std::vector<int>{0, 0, 1, 1}));
    ASSERT_TRUE(image.SelectFrame(1));
    EXPECT_EQ(Opaque(image.Target(), 0), (std::vector<int>{0, 0, 1, 0}));
}

TEST(TransparentColour, StaysAKeyWithTheColourKeyOption) {
    LayeredImage described = Indexed(4, 1, {Frame({}, true)});
    described.transparency = 0x00C8C8C8;
    TQLayeredImage image(true);
    ASSERT_TRUE(Load(image, described));
    EXPECT_EQ(image.Target().Plane(), TQLayeredPlane::kNone);
    EXPECT_EQ(image.ColourKey(), 0x00C8C8C8);
}

// The colour test at each depth: the pixels given, and which of them the
// colour (with the tolerance) makes transparent.
struct ColourCase {
    const char* name;
    int bitCount;
    std::vector<uint8_t> pixels;  // one row
    uint32_t colour;
    uint32_t tolerance;
    std::vector<int> opaque;
};

void PrintTo(const ColourCase& c, std::ostream* out) { *out << c.name; }

class MaskFromColour : public ::testing::TestWithParam<ColourCase> {};

TEST_P(MaskFromColour, MarksTheMatchingPixels) {
    const ColourCase& c = GetParam();
    const int width = int(c.opaque.size());
    LayeredImage described = Indexed(width, 1, {Frame({Chunk("BMP ", 0, 0, int16_t(width), 1, c.pixels)}, true)});
    described.bitCount = uint16_t(c.bitCount);
    if (c.bitCount == 8) described.colours = {0x000000, 0xFF0000, 0xFA0503, 0xFF0000};
    else described.colours.clear();
    described.transparency = c.colour;
    described.tolerance = c.tolerance;
    TQLayeredImage image;
    ASSERT_TRUE(Load(image, described));
    ASSERT_TRUE(image.SelectFrame(0));
    EXPECT_EQ(Opaque(image.Target(), 0), c.opaque);
}

const ColourCase kColourCases[] = {
    // Pure red (COLORREF 0x0000FF) at 24 bits, exactly: (250, 5, 3) stays.
    {"Exact24", 24, {0, 0, 255, 3, 5, 250, 0, 0, 254}, 0x0000FF, 0, {0, 1, 1}},
    {"Tolerance24", 24, {0, 0, 255, 3, 5, 250, 0, 0, 254}, 0x0000FF, 8, {0, 0, 0}},
    // 5-5-5 blue fields 31, 30, 29 read as 248, 240, 232 against blue 248 +- 8.
    {"Tolerance16", 16, {0x1F, 0x00, 0x1E, 0x00, 0x1D, 0x00}, 0xF80000, 8, {0, 0, 1}},
    {"Exact16", 16, {0x00, 0x7C, 0x00, 0x78}, 0x0000FF, 0, {0, 1}},
    // An RGB colour on an 8-bit image is compared with the table's colours:
    // indices 1 and 3 are both red.
    {"TableColours8", 8, {0, 1, 2, 3}, 0x0000FF, 0, {1, 0, 1, 0}},
    {"TableTolerance8", 8, {0, 1, 2, 3}, 0x0000FF, 8, {1, 0, 0, 0}},
    // A palette index is compared as the index, exactly.
    {"Index8", 8, {0, 1, 2, 3}, 0x01000001, 0, {1, 0, 1, 1}},
    // An index past the colour table matches nothing.
    {"IndexPastTheTable8", 8, {0, 1, 2, 3}, 0x01000009, 4, {1, 1, 1, 1}},
    // Exactly, a 32-bit pixel is its whole word, the top byte included.
    {"Exact32", 32, {0, 0, 255, 0, 0, 0, 255, 7}, 0x0000FF, 0, {0, 1}},
};

INSTANTIATE_TEST_SUITE_P(Depths, MaskFromColour, ::testing::ValuesIn(kColourCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace layered_test
