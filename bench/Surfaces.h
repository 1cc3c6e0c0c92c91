// Surfaces shared by the blit benchmarks: ours made through the DirectDraw
// stand-in, and SDL surfaces that view the same pixels, so that both sides
// of a comparison copy exactly the same bytes.
#pragma once

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>

#include "platform/DDraw.h"

namespace bench {

struct Depth {
    int bits;  // 8, 15, 16, 24, 32
    DWORD key;
    Uint32 sdlFormat;
};

const Depth& DepthOf(int bits);
// The depths by position, 8 bits first and 32 last, for benchmarks whose
// cases are numbered rather than named by their bits.
const Depth& DepthAt(int index);

IDirectDrawSurface2* MakeSurface(int width, int height, const Depth& depth, bool keyed);
DDSURFACEDESC LockWhole(IDirectDrawSurface2* surface);

// Paints the key where `opaque` is false, and varied colours elsewhere.
void PaintSprite(IDirectDrawSurface2* sprite, const Depth& depth, bool (*opaque)(int x, int y, int size));

// An SDL surface over our surface's pixels (a grey palette at 8 bits), with
// our key set as its colour key when `keyed`.
SDL_Surface* SdlView(IDirectDrawSurface2* surface, const Depth& depth, bool keyed);

// A keyed sprite painted by `opaque` and a screen, both of one depth, with
// SDL views of their pixels: the two sides of a sprite blit comparison.
// Released with the scope.
struct SpriteOnScreen {
    SpriteOnScreen(const Depth& depth, int spriteSize, int screenWidth, int screenHeight,
                   bool (*opaque)(int x, int y, int size));
    ~SpriteOnScreen();
    SpriteOnScreen(const SpriteOnScreen&) = delete;
    SpriteOnScreen& operator=(const SpriteOnScreen&) = delete;

    IDirectDrawSurface2* sprite;
    IDirectDrawSurface2* screen;
    SDL_Surface* sdlSprite = nullptr;
    SDL_Surface* sdlScreen = nullptr;
};

using Clock = std::chrono::steady_clock;
double SecondsSince(Clock::time_point start);

// Rate counters are divided by the benchmark's own time, which is ours; a
// reference timed alongside is scaled so that its column shows its own rate.
benchmark::Counter ReferenceRate(double count, double referenceSeconds, double ourSeconds);

// The columns of a comparison with SDL: our pixels per second, SDL's, and
// our speed over SDL's.
void SetSdlCounters(benchmark::State& state, double pixels, double sdlSeconds, double ourSeconds);

}  // namespace bench
