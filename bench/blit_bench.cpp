// Blit speed of the DirectDraw stand-in against references measured in the
// same iteration: SDL_BlitSurface with a colour key for keyed sprites, and a
// plain memory copy for a full-screen repaint. Times are per iteration (a
// round of blits, or one frame); "px/s" columns are pixels copied per
// second, and the "speed_vs_" columns are our speed over the reference's
// (above 1: ours is faster).
#include <cstring>
#include <vector>

#include "Surfaces.h"

namespace {

using bench::Clock;
using bench::SecondsSince;

constexpr int kSprite = 64;
constexpr int kScreenW = 800;
constexpr int kScreenH = 600;
constexpr int kBlitsPerRound = 64;

// A round sprite: the key outside a circle.
bool InsideCircle(int x, int y, int size) {
    int dx = x - size / 2, dy = y - size / 2;
    return dx * dx + dy * dy < (size / 2 - 2) * (size / 2 - 2);
}

void KeyedSprite(benchmark::State& state) {
    const bench::Depth& depth = bench::DepthOf(int(state.range(0)));
    bench::SpriteOnScreen s(depth, kSprite, kScreenW, kScreenH, InsideCircle);
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        for (int i = 0; i < kBlitsPerRound; ++i) {
            RECT to{LONG(i * 11), LONG(i * 8), LONG(i * 11 + kSprite), LONG(i * 8 + kSprite)};
            s.screen->Blt(&to, s.sprite, nullptr, DDBLT_WAIT | DDBLT_KEYSRC, nullptr);
        }
        double ourRound = SecondsSince(start);
        start = Clock::now();
        for (int i = 0; i < kBlitsPerRound; ++i) {
            SDL_Rect to{i * 11, i * 8, kSprite, kSprite};
            SDL_BlitSurface(s.sdlSprite, nullptr, s.sdlScreen, &to);
        }
        theirs += SecondsSince(start);
        ours += ourRound;
        state.SetIterationTime(ourRound);
    }
    double pixels = double(state.iterations()) * kBlitsPerRound * kSprite * kSprite;
    bench::SetSdlCounters(state, pixels, theirs, ours);
}
BENCHMARK(KeyedSprite)->ArgName("bits")->Arg(8)->Arg(15)->Arg(16)->Arg(24)->Arg(32)->UseManualTime()->Unit(
    benchmark::kMicrosecond);

void FullRepaint16(benchmark::State& state) {
    const bench::Depth& depth = bench::DepthOf(16);
    IDirectDrawSurface2* frame = bench::MakeSurface(kScreenW, kScreenH, depth, false);
    IDirectDrawSurface2* root = bench::MakeSurface(kScreenW, kScreenH, depth, false);
    DDSURFACEDESC desc = bench::LockWhole(frame);
    frame->Unlock(desc.lpSurface);
    size_t bytes = size_t(desc.lPitch) * kScreenH;
    std::vector<uint8_t> copy(bytes);
    double ours = 0, plain = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        root->Blt(nullptr, frame, nullptr, DDBLT_WAIT, nullptr);
        double ourRound = SecondsSince(start);
        start = Clock::now();
        std::memcpy(copy.data(), desc.lpSurface, bytes);
        benchmark::ClobberMemory();
        plain += SecondsSince(start);
        ours += ourRound;
        state.SetIterationTime(ourRound);
    }
    double pixels = double(state.iterations()) * kScreenW * kScreenH;
    state.counters["px/s"] = benchmark::Counter(pixels, benchmark::Counter::kIsRate);
    state.counters["memcpy_px/s"] = bench::ReferenceRate(pixels, plain, ours);
    state.counters["speed_vs_memcpy"] = plain / ours;
    frame->Release();
    root->Release();
}
BENCHMARK(FullRepaint16)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
