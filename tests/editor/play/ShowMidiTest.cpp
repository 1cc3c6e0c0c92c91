// A show's MIDI music heard end to end: a background sound that is a RIFF
// MIDI file, played on FluidSynth with the pinned soundfont; heard from the
// frame it starts in, silenced by muting, and the same in two runs.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "HearFixtures.h"
#include "PlayFixtures.h"
#include "RealData.h"
#include "ScopedSettings.h"
#include "docwriter/Layers.h"
#include "docwriter/Resources.h"

namespace play_test {
namespace {

constexpr const char* kTimGM = "/usr/share/sounds/sf2/TimGM6mb.sf2";
constexpr uint32_t kRate = 22050;
constexpr uint32_t kMusicFolder = 20;

// The corpus's fanfare (2.1 s) inside a RIFF MIDI wrapper.
std::vector<uint8_t> RiffMusic() {
    std::ifstream in(std::filesystem::path(ZEL_REALDATA_DIR) / "midi" / "solfege__fanfare.midi", std::ios::binary);
    std::vector<uint8_t> smf((std::istreambuf_iterator<char>(in)), {});
    std::vector<uint8_t> file = {'R', 'I', 'F', 'F'};
    auto le = [&file](uint32_t v) {
        for (int i = 0; i < 4; ++i) file.push_back(uint8_t(v >> (8 * i)));
    };
    le(uint32_t(smf.size() + 12));
    file.insert(file.end(), {'R', 'M', 'I', 'D', 'd', 'a', 't', 'a'});
    le(uint32_t(smf.size()));
    file.insert(file.end(), smf.begin(), smf.end());
    return file;
}

std::vector<uint8_t> MusicShow() {
    docwriter::Document doc = ShowSettings(640, 480, 32);
    doc.settings->SampleRate = kRate;
    doc.settings->Stereo = false;
    docwriter::Background fill;
    fill.sound.soundType = 2;
    fill.sound.source = docwriter::ResourceRef{docwriter::kResourceDocumentFolder, "", int32_t(kMusicFolder), -1, -1, 0};
    fill.sound.loopCount = -1;
    doc.background = docwriter::BackgroundLayer(fill);
    docwriter::Container container = docwriter::BuildDocument(doc);
    docwriter::StoredResource music;
    music.format = docwriter::kFormatMidi;
    music.bytes = RiffMusic();
    docwriter::AddResourceFolder(container, kMusicFolder, music);
    return container.Encode();
}

// Plays the show for `ms`, muted from `muteAt` on (never when 0), and
// returns what was heard.
std::vector<int16_t> Hear(uint32_t ms, uint32_t muteAt = 0) {
    ScopedSettings settings{{"ZEL_CLOCK", "step:40"}, {"ZEL_SOUNDFONT", kTimGM}};
    return HearShow(MusicShow(), ms, muteAt);
}

class ShowMidiTest : public ::testing::Test {
protected:
    void SetUp() override {
        ZEL_SKIP_WITHOUT_REALDATA();
        if (!std::filesystem::exists(kTimGM)) GTEST_SKIP() << "timgm6mb-soundfont is not installed";
    }
};

TEST_F(ShowMidiTest, TheMusicIsHeardFromItsStartWithoutTheRingsLatency) {
    std::vector<int16_t> heard = Hear(3000);
    ASSERT_GE(heard.size(), size_t(3000 * kRate / 1000));
    long first = 0;
    while (first < long(heard.size()) && heard[size_t(first)] == 0) ++first;
    // Asked for at Start (clock 0): a wave sound would be heard from 50 ms.
    EXPECT_LT(first, long(20 * kRate / 1000));
    // It loops for ever: music again in the second pass, after 2.1 s.
    long loud = 0;
    for (size_t i = 2300 * kRate / 1000; i < 2900 * kRate / 1000; ++i) loud += heard[i] != 0;
    EXPECT_GT(loud, long(kRate / 10));
}

TEST_F(ShowMidiTest, MutingSilencesTheMusic) {
    std::vector<int16_t> heard = Hear(1200, 400);
    long before = 0;
    for (size_t i = 100 * kRate / 1000; i < 400 * kRate / 1000; ++i) before += heard[i] != 0;
    EXPECT_GT(before, 0);
    for (size_t i = 400 * kRate / 1000; i < heard.size(); ++i) ASSERT_EQ(heard[i], 0) << "at sample " << i;
}

TEST_F(ShowMidiTest, TwoRunsSoundTheSame) {
    std::vector<int16_t> a = Hear(1000), b = Hear(1000);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << "at sample " << i;
}

}  // namespace
}  // namespace play_test
