// The process's one audio output: what the listener hears. It pulls its
// sound in pieces of frames, on the backend's own schedule:
//  - sdl: SDL's audio thread, in callback mode, a device buffer of at most
//    one mixer ring buffer;
//  - headless: the main thread, in lockstep with the virtual clock (each
//    clock step pulls the frames up to the new time; see AdvanceToClock);
//  - none: nothing is pulled and there is no output at all.
// Each pull takes the open wave-out stream's queued bytes (silence where
// there are none), then adds every registered renderer's samples, each
// scaled by its system-mixer line, and finally hands the piece to the
// capture (ZEL_WAV). The device outlives wave-out streams: it opens with
// the first mix format it is asked for and stays until Shutdown, so that a
// renderer (MIDI) plays on while the wave mixer closes and reopens.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/MMSystem.h"

namespace platform::audio {

// What the device plays: interleaved signed 16-bit samples.
struct MixFormat {
    uint32_t rate = 0;      // frames per second
    uint16_t channels = 0;  // 1 or 2

    bool operator==(const MixFormat&) const = default;
};

// The rates a device accepts (outside them waveOutOpen refuses the format).
constexpr uint32_t kMinRate = 4000;
constexpr uint32_t kMaxRate = 96000;
bool Acceptable(const MixFormat& format);

// Opens the output in `format` if it is not already open in it (a device
// open in another format is reopened). False when there is no output:
// ZEL_AUDIO=none, a refused format, or no device could be opened (said once
// on standard error). Main thread only.
bool EnsureOutput(const MixFormat& format);
// Whether the output is open, and in which format.
bool OutputOpen();
MixFormat OutputFormat();

// A renderer adds `frames` frames of `format` into `out` (interleaved
// 16-bit, already holding zeros: the device mixes the result in after
// scaling it by the renderer's line). It is called inside the device's
// pull, on the device's thread (SDL's audio thread, or the main thread in
// lockstep), with the device's lock held: it must not call back into the
// wave-out or renderer functions. `line` is the system-mixer component
// type whose volume applies (MIXERLINE_COMPONENTTYPE_SRC_SYNTHESIZER for
// MIDI).
using Renderer = void (*)(void* context, int16_t* out, size_t frames, const MixFormat& format);
using RendererId = int;
// Registration works whether or not the output is open; a renderer is
// called from the next pull on. RemoveRenderer returns once no pull is
// running it, so its context may then be destroyed.
RendererId AddRenderer(Renderer renderer, void* context, DWORD line);
void RemoveRenderer(RendererId id);

// Headless lockstep: pulls everything up to the clock's current time,
// ring buffer by ring buffer; after each buffer the device marks it done,
// signals, and waits until the thread that feeds the stream is back in its
// wait with no done buffer left unfilled. Does nothing for other backends.
void AdvanceToClock();

// Closes the output and finishes the capture file. Safe to call twice.
void ShutdownOutput();

}  // namespace platform::audio
