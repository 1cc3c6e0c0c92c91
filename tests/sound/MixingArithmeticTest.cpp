// The mixer's arithmetic: ring buffer sizes, volume factors, scaling and
// saturating adds.
#include "SoundFixtures.h"
#include "sound/TQMixSamples.h"
#include "sound/TQStdWaveMixer.h"

namespace sound_test {
namespace {

TEST(MixingArithmeticTest, RingBufferSizes) {
    const struct {
        uint32_t rate;
        uint16_t channels;
        uint32_t bytes;
    } cases[] = {{22050, 1, 1104}, {22050, 2, 2208}, {44100, 2, 4408}, {11025, 1, 552}, {8000, 1, 400}};
    for (const auto& c : cases)
        EXPECT_EQ(TQStdWaveMixer::RingBufferSize(Pcm(c.rate, c.channels)), c.bytes) << c.rate << "/" << c.channels;
}

std::vector<uint8_t> Bytes(std::initializer_list<int16_t> samples) {
    std::vector<uint8_t> out;
    for (int16_t s : samples) PutLe(out, uint16_t(s), 2);
    return out;
}

TEST(MixingArithmeticTest, WriteScalesEvenLeftOddRight) {
    std::vector<uint8_t> in = Bytes({1000, 1000, -1000, -1000});
    int16_t out[4];
    TQMixWrite(out, in.data(), 4, 0x3FFF7FFF, 0);
    EXPECT_EQ(out[0], 999);  // 0x7FFF is unity only for the plain copy
    EXPECT_EQ(out[1], 499);
    EXPECT_EQ(out[2], -1000);
    EXPECT_EQ(out[3], -500);
    TQMixWrite(out, in.data(), 3, 0x3FFF7FFF, 1);  // starting on an odd position
    EXPECT_EQ(out[0], 499);
    TQMixWrite(out, in.data(), 4, kTQUnityVolume, 0);
    EXPECT_EQ(out[0], 1000);
    TQMixWrite(out, in.data(), 4, 0, 0);
    EXPECT_EQ(out[3], 0);
}

// Each add saturates on its own, in channel order: (30000 + 10000) clips to
// 32767 before -10000 comes, giving 22767, where one clamp at the end would
// give 30000.
TEST(MixingArithmeticTest, EachAddSaturatesInTurn) {
    std::vector<uint8_t> a = Bytes({30000, -30000}), b = Bytes({10000, -10000}), c = Bytes({-10000, 10000});
    int16_t out[2];
    TQMixWrite(out, a.data(), 2, kTQUnityVolume, 0);
    TQMixAdd(out, b.data(), 2, kTQUnityVolume, 0);
    TQMixAdd(out, c.data(), 2, kTQUnityVolume, 0);
    EXPECT_EQ(out[0], 22767);
    EXPECT_EQ(out[1], -22768);
    TQMixAdd(out, b.data(), 2, 0, 0);  // volume 0 adds nothing
    EXPECT_EQ(out[0], 22767);
}

class VolumeFactorTest : public SoundTest {};

TEST_F(VolumeFactorTest, PercentagesBecomeFactors) {
    const struct {
        uint16_t channels;
        int32_t left, right;
        uint32_t factors;
    } cases[] = {
        {1, 100, 0, 0x3FFF3FFF},  {2, 100, 50, 0x3FFF7FFF}, {2, 100, 100, 0x7FFF7FFF},
        {2, -20, 400, 0x7FFF0000}, {1, 0, 0, 0},
    };
    for (const auto& c : cases) {
        TQStdWaveMixer mixer;
        ASSERT_TRUE(mixer.Open(Pcm(22050, c.channels), 2));
        ASSERT_TRUE(mixer.AddChannel(1, Pcm(22050, c.channels), nullptr));
        mixer.SetVolume(1, c.left, c.right);
        EXPECT_EQ(mixer.GetVolumeFactors(1), c.factors) << c.channels << " " << c.left << "/" << c.right;
        mixer.Close();
    }
}

}  // namespace
}  // namespace sound_test
