/*
 * Builds the pixel memory for the blit benchmarks and turns their timings into counters. A depth
 * entry supplies the bits, key and SDL format; MakeSurface creates a system-memory surface from
 * it, and locking that surface yields the address and pitch through which PaintSprite writes and
 * over which SdlView lays an SDL surface. SpriteOnScreen runs these steps in order and undoes them
 * in its destructor. The surfaces come from one DirectDraw object, made at first use. A failed
 * creation or an unknown depth aborts the run.
 */
#include "Surfaces.h"

#include <cstdlib>
#include <cstring>
#include <iterator>

#include "platform/Platform.h"

namespace bench {
namespace {

// DepthAt relies on this order. Each SDL format must describe the same bits as FormatOf: BGR24
// names the byte order in memory, which on a little-endian machine is red mask 0xFF0000. From 15
// bits up the key is full red and blue without green, such as 0x7C00 | 0x1F = 0x7C1F.
constexpr Depth kDepths[] = {{8, 253, SDL_PIXELFORMAT_INDEX8},
                             {15, 0x7C1F, SDL_PIXELFORMAT_RGB555},
                             {16, 0xF81F, SDL_PIXELFORMAT_RGB565},
                             {24, 0xFF00FF, SDL_PIXELFORMAT_BGR24},
                             {32, 0xFF00FF, SDL_PIXELFORMAT_RGB888}};

// The initialiser runs once, on the first call. The backend must be chosen and the settings
// reloaded before DirectDrawCreate, or the object could be made for another backend.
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
    // A 15-bit pixel occupies 16 bits, so only the masks below tell the two depths apart.
    f.dwRGBBitCount = DWORD(bits == 15 ? 16 : bits);
    if (bits == 15) f.dwRBitMask = 0x7C00, f.dwGBitMask = 0x03E0, f.dwBBitMask = 0x1F;
    if (bits == 16) f.dwRBitMask = 0xF800, f.dwGBitMask = 0x07E0, f.dwBBitMask = 0x1F;
    if (bits >= 24) f.dwRBitMask = 0xFF0000, f.dwGBitMask = 0xFF00, f.dwBBitMask = 0xFF;
    return f;
}

}  // namespace

const Depth& DepthOf(int bits) {
    for (const Depth& depth : kDepths)
        if (depth.bits == bits) return depth;
    std::abort();
}

const Depth& DepthAt(int index) {
    if (index < 0 || index >= int(std::size(kDepths))) std::abort();
    return kDepths[index];
}

IDirectDrawSurface2* MakeSurface(int width, int height, const Depth& depth, bool keyed) {
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof(desc);
    // The flags say which fields count, so the key flag is set only when the key is filled in
    // below. The caller owns the surface and must release it.
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT | (keyed ? DDSD_CKSRCBLT : 0);
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    desc.dwWidth = DWORD(width);
    desc.dwHeight = DWORD(height);
    desc.ddpfPixelFormat = FormatOf(depth.bits);
    if (keyed) desc.ddckCKSrcBlt = DDCOLORKEY{depth.key, depth.key};
    IDirectDrawSurface2* surface = nullptr;
    if (DirectDraw()->CreateSurface(&desc, &surface, nullptr) != DD_OK) std::abort();
    return surface;
}

// The surface stays locked on return; the caller unlocks it with the returned lpSurface.
DDSURFACEDESC LockWhole(IDirectDrawSurface2* surface) {
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof(desc);
    surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr);
    return desc;
}

void PaintSprite(IDirectDrawSurface2* sprite, const Depth& depth, bool (*opaque)(int x, int y, int size)) {
    DDSURFACEDESC desc = LockWhole(sprite);
    int size = int(desc.dwWidth);
    int bytes = int(desc.ddpfPixelFormat.dwRGBBitCount / 8);
    for (int y = 0; y < int(desc.dwHeight); ++y)
        for (int x = 0; x < size; ++x) {
            // The colour varies with position: x = 3, y = 2 gives 21 + 26 + 1 = 48.
            uint32_t value = opaque(x, y, size) ? uint32_t(x * 7 + y * 13 + 1) : depth.key;
            if (depth.bits == 8 && value != depth.key) value &= 0x7F;
            std::memcpy(static_cast<uint8_t*>(desc.lpSurface) + y * desc.lPitch + x * bytes, &value, size_t(bytes));
        }
    sprite->Unlock(desc.lpSurface);
}

// The view borrows the pixels and keeps using their address after the unlock, so the surface must
// outlive it and its memory must stay in place.
SDL_Surface* SdlView(IDirectDrawSurface2* surface, const Depth& depth, bool keyed) {
    DDSURFACEDESC desc = LockWhole(surface);
    surface->Unlock(desc.lpSurface);
    SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(desc.lpSurface, int(desc.dwWidth), int(desc.dwHeight),
                                                           int(SDL_BITSPERPIXEL(depth.sdlFormat)), desc.lPitch,
                                                           depth.sdlFormat);
    if (!view) std::abort();
    if (depth.bits == 8) {
        SDL_Color grey[256];
        // Both views get the same palette, so an 8-bit blit carries index i across as index i.
        for (int i = 0; i < 256; ++i) grey[i] = SDL_Color{Uint8(i), Uint8(i), Uint8(i), 255};
        SDL_SetPaletteColors(view->format->palette, grey, 0, 256);
    }
    if (keyed) SDL_SetColorKey(view, SDL_TRUE, depth.key);
    return view;
}

SpriteOnScreen::SpriteOnScreen(const Depth& depth, int spriteSize, int screenWidth, int screenHeight,
                               bool (*opaque)(int x, int y, int size))
    : sprite(MakeSurface(spriteSize, spriteSize, depth, true)),
      screen(MakeSurface(screenWidth, screenHeight, depth, false)) {
    PaintSprite(sprite, depth, opaque);
    sdlSprite = SdlView(sprite, depth, true);
    sdlScreen = SdlView(screen, depth, false);
}

SpriteOnScreen::~SpriteOnScreen() {
    // The views go first because they point into the surfaces' pixels; freeing them leaves those
    // pixels alone.
    SDL_FreeSurface(sdlSprite);
    SDL_FreeSurface(sdlScreen);
    sprite->Release();
    screen->Release();
}

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

benchmark::Counter ReferenceRate(double count, double referenceSeconds, double ourSeconds) {
    // With 1000 pixels, 2 s for the reference and 1 s for ours, the count becomes 500; divided by
    // our 1 s it shows 500 per second, which is 1000 / 2. This holds only if ourSeconds is the sum
    // of the times given to SetIterationTime.
    return benchmark::Counter(count * ourSeconds / referenceSeconds, benchmark::Counter::kIsRate);
}

void SetSdlCounters(benchmark::State& state, double pixels, double sdlSeconds, double ourSeconds) {
    state.counters["px/s"] = benchmark::Counter(pixels, benchmark::Counter::kIsRate);
    state.counters["sdl_px/s"] = ReferenceRate(pixels, sdlSeconds, ourSeconds);
    state.counters["speed_vs_sdl"] = sdlSeconds / ourSeconds;
}

}  // namespace bench
