// Frames, key frames, the changed rectangle and what a stream must hold to
// load at all.
#include <gtest/gtest.h>

#include <cstring>

#include "LayeredFixtures.h"

namespace layered_test {
namespace {

using docwriter::LayeredImage;

// Eight frames over a 9 x 1 image; frames 0 and 3 are key frames and
// start by clearing the row. Frame i writes 100 + i at x = i.
LayeredImage Numbered() {
    std::vector<docwriter::LayeredFrame> frames;
    for (int i = 0; i < 8; ++i) {
        std::vector<docwriter::LayeredChunk> chunks;
        const bool key = i == 0 || i == 3;
        if (key) chunks.push_back(Chunk("BMP ", 0, 0, 9, 1, std::vector<uint8_t>(9, 0)));
        chunks.push_back(Chunk("BMP ", i, 0, i + 1, 1, {uint8_t(100 + i)}));
        frames.push_back(Frame(chunks, key));
    }
    return Indexed(9, 1, frames);
}

TEST(LayeredFrames, GoingBackStartsAtTheNearestKeyFrame) {
    TQLayeredImage image;
    ASSERT_TRUE(Load(image, Numbered()));
    ASSERT_TRUE(image.SelectFrame(7));
    EXPECT_EQ(Row(image.Target(), 0, 9), (std::vector<int>{0, 0, 0, 103, 104, 105, 106, 107, 0}));
    ASSERT_TRUE(image.SelectFrame(5));
    // Frames 3, 4 and 5 were applied: 3 cleared the row, 6 and 7 are gone.
    EXPECT_EQ(Row(image.Target(), 0, 9), (std::vector<int>{0, 0, 0, 103, 104, 105, 0, 0, 0}));
    EXPECT_EQ(image.CurrentFrame(), 5);
    EXPECT_TRUE(SameRect(image.ChangedRect(), RECT{0, 0, 9, 1})) << Describe(image.ChangedRect());
}

TEST(LayeredFrames, GoingForwardAppliesEveryFrameBetween) {
    TQLayeredImage image;
    ASSERT_TRUE(Load(image, Numbered()));
    ASSERT_TRUE(image.SelectFrame(1));
    EXPECT_EQ(Row(image.Target(), 0, 3), (std::vector<int>{100, 101, 0}));
    ASSERT_TRUE(image.SelectFrame(2));
    EXPECT_EQ(Row(image.Target(), 0, 3), (std::vector<int>{100, 101, 102}));
    EXPECT_TRUE(SameRect(image.ChangedRect(), RECT{2, 0, 3, 1})) << Describe(image.ChangedRect());
}

TEST(LayeredFrames, TheCurrentFrameAgainChangesNothing) {
    TQLayeredImage image;
    ASSERT_TRUE(Load(image, Numbered()));
    ASSERT_TRUE(image.SelectFrame(5));
    image.Target().PixelRow(0)[5] = 7;  // would be rewritten if frame 5 ran again
    ASSERT_TRUE(image.SelectFrame(5));
    EXPECT_EQ(image.Target().PixelRow(0)[5], 7);
    EXPECT_TRUE(SameRect(image.ChangedRect(), RECT{0, 0, -1, -1})) << Describe(image.ChangedRect());
}

TEST(LayeredFrames, NumbersOutsideTheFramesAreRefused) {
    TQLayeredImage image;
    ASSERT_TRUE(Load(image, Numbered()));
    EXPECT_FALSE(image.SelectFrame(8));
    EXPECT_FALSE(image.SelectFrame(-1));
    EXPECT_EQ(image.CurrentFrame(), -1);
}

// A header that claims more frames than the index holds is bounded by the
// index: frame 2 would be read from past its end.
TEST(LayeredFrames, TheIndexBoundsTheFrameCount) {
    LayeredImage described = Numbered();
    described.frames.resize(2);
    described.declaredFrameCount = 50;
    TQLayeredImage image;
    ASSERT_TRUE(Load(image, described));
    EXPECT_EQ(image.FrameCount(), 2);
    EXPECT_TRUE(image.SelectFrame(1));
    EXPECT_FALSE(image.SelectFrame(2));
}

// A frame whose offset points past the stream still becomes current but
// changes nothing.
TEST(LayeredFrames, AFrameOutsideTheStreamChangesNothing) {
    LayeredImage described = Numbered();
    std::vector<uint8_t> stream = docwriter::EncodeLayeredImage(described);
    const size_t indexAt = 16 + 56 + 256 * 4 + 8;  // entries follow "INDX" and its length
    const uint32_t far = 0x80000000u | 0x7FFFFFF0u;
    std::memcpy(stream.data() + indexAt, &far, sizeof far);
    TQLayeredImage image;
    ASSERT_TRUE(image.Load(stream.data(), stream.size()));
    ASSERT_TRUE(image.SelectFrame(0));
    EXPECT_EQ(Row(image.Target(), 0, 2), (std::vector<int>{0, 0}));
    EXPECT_TRUE(SameRect(image.ChangedRect(), RECT{0, 0, -1, -1}));
}

// Streams that must not load, each changed from a sound one.
struct BadStream {
    const char* name;
    void (*spoil)(LayeredImage&, std::vector<uint8_t>&);
};

void PrintTo(const BadStream& bad, std::ostream* out) { *out << bad.name; }

void Patch32(std::vector<uint8_t>& s, size_t at, uint32_t value) { std::memcpy(s.data() + at, &value, 4); }

class LayeredLoad : public ::testing::TestWithParam<BadStream> {};

TEST_P(LayeredLoad, IsRefused) {
    LayeredImage described = Indexed(4, 2, {Frame({Chunk("BMP ", 0, 0, 4, 2, std::vector<uint8_t>(8, 1))}, true)});
    described.colours.resize(4);
    std::vector<uint8_t> stream;
    GetParam().spoil(described, stream);
    if (stream.empty()) stream = docwriter::EncodeLayeredImage(described);
    TQLayeredImage image;
    EXPECT_FALSE(image.Load(stream.data(), stream.size()));
    EXPECT_TRUE(image.Target().IsEmpty());
}

const BadStream kBadStreams[] = {
    {"HeaderOf55", [](LayeredImage& d, std::vector<uint8_t>& s) {
         d.bitCount = 24;
         d.colours.clear();
         s = docwriter::EncodeLayeredImage(d);
         Patch32(s, 12, 55);
     }},
    {"NoIndex", [](LayeredImage& d, std::vector<uint8_t>& s) {
         s = docwriter::EncodeLayeredImage(d);
         std::memcpy(s.data() + 16 + 72, "XXXX", 4);  // where "INDX" is, after 4 colours
     }},
    {"EmptyIndex", [](LayeredImage& d, std::vector<uint8_t>&) { d.declaredIndexLength = 3; }},
    {"IndexPastTheEnd", [](LayeredImage& d, std::vector<uint8_t>&) { d.declaredIndexLength = 0x7FFFFFF0; }},
    {"Exactly64Bytes", [](LayeredImage& d, std::vector<uint8_t>& s) {
         s = docwriter::EncodeLayeredImage(d);
         s.resize(64);
     }},
    {"NotVski", [](LayeredImage& d, std::vector<uint8_t>& s) {
         s = docwriter::EncodeLayeredImage(d);
         s[0] = 'W';
     }},
    {"MoreColoursThanTheDepthIndexes", [](LayeredImage& d, std::vector<uint8_t>&) {
         d.bitCount = 1;
         d.colours.resize(3);
     }},
    {"ColourCountThatWraps", [](LayeredImage& d, std::vector<uint8_t>&) { d.declaredColourCount = 0x40000001; }},
    {"HugeSides", [](LayeredImage& d, std::vector<uint8_t>&) {
         d.width = 0x10000;
         d.height = 0x10000;  // 4 x 2^32 bytes of pixels: wraps in 32 bits
     }},
    {"TooManyPixels", [](LayeredImage& d, std::vector<uint8_t>&) {
         d.width = 16384;
         d.height = 16384;
     }},
    {"NegativeWidth", [](LayeredImage& d, std::vector<uint8_t>&) { d.width = -4; }},
    {"OddDepth", [](LayeredImage& d, std::vector<uint8_t>&) { d.bitCount = 7; }},
};

INSTANTIATE_TEST_SUITE_P(Malformed, LayeredLoad, ::testing::ValuesIn(kBadStreams),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LayeredLoadSound, ANegativeStoredHeightGivesTheSameTopDownImage) {
    LayeredImage described = Indexed(2, 2, {Frame({Chunk("BMP ", 0, 0, 2, 2, {1, 2, 3, 4})}, true)});
    described.height = -2;
    TQLayeredImage image;
    ASSERT_TRUE(Load(image, described));
    ASSERT_TRUE(image.SelectFrame(0));
    EXPECT_EQ(image.Target().Height(), 2);
    EXPECT_EQ(Row(image.Target(), 0, 2), (std::vector<int>{1, 2}));
    EXPECT_EQ(Row(image.Target(), 1, 2), (std::vector<int>{3, 4}));
    EXPECT_LT(image.Target().Info()->bmiHeader.biHeight, 0);
}

}  // namespace
}  // namespace layered_test
