// The clock behind timeGetTime: real milliseconds since the process started,
// or a virtual clock that only moves when the view's frames advance it.
#pragma once

#include <cstdint>

namespace platform::core {

// Chooses the clock; a step clock restarts at 0.
void UseClock(bool real, uint32_t stepMs);
bool RealClockInUse();
// Moves the step clock on by its step (nothing with the real clock).
void StepClock();

}  // namespace platform::core
