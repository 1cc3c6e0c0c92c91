// The chunk decoders: raw and run-coded pixels, plane chunks, and chunks
// whose rectangle or data do not fit.
#include <gtest/gtest.h>

#include "LayeredFixtures.h"

namespace layered_test {
namespace {

using docwriter::RunWriter;

// One key frame of one chunk on a `width` x `height` 8-bit image.
TQLayeredImage& Decoded(TQLayeredImage& image, int width, int height, docwriter::LayeredChunk chunk) {
    EXPECT_TRUE(Load(image, Indexed(width, height, {Frame({std::move(chunk)}, true)})));
    EXPECT_TRUE(image.SelectFrame(0));
    return image;
}

// Runs over a 4 x 2 rectangle of an 8-bit image, read back row by row.
struct RunCase {
    const char* name;
    std::vector<uint8_t> runs;
    std::vector<int> row0, row1;
};

void PrintTo(const RunCase& c, std::ostream* out) { *out << c.name; }

class EightBitRuns : public ::testing::TestWithParam<RunCase> {};

TEST_P(EightBitRuns, PlaceTheirValues) {
    TQLayeredImage image;
    Decoded(image, 4, 3, Chunk("BMPC", 0, 0, 4, 2, GetParam().runs));
    EXPECT_EQ(Row(image.Target(), 0, 4), GetParam().row0);
    EXPECT_EQ(Row(image.Target(), 1, 4), GetParam().row1);
    EXPECT_EQ(Row(image.Target(), 2, 4), (std::vector<int>{0, 0, 0, 0})) << "written below the rectangle";
}

const RunCase kEightBitRuns[] = {
    // n = 6, m = 3: 2-bit indices 0,1,2,0,1,2; the next run starts after 0x60.
    {"TwoBitIndices", {0x06, 0x00, 0x03, 10, 20, 30, 0x18, 0x60, 0x01, 0x00, 0x01, 99},
     {10, 20, 30, 10}, {20, 30, 99, 0}},
    // m = 5: 3-bit indices 4,3,2,1 take two bytes; the next run starts on the third.
    {"ThreeBitIndices",
     {0x04, 0x00, 0x05, 1, 2, 3, 4, 5, 0b10001101, 0b00010000, 0x02, 0x00, 0x00, 7, 8},
     {5, 4, 3, 2}, {7, 8, 0, 0}},
    // A fill past the right edge goes on at the left of the next row.
    {"FillWraps", {0x06, 0x00, 0x01, 9}, {9, 9, 9, 9}, {9, 9, 0, 0}},
    {"SkipLeavesPixels", {0x02, 0x00, 0x00, 1, 2, 0x03, 0x00, 0xFF, 0x01, 0x00, 0x01, 5}, {1, 2, 0, 0}, {0, 5, 0, 0}},
    // Decoding stops at the bottom of the rectangle whatever follows.
    {"StopsAtTheBottom", {0xFF, 0xFF, 0x01, 4, 0x05, 0x00, 0x01, 6}, {4, 4, 4, 4}, {4, 4, 4, 4}},
    // The data ends inside a literal run: what came is kept.
    {"CutShort", {0x05, 0x00, 0x00, 1, 2, 3}, {1, 2, 3, 0}, {0, 0, 0, 0}},
    // Index 3 of a 3-colour palette names nothing: the pixel is left alone.
    {"IndexBeyondThePalette", {0x02, 0x00, 0x03, 10, 20, 30, 0b11010000}, {0, 20, 0, 0}, {0, 0, 0, 0}},
};

INSTANTIATE_TEST_SUITE_P(Runs, EightBitRuns, ::testing::ValuesIn(kEightBitRuns),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TwentyFourBitRuns, CodesOtherThanFillAndSkipAreLiteralRuns) {
    docwriter::LayeredImage described = Indexed(9, 1, {});
    described.bitCount = 24;
    described.colours.clear();
    std::vector<uint8_t> literal2 = {1, 2, 3, 4, 5, 6};
    std::vector<uint8_t> literal7;
    for (uint8_t i = 0; i < 21; ++i) literal7.push_back(uint8_t(100 + i));
    const std::vector<uint8_t> runs = RunWriter(3)
                                          .Literal(literal2)  // m = 0, n = 2
                                          .Header(0, 7)
                                          .Raw(literal7)  // m = 7: seven pixels, n unused
                                          .Fill(1, std::vector<uint8_t>{9, 9, 9})
                                          .Take();
    described.frames = {Frame({Chunk("BMPC", 0, 0, 9, 1, runs)}, true)};
    TQLayeredImage image;
    ASSERT_TRUE(Load(image, described));
    ASSERT_TRUE(image.SelectFrame(0));
    const uint8_t* row = image.Target().PixelRow(0);
    EXPECT_EQ(std::vector<uint8_t>(row, row + 6), literal2);
    EXPECT_EQ(std::vector<uint8_t>(row + 6, row + 27), literal7);
    EXPECT_EQ(std::vector<uint8_t>(row + 24, row + 27), (std::vector<uint8_t>{118, 119, 120}));
}

TEST(SixteenBitRuns, PaletteValuesAreWholeWords) {
    docwriter::LayeredImage described = Indexed(3, 1, {});
    described.bitCount = 16;
    described.colours.clear();
    const std::vector<uint8_t> palette = {0x00, 0x7C, 0x1F, 0x00};  // red, blue in 5-5-5
    const std::vector<int> indices = {1, 0, 1};
    described.frames = {Frame({Chunk("BMPC", 0, 0, 3, 1, RunWriter(2).Palette(palette, indices).Take())}, true)};
    TQLayeredImage image;
    ASSERT_TRUE(Load(image, described));
    ASSERT_TRUE(image.SelectFrame(0));
    const uint8_t* row = image.Target().PixelRow(0);
    EXPECT_EQ(std::vector<uint8_t>(row, row + 6), (std::vector<uint8_t>{0x1F, 0x00, 0x00, 0x7C, 0x1F, 0x00}));
}

// The run encoder of the writer and the decoder agree on every value.
TEST(RunEncoder, RoundTripsThroughTheDecoder) {
    std::vector<uint8_t> pixels;
    for (int i = 0; i < 70000; ++i) pixels.push_back(uint8_t(i % 97 < 60 ? 7 : i * 31));
    docwriter::LayeredImage described = Indexed(700, 100, {});
    described.frames = {Frame({Chunk("BMPC", 0, 0, 700, 100, docwriter::EncodeRuns(pixels, 1))}, true)};
    TQLayeredImage image;
    ASSERT_TRUE(Load(image, described));
    ASSERT_TRUE(image.SelectFrame(0));
    for (int y = 0; y < 100; ++y)
        ASSERT_EQ(std::vector<uint8_t>(image.Target().PixelRow(y), image.Target().PixelRow(y) + 700),
                  std::vector<uint8_t>(pixels.begin() + y * 700, pixels.begin() + (y + 1) * 700))
            << "row " << y;
}

// Rectangles partly outside the image write only what lies inside; the
// sanitizers see any write beyond the rows.
TEST(ChunkClipping, OnlyTheInsideIsWritten) {
    TQLayeredImage image;
    std::vector<uint8_t> rows(5 * 4);
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = uint8_t(i + 1);
    Decoded(image, 3, 3, Chunk("BMP ", -1, 1, 4, 5, rows));
    EXPECT_EQ(Row(image.Target(), 0, 3), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(Row(image.Target(), 1, 3), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(Row(image.Target(), 2, 3), (std::vector<int>{7, 8, 9}));
    EXPECT_TRUE(SameRect(image.ChangedRect(), RECT{0, 1, 3, 3})) << Describe(image.ChangedRect());
}

TEST(ChunkClipping, RunsOutsideTheImageAreReadButNotWritten) {
    TQLayeredImage image;
    Decoded(image, 2, 2, Chunk("BMPC", 1, -1, 3, 2, {0x06, 0x00, 0x00, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(Row(image.Target(), 0, 2), (std::vector<int>{0, 3}));
    EXPECT_EQ(Row(image.Target(), 1, 2), (std::vector<int>{0, 5}));
}

TEST(ChunkClipping, AWhollyOutsideRectangleChangesNothing) {
    TQLayeredImage image;
    Decoded(image, 2, 2, Chunk("BMP ", 30000, -30000, 30002, -29998, {1, 2, 3, 4}));
    EXPECT_EQ(Row(image.Target(), 0, 2), (std::vector<int>{0, 0}));
    EXPECT_TRUE(SameRect(image.ChangedRect(), RECT{0, 0, -1, -1}));
}

TEST(ChunkData, RawRowsShorterThanTheRectangleAreSkipped) {
    TQLayeredImage image;
    Decoded(image, 4, 2, Chunk("BMP ", 0, 0, 4, 2, {1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(Row(image.Target(), 0, 4), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_TRUE(SameRect(image.ChangedRect(), RECT{0, 0, -1, -1}));
}

TEST(ChunkData, AChunkLongerThanItsFrameEndsTheFrame) {
    docwriter::LayeredChunk liar = Chunk("BMP ", 0, 0, 1, 1, {5});
    liar.declaredLength = 0x7FFFFFFF;
    TQLayeredImage image;
    ASSERT_TRUE(Load(image, Indexed(2, 1, {Frame({liar, Chunk("BMP ", 1, 0, 2, 1, {6})}, true)})));
    ASSERT_TRUE(image.SelectFrame(0));
    EXPECT_EQ(Row(image.Target(), 0, 2), (std::vector<int>{0, 0}));
}

TEST(ChunkData, UnknownAndEmptyChunksAreSkippedByTheirLength) {
    TQLayeredImage image;
    ASSERT_TRUE(Load(image, Indexed(3, 1, {Frame({Chunk("XYZW", 0, 0, 3, 1, {1, 1, 1}), Chunk("BMP ", 2, 0, 2, 1, {9}),
                                                  Chunk("BMP ", 0, 0, 1, 1, {4})},
                                                 true)})));
    ASSERT_TRUE(image.SelectFrame(0));
    EXPECT_EQ(Row(image.Target(), 0, 3), (std::vector<int>{4, 0, 0}));
}

// 1- and 4-bit raw rows start at any pixel, not only at a byte.
TEST(SubByteRows, LandAtTheirLeftEdge) {
    docwriter::LayeredImage described = Indexed(8, 1, {Frame({Chunk("BMP ", 3, 0, 6, 1, {0x12, 0x30})}, true)});
    described.bitCount = 4;
    described.colours.resize(16);
    TQLayeredImage image;
    ASSERT_TRUE(Load(image, described));
    ASSERT_TRUE(image.SelectFrame(0));
    const uint8_t* row = image.Target().PixelRow(0);
    EXPECT_EQ(row[0], 0x00);
    EXPECT_EQ(row[1], 0x01);  // pixel 3 = 1
    EXPECT_EQ(row[2], 0x23);  // pixels 4 and 5 = 2 and 3
}

}  // namespace
}  // namespace layered_test
