// The MIDI player through the MIDI stream and the headless audio output:
// what the synthesiser is told and when (a recording synthesiser), and what
// is heard (FluidSynth with TimGM6mb, the soundfont the tests pin).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <vector>

#include "MidiFileBuilder.h"
#include "RealData.h"
#include "RecordingSynth.h"
#include "SoundFixtures.h"
#include "midi/MidiStream.h"
#include "sound/TQMidiDataSource.h"
#include "sound/TQMidiPlayer.h"
#include "sound/TQSoundManager.h"

namespace {

namespace fs = std::filesystem;
using midi_test::Bytes;
using midi_test::FileBuilder;
using midi_test::Heard;
using midi_test::RecordingSynth;
using midi_test::SynthLog;

// The fixture skips its tests when this file is absent, and the diagnostics test spells the same
// path out in its expected message, so the two must change together.
constexpr const char* kTimGM = "/usr/share/sounds/sf2/TimGM6mb.sf2";
// Output frames per second, against which the tests work out when something is heard: one second
// is frame 22050, 200 ms is frame 4410.
constexpr uint32_t kRate = 22050;

// A file that cannot be opened gives an empty result rather than an error, so a wrong path shows
// up later, when the bytes are loaded.
Bytes ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

Bytes RealFile(const char* name) { return ReadFile(fs::path(ZEL_REALDATA_DIR) / "midi" / name); }

// The status is in the low byte, then the note, then the velocity in bits 16 to 23. Masking with
// 0xF0 drops the channel. A note-on with velocity 0 means note-off in MIDI, so it is not counted:
// 0x00643C90 passes with velocity 0x64, 0x00003C90 would not.
bool IsNoteOn(uint32_t message) { return (message & 0xF0) == 0x90 && ((message >> 16) & 0xFF) != 0; }
bool IsProgram(uint32_t message) { return (message & 0xF0) == 0xC0; }

// Keeps the order and the frame stamps, so the results can still be compared by position and by
// spacing.
std::vector<Heard> Only(const std::vector<Heard>& heard, bool (*keep)(uint32_t)) {
    std::vector<Heard> kept;
    for (const Heard& h : heard)
        if (keep(h.message)) kept.push_back(h);
    return kept;
}

class MidiPlayerTest : public ::testing::Test {
protected:
    // The check comes before the output is started. A skip here keeps the test body from running,
    // but googletest still calls TearDown, which therefore must not count on a running output.
    void SetUp() override {
        if (!fs::exists(kTimGM)) GTEST_SKIP() << "timgm6mb-soundfont is not installed";
        platform::StartSoundOutput(kRate, 2);
    }
    void TearDown() override {
        // The factory is set for the whole process. Without this a later test that never calls
        // Record, such as the RIFF one, would play on the recorder instead of FluidSynth.
        platform::midi::SetSynthFactoryForTests(nullptr);
        sound_test::PumpMessages();
    }

    // From here on streams play on a recording synthesiser.
    void Record() {
        // The log is shared with the factory, so it can be read here after a player is gone. It is
        // null until Record is called, so a test must call Record before PlayFor or before it
        // looks at the log.
        log = std::make_shared<SynthLog>();
        platform::midi::SetSynthFactoryForTests(RecordingSynth::Factory(log));
    }

    // Loads and plays `bytes`, runs the clock on by `ms`, and gives what
    // the synthesiser heard; the log starts afresh.
    std::vector<Heard> PlayFor(const Bytes& bytes, uint32_t ms, int32_t loops = 0, int32_t startMs = 0) {
        // Both the list and the frame count go back to zero, so the frames of a second call can be
        // compared with those of the first.
        log->heard.clear();
        log->framesRendered = 0;
        TQMidiDataSource source(bytes.data(), uint32_t(bytes.size()));
        TQMidiPlayer player;
        EXPECT_TRUE(player.Load(&source));
        EXPECT_TRUE(player.Play(loops, startMs, -1));
        sound_test::Advance(ms);
        // Has to be read while the player exists, since it is destroyed on return. Nothing here
        // calls Stop, so a player that is no longer playing reached its end within `ms`.
        finishedByItself = !player.IsPlaying();
        // This returns a copy, so a test can hold on to one play's events while the next call
        // clears the log.
        return log->heard;
    }

