#include "core/Clock.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "audio/OutputDevice.h"
#include "platform/Platform.h"

namespace platform::core {
namespace {

using SteadyClock = std::chrono::steady_clock;

// Taken on first use, so that a static object elsewhere that reads the
// clock during start-up cannot see it before it is set.
SteadyClock::time_point ProcessStart() {
    static const SteadyClock::time_point start = SteadyClock::now();
    return start;
}

// And at the latest during static initialisation: as close to the process
// start as a library gets.
[[maybe_unused]] const SteadyClock::time_point kTouchStart = ProcessStart();

std::atomic<bool> g_real{true};
std::atomic<uint32_t> g_stepMs{40};
std::atomic<uint32_t> g_virtualMs{0};

uint32_t RealMs() {
    auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - ProcessStart());
    return uint32_t(uint64_t(elapsed.count()));  // wraps after 49.7 days, as on Win32
}

}  // namespace

void UseClock(bool real, uint32_t stepMs) {
    g_real = real;
    g_stepMs = stepMs;
    g_virtualMs = 0;
}

bool RealClockInUse() {
    GetSettings();  // the first use of the clock reads the settings
    return g_real;
}

void StepClock() {
    if (!RealClockInUse()) g_virtualMs += g_stepMs;
}

}  // namespace platform::core

DWORD timeGetTime() {
    return platform::core::RealClockInUse() ? platform::core::RealMs() : platform::core::g_virtualMs.load();
}

// Always real time: Sleep yields the thread, it does not move the show.
void Sleep(DWORD milliseconds) {
    if (milliseconds == 0) std::this_thread::yield();
    else std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

namespace platform::test {

// The headless audio output keeps in step, as it does with the view's frames.
void SetTime(DWORD ms) {
    if (core::RealClockInUse()) return;
    core::g_virtualMs = ms;
    audio::AdvanceToClock();
}

}  // namespace platform::test
