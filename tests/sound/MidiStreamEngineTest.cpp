// The MIDI stream's player inside the output device's pull: events reach
// the synthesiser at their own frames whatever the pull size, tempo
// events change the tick length from there on, headers come back done in
// order with their notices, and time carries its fractions.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <vector>

#include "RecordingSynth.h"
#include "midi/MidiClock.h"
#include "midi/MidiStreamEngine.h"

namespace {

using midi_test::Heard;
using midi_test::RecordingSynth;
using midi_test::SynthLog;
using platform::midi::MidiClock;
using platform::midi::MidiStreamEngine;

struct Notice {
    UINT message;
    MIDIHDR* header;
};

// A header over its own block of stream events.
struct Buffer {
    std::vector<DWORD> words;
    MIDIHDR header{};

    Buffer& Add(DWORD delta, DWORD event) {
        words.insert(words.end(), {delta, 0, event});
        return *this;
    }
    MIDIHDR* Ready() {
        header = MIDIHDR{};
        header.lpData = reinterpret_cast<LPSTR>(words.data());
        header.dwBufferLength = header.dwBytesRecorded = DWORD(words.size() * sizeof(DWORD));
        header.dwFlags = MHDR_PREPARED;
        return &header;
    }
};

class Engine {
public:
    explicit Engine(uint32_t rate = 22050)
        : log(std::make_shared<SynthLog>()),
          engine(RecordingSynth::Factory(log), rate,
                 [this](UINT message, MIDIHDR* header) { notices.push_back({message, header}); }) {}

    // Pulls `frames` in pieces of `piece`.
    std::vector<int16_t> Pull(size_t frames, size_t piece, uint16_t channels = 2, uint32_t rate = 22050) {
        std::vector<int16_t> out(frames * channels);
        for (size_t at = 0; at < frames; at += piece)
            engine.Render(out.data() + at * channels, std::min(piece, frames - at), channels, rate);
        return out;
    }

