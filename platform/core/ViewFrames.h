// Counters of the view's frames and of presented pictures.
#pragma once

namespace platform::core {

// Back to the state of a fresh process: no frames yet.
void ResetViewFrames();

}  // namespace platform::core
