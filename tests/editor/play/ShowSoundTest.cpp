// A show heard end to end: the background sound from the start, a set's
// running sound (event 198) looping while the set plays and stopping with
// it, a bounce set's collision sound after the frame of the collision,
// muting, and the same capture from two runs.
#include <fstream>
#include <string_view>

#include "HearFixtures.h"
#include "PlayFixtures.h"
#include "KindFixtures.h"
#include "RenderCommand.h"
#include "ScopedSettings.h"
#include "docwriter/BehaviourKinds.h"
#include "docwriter/Layers.h"
#include "docwriter/Resources.h"

namespace play_test {
namespace {

constexpr uint32_t kRate = 16000;  // mono: ring buffers of exactly 25 ms
constexpr uint32_t kPerMs = kRate / 1000;
constexpr int16_t kBackground = 1000;
constexpr int16_t kRunning = 3000;
constexpr uint32_t kBackgroundFolder = 20;
constexpr uint32_t kRunningFolder = 21;

std::vector<uint8_t> LevelWave(uint32_t ms, int16_t value) {
    auto le = [](std::vector<uint8_t>& out, uint32_t v, int n) {
        for (int i = 0; i < n; ++i) out.push_back(uint8_t(v >> (8 * i)));
    };
    const uint32_t bytes = kRate * ms / 1000 * 2;
    std::vector<uint8_t> file = {'R', 'I', 'F', 'F'};
    le(file, 36 + bytes, 4);
    file.insert(file.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    for (uint32_t v : {16u, 1u | 1u << 16, kRate, kRate * 2, 2u | 16u << 16}) le(file, v, 4);
    file.insert(file.end(), {'d', 'a', 't', 'a'});
    le(file, bytes, 4);
    for (uint32_t i = 0; i < bytes / 2; ++i) le(file, uint16_t(value), 2);
    return file;
}

docwriter::SoundEntry Entry(int32_t event, uint32_t folder, int32_t loops) {
    docwriter::SoundEntry entry;
    entry.soundType = 1;
    entry.eventId = event;
    entry.source = docwriter::ResourceRef{docwriter::kResourceDocumentFolder, "", int32_t(folder), -1, -1, 0};
    entry.loopCount = loops;
    return entry;
}

// The set plays from 0 to 1000 ms of show time, its running sound with it.
std::vector<uint8_t> SoundShow() {
    docwriter::Document doc = ShowSettings(640, 480, 32);
    doc.settings->SampleRate = kRate;
    doc.settings->Stereo = false;
    docwriter::Background fill;
    fill.sound = Entry(-1, kBackgroundFolder, -1);
    doc.background = docwriter::BackgroundLayer(fill);
    doc.timeline->mode = 2;
    doc.timeline->repeatAfterTime = false;
    // The last event makes the show 5000 ms long, so the set does not
    // start again when it stops.
    doc.timeline->eventLists = {{{0, 0}, {1, 1000}, {1, 5000}}};
    docwriter::SpriteSet set = TestSet("a", {BlockActor(8, 8, 0x0000FF)}, Placed({{10, 10}}));
    set.behaviour->sounds = {Entry(198, kRunningFolder, 0)};
    docwriter::Container container = docwriter::BuildDocument(doc);
    docwriter::AddSpriteSetsFolder(container, {set});
    docwriter::StoredResource background, running;
    background.bytes = LevelWave(200, kBackground);
    running.bytes = LevelWave(70, kRunning);
    docwriter::AddResourceFolder(container, kBackgroundFolder, background);
    docwriter::AddResourceFolder(container, kRunningFolder, running);
    return container.Encode();
}

void Pump() {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
}

constexpr int16_t kTone = 3000;
constexpr uint32_t kToneMs = 30;
constexpr uint32_t kToneFolder = 22;

// A placing set lays two sprites wider than the screen 10 pixels apart for
// the first 1000 ms; the bounce set that follows takes them over and finds
// them overlapping at its first update, which sounds the collision (event
// 203, the only sound of its table).
std::vector<uint8_t> CollisionShow() {
    docwriter::Document doc = Timed(0, 1000);
    doc.settings->SampleRate = kRate;
    doc.settings->Stereo = false;
    docwriter::Background fill;
    fill.sound = Entry(-1, kBackgroundFolder, -1);
    doc.background = docwriter::BackgroundLayer(fill);
    docwriter::BounceRecord r;
    r.spriteCount = 2;
    r.enterFromEdges = false;
    r.gravityDirection = 0;
    r.collide = true;
    r.rotate = false;
    docwriter::SpriteSet placing =
        TestSet("placing", {BlockActor(40, 20, 0x00FF00)}, Placed({{320, 240}, {330, 245}}));
    docwriter::SpriteSet bounce = KindSet(docwriter::kBounceBehaviour, docwriter::EncodeBounce(r),
                                          {BlockActor(40, 20, 0x0000FF)}, true);
    bounce.behaviour->sounds = {Entry(203, kToneFolder, 0)};
    docwriter::Container container = docwriter::BuildDocument(doc);
    docwriter::AddSpriteSetsFolder(container, {placing, bounce});
    docwriter::StoredResource background, tone;
    background.bytes = LevelWave(200, kBackground);
    tone.bytes = LevelWave(kToneMs, kTone);
    docwriter::AddResourceFolder(container, kBackgroundFolder, background);
    docwriter::AddResourceFolder(container, kToneFolder, tone);
    return container.Encode();
}

// The frames (40 ms apart) in which the behaviour asked for the collision
// sound, and what was heard.
struct Heard {
    std::vector<uint32_t> collisions;
    std::vector<int16_t> samples;
};

Heard HearCollision(uint32_t ms) {
    ScopedSettings settings{{"ZEL_CLOCK", "step:40"}};
    editor_test::Display display("640x480x32", "");
    const std::string path = display.Dir().File("collision.scr");
    testing_support::WriteBytes(path, CollisionShow());
    Heard heard;
    {
        PlayApp app;
        EXPECT_TRUE(app.Load(path));
        RecordingView view;
        EXPECT_TRUE(view.Attach(app.GetScreenSaver()));
        platform::crt::srand(1);
        platform::test::SetTime(0);
        view.Start();
        for (uint32_t t = 40; t <= ms; t += 40) {
            platform::test::SetTime(t);
            const size_t before = view.sounds.size();
            view.FrameStep(false);
            for (size_t i = before; i < view.sounds.size(); ++i)
                if (view.sounds[i] == "play 203") heard.collisions.push_back(t);
            Pump();
        }
        view.Stop();
    }
    heard.samples = platform::test::CapturedSamples();
    return heard;
}

// Plays the show for `ms`, muted from `muteAt` on (never when 0), and
// returns what was heard.
std::vector<int16_t> Hear(uint32_t ms, uint32_t muteAt = 0) {
    ScopedSettings settings{{"ZEL_CLOCK", "step:40"}};
    return HearShow(SoundShow(), ms, muteAt);
}

int16_t At(const std::vector<int16_t>& heard, uint32_t ms) { return heard.at(size_t(ms * kPerMs)); }

TEST(ShowSoundTest, BackgroundFromTheStartAndTheRunningSoundWhileItsSetPlays) {
    std::vector<int16_t> heard = Hear(1800);
    ASSERT_GE(heard.size(), size_t(1800 * kPerMs));
    // Asked for at Start (clock 0): heard from 50 ms, the ring's latency.
    EXPECT_EQ(At(heard, 49), 0);
    EXPECT_EQ(At(heard, 51), kBackground + kRunning);
    EXPECT_EQ(At(heard, 700), kBackground + kRunning);  // both looped past their length
    // The set stops at show time 1000; what the ring held plays out.
    EXPECT_EQ(At(heard, 1000 + 300), kBackground);
    EXPECT_EQ(At(heard, 1790), kBackground);
}

// The collision is asked for in the frame at clock time T: the tone is first
// heard in (T + 25, T + 50] ms, over the background that has played since
// the start, for the tone's length (once for each request of the frame).
TEST(ShowSoundTest, TheCollisionSoundFollowsTheFrameOfTheCollision) {
    Heard heard = HearCollision(1600);
    // The two sprites meet once, and each of them sounds it, in one frame.
    ASSERT_FALSE(heard.collisions.empty());
    const uint32_t t = heard.collisions.front();
    for (uint32_t c : heard.collisions) ASSERT_EQ(c, t);
    const int16_t toneLevel = int16_t(kBackground + kTone * int16_t(heard.collisions.size()));
    EXPECT_GE(t, 1000u) << "the bounce set plays from 1000 ms";
    ASSERT_GE(heard.samples.size(), size_t(1600 * kPerMs));
    EXPECT_EQ(At(heard.samples, 49), 0);
    size_t onset = 51 * kPerMs;
    for (; onset < heard.samples.size() && heard.samples[onset] == kBackground; ++onset) {
    }
    ASSERT_LT(onset, heard.samples.size());
    EXPECT_GT(onset, size_t((t + 25) * kPerMs)) << "first heard at sample " << onset << ", asked for at " << t;
    EXPECT_LE(onset, size_t((t + 50) * kPerMs)) << "first heard at sample " << onset << ", asked for at " << t;
    for (size_t i = 51 * kPerMs; i < onset; ++i) ASSERT_EQ(heard.samples[i], kBackground) << "at sample " << i;
    for (size_t i = onset; i < onset + kToneMs * kPerMs; ++i)
        ASSERT_EQ(heard.samples[i], toneLevel) << "at sample " << i;
    EXPECT_EQ(heard.samples.at(onset + kToneMs * kPerMs), kBackground);
}

TEST(ShowSoundTest, MutingStopsEverything) {
    std::vector<int16_t> heard = Hear(1200, 400);
    EXPECT_EQ(At(heard, 300), kBackground + kRunning);
    for (uint32_t ms = 400 + 260; ms < 1200; ms += 10) ASSERT_EQ(At(heard, ms), 0) << ms;
}

TEST(ShowSoundTest, TwoRunsSoundTheSame) {
    std::vector<int16_t> a = Hear(1200), b = Hear(1200);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << "at sample " << i;
}

// zel render --wav writes what the show sounded: the document's format,
// its length, the background and the running sound where they play.
TEST(ShowSoundTest, RenderWritesTheShowsSound) {
    testing_support::TempDir dir;
    const std::string doc = dir.File("show.scr"), wav = dir.File("show.wav");
    testing_support::WriteBytes(doc, SoundShow());
    std::vector<std::string> args = {doc, "--out", dir.File("frames"), "--frames", "30", "--wav", wav};
    std::vector<std::string_view> views(args.begin(), args.end());
    ZELRegisterTestBehaviour();
    ASSERT_EQ(zel::Render(views), 0);
    std::ifstream in(wav, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GT(bytes.size(), 44u);
    auto le16 = [&](size_t at) { return int16_t(uint16_t(bytes[at] | bytes[at + 1] << 8)); };
    EXPECT_EQ(uint32_t(bytes[24] | bytes[25] << 8 | bytes[26] << 16), kRate);
    EXPECT_EQ(bytes[22], 1);
    const size_t samples = (bytes.size() - 44) / 2;
    EXPECT_NEAR(double(samples) / kPerMs, 29 * 40, 40);
    EXPECT_EQ(le16(44 + 2 * 40 * kPerMs), 0);
    EXPECT_EQ(le16(44 + 2 * 60 * kPerMs), kBackground + kRunning);
}

}  // namespace
}  // namespace play_test
