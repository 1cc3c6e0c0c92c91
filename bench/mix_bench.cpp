// The wave mixer's routine against the one SDL2_mixer mixes with,
// SDL_MixAudioFormat, on the same sounds in the same run: 1, 8 and 32
// channels of 22050 Hz stereo into one 25 ms ring buffer (552 frames).
// Counters: ns per output sample, and the share of one core that mixing
// in real time takes (the buffer's work over its 25 ms).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "sound/TQMixSamples.h"

namespace {

constexpr size_t kFrames = 552;  // 2208 bytes: 25 ms at 22050 Hz stereo
constexpr size_t kSamples = kFrames * 2;
constexpr double kBufferSeconds = double(kFrames) / 22050.0;

struct Sounds {
    explicit Sounds(int channels) : data(size_t(channels)) {
        std::mt19937 random(13);
        std::uniform_int_distribution<int> sample(-12000, 12000);
        for (auto& sound : data) {
            sound.resize(kSamples * 2);
            for (size_t i = 0; i < kSamples; ++i) {
                int16_t s = int16_t(sample(random));
                std::memcpy(&sound[2 * i], &s, 2);
            }
        }
    }
    std::vector<std::vector<uint8_t>> data;
};

void Report(benchmark::State& state) {
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kSamples));
    state.counters["ns_per_sample"] = benchmark::Counter(
        double(state.iterations()) * kSamples * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["core_share"] = benchmark::Counter(double(state.iterations()) * kBufferSeconds,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void Ours(benchmark::State& state, uint32_t volume) {
    Sounds sounds(int(state.range(0)));
    std::vector<int16_t> out(kSamples);
    for (auto _ : state) {
        TQMixWrite(out.data(), sounds.data[0].data(), kSamples, volume, 0);
        for (size_t c = 1; c < sounds.data.size(); ++c) TQMixAdd(out.data(), sounds.data[c].data(), kSamples, volume, 0);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    Report(state);
}

void Sdl(benchmark::State& state, int volume) {
    Sounds sounds(int(state.range(0)));
    std::vector<int16_t> out(kSamples);
    for (auto _ : state) {
        std::memset(out.data(), 0, kSamples * 2);
        for (const auto& sound : sounds.data)
            SDL_MixAudioFormat(reinterpret_cast<Uint8*>(out.data()), sound.data(), AUDIO_S16LSB, Uint32(kSamples * 2),
                               volume);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    Report(state);
}

void BM_TQMixUnity(benchmark::State& state) { Ours(state, kTQUnityVolume); }
void BM_SdlMixUnity(benchmark::State& state) { Sdl(state, SDL_MIX_MAXVOLUME); }
void BM_TQMixScaled(benchmark::State& state) { Ours(state, 0x60006000); }
void BM_SdlMixScaled(benchmark::State& state) { Sdl(state, 96); }

BENCHMARK(BM_TQMixUnity)->Arg(1)->Arg(8)->Arg(32);
BENCHMARK(BM_SdlMixUnity)->Arg(1)->Arg(8)->Arg(32);
BENCHMARK(BM_TQMixScaled)->Arg(1)->Arg(8)->Arg(32);
BENCHMARK(BM_SdlMixScaled)->Arg(1)->Arg(8)->Arg(32);

}  // namespace

BENCHMARK_MAIN();
