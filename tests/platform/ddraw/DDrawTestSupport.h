// Shared set-up for the DirectDraw tests: a headless display with chosen
// modes and faults, and small helpers to make surfaces and read pixels.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ScopedSettings.h"
#include "platform/DDraw.h"

// Sets ZEL_MODES and ZEL_FAULTS (empty: unset) for the life of the object,
// on top of a headless 1024x768 desktop.
class DDrawEnvironment {
public:
    explicit DDrawEnvironment(const std::string& modes = "", const std::string& faults = "");
    ~DDrawEnvironment();

private:
    ScopedSettings settings_{{"ZEL_SCREEN", "1024x768x32"}};
};

struct ReleaseInterface {
    void operator()(IUnknown* object) const { object->Release(); }
};
using DirectDrawPtr = std::unique_ptr<IDirectDraw2, ReleaseInterface>;
using SurfacePtr = std::unique_ptr<IDirectDrawSurface2, ReleaseInterface>;
using PalettePtr = std::unique_ptr<IDirectDrawPalette, ReleaseInterface>;

// A handle that stands for the show's window; the stand-in only checks it is set.
HWND FakeWindow();

// DirectDrawCreate, then QueryInterface for the second version.
DirectDrawPtr CreateDirectDraw();
// Exclusive full screen in `width` x `height` x `bpp`.
DirectDrawPtr CreateFullScreen(DWORD width, DWORD height, DWORD bpp);

DDPIXELFORMAT FormatOfDepth(int depth);  // 8, 15, 16, 24, 32
// An off-screen plain system-memory surface; `key` sets CKSRCBLT (low = high).
SurfacePtr CreatePlain(IDirectDraw2* dd, int width, int height, int depth, std::optional<DWORD> key = {});
// The primary flip chain; null when CreateSurface fails (its code in `result`).
SurfacePtr CreateChain(IDirectDraw2* dd, DWORD backBuffers, DWORD caps, HRESULT* result = nullptr);
SurfacePtr BackBufferOf(IDirectDrawSurface2* front);

// Reads and writes pixel values (of the surface's size) through Lock.
uint32_t ReadPixel(IDirectDrawSurface2* surface, int x, int y);
void WritePixel(IDirectDrawSurface2* surface, int x, int y, uint32_t value);
// Fills a surface with a pattern of distinct values: value(x, y) = base + y * 16 + x.
void WritePattern(IDirectDrawSurface2* surface, uint32_t base);
std::vector<uint32_t> ReadAll(IDirectDrawSurface2* surface);
