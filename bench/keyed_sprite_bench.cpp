// Keyed sprite blits of the DirectDraw stand-in against SDL2's colour-keyed
// SDL_BlitSurface on the same pixels, side by side in each iteration: 32 x 32
// sprites at random places on an 800 x 600 screen (SDL's own test load) and
// 256 x 256 ones, at 8, 15, 16, 24 and 32 bits. speed_vs_sdl above 1 means
// ours moves more pixels per second.
#include <cstdint>
#include <string>
#include <vector>

#include "Surfaces.h"

namespace {

using bench::Clock;
using bench::SecondsSince;

constexpr int kScreenW = 800;
constexpr int kScreenH = 600;
constexpr int kBlitsPerRound = 256;

// A round sprite: the key outside a circle, varied pixels inside.
bool InsideCircle(int x, int y, int size) {
    const int dx = x - size / 2, dy = y - size / 2;
    const int r = size / 2 - 1;
    return dx * dx + dy * dy < r * r;
}

// Places inside the screen, the same for both sides of the comparison.
std::vector<POINT> RandomPlaces(int side) {
    std::vector<POINT> places;
    uint32_t state = 12345;
    for (int i = 0; i < kBlitsPerRound; ++i) {
        state = state * 1103515245u + 12345u;
        const LONG x = LONG((state >> 8) % uint32_t(kScreenW - side));
        state = state * 1103515245u + 12345u;
        const LONG y = LONG((state >> 8) % uint32_t(kScreenH - side));
        places.push_back(POINT{x, y});
    }
    return places;
}

void KeyedSprites(benchmark::State& state, int side) {
    const bench::Depth& depth = bench::DepthAt(int(state.range(0)));
    bench::SpriteOnScreen s(depth, side, kScreenW, kScreenH, InsideCircle);
    const std::vector<POINT> places = RandomPlaces(side);
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        for (const POINT& p : places)
            s.screen->BltFast(DWORD(p.x), DWORD(p.y), s.sprite, nullptr, DDBLTFAST_SRCCOLORKEY);
        const double ourRound = SecondsSince(start);
        start = Clock::now();
        for (const POINT& p : places) {
            SDL_Rect to{int(p.x), int(p.y), side, side};
            SDL_BlitSurface(s.sdlSprite, nullptr, s.sdlScreen, &to);
        }
        theirs += SecondsSince(start);
        ours += ourRound;
        state.SetIterationTime(ourRound);
    }
    const double pixels = double(state.iterations()) * kBlitsPerRound * side * side;
    state.counters["ours_MPps"] = pixels / ours / 1e6;
    state.counters["sdl_MPps"] = pixels / theirs / 1e6;
    state.counters["speed_vs_sdl"] = theirs / ours;
    state.SetLabel(std::to_string(depth.bits) + " bits, " + std::to_string(side) + " x " + std::to_string(side));
}

void KeyedSprites32(benchmark::State& state) { KeyedSprites(state, 32); }
void KeyedSprites256(benchmark::State& state) { KeyedSprites(state, 256); }
BENCHMARK(KeyedSprites32)->DenseRange(0, 4)->UseManualTime();
BENCHMARK(KeyedSprites256)->DenseRange(0, 4)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
