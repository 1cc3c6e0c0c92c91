// The SDL2 backend: the full-screen window at the desktop size (the display
// mode itself is never changed), a window of its own, or a foreign window;
// input turned into window messages, frames scaled to the window.
#include <SDL.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "core/Desktop.h"
#include "sdl/ForeignWindow.h"
#include "sdl/FrameRateOverlay.h"
#include "sdl/Placement.h"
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
    WindowKind kind = WindowKind::FullScreen;
    int windowWidth = 640;
    int windowHeight = 480;
    unsigned long foreignWindow = 0;
    int foreignWidth = 0;   // the foreign window's size when its SDL window was made
    int foreignHeight = 0;
    ScaleKind scale = ScaleKind::Fit;
    bool fps = false;
    FrameRateOverlay overlay;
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

bool IsSet(const char* variable) {
    const char* value = SDL_getenv(variable);
    return value && *value;
}

// Without a Wayland session SDL would still try its Wayland driver once X11
// fails, and the Wayland client library then complains about
// XDG_RUNTIME_DIR on standard error. So X11 (or the console's kmsdrm) is
// asked for by name; a driver named in SDL_VIDEODRIVER still wins, as the
// environment comes before a hint.
void ChooseVideoDriver() {
    if (!IsSet("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,kmsdrm");
    else SDL_ResetHint(SDL_HINT_VIDEODRIVER);
}

// What the environment says about the display, then SDL's own reason.
std::string NoVideoReason(const char* sdlReason) {
    std::string reason;
    if (!IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY")) reason = "neither DISPLAY nor WAYLAND_DISPLAY is set";
    else if (!IsSet("WAYLAND_DISPLAY"))
        reason = std::string("the X display ") + SDL_getenv("DISPLAY") + " cannot be opened";
    else reason = "SDL video did not start";
    return reason + " (SDL: " + (sdlReason && *sdlReason ? sdlReason : "no reason given") + ")";
}

bool Init(const Settings& settings, std::string* failure) {
    SdlState& s = State();
    s.fallback = s.desktop = ScreenMode{settings.screenWidth, settings.screenHeight, settings.screenBpp};
    s.kind = settings.window;
    s.windowWidth = settings.windowWidth;
    s.windowHeight = settings.windowHeight;
    s.foreignWindow = settings.foreignWindow;
    s.scale = settings.scale;
    s.fps = settings.fpsOverlay;
    ChooseVideoDriver();
    // A show in a window is no reason to keep the screensaver away, and
    // inside the screensaver's own window SDL must not turn it off.
    if (s.kind != WindowKind::FullScreen) SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        *failure = NoVideoReason(SDL_GetError());
        return false;
    }
    if (!RealDisplay()) {
        *failure = std::string("SDL found only its ") + SDL_GetCurrentVideoDriver() +
                   " video driver, which shows nothing";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
        return false;
    }
    OutputDebugString((std::string("zelplayer: SDL video driver ") + SDL_GetCurrentVideoDriver()).c_str());
    if (s.kind == WindowKind::Foreign && !WatchForeignWindow(s.foreignWindow)) {
        *failure = std::string("the X display ") + (IsSet("DISPLAY") ? SDL_getenv("DISPLAY") : "") +
                   " cannot be opened to watch the window";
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
    StopWatchingForeignWindow();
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
        std::fprintf(stderr, "%s: cannot open the window: %s\n", program_invocation_short_name, SDL_GetError());
    s.windowFailureReported = true;
}

// A foreign window is drawn into with the software renderer: an
// accelerated one would want to set the window up for itself.
SDL_Window* OpenForeignWindow(SdlState& s) {
    if (!ForeignWindowSize(&s.foreignWidth, &s.foreignHeight)) return nullptr;
    return SDL_CreateWindowFrom(reinterpret_cast<const void*>(uintptr_t(s.foreignWindow)));
}

SDL_Window* OpenWindow(SdlState& s, const char* title, int width, int height) {
    switch (s.kind) {
    case WindowKind::Foreign: return OpenForeignWindow(s);
    case WindowKind::Window:
        return SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.windowWidth, s.windowHeight,
                                SDL_WINDOW_RESIZABLE);
    case WindowKind::FullScreen: break;
    }
    return SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED_DISPLAY(0), SDL_WINDOWPOS_UNDEFINED_DISPLAY(0), width,
                            height, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool CreateWindowObjects(SdlState& s, const char* title, int width, int height) {
    s.window = OpenWindow(s, title, width, height);
    if (s.window && s.kind == WindowKind::Foreign) s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
    if (s.window && !s.renderer && s.vsync) s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_PRESENTVSYNC);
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
    // The title of a foreign window is its owner's.
    if (s.kind != WindowKind::Foreign) SDL_SetWindowTitle(s.window, title);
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
    // Only the full-screen window follows the desktop; a window keeps the
    // size its user (or owner) gave it.
    if (s.window && s.kind == WindowKind::FullScreen) SDL_SetWindowSize(s.window, now.width, now.height);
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

// In a window of its own only q and Escape (and the close) end the show:
// the pointer passing over it or a stray key must not. A foreign window
// belongs to the screensaver daemon, which decides when the show ends.
void HandleWindowedInput(SdlState& s, const SDL_Event& event) {
    if (s.kind != WindowKind::Window || event.type != SDL_KEYDOWN || event.key.repeat) return;
    const SDL_Keycode sym = event.key.keysym.sym;
    if (sym == SDLK_q || sym == SDLK_ESCAPE) SystemClose();
}

// A foreign window that changed size gets a new SDL window and renderer:
// SDL would otherwise keep drawing at the old size, and asking SDL to
// resize would resize the owner's window.
void FollowForeignWindow(SdlState& s) {
    if (s.kind != WindowKind::Foreign || !s.window) return;
    int width = 0, height = 0;
    if (!ForeignWindowSize(&width, &height) || (width == s.foreignWidth && height == s.foreignHeight)) return;
    const HWND shown = s.shown;
    DestroyWindowObjects(s);
    if (CreateWindowObjects(s, "", width, height)) s.shown = shown;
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
    if (s.kind != WindowKind::FullScreen) {
        HandleWindowedInput(s, event);
        return;
    }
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
    FollowForeignWindow(s);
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

bool EnsureTexture(SdlState& s, int width, int height) {
    if (s.texture && s.textureWidth == width && s.textureHeight == height) return true;
    if (s.texture) SDL_DestroyTexture(s.texture);
    s.texture = SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
    s.textureWidth = width;
    s.textureHeight = height;
    return s.texture != nullptr;
}

// The texture scaled into the window as asked, black around it, the
// frame-rate overlay on top.
void ShowTexture(SdlState& s) {
    int outWidth = 0, outHeight = 0;
    SDL_GetRendererOutputSize(s.renderer, &outWidth, &outHeight);
    const Placement place = PlacePicture(s.scale, s.textureWidth, s.textureHeight, outWidth, outHeight);
    const SDL_Rect target{place.x, place.y, place.width, place.height};
    SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
    SDL_RenderClear(s.renderer);
    SDL_RenderCopy(s.renderer, s.texture, nullptr, &target);
    if (s.fps) s.overlay.Draw(s.renderer);
    SDL_RenderPresent(s.renderer);
}

void Present(const uint32_t* pixels, int width, int height, int pitch, long /*frameIndex*/) {
    SdlState& s = State();
    if (!s.ready || !s.renderer || !EnsureTexture(s, width, height)) return;
    s.presentedOnce = true;
    SDL_UpdateTexture(s.texture, nullptr, pixels, pitch);
    ShowTexture(s);
}

// Uploads only the rows that changed since the last picture; a picture
// with no changed row leaves the screen as it is, unless the overlay's
// figures changed.
void PresentRows(const uint32_t* pixels, int width, int height, int pitch, int top, int bottom) {
    SdlState& s = State();
    if (!s.ready || !s.renderer) return;
    const bool whole = !s.presentedOnce || !s.texture || s.textureWidth != width || s.textureHeight != height;
    if (whole) {
        Present(pixels, width, height, pitch, 0);
        return;
    }
    if (top < bottom) {
        SDL_Rect rows{0, top, width, bottom - top};
        SDL_UpdateTexture(s.texture, &rows, pixels + size_t(top) * size_t(pitch / 4), pitch);
    } else if (!(s.fps && s.overlay.Changed())) {
        return;
    }
    ShowTexture(s);
}

// Only a picture a flip changed is converted and uploaded; an unchanged one
// stays on the screen as it is.
bool WantsFrame(long /*frameIndex*/, bool changed) {
    SdlState& s = State();
    return s.ready && (changed || !s.presentedOnce || (s.fps && s.overlay.Changed()));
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
    if (s.fps) s.overlay.FrameEnded();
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
    sdl::PresentRows,
    sdl::FrameShown,
    sdl::ShowMessageBox,
    sdl::ShowCursorState,
};

}  // namespace platform::core
