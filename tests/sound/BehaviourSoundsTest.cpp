// The view's sound player: the mixer opened lazily in the document's
// format, closed when the format changes, and silence while muted.
#include "SoundFixtures.h"
#include "ZELBehaviourSounds.h"
#include "ZELBehaviourSoundsDataItem.h"
#include "sound/TQSoundManager.h"
#include "sound/TQStdWaveMixer.h"

namespace sound_test {
namespace {

class BehaviourSoundsTest : public SoundTest {};

TEST_F(BehaviourSoundsTest, FirstPlayOpensTheMixerInTheDocumentFormat) {
    ZELBehaviourSounds player;
    player.SetOutputFormat(Pcm(22050, 1));
    EXPECT_FALSE(player.IsOpened());
    ZELBehaviourSoundsDataItem silent;  // no sound: still opens the mixer
    EXPECT_FALSE(player.Play(&silent));
    ASSERT_TRUE(player.IsOpened());
    const WAVEFORMATEX& format = player.GetSoundManager()->GetMixer()->GetFormat();
    EXPECT_EQ(format.nChannels, 1);
    EXPECT_EQ(format.nBlockAlign, 2);
    EXPECT_EQ(format.nAvgBytesPerSec, 44100u);
    EXPECT_EQ(player.GetSoundManager()->GetMixer()->GetBufferSize(), 1104u);
    player.SetOutputFormat(Pcm(44100, 2));
    EXPECT_FALSE(player.IsOpened());
    EXPECT_FALSE(player.GetSoundManager()->IsMixerOpen());
}

TEST_F(BehaviourSoundsTest, MutedPlayerOpensNothingAndKindsThatDoNotSoundStayQuiet) {
    ZELBehaviourSounds player;
    ZELBehaviourSoundsDataItem module;
    module.soundType = ZELBehaviourSoundsDataItem::kModule;
    player.SetMuted(true);
    EXPECT_FALSE(player.Play(&module));
    EXPECT_FALSE(player.IsOpened());
    player.SetMuted(false);
    EXPECT_FALSE(player.Play(nullptr));
    EXPECT_FALSE(player.Play(&module));
    EXPECT_EQ(player.GetSoundManager()->BusySlotCount(), 0);
    player.Stop(&module);  // nothing to stop
}

}  // namespace
}  // namespace sound_test
