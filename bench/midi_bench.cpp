// MIDI synthesis of a long real piece: the converter's buffers played by
// the stream engine on the FluidSynth synthesiser with the soundfont the
// player would find (ZEL_SOUNDFONT pins it), as the output device pulls it
// (512 frames a pull). Each iteration renders one second of music; the
// share of one core is the time that took divided by that second.
#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "midi/FluidMidiSynth.h"
#include "midi/MidiStreamEngine.h"
#include "midi/SoundFont.h"
#include "sound/TQMidiConverter.h"

namespace {

constexpr size_t kPullFrames = 512;

double ThreadCpuSeconds() {
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + now.tv_nsec * 1e-9;
}
constexpr uint32_t kBufferBytes = 1024;
const char* const kPiece = ZEL_REALDATA_DIR "/midi/planetblupi-music-midi__music001.mid";

// The player's four buffers, refilled whenever the engine gives one back.
class Feeder {
public:
    Feeder(const std::vector<uint8_t>& file, uint32_t rate, const std::string& soundFont)
        : m_file(file),
          m_engine([soundFont](uint32_t r) { return platform::midi::CreateFluidMidiSynth(r, soundFont); }, rate,
                   nullptr) {
        m_converter.Parse(m_file.data(), uint32_t(m_file.size()));
        m_engine.SetTimeDivision(m_converter.GetDivision());
        for (Block& block : m_blocks) block.header.dwFlags = MHDR_DONE;
        m_engine.Restart();
    }
    bool Ready() const { return m_engine.HasSynth(); }

    void Pull(int16_t* out, uint16_t channels, uint32_t rate) {
        Refill();
        m_engine.Render(out, kPullFrames, channels, rate);
    }

private:
    struct Block {
        uint8_t bytes[kBufferBytes];
        MIDIHDR header{};
    };

    void Refill() {
        for (Block& block : m_blocks) {
            if (!(block.header.dwFlags & MHDR_DONE)) continue;
            uint32_t written = 0;
            if (m_converter.Convert(block.bytes, kBufferBytes, written, m_first) != TQMidiConverter::Result::Written) {
                m_converter.Rewind(0, -1);  // round again: the piece is long, but a run may be longer
                m_first = true;
                return;
            }
            m_first = false;
            block.header = MIDIHDR{};
            block.header.lpData = reinterpret_cast<LPSTR>(block.bytes);
            block.header.dwBufferLength = kBufferBytes;
            block.header.dwBytesRecorded = written;
            block.header.dwFlags = MHDR_PREPARED;
            m_engine.Queue(&block.header);
        }
    }

    std::vector<uint8_t> m_file;
    TQMidiConverter m_converter;
    platform::midi::MidiStreamEngine m_engine;
    Block m_blocks[4];
    bool m_first = true;
};

void BM_MidiSynthesis(benchmark::State& state) {
    const uint32_t rate = uint32_t(state.range(0));
    const uint16_t channels = uint16_t(state.range(1));
    std::ifstream in(kPiece, std::ios::binary);
    std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), {});
    std::string soundFont = platform::midi::FindSoundFont();
    if (file.empty() || soundFont.empty()) {
        state.SkipWithError("no piece or no soundfont");
        return;
    }
    Feeder feeder(file, rate, soundFont);
    if (!feeder.Ready()) {
        state.SkipWithError("the soundfont does not load");
        return;
    }
    std::vector<int16_t> out(kPullFrames * channels);
    const uint32_t pulls = (rate + kPullFrames - 1) / kPullFrames;
    const double cpuStart = ThreadCpuSeconds();
    for (auto _ : state) {
        for (uint32_t pull = 0; pull < pulls; ++pull) {
            feeder.Pull(out.data(), channels, rate);
            benchmark::DoNotOptimize(out.data());
        }
    }
    // Processor seconds of this thread (the synthesiser runs on it) per
    // second of music.
    double music = double(state.iterations()) * pulls * kPullFrames / rate;
    state.counters["share_of_core"] = (ThreadCpuSeconds() - cpuStart) / music;
}
BENCHMARK(BM_MidiSynthesis)->Args({22050, 2})->Args({22050, 1})->Args({44100, 2})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
