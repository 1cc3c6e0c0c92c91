// Keyed sprite blits of the DirectDraw stand-in against SDL2's colour-keyed
// SDL_BlitSurface on the same pixels, side by side in each iteration: 32 x 32
// sprites at random places on an 800 x 600 screen (SDL's own test load) and
// 256 x 256 ones, at 8, 15, 16, 24 and 32 bits. speed_vs_sdl above 1 means
// ours moves more pixels per second.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/DDraw.h"
#include "platform/Platform.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kScreenW = 800;
constexpr int kScreenH = 600;
constexpr int kBlitsPerRound = 256;

struct Depth {
    int bits;
    DWORD key;
    Uint32 sdlFormat;
};

constexpr Depth kDepths[] = {{8, 253, SDL_PIXELFORMAT_INDEX8},
                             {15, 0x7C1F, SDL_PIXELFORMAT_RGB555},
                             {16, 0xF81F, SDL_PIXELFORMAT_RGB565},
                             {24, 0xFF00FF, SDL_PIXELFORMAT_BGR24},
                             {32, 0xFF00FF, SDL_PIXELFORMAT_RGB888}};

IDirectDraw2* DirectDraw() {
    static IDirectDraw2* dd = [] {
        setenv("ZEL_VIDEO", "headless", 1);
        platform::ReloadSettings();
        IDirectDraw* first = nullptr;
        if (DirectDrawCreate(nullptr, &first, nullptr) != DD_OK) std::abort();
        return first;
    }();
    return dd;
}

DDPIXELFORMAT FormatOf(int bits) {
    DDPIXELFORMAT f{};
    f.dwSize = sizeof(f);
    f.dwFlags = bits == 8 ? DDPF_RGB | DDPF_PALETTEINDEXED8 : DDPF_RGB;
    f.dwRGBBitCount = DWORD(bits == 15 ? 16 : bits);
    if (bits == 15) f.dwRBitMask = 0x7C00, f.dwGBitMask = 0x03E0, f.dwBBitMask = 0x1F;
    if (bits == 16) f.dwRBitMask = 0xF800, f.dwGBitMask = 0x07E0, f.dwBBitMask = 0x1F;
    if (bits >= 24) f.dwRBitMask = 0xFF0000, f.dwGBitMask = 0xFF00, f.dwBBitMask = 0xFF;
    return f;
}

IDirectDrawSurface2* MakeSurface(int w, int h, int bits, const DWORD* key) {
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT | (key ? DDSD_CKSRCBLT : 0);
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    desc.dwWidth = DWORD(w);
    desc.dwHeight = DWORD(h);
    desc.ddpfPixelFormat = FormatOf(bits);
    if (key) desc.ddckCKSrcBlt = DDCOLORKEY{*key, *key};
    IDirectDrawSurface2* surface = nullptr;
    if (DirectDraw()->CreateSurface(&desc, &surface, nullptr) != DD_OK) std::abort();
    return surface;
}

DDSURFACEDESC LockWhole(IDirectDrawSurface2* s) {
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof(desc);
    s->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr);
    return desc;
}

// A round sprite: the key outside a circle, varied pixels inside.
void PaintSprite(IDirectDrawSurface2* sprite, int side, const Depth& depth) {
    DDSURFACEDESC desc = LockWhole(sprite);
    const int bytes = int(desc.ddpfPixelFormat.dwRGBBitCount / 8);
    const int r = side / 2 - 1;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const int dx = x - side / 2, dy = y - side / 2;
            uint32_t value = dx * dx + dy * dy < r * r ? uint32_t(x * 7 + y * 13 + 1) : depth.key;
            if (depth.bits == 8 && value != depth.key) value &= 0x7F;
            std::memcpy(static_cast<uint8_t*>(desc.lpSurface) + y * desc.lPitch + x * bytes, &value, size_t(bytes));
        }
    sprite->Unlock(desc.lpSurface);
}

SDL_Surface* SdlView(IDirectDrawSurface2* s, Uint32 format) {
    DDSURFACEDESC desc = LockWhole(s);
    s->Unlock(desc.lpSurface);
    return SDL_CreateRGBSurfaceWithFormatFrom(desc.lpSurface, int(desc.dwWidth), int(desc.dwHeight),
                                              int(SDL_BITSPERPIXEL(format)), desc.lPitch, format);
}

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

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
    const Depth& depth = kDepths[state.range(0)];
    IDirectDrawSurface2* sprite = MakeSurface(side, side, depth.bits, &depth.key);
    IDirectDrawSurface2* screen = MakeSurface(kScreenW, kScreenH, depth.bits, nullptr);
    PaintSprite(sprite, side, depth);
    SDL_Surface* sdlSprite = SdlView(sprite, depth.sdlFormat);
    SDL_Surface* sdlScreen = SdlView(screen, depth.sdlFormat);
    if (depth.bits == 8) {
        SDL_Color grey[256];
        for (int i = 0; i < 256; ++i) grey[i] = SDL_Color{Uint8(i), Uint8(i), Uint8(i), 255};
        SDL_SetPaletteColors(sdlSprite->format->palette, grey, 0, 256);
        SDL_SetPaletteColors(sdlScreen->format->palette, grey, 0, 256);
    }
    SDL_SetColorKey(sdlSprite, SDL_TRUE, depth.key);
    const std::vector<POINT> places = RandomPlaces(side);
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        for (const POINT& p : places) screen->BltFast(DWORD(p.x), DWORD(p.y), sprite, nullptr, DDBLTFAST_SRCCOLORKEY);
        const double ourRound = Seconds(start);
        start = Clock::now();
        for (const POINT& p : places) {
            SDL_Rect to{int(p.x), int(p.y), side, side};
            SDL_BlitSurface(sdlSprite, nullptr, sdlScreen, &to);
        }
        theirs += Seconds(start);
        ours += ourRound;
        state.SetIterationTime(ourRound);
    }
    const double pixels = double(state.iterations()) * kBlitsPerRound * side * side;
    state.counters["ours_MPps"] = pixels / ours / 1e6;
    state.counters["sdl_MPps"] = pixels / theirs / 1e6;
    state.counters["speed_vs_sdl"] = theirs / ours;
    state.SetLabel(std::to_string(depth.bits) + " bits, " + std::to_string(side) + " x " + std::to_string(side));
    SDL_FreeSurface(sdlSprite);
    SDL_FreeSurface(sdlScreen);
    sprite->Release();
    screen->Release();
}

void KeyedSprites32(benchmark::State& state) { KeyedSprites(state, 32); }
void KeyedSprites256(benchmark::State& state) { KeyedSprites(state, 256); }
BENCHMARK(KeyedSprites32)->DenseRange(0, 4)->UseManualTime();
BENCHMARK(KeyedSprites256)->DenseRange(0, 4)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
