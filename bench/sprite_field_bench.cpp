// SDL's own sprite test workload, run on both blitters: every frame draws a
// hundred 32x32 sprites, keyed on a 4-pixel border, at random places on an
// 800x600 screen. Both sides draw the same sprite at the same places from
// the same pixels; the time is per frame.
#include <random>
#include <vector>

#include "Surfaces.h"

namespace {

using bench::Clock;
using bench::SecondsSince;

constexpr int kSprite = 32;
constexpr int kBorder = 4;
constexpr int kSpritesPerFrame = 100;
constexpr int kScreenW = 800;
constexpr int kScreenH = 600;
constexpr int kPlaces = 64 * kSpritesPerFrame;  // frames cycle through them

bool InsideBorder(int x, int y, int size) {
    return x >= kBorder && y >= kBorder && x < size - kBorder && y < size - kBorder;
}

// Top-left corners with the whole sprite on the screen, the same every run.
std::vector<POINT> RandomPlaces() {
    std::mt19937 random(2024);
    std::uniform_int_distribution<int> x(0, kScreenW - kSprite), y(0, kScreenH - kSprite);
    std::vector<POINT> places(kPlaces);
    for (POINT& p : places) p = POINT{LONG(x(random)), LONG(y(random))};
    return places;
}

void DrawOurs(IDirectDrawSurface2* screen, IDirectDrawSurface2* sprite, const POINT* places) {
    for (int i = 0; i < kSpritesPerFrame; ++i) {
        RECT to{places[i].x, places[i].y, places[i].x + kSprite, places[i].y + kSprite};
        screen->Blt(&to, sprite, nullptr, DDBLT_WAIT | DDBLT_KEYSRC, nullptr);
    }
}

void DrawSdl(SDL_Surface* screen, SDL_Surface* sprite, const POINT* places) {
    for (int i = 0; i < kSpritesPerFrame; ++i) {
        SDL_Rect to{int(places[i].x), int(places[i].y), kSprite, kSprite};
        SDL_BlitSurface(sprite, nullptr, screen, &to);
    }
}

void SpriteField(benchmark::State& state) {
    const bench::Depth& depth = bench::DepthOf(int(state.range(0)));
    bench::SpriteOnScreen s(depth, kSprite, kScreenW, kScreenH, InsideBorder);
    std::vector<POINT> places = RandomPlaces();
    double ours = 0, theirs = 0;
    size_t frame = 0;
    for (auto _ : state) {
        const POINT* at = &places[frame++ % (kPlaces / kSpritesPerFrame) * kSpritesPerFrame];
        Clock::time_point start = Clock::now();
        DrawOurs(s.screen, s.sprite, at);
        double ourFrame = SecondsSince(start);
        start = Clock::now();
        DrawSdl(s.sdlScreen, s.sdlSprite, at);
        theirs += SecondsSince(start);
        ours += ourFrame;
        state.SetIterationTime(ourFrame);
    }
    double pixels = double(state.iterations()) * kSpritesPerFrame * kSprite * kSprite;
    bench::SetSdlCounters(state, pixels, theirs, ours);
}
BENCHMARK(SpriteField)->ArgName("bits")->Arg(8)->Arg(16)->Arg(24)->Arg(32)->UseManualTime()->Unit(
    benchmark::kMicrosecond);

}  // namespace