    std::shared_ptr<SynthLog> log;
    std::vector<Notice> notices;
    MidiStreamEngine engine;
};

constexpr DWORD kNoteOn = 0x00403C90;
constexpr DWORD kNoteOff = 0x00003C80;
constexpr DWORD Tempo(DWORD us) { return DWORD(MEVT_TEMPO) << 24 | us; }

TEST(MidiStreamEngine, EventsSoundAtTheirFramesWhateverThePullSize) {
    // 96 per quarter at 500000 us and 22050 Hz: 96 ticks are 11025 frames.
    // After the tempo event, twice as fast: 96 ticks are 5512.5 frames.
    for (size_t piece : {size_t(64), size_t(512), size_t(30000)}) {
        SCOPED_TRACE(piece);
        Engine e;
        e.engine.SetTimeDivision(96);
        Buffer first, second;
        first.Add(0, kNoteOn).Add(96, kNoteOff).Add(0, Tempo(250000));
        second.Add(96, kNoteOn).Add(96, kNoteOff).Add(1, kNoteOn);
        ASSERT_EQ(e.engine.Queue(first.Ready()), MMSYSERR_NOERROR);
        ASSERT_EQ(e.engine.Queue(second.Ready()), MMSYSERR_NOERROR);
        e.engine.Restart();
        e.Pull(30000, piece);
        const Heard expected[] = {
            {0, kNoteOn}, {11025, kNoteOff}, {16537, kNoteOn}, {22050, kNoteOff}, {22107, kNoteOn},
        };
        ASSERT_EQ(e.log->heard.size(), std::size(expected));
        for (size_t i = 0; i < std::size(expected); ++i) {
            EXPECT_EQ(e.log->heard[i].frame, expected[i].frame) << i;
            EXPECT_EQ(e.log->heard[i].message, expected[i].message) << i;
        }
        // Each header is done, in order, as soon as its last event is handed over.
        ASSERT_EQ(e.notices.size(), 2u);
        EXPECT_EQ(e.notices[0].header, &first.header);
        EXPECT_EQ(e.notices[1].header, &second.header);
        for (Buffer* b : {&first, &second}) {
            EXPECT_EQ(b->header.dwFlags & (MHDR_DONE | MHDR_INQUEUE), MHDR_DONE);
            EXPECT_TRUE(b->header.dwFlags & MHDR_PREPARED);
        }
        EXPECT_EQ(e.engine.GetPosition(), 30000u);
    }
}

TEST(MidiStreamEngine, PausedStreamsKeepTheirEventsButStillSound) {
    Engine e;
    Buffer b;
    b.Add(0, kNoteOn);
    e.engine.Queue(b.Ready());
    auto sound = e.Pull(100, 100);
    EXPECT_TRUE(e.log->heard.empty());  // it opens paused
    EXPECT_EQ(e.engine.GetPosition(), 0u);
    EXPECT_EQ(sound[0], RecordingSynth::kLeft);  // the synthesiser still renders (release tails)
    e.engine.Restart();
    e.Pull(10, 10);
    ASSERT_EQ(e.log->heard.size(), 1u);
    EXPECT_EQ(e.log->heard[0].frame, 100u);
}

TEST(MidiStreamEngine, StopGivesEveryHeaderBackInOrder) {
    Engine e;
    e.engine.SetTimeDivision(96);
    Buffer a, b, c;
    a.Add(0, kNoteOn).Add(960, kNoteOff);
    b.Add(0, kNoteOn);
    c.Add(0, kNoteOn);
    for (Buffer* buffer : {&a, &b, &c}) e.engine.Queue(buffer->Ready());
    e.engine.Restart();
    e.Pull(1000, 1000);
    EXPECT_TRUE(e.notices.empty());
    e.engine.Stop();
    ASSERT_EQ(e.notices.size(), 3u);
    EXPECT_EQ(e.notices[0].header, &a.header);
    EXPECT_EQ(e.notices[2].header, &c.header);
    EXPECT_FALSE(e.engine.HasQueued());
    EXPECT_EQ(e.engine.GetPosition(), 0u);
    EXPECT_EQ(e.log->heard.back().message, RecordingSynth::kAllNotesOff);
    // A queued header cannot be queued twice; an unprepared one not at all.
    EXPECT_EQ(e.engine.Queue(a.Ready()), MMSYSERR_NOERROR);
    EXPECT_EQ(e.engine.Queue(&a.header), MIDIERR_STILLPLAYING);
    Buffer unprepared;
    unprepared.Add(0, kNoteOn).Ready();
    unprepared.header.dwFlags = 0;
    EXPECT_EQ(e.engine.Queue(&unprepared.header), MIDIERR_UNPREPARED);
}

TEST(MidiStreamEngine, EventKindsAndFlags) {
    Engine e;
    Buffer b;
    b.Add(0, MEVT_F_CALLBACK | 0x005007B0)  // channel volume, with a position callback
        .Add(0, 0x00004001)                 // running status: another controller on channel 0
        .Add(0, DWORD(MEVT_NOP) << 24)
        .Add(0, MEVT_F_LONG | 4)             // a long event of 4 bytes, skipped
        .Add(0x12345678, 0)                  // (its 4 bytes of data)
        .Add(0, 0x00001FC2);                 // then a program change
    b.words.erase(b.words.begin() + 13, b.words.begin() + 15);  // the long event's data is one word
    e.engine.Queue(b.Ready());
    e.engine.Restart();
    e.Pull(10, 10);
    ASSERT_EQ(e.log->heard.size(), 3u);
    EXPECT_EQ(e.log->heard[0].message, 0x005007B0u);
    EXPECT_EQ(e.log->heard[1].message, 0x004001B0u);
    EXPECT_EQ(e.log->heard[2].message, 0x00001FC2u);
    ASSERT_EQ(e.notices.size(), 2u);
    EXPECT_EQ(e.notices[0].message, MOM_POSITIONCB);
    EXPECT_EQ(e.notices[1].message, MOM_DONE);
}

TEST(MidiStreamEngine, MonoIsTheMeanOfBothSidesAndTheRateFollowsThePull) {
    Engine e;
    auto mono = e.Pull(4, 4, 1);
    EXPECT_EQ(mono[3], (RecordingSynth::kLeft + RecordingSynth::kRight) >> 1);
    auto stereo = e.Pull(2, 2, 2);
    EXPECT_EQ(stereo[0], RecordingSynth::kLeft);
    EXPECT_EQ(stereo[1], RecordingSynth::kRight);
    e.Pull(2, 2, 2, 44100);
    EXPECT_EQ(e.log->rates, (std::vector<uint32_t>{22050, 44100}));
}

TEST(MidiClock, FractionsCarryAndNothingOverflows) {
    MidiClock clock;
    clock.SetRate(22050);
    clock.SetDivision(480);
    // One tick is 22.96875 frames: 480 ticks one by one make exactly 11025.
    uint64_t total = 0;
    for (int i = 0; i < 480; ++i) total += clock.Advance(1);
    EXPECT_EQ(total, 11025u);

    // The largest delta at the slowest tempo and the highest rate, one tick
    // per quarter: 4294967295 x 16777215 x 96000 / 10^6 frames.
    MidiClock extreme;
    extreme.SetRate(96000);
    extreme.SetDivision(1);
    extreme.SetTempo(0xFFFFFF);
    EXPECT_EQ(extreme.Advance(0xFFFFFFFF), 6917528613713608ull);
}

}  // namespace
