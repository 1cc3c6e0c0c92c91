// The sound manager and the wave mixer heard through the headless output:
// when sounds start, how they loop, stop, add up and free their slots.
#include <memory>

#include "SoundFixtures.h"
#include "sound/TQSoundManager.h"
#include "sound/TQStdWaveMixer.h"
#include "sound/TQWaveDataSource.h"

namespace sound_test {
namespace {

constexpr uint32_t kRate = 16000;  // 25 ms ring buffers of exactly 400 frames
constexpr uint32_t kFramesPerMs = kRate / 1000;

class ManagerMixTest : public SoundTest {
protected:
    void SetUp() override {
        manager_ = std::make_unique<TQSoundManager>();
        manager_->OpenMixer(Pcm(kRate, 1), false);
        ASSERT_TRUE(manager_->IsMixerOpen());
    }
    void TearDown() override {
        manager_.reset();
        SoundTest::TearDown();
    }

    // Plays a sound made of `bytes`, kept alive by the test.
    int32_t Play(const std::vector<uint8_t>& bytes, int32_t loops = 0, int32_t* handle = nullptr,
                 int32_t volume = 100, int32_t slot = TQSoundManager::kAnyFreeSlot) {
        files_.push_back(std::make_unique<std::vector<uint8_t>>(bytes));
        const auto& file = *files_.back();
        int32_t ignored = 0;
        return manager_->PlayWave(new TQWaveDataSource(file.data(), uint32_t(file.size())), handle ? handle : &ignored,
                                  loops, 0, -1, false, volume, volume, slot);
    }

