// The SDL2 backend: the full-screen window at the desktop size (the display
// mode itself is never changed), input turned into window messages, frames
// scaled to the window with their aspect kept.
#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "core/Desktop.h"
#include "sdl/SdlKeys.h"

namespace platform::sdl {
namespace {

using core::ScreenMode;

// Used on the thread that started the backend, except `ready` and
// `wakeEvent`, which Wake reads from any thread.
struct SdlState {
    std::atomic<bool> ready{false};
    std::atomic<Uint32> wakeEvent{0};
    ScreenMode fallback{1024, 768, 32};
    ScreenMode desktop{1024, 768, 32};
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int textureWidth = 0;
    int textureHeight = 0;
    HWND shown = nullptr;
    bool windowFailureReported = false;
    bool vsync = true;          // ask the renderer to wait for the vertical blank
    bool presentedOnce = false;  // the window shows a picture of the show
    std::chrono::steady_clock::time_point lastRefresh{};
};

using RefreshClock = std::chrono::steady_clock;

SdlState& State() {
    static SdlState* state = new SdlState;
    return *state;
}

// Windows reports an XRGB8888 desktop as 32 bits, where SDL says 24.
int WindowsBitsOf(Uint32 format) {
    if (SDL_BYTESPERPIXEL(format) == 4) return 32;
    int bits = int(SDL_BITSPERPIXEL(format));
    return bits == 15 ? 16 : bits;
}

ScreenMode ReadDesktop(const SdlState& s) {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0 || mode.w <= 0 || mode.h <= 0) return s.fallback;
    return ScreenMode{mode.w, mode.h, WindowsBitsOf(mode.format)};
}

void DestroyWindowObjects(SdlState& s) {
    if (s.texture) SDL_DestroyTexture(s.texture);
    if (s.renderer) SDL_DestroyRenderer(s.renderer);
    if (s.window) SDL_DestroyWindow(s.window);
    s.texture = nullptr;
    s.renderer = nullptr;
    s.window = nullptr;
    s.shown = nullptr;
    s.presentedOnce = false;
}

// With no display SDL falls back to drivers that draw nowhere; a show
// there would run unseen and never end. They count only when asked for.
bool RealDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return false;
    bool virtualDriver = SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0;
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    return !virtualDriver || (requested && SDL_strcasecmp(requested, driver) == 0);
}

bool Init(const Settings& settings) {
    SdlState& s = State();
    s.fallback = s.desktop = ScreenMode{settings.screenWidth, settings.screenHeight, settings.screenBpp};
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "zelplayer: no display: %s\n", SDL_GetError());
        return false;
    }
    if (!RealDisplay()) {
        std::fprintf(stderr, "zelplayer: no display (SDL found only its %s video driver)\n", SDL_GetCurrentVideoDriver());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
        return false;
    }
    s.desktop = ReadDesktop(s);
    s.wakeEvent = SDL_RegisterEvents(1);
    s.windowFailureReported = false;
    s.vsync = settings.vsync;
    SDL_ShowCursor(core::CursorVisible() ? SDL_ENABLE : SDL_DISABLE);
    s.ready = true;
    return true;
}

