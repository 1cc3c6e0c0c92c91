// What the platform layer offers beyond the Win32 names: the settings read
// from the environment, the display probe, presentation of finished frames,
// the per-frame hook that drives the virtual clock and scripted input, the
// Windows C-runtime random generator, and hooks that tests use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Win32.h"

namespace platform {

enum class VideoKind { Sdl, Headless };
enum class AudioKind { Sdl, Headless, None };
// How the SDL backend shows the picture: the full-screen window, a window of
// its own, or a window another program made (an X11 window id).
enum class WindowKind { FullScreen, Window, Foreign };
// How a picture is fitted to its window: aspect kept with black bars, the
// largest whole multiple that fits, or the whole window.
enum class ScaleKind { Fit, Integer, Stretch };

struct InputEvent {
    enum class Kind { Move, Key, SysKey, LButton, RButton, MButton, Close, DisplayChange };
    uint32_t atMs = 0;  // timeGetTime() value at which the event is delivered
    Kind kind = Kind::Key;
};

// Every setting of the player, from environment variables (see the README).
struct Settings {
    VideoKind video = VideoKind::Sdl;               // ZEL_VIDEO = sdl | headless
    int screenWidth = 1024;                         // ZEL_SCREEN = WxHxBPP (headless desktop)
    int screenHeight = 768;
    int screenBpp = 32;
    bool realClock = true;                          // ZEL_CLOCK = real | step:MS
    uint32_t clockStepMs = 40;
    bool hasSeed = false;                           // ZEL_SEED
    uint32_t seed = 0;
    long frames = -1;                               // ZEL_FRAMES (-1: no limit)
    AudioKind audio = AudioKind::Sdl;               // ZEL_AUDIO (headless by default with headless video)
    std::string wavFile;                            // ZEL_WAV: capture of what was heard
    std::vector<InputEvent> input;                  // ZEL_INPUT = MS:EVENT,...
    std::string dumpDir;                            // ZEL_DUMP
    int dumpEvery = 1;                              // ZEL_DUMP_EVERY
    bool vsync = true;                              // ZEL_VSYNC = 1 | 0 (SDL: sleep to the refresh instead)
    std::string registryFile;                       // ZEL_REGISTRY
    std::string debugFile;                          // ZEL_DEBUG_FILE
    bool debug = false;                             // ZEL_DEBUG = 0 | 1: diagnostics on standard error
    WindowKind window = WindowKind::FullScreen;     // ZEL_WINDOW = fullscreen | WxH
    int windowWidth = 640;
    int windowHeight = 480;
    unsigned long foreignWindow = 0;                // ZEL_WINDOW_ID = X window id (0x hex or decimal)
    ScaleKind scale = ScaleKind::Fit;               // ZEL_SCALE = fit | integer | stretch
    bool fpsOverlay = false;                        // ZEL_FPS = 0 | 1: frame rate and CPU load drawn on top
    std::string soundFont;                          // ZEL_SOUNDFONT (none: no soundfont at all)
    std::vector<std::string> errors;                // malformed settings, one line each
};

// Parses the environment once (and again after ReloadSettings). Malformed
// values keep their default and add a line to `errors`.
const Settings& GetSettings();
void ReloadSettings();
// The parser itself, for tests: `get` returns the value of a variable or null.
Settings ParseSettings(const char* (*get)(const char* name));

// Whether the display stand-in can be created: SDL video initialises, or the
// headless backend is chosen. Cached after the first call. The first probe
// that finds no display says so on standard error, with SDL's reason and
// the way to play without one.
bool ProbeDisplay();

// Shows a finished picture: `pixels` are 32-bit 0x00RRGGBB values, `pitch`
// bytes per row. The SDL backend scales it to the window keeping its aspect
// (black bars); the headless backend writes it to ZEL_DUMP as a PNG.
void Present(const uint32_t* pixels, int width, int height, int pitch);
// Shows the current picture again after it was drawn on between frames (a
// window painting on the screen). It is no new frame: nothing is dumped.
void Refresh(const uint32_t* pixels, int width, int height, int pitch);
// Frames presented so far in this process.
long PresentedFrameCount();

// Called once at the start of every frame of the view. Advances a step clock,
// delivers scripted input that has fallen due, and after ZEL_FRAMES calls
// ends the show with a key press.
void OnViewFrame();
long ViewFrameCount();
// Called once at the end of every frame of the view: the display shows the
// front buffer as it stands. Under SDL the picture is converted and
// uploaded only when a flip changed it, and the frame waits for the next
// refresh; headless, the picture is written to ZEL_DUMP (every
// ZEL_DUMP_EVERY-th frame) and nothing waits. Counts as a presented frame.
void EndViewFrame();

// The program's string table, which LoadString reads. The program installs
// its texts once at start; tests install their own.
struct StringResource {
    UINT id;
    const char* text;
};
void SetStringTable(const StringResource* entries, size_t count);

// The show's sound format (16-bit PCM at `rate` with `channels`): opens the
// audio output in it when there is one. The first call also starts the
// capture (ZEL_WAV) at the current clock; a later format replaces the
// capture's only when nothing has been captured yet.
void StartSoundOutput(uint32_t rate, uint16_t channels);

// Releases the backend (window, SDL, audio; finishes the capture file).
// Safe to call more than once.
void Shutdown();

// The Windows C-runtime generator: state = state * 214013 + 2531011,
// value = (state >> 16) & 0x7FFF. Seed 1 gives 41, 18467, 6334, ...
namespace crt {
// Not named RAND_MAX: the C library defines that name as a macro.
constexpr int kRandMax = 0x7FFF;
void srand(unsigned int seed);
int rand();
}  // namespace crt

// Hooks for tests. They change process-wide state; tests reset it.
namespace test {
struct MessageBoxCall {
    std::string text;
    std::string caption;
    UINT type;
};
// Every MessageBox call of the process, in order.
const std::vector<MessageBoxCall>& MessageBoxCalls();
// Everything written with OutputDebugString, concatenated.
const std::string& DebugOutput();
// The Rectangle calls made on window device contexts: (left, top, right, bottom).
const std::vector<RECT>& WindowRectangles();
// The FillRect calls made on window device contexts (DefWindowProc's erase
// among them), kept apart so that WindowRectangles shows only Rectangle.
struct FillCall {
    RECT rect;
    HBRUSH brush;
};
const std::vector<FillCall>& WindowFills();
void ClearCaptures();

void SetVersion(DWORD platformId, DWORD majorVersion, DWORD minorVersion);
void ResetVersion();
// Sets the virtual clock (only when the step clock is in use).
void SetTime(DWORD ms);
// Replaces the registry with the text of a .reg file.
void SetRegistryText(const std::string& regText);
// The virtual system mixer's line volumes, raw control values 0..0xFFFF
// (left, right) of the line of that component type; all start at 0xFFFF.
void SetMixerLineVolume(DWORD componentType, DWORD left, DWORD right);
void GetMixerLineVolume(DWORD componentType, DWORD* left, DWORD* right);
// Everything the audio output has played since the capture started
// (interleaved 16-bit samples at the capture's format), kept with or
// without ZEL_WAV; and that format (rate 0: the capture has not started).
const std::vector<int16_t>& CapturedSamples();
void CaptureFormat(uint32_t* rate, uint16_t* channels);
}  // namespace test

}  // namespace platform