    // Declared before app_, so it is constructed first and destroyed last: the app lives wholly
    // within these settings.
    ScopedSettings settings_{{"ZEL_CLOCK", "step:40"}, {"ZEL_SOUNDFONT", kTimGM}};
    sound_test::SoundApp app_;
    std::shared_ptr<SynthLog> log;
    // Describes the latest PlayFor only, so it has to be checked before the next call overwrites
    // it.
    bool finishedByItself = false;
};

TEST_F(MidiPlayerTest, EventsPlayAtTheirTimesAndTheLastNotesAreNotCut) {
    Record();
    FileBuilder file(0, 480);  // 960 ticks a second
    // The deltas add up to note 60 at 0 s, its end and the start of note 62 together at 1 s, and
    // the end of note 62 at 2 s.
    file.AddTrack().NoteOn(0, 0, 60).NoteOff(960, 0, 60).NoteOn(0, 0, 62).NoteOff(960, 0, 62).EndOfTrack();
    auto heard = PlayFor(file.Build(), 3000);
    // Messages as packed for the synthesiser: 0x00643C90 is note-on for channel 0, note 0x3C (60),
    // velocity 0x64 (100). At 1 s both messages share a frame, and the note-off has to come first,
    // as in the file.
    const Heard expected[] = {
        {0, 0x00643C90}, {kRate, 0x00003C80}, {kRate, 0x00643E90}, {2 * kRate, 0x00003E80},
    };
    // Only the beginning of the log is pinned; messages after these four are allowed. It is an
    // ASSERT because the loop indexes that far.
    ASSERT_GE(heard.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(heard[i].frame, expected[i].frame) << i;
        EXPECT_EQ(heard[i].message, expected[i].message) << i;
    }
    // It ended by itself once everything it sent had played.
    EXPECT_TRUE(finishedByItself);
}

TEST_F(MidiPlayerTest, MidiIsHeardFromTheMomentItStarts) {
    Record();
    FileBuilder file(0, 480);
    file.AddTrack().NoteOn(0, 0, 60).NoteOff(960, 0, 60).EndOfTrack();
    Bytes bytes = file.Build();
    // Silence is captured first, so that the start of the music can be told from the start of the
    // capture.
    sound_test::Advance(200);
    TQMidiDataSource source(bytes.data(), uint32_t(bytes.size()));
    TQMidiPlayer player;
    ASSERT_TRUE(player.Load(&source));
    ASSERT_TRUE(player.Play(0, 0, -1));
    sound_test::Advance(200);
    // The recording synthesiser sounds from its first frame: in the capture
    // at 200 ms exactly, not a ring of buffers later.
    const auto& captured = platform::test::CapturedSamples();
    // The position counts interleaved samples, not frames: 200 * 22050 / 1000 is 4410 frames,
    // times 2 channels is sample 8820.
    EXPECT_EQ(sound_test::FirstSound(captured), long(200 * kRate / 1000 * 2));
    // In interleaved stereo the last sample belongs to the right channel, so it is compared with
    // the right level.
    EXPECT_EQ(captured.back(), RecordingSynth::kRight);
}

TEST_F(MidiPlayerTest, SeekingPlaysOnFromTheStartWithTheEarlierProgramChanges) {
    ZEL_SKIP_WITHOUT_REALDATA();
    Record();
    Bytes bytes = RealFile("openttd-openmsx__busy_schedule.mid");
    auto full = PlayFor(bytes, 6000);
    // Starting 2 s in and playing for 4 s ends at the same point of the tune as the 6 s full play,
    // so the two overlap from 2 s to 6 s.
    auto seeked = PlayFor(bytes, 4000, 0, 2000);
    ASSERT_FALSE(seeked.empty());

    // The programs in force at 2 s, channel by channel, in the full play ...
    std::map<uint32_t, uint32_t> programs;
    const uint64_t at2s = 2 * kRate;
    // A later change on the same channel replaces the earlier one, which leaves the last program
    // set before frame 44100.
    for (const Heard& h : Only(full, IsProgram))
        if (h.frame < at2s) programs[h.message & 0x0F] = h.message;
    ASSERT_FALSE(programs.empty());
    // ... are set before anything else sounds in the seeked play.
    auto seekedNotes = Only(seeked, IsNoteOn);
    ASSERT_FALSE(seekedNotes.empty());
    std::map<uint32_t, uint32_t> seekedPrograms;
    for (const Heard& h : Only(seeked, IsProgram)) {
        // This covers each program change in the seeked play, not just the ones sent on starting,
        // so it works only with a tune that changes no program between 2 s and 6 s.
        EXPECT_EQ(h.frame, 0u);
        seekedPrograms[h.message & 0x0F] = h.message;
    }
    EXPECT_EQ(seekedPrograms, programs);

    // The notes are the full play's from 2 s on, at the same spacing.
    auto fullNotes = Only(full, IsNoteOn);
    // Becomes the index of the first full-play note at or after 2 s, the partner of the first
    // seeked note.
    size_t from = 0;
    while (from < fullNotes.size() && fullNotes[from].frame < at2s) ++from;
    ASSERT_LT(from, fullNotes.size());
    size_t compared = 0;
    for (size_t i = 0; i < seekedNotes.size() && from + i < fullNotes.size(); ++i, ++compared) {
        EXPECT_EQ(seekedNotes[i].message, fullNotes[from + i].message) << i;
        // Each spacing is measured from its own play's first note, because the seeked play counts
        // its frames from 0 while the full play is already past 44100. One frame of difference is
        // allowed for rounding.
        int64_t spacingSeeked = int64_t(seekedNotes[i].frame - seekedNotes[0].frame);
        int64_t spacingFull = int64_t(fullNotes[from + i].frame - fullNotes[from].frame);
        EXPECT_NEAR(double(spacingSeeked), double(spacingFull), 1.0) << i;
    }
    // The loop ends with the shorter list, so without a minimum a handful of matching notes would
    // be enough to pass.
    EXPECT_GT(compared, 20u);
}

TEST_F(MidiPlayerTest, LoopsOnePlaysTwice) {
    ZEL_SKIP_WITHOUT_REALDATA();
    Record();
    Bytes bytes = RealFile("solfege__fanfare.midi");  // 2.1 s
    auto once = Only(PlayFor(bytes, 3000), IsNoteOn);
    EXPECT_TRUE(finishedByItself);
    // The argument counts repeats after the first pass, so 1 gives two passes. They take about 4.2
    // s, which leaves room in the 6 s for the player to stop by itself.
    auto twice = Only(PlayFor(bytes, 6000, 1), IsNoteOn);
    EXPECT_TRUE(finishedByItself);
    // Fatal on a mismatch, because the loop reads the second pass at once.size() + i.
    ASSERT_EQ(twice.size(), 2 * once.size());
    for (size_t i = 0; i < once.size(); ++i) {
        EXPECT_EQ(twice[i].message, once[i].message);
        EXPECT_EQ(twice[once.size() + i].message, once[i].message);
        // The second pass keeps the first one's spacing.
        EXPECT_NEAR(double(twice[once.size() + i].frame - twice[once.size()].frame),
                    double(once[i].frame - once[0].frame), 1.0);
    }
    // It starts again after the first pass's last event, about 2 s in.
    EXPECT_NEAR(double(twice[once.size()].frame), 2.0 * kRate, 0.2 * kRate);

    // And the manager reports twice the length.
    TQSoundManager manager;
    // Starts at -1 so that the 0 expected below can only have been written by PlayMidi.
    int32_t handle = -1;
    int32_t length = manager.PlayMidi(new TQMidiDataSource(bytes.data(), uint32_t(bytes.size())), &handle, 1, 0,
                                      -1, false, 100, 100);
    EXPECT_EQ(length, 2 * int32_t(manager.GetMidiPlayer()->GetLength()));
    // Two passes of 2100 ms each.
    EXPECT_EQ(length, 4200);
    EXPECT_EQ(handle, 0);
}

TEST_F(MidiPlayerTest, TheVolumeGoesThroughTheSynthesizerLineAndOutlivesTheMixer) {
    Record();
    FileBuilder file(0, 480);
    // 9600 ticks at 960 a second hold the note for 10 s, so it is still sounding at both
    // measurements.
    file.AddTrack().NoteOn(0, 0, 60).NoteOff(9600, 0, 60).EndOfTrack();
    Bytes bytes = file.Build();
    TQSoundManager manager;
    int32_t handle = -1;
    ASSERT_GT(manager.PlayMidi(new TQMidiDataSource(bytes.data(), uint32_t(bytes.size())), &handle, 0, 0, -1,
                               false, 50, 50),
              0);
    sound_test::Advance(200);
    int16_t half = platform::test::CapturedSamples().back();
    // Volumes of 50 out of 100 should halve the recording synthesiser's constant right level, give
    // or take two steps of rounding.
    EXPECT_NEAR(half, RecordingSynth::kRight / 2, 2);
    // The wave mixer opens and closes; the music plays on.
    manager.OpenMixer(sound_test::Pcm(kRate, 2), false);
    manager.CloseMixer();
    sound_test::Advance(200);
    // Compared with the earlier sample itself, with no tolerance: opening and closing the mixer
    // may not shift the music's level by even one step.
    EXPECT_EQ(platform::test::CapturedSamples().back(), half);
    EXPECT_TRUE(manager.GetMidiPlayer()->IsPlaying());
}

// Nothing to play at all (only meta events): looping for ever stops at
// once instead of rewinding on nothing.
TEST_F(MidiPlayerTest, EndlessLoopsOfNothingStop) {
    Record();
    FileBuilder file(0, 480);
    // The end of the track is at 480 + 480 = 960 ticks, so the file has a length of 1000 ms
    // although it holds nothing to send.
    file.AddTrack().Meta(0, 0x03, {'t'}).Meta(480, 0x01, {'x'}).EndOfTrack(480);
    Bytes bytes = file.Build();
    TQMidiDataSource source(bytes.data(), uint32_t(bytes.size()));
    TQMidiPlayer player;
    ASSERT_TRUE(player.Load(&source));
    EXPECT_EQ(player.GetLength(), 1000u);
    EXPECT_TRUE(player.Play(-1, 0, -1));
    // Checked before the clock moves, so the player must already have stopped when Play returns,
    // even though Play reports success.
    EXPECT_FALSE(player.IsPlaying());
    sound_test::Advance(200);
    EXPECT_TRUE(Only(log->heard, IsNoteOn).empty());
}

TEST(MidiDiagnostics, TheSoundfontInUseOrWhereItWasLookedFor) {
    const struct {
        const char* soundFont;
        const char* said;
    } cases[] = {
        {kTimGM, "MIDI: soundfont /usr/share/sounds/sf2/TimGM6mb.sf2"},
        {"none", "MIDI: no soundfont, so no MIDI output device"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.soundFont);
        // Made anew in each round, before the output starts, so that the debug switch and the
        // soundfont choice are in force when it does.
        ScopedSettings settings({{"ZEL_CLOCK", "step:40"}, {"ZEL_DEBUG", "1"}, {"ZEL_SOUNDFONT", c.soundFont}});
        platform::StartSoundOutput(kRate, 2);
        TQMidiPlayer player;
        EXPECT_NE(platform::test::DebugOutput().find(c.said), std::string::npos) << platform::test::DebugOutput();
    }
    // The same set-up without ZEL_DEBUG says nothing about MIDI. The search covers the whole debug
    // text, so it also needs the messages of the cases above to be gone by now.
    ScopedSettings quiet({{"ZEL_CLOCK", "step:40"}, {"ZEL_SOUNDFONT", kTimGM}});
    TQMidiPlayer player;
    EXPECT_EQ(platform::test::DebugOutput().find("MIDI"), std::string::npos);
}

// Real synthesis: a RIFF MIDI copy made here sounds, sample for sample,
// as the file it wraps.
TEST_F(MidiPlayerTest, ARiffWrappedCopySoundsTheSame) {
    ZEL_SKIP_WITHOUT_REALDATA();
    for (const char* name : {"solfege__fanfare.midi", "pd-cyclone__seq.mid"}) {
        SCOPED_TRACE(name);
        Bytes bare = RealFile(name);
        std::vector<std::vector<int16_t>> heard;
        std::vector<uint32_t> lengths;
        for (const Bytes& bytes : {bare, midi_test::WrapInRiff(bare)}) {
            // The capture runs on across both plays, so the position before each one marks where
            // its own samples begin.
            size_t before = platform::test::CapturedSamples().size();
            TQMidiDataSource source(bytes.data(), uint32_t(bytes.size()));
            TQMidiPlayer player;
            ASSERT_TRUE(player.Load(&source));
            lengths.push_back(player.GetLength());
            ASSERT_TRUE(player.Play(0, 0, -1));
            sound_test::Advance(2000);
            player.Stop();
            const auto& captured = platform::test::CapturedSamples();
            heard.emplace_back(captured.begin() + long(before), captured.end());
        }
        EXPECT_EQ(lengths[0], lengths[1]);
        ASSERT_EQ(heard[0].size(), heard[1].size());
        // Two silent captures would be equal too, so the sound itself is checked before the
        // comparison.
        EXPECT_GE(sound_test::FirstSound(heard[0]), 0) << "the music is heard";
        // Comparing inside EXPECT_TRUE keeps a failure from printing the samples, 88200 for 2 s of
        // stereo.
        EXPECT_TRUE(heard[0] == heard[1]);
    }
}

TEST(MidiPlayerWithoutDevices, NothingLoads) {
    // A bare 14-byte header chunk: length 6, format 0, no tracks, 96 ticks to the quarter note.
    const uint8_t smf[] = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 0, 0, 96};
    const struct {
        const char* name;
        ScopedSettings::Variables variables;
        uint32_t rate;
    } cases[] = {
        {"no soundfont", {{"ZEL_CLOCK", "step:40"}, {"ZEL_SOUNDFONT", "none"}}, kRate},
        {"no audio", {{"ZEL_AUDIO", "none"}, {"ZEL_SOUNDFONT", kTimGM}}, kRate},
        {"a rate the synthesiser cannot take", {{"ZEL_CLOCK", "step:40"}, {"ZEL_SOUNDFONT", kTimGM}}, 4000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedSettings settings(c.variables);
        // The last case has both a soundfont and an audio output, so there the 4000 Hz rate alone
        // must leave the system without a MIDI device.
        platform::StartSoundOutput(c.rate, 1);
        EXPECT_EQ(midiOutGetNumDevs(), 0u);
        TQMidiPlayer player;
        EXPECT_EQ(player.GetDeviceCount(), 0u);
        TQMidiDataSource source(smf, sizeof smf);
        EXPECT_FALSE(player.Load(&source));
        HMIDISTRM stream = nullptr;
        UINT device = MIDI_MAPPER;
        // Any error will do. Opening the stream directly shows that the refusal holds below the
        // player as well.
        EXPECT_NE(midiStreamOpen(&stream, &device, 1, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    }
}

}  // namespace