void Quit() {
    SdlState& s = State();
    if (!s.ready) return;
    s.ready = false;
    DestroyWindowObjects(s);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // Sound may still use SDL; only the last subsystem out quits it.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

ScreenMode Screen() {
    SdlState& s = State();
    return s.ready ? s.desktop : s.fallback;
}

void ReportWindowFailure(SdlState& s) {
    if (!s.windowFailureReported)
        std::fprintf(stderr, "zelplayer: cannot open the full-screen window: %s\n", SDL_GetError());
    s.windowFailureReported = true;
}

bool CreateWindowObjects(SdlState& s, const char* title, int width, int height) {
    s.window = SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED_DISPLAY(0), SDL_WINDOWPOS_UNDEFINED_DISPLAY(0), width,
                                height, SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (s.window && s.vsync) s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (s.window && !s.renderer) s.renderer = SDL_CreateRenderer(s.window, -1, 0);
    if (!s.renderer) {
        ReportWindowFailure(s);
        DestroyWindowObjects(s);
        return false;
    }
    SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
    SDL_RenderClear(s.renderer);
    SDL_RenderPresent(s.renderer);
    return true;
}

void WindowShown(HWND hwnd, const char* title, int width, int height) {
    SdlState& s = State();
    if (!s.ready) return;
    if (!s.window && !CreateWindowObjects(s, title, width, height)) return;
    SDL_SetWindowTitle(s.window, title);
    s.shown = hwnd;
}

void WindowGone(HWND hwnd) {
    SdlState& s = State();
    if (s.ready && hwnd == s.shown) DestroyWindowObjects(s);
}

LPARAM PackPoint(int x, int y) { return LPARAM(uint32_t(uint16_t(x)) | uint32_t(uint16_t(y)) << 16); }

WPARAM ButtonFlags(Uint32 state) {
    WPARAM flags = 0;
    if (state & SDL_BUTTON_LMASK) flags |= MK_LBUTTON;
    if (state & SDL_BUTTON_RMASK) flags |= MK_RBUTTON;
    if (state & SDL_BUTTON_MMASK) flags |= MK_MBUTTON;
    if (state & SDL_BUTTON_X1MASK) flags |= MK_XBUTTON1;
    if (state & SDL_BUTTON_X2MASK) flags |= MK_XBUTTON2;
    return flags;
}

// The system close: what Alt+F4 or the window manager's close amounts to.
void SystemClose() {
    if (HWND target = core::InputTargetWindow()) SendMessage(target, WM_SYSCOMMAND, SC_CLOSE, 0);
    else PostQuitMessage(0);
}

// Alt, and any key with Alt held, arrive as system keys with the Alt bit,
// as does F10 (without the bit), so that they do not count as plain keys.
void KeyDown(HWND target, const SDL_KeyboardEvent& key) {
    if (key.repeat) return;
    SDL_Keycode sym = key.keysym.sym;
    bool alt = (key.keysym.mod & KMOD_ALT) || sym == SDLK_LALT || sym == SDLK_RALT;
    LPARAM data = 1 | LPARAM(key.keysym.scancode & 0xFF) << 16;
    if (alt) data |= KF_ALTDOWN_LPARAM;
    UINT message = alt || sym == SDLK_F10 ? WM_SYSKEYDOWN : WM_KEYDOWN;
    PostMessage(target, message, VirtualKeyOf(sym), data);
}

void MouseButtonDown(HWND target, const SDL_MouseButtonEvent& button) {
    LPARAM at = PackPoint(button.x, button.y);
    WPARAM flags = ButtonFlags(SDL_GetMouseState(nullptr, nullptr));
    switch (button.button) {
    case SDL_BUTTON_LEFT: PostMessage(target, WM_LBUTTONDOWN, flags | MK_LBUTTON, at); break;
    case SDL_BUTTON_MIDDLE: PostMessage(target, WM_MBUTTONDOWN, flags | MK_MBUTTON, at); break;
    case SDL_BUTTON_RIGHT: PostMessage(target, WM_RBUTTONDOWN, flags | MK_RBUTTON, at); break;
    case SDL_BUTTON_X1: PostMessage(target, WM_XBUTTONDOWN, flags | WPARAM(XBUTTON1) << 16, at); break;
    case SDL_BUTTON_X2: PostMessage(target, WM_XBUTTONDOWN, flags | WPARAM(XBUTTON2) << 16, at); break;
    default: break;
    }
}

void MouseWheel(HWND target, const SDL_MouseWheelEvent& wheel) {
    int steps = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -wheel.y : wheel.y;
    if (steps == 0) return;
    POINT cursor = core::CursorPosition();
    WPARAM delta = WPARAM(uint16_t(int16_t(steps * WHEEL_DELTA))) << 16;
    PostMessage(target, WM_MOUSEWHEEL, delta | ButtonFlags(SDL_GetMouseState(nullptr, nullptr)),
                PackPoint(cursor.x, cursor.y));
}

// The desktop size changed (another program, or the user): the window
// follows it and the program hears of it.
void CheckDesktop(SdlState& s) {
    ScreenMode now = ReadDesktop(s);
    ScreenMode before = s.desktop;
    if (now.width == before.width && now.height == before.height && now.bpp == before.bpp) return;
    s.desktop = now;
    if (s.window) SDL_SetWindowSize(s.window, now.width, now.height);
    core::DisplayChanged(before, now);
}

void HandleWindowEvent(SdlState& s, const SDL_WindowEvent& event) {
    switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE: SystemClose(); break;
    case SDL_WINDOWEVENT_EXPOSED:
        if (HWND target = core::InputTargetWindow()) InvalidateRect(target, nullptr, TRUE);
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED: CheckDesktop(s); break;
    default: break;
    }
}