    std::unique_ptr<TQSoundManager> manager_;
    std::vector<std::unique_ptr<std::vector<uint8_t>>> files_;
};

// Asked for at clock time T, a sound is first heard in (T + 25, T + 50] ms,
// whether it comes right after the mixer opened or later in the ring.
TEST_F(ManagerMixTest, SoundIsFirstHeardTwoRingBuffersOn) {
    for (uint32_t askedAt : {0u, 1030u}) {
        SCOPED_TRACE(askedAt);
        Advance(askedAt - uint32_t(Captured().size() / kFramesPerMs));
        Play(LevelWave(kRate, 1, 100, 1000));
        Advance(400);
        long first = FirstSound(Captured(), askedAt * kFramesPerMs);
        ASSERT_GE(first, 0);
        EXPECT_GT(first, long((askedAt + 25) * kFramesPerMs) - 1);
        EXPECT_LE(first, long((askedAt + 50) * kFramesPerMs));
        EXPECT_EQ(Captured()[size_t(first)], 1000);
    }
}

TEST_F(ManagerMixTest, LoopsPlayTheRangeAgainAndThenFreeTheSlot) {
    for (int32_t loops : {0, 2}) {
        SCOPED_TRACE(loops);
        size_t from = Captured().size();
        EXPECT_EQ(Play(LevelWave(kRate, 1, 100, 700), loops), 100 * (loops + 1));
        EXPECT_EQ(manager_->BusySlotCount(), 1);
        Advance(100 * uint32_t(loops + 1) + 400);
        std::vector<int16_t> heard(Captured().begin() + long(from), Captured().end());
        long first = FirstSound(heard), last = LastSound(heard);
        ASSERT_GE(first, 0);
        EXPECT_EQ(last - first + 1, long(100 * kFramesPerMs) * (loops + 1));
        for (long i = first; i <= last; ++i) ASSERT_EQ(heard[size_t(i)], 700) << i;
        EXPECT_EQ(manager_->BusySlotCount(), 0);
    }
}

TEST_F(ManagerMixTest, EndlessLoopRunsUntilStopped) {
    int32_t handle = 0;
    EXPECT_EQ(Play(LevelWave(kRate, 1, 60, 500), -1, &handle), -1);
    Advance(2000);
    EXPECT_EQ(Captured().back(), 500);
    manager_->StopWave(handle);
    EXPECT_EQ(manager_->BusySlotCount(), 0);
    size_t stoppedAt = Captured().size();
    Advance(600);
    // What the ring already held still plays out, then nothing.
    std::vector<int16_t> after(Captured().begin() + long(stoppedAt + 260 * kFramesPerMs), Captured().end());
    EXPECT_EQ(FirstSound(after), -1);
}

TEST_F(ManagerMixTest, ChannelsAddAndSaturate) {
    const struct {
        int16_t a, b, expected;
    } cases[] = {{20000, 20000, 32767}, {-20000, -20000, -32768}, {1200, -200, 1000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        size_t from = Captured().size();
        Play(LevelWave(kRate, 1, 100, c.a));
        Play(LevelWave(kRate, 1, 100, c.b));
        Advance(500);
        std::vector<int16_t> heard(Captured().begin() + long(from), Captured().end());
        long first = FirstSound(heard);
        ASSERT_GE(first, 0);
        EXPECT_EQ(heard[size_t(first + 50)], c.expected);
    }
}

TEST_F(ManagerMixTest, NinthSoundFindsNoSlotAndEndedSoundsFreeTheirs) {
    for (int i = 0; i < 8; ++i) EXPECT_GT(Play(LevelWave(kRate, 1, 100, 10)), 0);
    int32_t handle = -5;
    EXPECT_EQ(Play(LevelWave(kRate, 1, 100, 10), 0, &handle), 0);
    EXPECT_EQ(manager_->BusySlotCount(), 8);
    Advance(600);
    EXPECT_EQ(manager_->BusySlotCount(), 0);
    int32_t next = 0;
    EXPECT_GT(Play(LevelWave(kRate, 1, 100, 10), 0, &next), 0);
    EXPECT_EQ(next, 9);  // handles count from 1; the refused ninth got none
}

// A sound with no whole block to play would never report its end and keep
// its slot for the rest of the show: it is refused.
TEST_F(ManagerMixTest, EmptyRangeIsRefusedAndKeepsNoSlot) {
    for (const auto& data : {std::vector<uint8_t>{}, std::vector<uint8_t>{0x10}}) {
        EXPECT_EQ(Play(WaveFile(Pcm(kRate, 1), data)), 0);
        EXPECT_EQ(manager_->BusySlotCount(), 0);
    }
}

TEST_F(ManagerMixTest, HandlesAndDurations) {
    int32_t first = 0, second = 0;
    EXPECT_EQ(Play(LevelWave(kRate, 1, 1500, 1), 2, &first), 4500);
    EXPECT_EQ(Play(LevelWave(kRate, 1, 1500, 1), -1, &second), -1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    manager_->StopWave(77);  // unknown: nothing happens
    EXPECT_EQ(manager_->BusySlotCount(), 2);
    manager_->StopWave(first);
    EXPECT_EQ(manager_->BusySlotCount(), 1);
    // -2 stops every slot and plays in slot 0.
    EXPECT_GT(Play(LevelWave(kRate, 1, 100, 1), 0, nullptr, 100, TQSoundManager::kStopAllSlots), 0);
    EXPECT_EQ(manager_->BusySlotCount(), 1);
    manager_->StopAll();
    EXPECT_EQ(manager_->BusySlotCount(), 0);
}

TEST_F(ManagerMixTest, VolumeScalesAndClampsPercentages) {
    const struct {
        int32_t volume;
        int16_t expected;
    } cases[] = {{50, 16383 * 1000 >> 15}, {-40, 0}, {250, 1000}};  // 100% and above: unchanged
    for (const auto& c : cases) {
        SCOPED_TRACE(c.volume);
        size_t from = Captured().size();
        Play(LevelWave(kRate, 1, 100, 1000), 0, nullptr, c.volume);
        Advance(500);
        std::vector<int16_t> heard(Captured().begin() + long(from), Captured().end());
        long first = FirstSound(heard);
        if (c.expected == 0) {
            EXPECT_EQ(first, -1);
            continue;
        }
        ASSERT_GE(first, 0);
        EXPECT_EQ(heard[size_t(first)], c.expected);
    }
}

TEST_F(ManagerMixTest, ConvertedSoundKeepsItsDuration) {
    // 8-bit mono at 11025 Hz into the 16-bit mixer at 16000 Hz.
    std::vector<uint8_t> data(11025 / 5, uint8_t(128 + 64));  // 200 ms at +0.5
    EXPECT_EQ(Play(WaveFile(Pcm(11025, 1, 8), data)), 200);
    Advance(700);
    long first = FirstSound(Captured()), last = LastSound(Captured());
    ASSERT_GE(first, 0);
    EXPECT_NEAR(double(last - first + 1) / kFramesPerMs, 200.0, 3.0);
    EXPECT_NEAR(Captured()[size_t(first + 800)], 16384, 200);
}

TEST_F(ManagerMixTest, UnconvertibleFormatIsNotPlayed) {
    WAVEFORMATEX odd = Pcm(kRate, 1);
    odd.wFormatTag = 0x0055;  // a coded format nothing here decodes
    EXPECT_EQ(Play(WaveFile(odd, std::vector<uint8_t>(3200, 1), {0, 0})), 0);
    EXPECT_EQ(manager_->BusySlotCount(), 0);
}

// Two runs of the same sounds give the same capture, sample for sample.
TEST(ManagerMixRepeatTest, SameSoundsGiveTheSameCapture) {
    std::vector<int16_t> runs[2];
    for (auto& run : runs) {
        ScopedSettings settings{{"ZEL_CLOCK", "step:40"}};
        SoundApp app;
        std::vector<uint8_t> a = LevelWave(22050, 2, 300, 3000), b = LevelWave(11025, 1, 250, -2000);
        {
            TQSoundManager manager;
            manager.OpenMixer(Pcm(22050, 2), false);
            int32_t h = 0;
            manager.PlayWave(new TQWaveDataSource(a.data(), uint32_t(a.size())), &h, 1, 0, -1, false, 100, 60, -1);
            Advance(130);
            manager.PlayWave(new TQWaveDataSource(b.data(), uint32_t(b.size())), &h, 0, 0, -1, false, 80, 80, -1);
            Advance(900, 40);
        }
        run = platform::test::CapturedSamples();
        EXPECT_NE(FirstSound(run), -1);
    }
    EXPECT_EQ(runs[0], runs[1]);
}

}  // namespace
}  // namespace sound_test
