// The standard MIDI file reader and the stream converter, on files built
// byte by byte: what loads, the length, the stream events and their
// deltas, the buffer limits, seeking and the end time.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "MidiFileBuilder.h"
#include "StreamEvents.h"
#include "sound/TQMidiConverter.h"

namespace {

using midi_test::Bytes;
using midi_test::Conversion;
using midi_test::ConvertAll;
using midi_test::FileBuilder;
using midi_test::StreamEvent;
using midi_test::TrackBuilder;
using Result = TQMidiConverter::Result;

constexpr uint32_t kTempoType = 0x01;

bool Parses(const Bytes& bytes) {
    TQMidiConverter converter;
    return converter.Parse(bytes.data(), uint32_t(bytes.size()));
}

Bytes OneNote() {
    FileBuilder file(0, 480);
    file.AddTrack().NoteOn(0, 0, 60).NoteOff(480, 0, 60).EndOfTrack();
    return file.Build();
}

Bytes WithHeaderWord(Bytes bytes, size_t at, uint16_t value) {
    bytes[at] = uint8_t(value >> 8);
    bytes[at + 1] = uint8_t(value);
    return bytes;
}

TEST(MidiFileParse, RefusesWhatIsNotAPlayableFile) {
    Bytes good = OneNote();
    Bytes notMThd = good;
    notMThd[0] = 'X';
    Bytes shortHeader = good;
    shortHeader[7] = 5;  // a header body of 5 bytes
    Bytes otherChunk = good;
    std::memcpy(otherChunk.data() + 14, "XTrk", 4);
    FileBuilder missing(1, 480);
    missing.AddTrack().NoteOn(0, 0, 60).EndOfTrack();
    missing.DeclareTracks(2);
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"no MThd", notMThd},
        {"header body under 6 bytes", shortHeader},
        {"division 0", WithHeaderWord(good, 12, 0)},
        {"SMPTE division", WithHeaderWord(good, 12, 0xE728)},
        {"another chunk where a track belongs", otherChunk},
        {"a declared track missing", missing.Build()},
        {"only the header's first bytes", Bytes(good.begin(), good.begin() + 10)},
        {"nothing", Bytes()},
    };
    EXPECT_TRUE(Parses(good));
    for (const auto& c : cases) EXPECT_FALSE(Parses(c.bytes)) << c.name;
}

TEST(MidiFileParse, LongerHeaderAndTruncatedTrackAreRead) {
    FileBuilder file(0, 96);
    file.HeaderExtra(4);
    file.AddTrack().NoteOn(0, 0, 60).NoteOff(96, 0, 60).EndOfTrack();
    Bytes bytes = file.Build();
    TQMidiConverter longer;
    ASSERT_TRUE(longer.Parse(bytes.data(), uint32_t(bytes.size())));
    EXPECT_EQ(longer.GetDivision(), 96);
    EXPECT_EQ(longer.ComputeLength(), 500u);

    // The track says it is far longer than the file: it is read to the
    // file's end and no further (the sanitizers watch the reads).
    Bytes truncated = OneNote();
    truncated[18] = 0x7F;
    truncated.resize(truncated.size() - 5);  // the end of track and the note-off's velocity go
    TQMidiConverter converter;
    ASSERT_TRUE(converter.Parse(truncated.data(), uint32_t(truncated.size())));
    EXPECT_EQ(converter.ComputeLength(), 0u);  // the note-off that could not be read does not count
}

uint64_t LengthOf(const Bytes& bytes) {
    TQMidiConverter converter;
    EXPECT_TRUE(converter.Parse(bytes.data(), uint32_t(bytes.size())));
    return converter.ComputeLength();
}

TEST(MidiFileLength, TempoSegmentsIn64Bits) {
    // 480 per quarter, last tick 172800, no tempo: 172800 x 500000 overflows
    // 32 bits on the way to 180000 ms.
    FileBuilder plain(0, 480);
    plain.AddTrack().NoteOn(0, 0, 60).NoteOff(172800, 0, 60).EndOfTrack();
    EXPECT_EQ(LengthOf(plain.Build()), 180000u);

    // Twice as fast from tick 960 (in another track): 1000 ms, then 960
    // ticks in 500 ms.
    FileBuilder faster(1, 480);
    faster.AddTrack().Tempo(960, 250000).EndOfTrack();
    faster.AddTrack().NoteOn(0, 0, 60).NoteOff(1920, 0, 60).EndOfTrack();
    EXPECT_EQ(LengthOf(faster.Build()), 1500u);

    // A tempo of 0 and a tempo event of 2 bytes change nothing (and the
    // short one is not read past its end).
    FileBuilder broken(0, 480);
    broken.AddTrack()
        .Tempo(0, 0)
        .Meta(0, 0x51, {0x03, 0xD0})
        .NoteOn(0, 0, 60)
        .NoteOff(960, 0, 60)
        .EndOfTrack();
    EXPECT_EQ(LengthOf(broken.Build()), 1000u);

    // The end-of-track event counts as an event: its tick ends the music.
    FileBuilder tail(0, 480);
    tail.AddTrack().NoteOn(0, 0, 60).NoteOff(480, 0, 60).EndOfTrack(480);
    EXPECT_EQ(LengthOf(tail.Build()), 1000u);
}

