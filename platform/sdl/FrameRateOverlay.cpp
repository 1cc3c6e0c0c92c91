#include "sdl/FrameRateOverlay.h"

#include <cstdio>
#include <ctime>

namespace platform::sdl {
namespace {

// Seconds of CPU the whole process (every thread) has used.
double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// A 3x5 picture of each character the overlay uses, a row a string from
// the top; 'X' is lit. No font is needed, so the overlay cannot fail.
const char* GlyphOf(char c) {
    switch (c) {
    case '0': return "XXXX.XX.XX.XXXX";
    case '1': return ".X.XX..X..X.XXX";
    case '2': return "XXX..XXXXX..XXX";
    case '3': return "XXX..XXXX..XXXX";
    case '4': return "X.XX.XXXX..X..X";
    case '5': return "XXXX..XXX..XXXX";
    case '6': return "XXXX..XXXX.XXXX";
    case '7': return "XXX..X..X..X..X";
    case '8': return "XXXX.XXXXX.XXXX";
    case '9': return "XXXX.XXXX..XXXX";
    case '.': return "............X..";
    case '-': return "......XXX......";
    case '%': return "X.X..X.X.X..X.X";
    case 'F': return "XXXX..XXXX..X..";
    case 'P': return "XXXX.XXXXX..X..";
    case 'S': return "XXXX..XXX..XXXX";
    case 'C': return "XXXX..X..X..XXX";
    case 'U': return "X.XX.XX.XX.XXXX";
    default: return "...............";
    }
}

constexpr int kPixel = 3;       // screen pixels a glyph pixel
constexpr int kAdvance = 4;     // glyph pixels from one character to the next
constexpr int kMargin = 6;

void DrawGlyph(SDL_Renderer* renderer, const char* glyph, int left, int top) {
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 3; ++column)
            if (glyph[row * 3 + column] == 'X') {
                SDL_Rect r{left + column * kPixel, top + row * kPixel, kPixel, kPixel};
                SDL_RenderFillRect(renderer, &r);
            }
}

}  // namespace

void FrameRateOverlay::FrameEnded() {
    ++m_frames;
    const Clock::time_point now = Clock::now();
    const double cpu = ProcessCpuSeconds();
    if (m_cpuSince < 0) {
        m_cpuSince = cpu;
        m_since = now;
        m_frames = 0;
        return;
    }
    const double wall = std::chrono::duration<double>(now - m_since).count();
    if (wall < 1.0) return;
    char text[64];
    std::snprintf(text, sizeof text, "%.1f FPS %.0f%% CPU", double(m_frames) / wall, 100.0 * (cpu - m_cpuSince) / wall);
    m_text = text;
    m_since = now;
    m_cpuSince = cpu;
    m_frames = 0;
}

void FrameRateOverlay::Draw(SDL_Renderer* renderer) {
    const int width = int(m_text.size()) * kAdvance * kPixel + kPixel;
    SDL_Rect back{kMargin - kPixel, kMargin - kPixel, width + kPixel, 7 * kPixel};
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderFillRect(renderer, &back);
    SDL_SetRenderDrawColor(renderer, 255, 255, 0, 255);
    for (size_t i = 0; i < m_text.size(); ++i)
        DrawGlyph(renderer, GlyphOf(m_text[i]), kMargin + int(i) * kAdvance * kPixel, kMargin);
    m_drawn = m_text;
}

}  // namespace platform::sdl
