// The manager and the system mixer's lines: MIDI volume relative to what
// the user had, and every line put back raw at the end.
#include "SoundFixtures.h"
#include "sound/TQMidiDataSource.h"
#include "sound/TQSoundManager.h"
#include "sound/TQWaveDataSource.h"

namespace sound_test {
namespace {

DWORD Left(DWORD line) {
    DWORD left = 0, right = 0;
    platform::test::GetMixerLineVolume(line, &left, &right);
    return left;
}

class ManagerVolumeTest : public SoundTest {
protected:
    void TearDown() override {
        for (DWORD line : {MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT, MIXERLINE_COMPONENTTYPE_SRC_SYNTHESIZER,
                           MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC})
            platform::test::SetMixerLineVolume(line, 0xFFFF, 0xFFFF);
        SoundTest::TearDown();
    }
};

TEST_F(ManagerVolumeTest, MidiVolumeIsRelativeAndTheLineIsRestoredRaw) {
    const DWORD synth = MIXERLINE_COMPONENTTYPE_SRC_SYNTHESIZER;
    const DWORD eighty = 80 * 0xFFFF / 100 + 7;  // a value the percent round trip would not keep
    platform::test::SetMixerLineVolume(synth, eighty, eighty);
    {
        TQSoundManager manager;
        const uint8_t smf[] = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 0, 0, 96};
        int32_t handle = -1;
        manager.PlayMidi(new TQMidiDataSource(smf, sizeof smf), &handle, 0, 0, -1, false, 50, 50);
        EXPECT_EQ(Left(synth), 40u * 0xFFFF / 100);
        DWORD left = 0, right = 0;
        platform::test::GetMixerLineVolume(synth, &left, &right);
        EXPECT_EQ(right, left);
        manager.PlayMidi(nullptr, &handle, 0, 0, -1, false, -30, 50);  // clamped to 0
        EXPECT_EQ(Left(synth), 0u);
    }
    EXPECT_EQ(Left(synth), eighty);
    EXPECT_EQ(Left(MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT), 0xFFFFu);
}

TEST_F(ManagerVolumeTest, WithoutMixerNothingPlaysAndNothingLeaks) {
    TQSoundManager manager;
    std::vector<uint8_t> wave = LevelWave(22050, 1, 100, 1);
    int32_t handle = 0;
    // The source is the manager's: refused, it is deleted (the leak checker
    // of the sanitizer build sees it otherwise).
    EXPECT_EQ(manager.PlayWave(new TQWaveDataSource(wave.data(), uint32_t(wave.size())), &handle, 0, 0, -1, false,
                               100, 100, -1),
              0);
    const uint8_t smf[] = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 0, 0, 96};
    EXPECT_EQ(manager.PlayMidi(new TQMidiDataSource(smf, sizeof smf), &handle, 0, 0, -1, false, 100, 100), 0);
}

}  // namespace
}  // namespace sound_test