TEST(MidiFileRead, LengthsFromTheFileAreCheckedBeforeUse) {
    // A system-exclusive event claiming 2^28 - 1 bytes in a file of a few
    // dozen: the track ends there, nothing is taken on trust.
    FileBuilder file(0, 480);
    file.AddTrack().NoteOn(0, 0, 60).Raw({0x00, 0xF0, 0xFF, 0xFF, 0xFF, 0x7F, 0x01, 0x02});
    Bytes bytes = file.Build();
    TQMidiConverter converter;
    ASSERT_TRUE(converter.Parse(bytes.data(), uint32_t(bytes.size())));
    auto conversion = ConvertAll(converter);
    ASSERT_EQ(conversion.buffers.size(), 1u);
    EXPECT_EQ(conversion.buffers[0].size(), 1u);  // the note-on, sent before the error
    EXPECT_EQ(conversion.last, Result::Error);

    // A data byte with no running status cannot be read either.
    FileBuilder noStatus(0, 480);
    noStatus.AddTrack().Raw({0x00, 0x3C, 0x40});
    bytes = noStatus.Build();
    TQMidiConverter second;
    ASSERT_TRUE(second.Parse(bytes.data(), uint32_t(bytes.size())));
    EXPECT_EQ(ConvertAll(second).last, Result::Error);
}

Conversion ConvertFile(const Bytes& bytes, int32_t startMs = 0, int32_t endMs = -1, uint32_t capacity = 1024) {
    TQMidiConverter converter;
    EXPECT_TRUE(converter.Parse(bytes.data(), uint32_t(bytes.size())));
    converter.Rewind(startMs, endMs);
    return ConvertAll(converter, capacity);
}

TEST(MidiStreamEvents, EncodingAndDeltas) {
    FileBuilder file(1, 480);
    file.AddTrack().Tempo(0, 500000).Meta(100, 0x01, {'h', 'i'}).EndOfTrack();
    file.AddTrack()
        .NoteOn(0, 0, 0x3C, 0x64)
        .Control(240, 2, 7, 0x50)
        .Raw({0x00, 0x41, 0x00})  // running status: a control change of controller 0x41
        .SysEx(60, {0x7E, 0x7F, 0x09, 0x01, 0xF7})
        .Program(60, 3, 5)
        .NoteOff(120, 0, 0x3C)
        .EndOfTrack();
    auto conversion = ConvertFile(file.Build());
    EXPECT_EQ(conversion.last, Result::End);
    auto events = conversion.All();
    const StreamEvent expected[] = {
        {0, 0, kTempoType << 24 | 500000},  // 0x0107A120
        {0, 0, 0x00643C90},
        {240, 0, 0x405007B2},  // controller 7 asks for a callback
        {0, 0, 0x000041B2},
        // the text meta at 100 and the system-exclusive at 300 are dropped;
        // their time stays with the events that follow
        {120, 0, 0x000005C3},
        {120, 0, 0x00003C80},
    };
    ASSERT_EQ(events.size(), std::size(expected));
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].delta, expected[i].delta) << i;
        EXPECT_EQ(events[i].streamId, 0u) << i;
        EXPECT_EQ(events[i].event, expected[i].event) << std::hex << events[i].event << " at " << i;
    }
}

