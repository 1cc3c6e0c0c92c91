/*
 * Starts the display backend chosen by the settings on first use and forwards calls to it. It
 * remembers the starting thread, since only that one may pump events or wait in the backend, while
 * a wake can come from any thread. An emulated screen mode can cover the real one, and changes in
 * the visible mode are passed on to the windows. After StopDisplayDriver the next use starts a
 * backend afresh.
 */
#include "core/DisplayDriver.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>

#include "core/Desktop.h"

namespace platform::core {
namespace {

struct DriverState {
    std::mutex mutex;
    std::atomic<const DisplayDriver*> started{nullptr};
    std::atomic<DWORD> thread{0};
    bool available = false;
    std::string failure;  // why there is no display
    bool failureReported = false;
};

DriverState& State() {
    static DriverState* state = new DriverState;
    return *state;
}

}  // namespace

const DisplayDriver& StartedDisplayDriver() {
    DriverState& s = State();
    if (const DisplayDriver* driver = s.started) return *driver;
    std::lock_guard<std::mutex> lock(s.mutex);
    // Another thread may have started the backend while this one waited for the mutex.
    if (!s.started) {
        const Settings& settings = GetSettings();
        const DisplayDriver* driver = settings.video == VideoKind::Headless ? &kHeadlessDriver : &kSdlDriver;
        s.failure.clear();
        s.failureReported = false;
        // A failed start is kept as well: the backend counts as started and is not tried again
        // until it is stopped. `init` runs with the mutex held and `started` still null, so it
        // must not ask for the driver or the real screen.
        s.available = driver->init(settings, &s.failure);
        s.thread = GetCurrentThreadId();
        // Stored last, so that a thread which sees the driver without locking also finds
        // `available` and `thread` set.
        s.started = driver;
    }
    return *s.started;
}

const DisplayDriver* DisplayDriverIfStarted() { return State().started; }

bool DisplayAvailable() {
    StartedDisplayDriver();
    return State().available;
}

void ReportNoDisplay() {
    // Called before locking, because it takes the same mutex itself.
    StartedDisplayDriver();
    DriverState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.available || s.failureReported) return;
    s.failureReported = true;
    std::string reason = s.failure.empty() ? std::string("the display backend did not start") : s.failure;
    std::fprintf(stderr,
                 "zelplayer: no display could be opened: %s\n"
                 "zelplayer: ZEL_VIDEO=headless plays without a display; "
                 "with ZEL_DUMP=FOLDER it writes the frames there as PNG files\n",
                 reason.c_str());
    std::fflush(stderr);
}

ScreenMode RealScreen() { return StartedDisplayDriver().screenMode(); }

namespace {
struct EmulatedScreen {
    std::mutex mutex;
    bool active = false;
    ScreenMode mode{0, 0, 0};
};
EmulatedScreen& Emulated() {
    static EmulatedScreen* emulated = new EmulatedScreen;
    return *emulated;
}
}  // namespace

ScreenMode Screen() {
    EmulatedScreen& e = Emulated();
    {
        std::lock_guard<std::mutex> lock(e.mutex);
        if (e.active) return e.mode;
    }
    return RealScreen();
}

// Compares the visible mode before and after, so setting the mode already in force notifies
// nobody. The mutex is free again when DisplayChanged runs, since whoever hears of the change may
// call Screen, which locks it.
void SetEmulatedScreen(const ScreenMode* mode) {
    ScreenMode before = Screen();
    {
        EmulatedScreen& e = Emulated();
        std::lock_guard<std::mutex> lock(e.mutex);
        e.active = mode != nullptr;
        if (mode) e.mode = *mode;
    }
    ScreenMode after = Screen();
    if (before.width != after.width || before.height != after.height || before.bpp != after.bpp)
        DisplayChanged(before, after);
}

void PumpDisplayEvents() {
    DriverState& s = State();
    const DisplayDriver* driver = s.started;
    if (driver && s.thread == GetCurrentThreadId()) driver->pumpEvents();
}

bool WaitsInDisplayDriver() {
    DriverState& s = State();
    const DisplayDriver* driver = s.started;
    return driver && driver->waitEvents && s.available && s.thread == GetCurrentThreadId();
}

void WakeDisplayDriver() {
    if (const DisplayDriver* driver = State().started) driver->wake();
}

void StopDisplayDriver() {
    DriverState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (const DisplayDriver* driver = s.started) {
        driver->quit();
        s.started = nullptr;
        s.available = false;
        s.thread = 0;
    }
}

}  // namespace platform::core
