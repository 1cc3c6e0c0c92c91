// The headless backend: a virtual desktop, input from the ZEL_INPUT script,
// presented frames written to ZEL_DUMP. Nothing here needs a display.
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "core/Desktop.h"
#include "headless/PngWriter.h"

namespace platform::headless {
namespace {

using core::ScreenMode;

struct HeadlessState {
    std::mutex mutex;
    ScreenMode screen{1024, 768, 32};
    std::vector<InputEvent> script;
    size_t nextEvent = 0;
    bool heldForTarget = false;  // an event fell due with no window to take it
    int moves = 0;
    std::string dumpDir;
    int dumpEvery = 1;
    bool dumpFolderReady = false;
    bool dumpFailureReported = false;
};

HeadlessState& State() {
    static HeadlessState* state = new HeadlessState;
    return *state;
}

bool Init(const Settings& settings) {
    HeadlessState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.screen = ScreenMode{settings.screenWidth, settings.screenHeight, settings.screenBpp};
    s.script = settings.input;
    s.nextEvent = 0;
    s.heldForTarget = false;
    s.moves = 0;
    s.dumpDir = settings.dumpDir;
    s.dumpEvery = settings.dumpEvery;
    s.dumpFolderReady = false;
    s.dumpFailureReported = false;
    return true;
}

void Quit() {}

ScreenMode Screen() {
    HeadlessState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.screen;
}

void WindowShown(HWND, const char*, int, int) {}
void WindowGone(HWND) {}

LPARAM PackPoint(POINT p) { return LPARAM(uint32_t(uint16_t(p.x)) | uint32_t(uint16_t(p.y)) << 16); }

// Every scripted move lands somewhere new, as a real mouse move would.
POINT NextMovePosition(int move, ScreenMode screen) {
    return POINT{LONG((100 + 13 * move) % screen.width), LONG((100 + 7 * move) % screen.height)};
}

void Deliver(HWND target, InputEvent::Kind kind, int move, ScreenMode screen) {
    using Kind = InputEvent::Kind;
    POINT cursor = core::CursorPosition();
    switch (kind) {
    case Kind::Move:
        cursor = NextMovePosition(move, screen);
        core::SetCursorPosition(cursor.x, cursor.y);
        PostMessage(target, WM_MOUSEMOVE, 0, PackPoint(cursor));
        break;
    case Kind::Key: PostMessage(target, WM_KEYDOWN, VK_SPACE, 0x00390001); break;
    case Kind::SysKey: PostMessage(target, WM_SYSKEYDOWN, VK_MENU, 0x00380001 | KF_ALTDOWN_LPARAM); break;
    case Kind::LButton: PostMessage(target, WM_LBUTTONDOWN, MK_LBUTTON, PackPoint(cursor)); break;
    case Kind::RButton: PostMessage(target, WM_RBUTTONDOWN, MK_RBUTTON, PackPoint(cursor)); break;
    case Kind::MButton: PostMessage(target, WM_MBUTTONDOWN, MK_MBUTTON, PackPoint(cursor)); break;
    case Kind::Close: SendMessage(target, WM_SYSCOMMAND, SC_CLOSE, 0); break;
    case Kind::DisplayChange: core::DisplayChanged(screen, screen); break;
    }
}

// Takes one event that is due, with the window to give it to. The state
// lock is released before delivery, which may re-enter the message calls.
bool TakeDueEvent(InputEvent::Kind* kind, HWND* target, int* move, ScreenMode* screen) {
    // Asked before taking the state lock: the desktop lock comes first.
    *target = core::InputTargetWindow();
    uint32_t now = timeGetTime();
    HeadlessState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.nextEvent >= s.script.size() || s.script[s.nextEvent].atMs > now) return false;
    s.heldForTarget = *target == nullptr;
    if (!*target) return false;  // kept until a window is shown
    *kind = s.script[s.nextEvent++].kind;
    *move = *kind == InputEvent::Kind::Move ? s.moves++ : 0;
    *screen = s.screen;
    return true;
}

void PumpEvents() {
    InputEvent::Kind kind;
    HWND target;
    int move;
    ScreenMode screen;
    while (TakeDueEvent(&kind, &target, &move, &screen)) Deliver(target, kind, move, screen);
}

void Wake() {}

uint32_t MsUntilInput() {
    HeadlessState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.nextEvent >= s.script.size() || s.heldForTarget || !core::RealClockInUse()) return INFINITE;
    uint32_t now = timeGetTime(), due = s.script[s.nextEvent].atMs;
    return due > now ? due - now : 0;
}

void ReportDumpFailure(HeadlessState& s, const std::string& error) {
    if (s.dumpFailureReported) return;
    s.dumpFailureReported = true;
    std::fprintf(stderr, "zelplayer: cannot write frame dump %s\n", error.c_str());
}

void Present(const uint32_t* pixels, int width, int height, int pitch, long frameIndex) {
    HeadlessState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.dumpDir.empty() || frameIndex < 0 || frameIndex % s.dumpEvery != 0) return;
    std::string error;
    if (!s.dumpFolderReady) {
        if (!MakeFolders(s.dumpDir, &error)) return ReportDumpFailure(s, error);
        s.dumpFolderReady = true;
    }
    char name[32];
    std::snprintf(name, sizeof name, "/frame-%06ld.png", frameIndex);
    if (!WritePng(s.dumpDir + name, pixels, width, height, pitch, &error)) ReportDumpFailure(s, error);
}

// Every dumped frame is written, changed or not: the dump is the show as it
// plays, one picture per frame.
bool WantsFrame(long frameIndex, bool /*changed*/) {
    HeadlessState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    return !s.dumpDir.empty() && frameIndex >= 0 && frameIndex % s.dumpEvery == 0;
}

void ShowCursorState(bool) {}

}  // namespace
}  // namespace platform::headless

namespace platform::core {

const DisplayDriver kHeadlessDriver = {
    "headless",
    headless::Init,
    headless::Quit,
    headless::Screen,
    headless::WindowShown,
    headless::WindowGone,
    headless::PumpEvents,
    nullptr,  // nothing to wait on: the core waits on the queue
    headless::Wake,
    headless::MsUntilInput,
    headless::Present,
    headless::WantsFrame,
    nullptr,  // frames follow each other as fast as they are made
    nullptr,  // no boxes: the line on standard error is all
    headless::ShowCursorState,
};

}  // namespace platform::core
