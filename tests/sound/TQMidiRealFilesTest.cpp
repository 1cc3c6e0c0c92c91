// Every real MIDI file of the corpus, against an independent reading of
// it by python3-mido run at test time: the length (whole milliseconds per
// tempo segment here, so within the tempo events' count plus 1 ms), the
// number of channel messages reaching the stream, and when the last one
// plays.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "RealData.h"
#include "StreamEvents.h"
#include "sound/TQMidiConverter.h"

namespace {

namespace fs = std::filesystem;

const fs::path kMidiDir = fs::path(ZEL_REALDATA_DIR) / "midi";

// What mido says of one file. The script prints the fields in this order after the path, and
// AskMido reads them back in the same order, so the two must be changed together.
struct Oracle {
    double lengthMs = 0;
    int tempos = 0;
    size_t channelMessages = 0;
    double lastChannelMs = 0;
};

// Iterating a MidiFile merges the tracks and gives each message's wait in seconds with the tempo
// applied, so t is the running time. Meta and sysex messages move t on but are not counted, and
// `last` stays at the latest channel message. Exit code 3 reports that mido is missing.
const char* const kOracleScript = R"(
import sys
try:
    import mido
except ImportError:
    sys.exit(3)
for path in sys.argv[1:]:
    m = mido.MidiFile(path, clip=True)
    tempos = channel = 0
    t = last = 0.0
    for msg in m:
        t += msg.time
        if msg.is_meta:
            tempos += msg.type == 'set_tempo'
        elif msg.type != 'sysex':
            channel += 1
            last = t
    print(path, t * 1000, tempos, channel, last * 1000)  # t ends at mido's length
)";

// The iterator does not descend, so the "malformed" folder stays out of the comparison. It throws
// when the directory is missing, so the test checks for the data first. Directory order is
// unspecified, hence the sort, which keeps runs comparable.
std::vector<fs::path> CorpusFiles() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(kMidiDir))
        if (entry.is_regular_file() && entry.path().extension() != ".md") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Null when python3-mido is not there to ask.
std::unique_ptr<std::map<std::string, Oracle>> AskMido(const std::vector<fs::path>& files) {
    // The process id keeps test processes running side by side from overwriting each other's
    // script.
    fs::path script = fs::temp_directory_path() / ("midi_oracle_" + std::to_string(getpid()) + ".py");
    // The unnamed stream is destroyed at the end of this statement, which closes and flushes the
    // file before python opens it.
    std::ofstream(script) << kOracleScript;
    std::string command = "/usr/bin/python3 " + script.string();
    for (const fs::path& file : files) command += " '" + file.string() + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return nullptr;
    std::string output;
    char chunk[4096];
    while (size_t n = fread(chunk, 1, sizeof chunk, pipe)) output.append(chunk, n);
    int status = pclose(pipe);
    fs::remove(script);
    // Any failure of the script ends up here, not only the missing module: if mido raises an error
    // on one file, there are no answers for any of them.
    if (status != 0) return nullptr;
    auto oracles = std::make_unique<std::map<std::string, Oracle>>();
    std::istringstream lines(output);
    std::string path;
    // Fields are split at whitespace, so the path of a corpus file must not contain any.
    Oracle o;
    while (lines >> path >> o.lengthMs >> o.tempos >> o.channelMessages >> o.lastChannelMs) (*oracles)[path] = o;
    return oracles;
}

// The same two figures as in Oracle, this time counted from the converter's output.
struct Played {
    size_t channelMessages = 0;
    double lastChannelMs = 0;
};

// Plays the stream back on paper: deltas in ticks at the stream's own
// tempo events.
Played Replay(const std::vector<midi_test::StreamEvent>& events, uint16_t division) {
    Played played;
    double ms = 0;
    // Microseconds per quarter note; 500000 is what MIDI prescribes until a tempo event says
    // otherwise.
    double tempo = 500000;
    for (const auto& e : events) {
        // With a division of 480, a delta of 480 ticks at tempo 500000 gives 480 * 500000 / 480000
        // = 500 ms. The time is added before the event is looked at, because the wait ahead of a
        // tempo event still runs at the old tempo.
        ms += double(e.delta) * tempo / (double(division) * 1000.0);
        if (midi_test::EventType(e.event) == 0x01) {
            // The low 24 bits carry the new tempo: 0x07A120 is 500000.
            tempo = double(e.event & 0xFFFFFF);
        } else {
            // Whatever is not a tempo event counts, so a filler event from the converter would
            // show up as a difference from mido's count.
            ++played.channelMessages;
            played.lastChannelMs = ms;
        }
    }
    return played;
}

std::vector<uint8_t> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

TEST(MidiRealFiles, AgreeWithAnIndependentReading) {
    ZEL_SKIP_WITHOUT_REALDATA();
    std::vector<fs::path> files = CorpusFiles();
    // Keeps a half-empty corpus from passing unnoticed.
    ASSERT_GE(files.size(), 30u);
    auto oracles = AskMido(files);
    if (!oracles) GTEST_SKIP() << "python3-mido is not installed";
    ASSERT_EQ(oracles->size(), files.size());
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        // The keys are the very strings passed on the command line, which the script prints back
        // unchanged.
        const Oracle& oracle = oracles->at(file.string());
        std::vector<uint8_t> bytes = ReadFile(file);
        TQMidiConverter converter;
        ASSERT_TRUE(converter.Parse(bytes.data(), uint32_t(bytes.size())));
        double tolerance = oracle.tempos + 1;
        EXPECT_NEAR(double(converter.ComputeLength()), oracle.lengthMs, tolerance);

        // The converter has already worked out the length, so that must not use up events: the
        // counts below need the conversion to begin at the first one.
        auto conversion = midi_test::ConvertAll(converter);
        EXPECT_EQ(conversion.last, TQMidiConverter::Result::End);
        Played played = Replay(conversion.All(), converter.GetDivision());
        EXPECT_EQ(played.channelMessages, oracle.channelMessages);
        EXPECT_NEAR(played.lastChannelMs, oracle.lastChannelMs, tolerance);
        for (const auto& buffer : conversion.buffers) EXPECT_LE(buffer.size(), 85u);
    }
}

// Velocity bytes above 127, which the independent reader refuses: they are
// read as data, and the files play to their end.
TEST(MidiRealFiles, MalformedDataBytesStillPlay) {
    ZEL_SKIP_WITHOUT_REALDATA();
    size_t seen = 0;
    for (const auto& entry : fs::directory_iterator(kMidiDir / "malformed")) {
        SCOPED_TRACE(entry.path().filename().string());
        std::vector<uint8_t> bytes = ReadFile(entry.path());
        TQMidiConverter converter;
        ASSERT_TRUE(converter.Parse(bytes.data(), uint32_t(bytes.size())));
        EXPECT_GT(converter.ComputeLength(), 2000u);
        auto conversion = midi_test::ConvertAll(converter);
        EXPECT_EQ(conversion.last, TQMidiConverter::Result::End);
        EXPECT_FALSE(conversion.All().empty());
        ++seen;
    }
    // An empty folder would run no checks at all, so the number of files is pinned; it changes
    // when a file is added.
    EXPECT_EQ(seen, 2u);
}

}  // namespace
