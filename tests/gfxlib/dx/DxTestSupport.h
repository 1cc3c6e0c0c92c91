// A headless emulated display for the DirectDraw surface tests: chosen
// desktop, modes and faults, a window for the session, and sessions and
// flip-chain roots made on it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "GfxLib/TQDXFlipSurface.h"
#include "GfxLib/TQDXObjectSurface.h"
#include "GfxLib/TQGfxSession.h"
#include "ScopedSettings.h"
#include "platform/DDraw.h"

namespace dx_test {

// Small modes at every depth keep pixel checks cheap.
inline constexpr const char* kSmallModes = "64x48x8,64x48x16,64x48x15,64x48x24,64x48x32";

struct Display {
    explicit Display(std::string desktop = "1024x768x32", std::string modeList = kSmallModes, std::string faultList = "")
        : screen(std::move(desktop)), modes(std::move(modeList)), faults(std::move(faultList)) {}
    std::string screen;  // the desktop
    std::string modes;   // empty: the default list
    std::string faults;
};

class DxFixture : public ::testing::Test {
protected:
    void TearDown() override;

    // Settings for everything made afterwards; the clock steps by hand.
    void Use(const Display& display);
    HWND Window();
    // Init(-1), then the mode; null when either fails.
    std::unique_ptr<TQGfxSession> OpenSession(int width, int height, int bitsPerPixel);
    // A root placed over the whole mode; null when the chain fails.
    std::unique_ptr<TQDXFlipSurface> OpenRoot(TQGfxSession& session, int width, int height);
    // An object surface on `root`, placed at `where` with the extent's size.
    std::unique_ptr<TQDXObjectSurface> OpenLayer(TQDXFlipSurface& root, const RECT& where, int32_t blitMode = 0,
                                                 int32_t bitsPerPixel = -1, uint32_t key = 0);

private:
    std::unique_ptr<ScopedSettings> settings_;
    HWND window_ = nullptr;
};

// Pixel values through a direct lock of the DirectDraw surface.
uint32_t ReadPixel(IDirectDrawSurface2* surface, int x, int y);
void FillSurface(IDirectDrawSurface2* surface, uint32_t value);
void WritePixel(IDirectDrawSurface2* surface, int x, int y, uint32_t value);
DDCOLORKEY SourceKeyOf(IDirectDrawSurface2* surface);
DWORD BitCountOf(IDirectDrawSurface2* surface);

}  // namespace dx_test