TEST(MidiStreamEvents, BuffersHoldAtMost85EventsAndAbout60Ms) {
    // 200 notes at the same tick: buffers of 85, 85 and 30 events.
    FileBuilder dense(0, 480);
    TrackBuilder& chord = dense.AddTrack();
    for (int i = 0; i < 200; ++i) chord.NoteOn(0, 0, uint8_t(i % 128));
    chord.EndOfTrack();
    auto conversion = ConvertFile(dense.Build());
    ASSERT_EQ(conversion.buffers.size(), 3u);
    EXPECT_EQ(conversion.buffers[0].size(), 85u);
    EXPECT_EQ(conversion.buffers[1].size(), 85u);
    EXPECT_EQ(conversion.buffers[2].size(), 30u);

    // An event every 10 ticks at 480 per quarter and 500000 us: 57 ticks
    // make 60 ms. A buffer that already spans more takes one event more.
    FileBuilder sparse(0, 480);
    TrackBuilder& run = sparse.AddTrack();
    for (int i = 0; i < 40; ++i) run.NoteOn(i ? 10 : 0, 0, 60);
    run.EndOfTrack();
    conversion = ConvertFile(sparse.Build());
    ASSERT_GE(conversion.buffers.size(), 2u);
    // ticks 0..60 span 60 > 57 when the event at 70 comes: 8 events.
    EXPECT_EQ(conversion.buffers[0].size(), 8u);
    size_t total = 0;
    for (const auto& buffer : conversion.buffers) total += buffer.size();
    EXPECT_EQ(total, 40u);
    // The deltas run on across buffers.
    EXPECT_EQ(conversion.buffers[1][0].delta, 10u);
}

TEST(MidiStreamEvents, TheLastPartialBufferIsSentBeforeTheEnd) {
    auto conversion = ConvertFile(OneNote());
    ASSERT_EQ(conversion.buffers.size(), 1u);
    ASSERT_EQ(conversion.buffers[0].size(), 2u);  // the note-off is not lost
    EXPECT_EQ(conversion.buffers[0][1].event, 0x00003C80u);
    EXPECT_EQ(conversion.last, Result::End);
}

TEST(MidiStreamEvents, SeekingSendsEarlierProgramChangesAtOnce) {
    // 480 per quarter, 500000 us: 960 ticks a second; 2000 ms is tick 1920.
    FileBuilder file(1, 480);
    file.AddTrack().Program(0, 0, 10).NoteOn(0, 0, 60).Control(480, 0, 7, 90).Program(480, 1, 20).NoteOff(480, 0, 60);
    file.AddTrack().Tempo(0, 500000).NoteOn(1900, 2, 64).NoteOn(40, 2, 67).NoteOff(960, 2, 67).EndOfTrack();
    auto conversion = ConvertFile(file.Build(), 2000);
    auto events = conversion.All();
    const StreamEvent expected[] = {
        {0, 0, 0x00000AC0},              // program 10 on channel 0, at once
        {0, 0, kTempoType << 24 | 500000},
        {0, 0, 0x000014C1},              // program 20 on channel 1
        // no earlier note or volume; the first event at or after 2 s (tick
        // 1940) plays 40 ticks after the last one before it
        {40, 0, 0x00644392},
        {960, 0, 0x00004382},
    };
    ASSERT_EQ(events.size(), std::size(expected));
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].delta, expected[i].delta) << i;
        EXPECT_EQ(events[i].event, expected[i].event) << std::hex << events[i].event << " at " << i;
    }
}

TEST(MidiStreamEvents, AnEndTimeStopsAfterIt) {
    // Notes every 240 ticks (250 ms); an end of 600 ms keeps those at 0,
    // 250 and 500 ms.
    FileBuilder file(0, 480);
    TrackBuilder& track = file.AddTrack();
    for (int i = 0; i < 8; ++i) track.NoteOn(i ? 240 : 0, 0, uint8_t(60 + i));
    track.EndOfTrack();
    auto conversion = ConvertFile(file.Build(), 0, 600);
    EXPECT_EQ(conversion.All().size(), 3u);
    EXPECT_EQ(conversion.last, Result::End);
    // -1 is no end at all.
    EXPECT_EQ(ConvertFile(file.Build(), 0, -1).All().size(), 8u);
}

TEST(MidiStreamEvents, APassStartsAfreshWithFirst) {
    TQMidiConverter converter;
    Bytes bytes = OneNote();
    ASSERT_TRUE(converter.Parse(bytes.data(), uint32_t(bytes.size())));
    auto once = ConvertAll(converter);
    ASSERT_EQ(once.last, Result::End);
    uint8_t block[1024];
    uint32_t written = 0;
    EXPECT_EQ(converter.Convert(block, sizeof block, written, false), Result::End);  // still the end
    converter.Rewind(0, -1);
    auto again = ConvertAll(converter);
    ASSERT_EQ(again.All().size(), once.All().size());
    EXPECT_EQ(again.All()[1].delta, 480u);
}

}  // namespace
