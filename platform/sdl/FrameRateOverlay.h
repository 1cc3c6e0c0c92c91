// The frame rate and CPU load drawn over the picture: frames a second and
// the process's CPU time over wall time, both measured over about a second.
#pragma once

#include <SDL.h>

#include <chrono>
#include <string>

namespace platform::sdl {

class FrameRateOverlay {
public:
    // Counts one frame of the show; the figures change once a second.
    void FrameEnded();
    // Whether the text changed since it was last drawn.
    bool Changed() const { return m_text != m_drawn; }
    // Draws the text in the top left corner of the renderer's output.
    void Draw(SDL_Renderer* renderer);
    const std::string& Text() const { return m_text; }

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point m_since = Clock::now();
    double m_cpuSince = -1;
    long m_frames = 0;
    std::string m_text = "-- FPS -- CPU";
    std::string m_drawn;
};

}  // namespace platform::sdl
