// The compression manager stand-in: what converts, the sizes it promises,
// and that a sound converted piece by piece keeps its length.
#include "SoundFixtures.h"
#include "sound/TQWaveConverter.h"

namespace sound_test {
namespace {

std::vector<uint8_t> ImaFormat(uint16_t channels) {
    WAVEFORMATEX f = Pcm(22050, channels, 4);
    f.wFormatTag = WAVE_FORMAT_IMA_ADPCM;
    f.nBlockAlign = uint16_t(256 * channels);
    f.cbSize = 2;
    std::vector<uint8_t> bytes(sizeof(WAVEFORMATEX) + 4, 0);
    std::memcpy(bytes.data(), &f, kWaveFormatExBytes);
    bytes[18] = 0xF9;  // 505 samples per block
    bytes[19] = 0x01;
    return bytes;
}

const WAVEFORMATEX* As(const std::vector<uint8_t>& bytes) { return reinterpret_cast<const WAVEFORMATEX*>(bytes.data()); }

TEST(AcmTest, QueriesAnswerWhatConverts) {
    std::vector<uint8_t> ima = ImaFormat(1);
    WAVEFORMATEX law = Pcm(8000, 1, 8);
    law.wFormatTag = WAVE_FORMAT_MULAW;
    const struct {
        const char* what;
        const WAVEFORMATEX* from;
        WAVEFORMATEX to;
        bool converts;
    } cases[] = {
        {"8-bit mono 11025 to 16-bit stereo 22050", new WAVEFORMATEX(Pcm(11025, 1, 8)), Pcm(22050, 2), true},
        {"IMA to PCM of its own rate", As(ima), Pcm(22050, 1), true},
        {"IMA to another rate at once", As(ima), Pcm(44100, 1), false},
        {"mu-law to PCM", new WAVEFORMATEX(law), Pcm(8000, 1), true},
        {"PCM to three channels", new WAVEFORMATEX(Pcm(8000, 1)), Pcm(8000, 3), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(acmStreamOpen(nullptr, nullptr, c.from, &c.to, nullptr, 0, 0, ACM_STREAMOPENF_QUERY) == 0,
                  c.converts)
            << c.what;
        if (c.from != As(ima)) delete c.from;
    }
}

TEST(AcmTest, StreamSizes) {
    std::vector<uint8_t> ima = ImaFormat(1);
    TQWaveConverter decode(*As(ima), Pcm(22050, 1));
    ASSERT_TRUE(decode.IsUsable());
    ASSERT_TRUE(decode.Open());
    EXPECT_EQ(decode.OutputSize(256 * 4), 4u * 505 * 2);
    TQWaveConverter twoStep(*As(ima), Pcm(44100, 2));  // decoded, then resampled
    ASSERT_TRUE(twoStep.Open());
    EXPECT_EQ(twoStep.OutputSize(256), 1010u * 4);
    TQWaveConverter up(Pcm(11025, 1, 8), Pcm(22050, 2));
    ASSERT_TRUE(up.Open());
    EXPECT_EQ(up.OutputSize(11025), 22050u * 4);
}

// The resampler keeps its state between pieces: a steady level stays
// steady across the seams, and the pieces add up to the whole length.
TEST(AcmTest, PiecewiseResamplingIsSeamless) {
    TQWaveConverter converter(Pcm(11025, 1), Pcm(22050, 1));
    ASSERT_TRUE(converter.Open());
    std::vector<uint8_t> level = Level(11025, 1, 1000, 8000);
    std::vector<int16_t> out;
    for (size_t at = 0; at < level.size(); at += 2205 * 2) {
        uint32_t length = uint32_t(std::min<size_t>(2205 * 2, level.size() - at));
        std::vector<int16_t> piece(converter.OutputSize(length) / 2);
        ASSERT_TRUE(converter.Convert(level.data() + at, length, reinterpret_cast<uint8_t*>(piece.data()),
                                      uint32_t(piece.size() * 2)));
        out.insert(out.end(), piece.begin(), piece.end());
    }
    EXPECT_EQ(out.size(), 22050u);
    for (size_t i = 400; i < out.size() - 400; ++i) ASSERT_NEAR(out[i], 8000, 40) << i;
}

// A short tone converted in one piece, its last 5 ms turned over: told the
// piece ends the sound, the resampler lets out its look-ahead, so the
// turn comes where it lies in the source (frame 2 x 496 of 1102) and the
// turned tail runs to the end instead of being cut or pushed later.
TEST(AcmTest, AResampledSoundsTailComesOutAtItsEnd) {
    constexpr size_t kFrames = 551, kTurn = 496;  // 50 ms at 11025, the last 5 ms turned
    std::vector<uint8_t> tone = Level(11025, 1, 50, 8000);
    ASSERT_EQ(tone.size(), kFrames * 2);
    for (size_t f = kTurn; f < kFrames; ++f) {
        tone[2 * f] = uint8_t(uint16_t(-8000));
        tone[2 * f + 1] = uint8_t(uint16_t(-8000) >> 8);
    }
    for (bool last : {false, true}) {
        TQWaveConverter converter(Pcm(11025, 1), Pcm(22050, 1));
        ASSERT_TRUE(converter.Open());
        std::vector<int16_t> out(converter.OutputSize(uint32_t(tone.size())) / 2);
        ASSERT_EQ(out.size(), 2 * kFrames);
        ASSERT_TRUE(converter.Convert(tone.data(), uint32_t(tone.size()), reinterpret_cast<uint8_t*>(out.data()),
                                      uint32_t(out.size() * 2), last));
        size_t turn = 0;
        while (turn < out.size() && out[turn] >= 0) ++turn;
        if (!last) {
            // Without the end the look-ahead stays inside: the sound comes
            // out late and its end is missing.
            EXPECT_GT(turn, 2 * kTurn + 20);
            continue;
        }
        EXPECT_NEAR(double(turn), 2.0 * kTurn, 1.0);
        for (size_t i = 40; i < 2 * kTurn - 40; ++i) ASSERT_NEAR(out[i], 8000, 80) << i;
        for (size_t i = 2 * kTurn + 40; i < out.size() - 40; ++i) ASSERT_NEAR(out[i], -8000, 80) << i;
    }
}

// A sound of several pieces ended by its last: every piece keeps the size
// promised for it, and the tone reaches into the final frames.
TEST(AcmTest, TheEndingPieceKeepsItsSize) {
    TQWaveConverter converter(Pcm(11025, 1), Pcm(22050, 1));
    ASSERT_TRUE(converter.Open());
    std::vector<uint8_t> level = Level(11025, 1, 1000, 8000);
    std::vector<int16_t> out;
    for (size_t at = 0; at < level.size(); at += 2205 * 2) {
        uint32_t length = uint32_t(std::min<size_t>(2205 * 2, level.size() - at));
        std::vector<int16_t> piece(converter.OutputSize(length) / 2);
        ASSERT_TRUE(converter.Convert(level.data() + at, length, reinterpret_cast<uint8_t*>(piece.data()),
                                      uint32_t(piece.size() * 2), at + length == level.size()));
        out.insert(out.end(), piece.begin(), piece.end());
    }
    ASSERT_EQ(out.size(), 22050u);
    for (size_t i = 400; i < out.size() - 20; ++i) ASSERT_NEAR(out[i], 8000, 80) << i;
}

}  // namespace
}  // namespace sound_test
