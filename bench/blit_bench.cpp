// Blit speed of the DirectDraw stand-in against references measured in the
// same iteration: SDL_BlitSurface with a colour key for keyed sprites, and a
// plain memory copy for a full-screen repaint. The counters give megapixels
// per second and the ratios (above 1: ours is faster).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/DDraw.h"
#include "platform/Platform.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kSprite = 64;
constexpr int kScreenW = 800;
constexpr int kScreenH = 600;
constexpr int kBlitsPerRound = 64;

struct Depth {
    int bits;  // 8, 15, 16, 24, 32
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
void PaintSprite(IDirectDrawSurface2* sprite, const Depth& depth) {
    DDSURFACEDESC desc = LockWhole(sprite);
    int bytes = int(desc.ddpfPixelFormat.dwRGBBitCount / 8);
    for (int y = 0; y < kSprite; ++y)
        for (int x = 0; x < kSprite; ++x) {
            int dx = x - kSprite / 2, dy = y - kSprite / 2;
            uint32_t value = dx * dx + dy * dy < 30 * 30 ? uint32_t(x * 7 + y * 13 + 1) : depth.key;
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

void KeyedSprite(benchmark::State& state) {
    const Depth& depth = kDepths[state.range(0)];
    IDirectDrawSurface2* sprite = MakeSurface(kSprite, kSprite, depth.bits, &depth.key);
    IDirectDrawSurface2* screen = MakeSurface(kScreenW, kScreenH, depth.bits, nullptr);
    PaintSprite(sprite, depth);
    SDL_Surface* sdlSprite = SdlView(sprite, depth.sdlFormat);
    SDL_Surface* sdlScreen = SdlView(screen, depth.sdlFormat);
    if (depth.bits == 8) {
        SDL_Color grey[256];
        for (int i = 0; i < 256; ++i) grey[i] = SDL_Color{Uint8(i), Uint8(i), Uint8(i), 255};
        SDL_SetPaletteColors(sdlSprite->format->palette, grey, 0, 256);
        SDL_SetPaletteColors(sdlScreen->format->palette, grey, 0, 256);
    }
    SDL_SetColorKey(sdlSprite, SDL_TRUE, depth.key);
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        for (int i = 0; i < kBlitsPerRound; ++i) {
            RECT to{LONG(i * 11), LONG(i * 8), LONG(i * 11 + kSprite), LONG(i * 8 + kSprite)};
            screen->Blt(&to, sprite, nullptr, DDBLT_WAIT | DDBLT_KEYSRC, nullptr);
        }
        double ourRound = Seconds(start);
        start = Clock::now();
        for (int i = 0; i < kBlitsPerRound; ++i) {
            SDL_Rect to{i * 11, i * 8, kSprite, kSprite};
            SDL_BlitSurface(sdlSprite, nullptr, sdlScreen, &to);
        }
        theirs += Seconds(start);
        ours += ourRound;
        state.SetIterationTime(ourRound);
    }
    double pixels = double(state.iterations()) * kBlitsPerRound * kSprite * kSprite;
    state.counters["ours_MPps"] = pixels / ours / 1e6;
    state.counters["sdl_MPps"] = pixels / theirs / 1e6;
    state.counters["speed_vs_sdl"] = theirs / ours;
    state.SetLabel(std::to_string(depth.bits) + " bits");
    SDL_FreeSurface(sdlSprite);
    SDL_FreeSurface(sdlScreen);
    sprite->Release();
    screen->Release();
}
BENCHMARK(KeyedSprite)->DenseRange(0, 4)->UseManualTime();

void FullRepaint16(benchmark::State& state) {
    IDirectDrawSurface2* frame = MakeSurface(kScreenW, kScreenH, 16, nullptr);
    IDirectDrawSurface2* root = MakeSurface(kScreenW, kScreenH, 16, nullptr);
    DDSURFACEDESC desc = LockWhole(frame);
    frame->Unlock(desc.lpSurface);
    size_t bytes = size_t(desc.lPitch) * kScreenH;
    std::vector<uint8_t> copy(bytes);
    double ours = 0, plain = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        root->Blt(nullptr, frame, nullptr, DDBLT_WAIT, nullptr);
        double ourRound = Seconds(start);
        start = Clock::now();
        std::memcpy(copy.data(), desc.lpSurface, bytes);
        benchmark::ClobberMemory();
        plain += Seconds(start);
        ours += ourRound;
        state.SetIterationTime(ourRound);
    }
    state.counters["ours_MPps"] = double(state.iterations()) * kScreenW * kScreenH / ours / 1e6;
    state.counters["time_vs_memcpy"] = ours / plain;
    frame->Release();
    root->Release();
}
BENCHMARK(FullRepaint16)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