void Handle(SdlState& s, const SDL_Event& event) {
    if (event.type == s.wakeEvent) return;
    HWND target = core::InputTargetWindow();
    switch (event.type) {
    case SDL_QUIT: SystemClose(); return;
    case SDL_WINDOWEVENT: HandleWindowEvent(s, event.window); return;
    case SDL_DISPLAYEVENT: CheckDesktop(s); return;
    default: break;
    }
    if (!target) return;
    switch (event.type) {
    case SDL_KEYDOWN: KeyDown(target, event.key); break;
    case SDL_MOUSEMOTION:
        core::SetCursorPosition(event.motion.x, event.motion.y);
        PostMessage(target, WM_MOUSEMOVE, ButtonFlags(event.motion.state), PackPoint(event.motion.x, event.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN: MouseButtonDown(target, event.button); break;
    case SDL_MOUSEWHEEL: MouseWheel(target, event.wheel); break;
    default: break;
    }
}

void PumpEvents() {
    SdlState& s = State();
    if (!s.ready) return;
    SDL_Event event;
    while (s.ready && SDL_PollEvent(&event)) Handle(s, event);
}

void WaitEvents(uint32_t timeoutMs) {
    if (State().ready) SDL_WaitEventTimeout(nullptr, int(timeoutMs));
}

void Wake() {
    SdlState& s = State();
    if (!s.ready || s.wakeEvent == Uint32(-1)) return;
    SDL_Event event{};
    event.type = s.wakeEvent;
    SDL_PushEvent(&event);
}

uint32_t MsUntilInput() { return INFINITE; }

// The largest rectangle of the picture's aspect that fits the output, centred.
SDL_Rect FitKeepingAspect(int width, int height, int outWidth, int outHeight) {
    SDL_Rect r;
    if (int64_t(outWidth) * height > int64_t(outHeight) * width) {
        r.h = outHeight;
        r.w = int(int64_t(width) * outHeight / height);
    } else {
        r.w = outWidth;
        r.h = int(int64_t(height) * outWidth / width);
    }
    r.x = (outWidth - r.w) / 2;
    r.y = (outHeight - r.h) / 2;
    return r;
}

bool EnsureTexture(SdlState& s, int width, int height) {
    if (s.texture && s.textureWidth == width && s.textureHeight == height) return true;
    if (s.texture) SDL_DestroyTexture(s.texture);
    s.texture = SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
    s.textureWidth = width;
    s.textureHeight = height;
    return s.texture != nullptr;
}

void Present(const uint32_t* pixels, int width, int height, int pitch, long /*frameIndex*/) {
    SdlState& s = State();
    if (!s.ready || !s.renderer || !EnsureTexture(s, width, height)) return;
    s.presentedOnce = true;
    SDL_UpdateTexture(s.texture, nullptr, pixels, pitch);
    int outWidth = 0, outHeight = 0;
    SDL_GetRendererOutputSize(s.renderer, &outWidth, &outHeight);
    SDL_Rect target = FitKeepingAspect(width, height, outWidth, outHeight);
    SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
    SDL_RenderClear(s.renderer);
    SDL_RenderCopy(s.renderer, s.texture, nullptr, &target);
    SDL_RenderPresent(s.renderer);
}

// Only a picture a flip changed is converted and uploaded; an unchanged one
// stays on the screen as it is.
bool WantsFrame(long /*frameIndex*/, bool changed) {
    SdlState& s = State();
    return s.ready && (changed || !s.presentedOnce);
}

RefreshClock::duration RefreshPeriod() {
    SDL_DisplayMode mode;
    int hz = SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
    return std::chrono::duration_cast<RefreshClock::duration>(std::chrono::duration<double>(1.0 / hz));
}

// A frame takes at least one refresh period. With vsync the present has
// already waited for the blank, and the period has passed; without it, or
// when nothing was presented, the frame sleeps to the next refresh.
void FrameShown(bool /*presented*/) {
    SdlState& s = State();
    static const RefreshClock::duration period = RefreshPeriod();
    RefreshClock::time_point now = RefreshClock::now();
    RefreshClock::time_point next = s.lastRefresh + period;
    if (now < next) {
        std::this_thread::sleep_until(next);
        now = next;
    }
    s.lastRefresh = now;
}

Uint32 BoxFlags(UINT type) {
    switch (type & 0xF0) {
    case MB_ICONERROR: return SDL_MESSAGEBOX_ERROR;
    case MB_ICONINFORMATION: return SDL_MESSAGEBOX_INFORMATION;
    default: return SDL_MESSAGEBOX_WARNING;
    }
}

void ShowMessageBox(const char* caption, const char* text, UINT type) {
    SdlState& s = State();
    if (s.ready) SDL_ShowSimpleMessageBox(BoxFlags(type), caption, text, s.window);
}

void ShowCursorState(bool visible) {
    if (State().ready) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace
}  // namespace platform::sdl

namespace platform::core {

const DisplayDriver kSdlDriver = {
    "sdl",
    sdl::Init,
    sdl::Quit,
    sdl::Screen,
    sdl::WindowShown,
    sdl::WindowGone,
    sdl::PumpEvents,
    sdl::WaitEvents,
    sdl::Wake,
    sdl::MsUntilInput,
    sdl::Present,
    sdl::WantsFrame,
    sdl::FrameShown,
    sdl::ShowMessageBox,
    sdl::ShowCursorState,
};

}  // namespace platform::core
