// The output device's shared state, behind one lock: the open backend, the
// wave-out stream, the renderers. Internal to platform/audio.
#pragma once

#include <mutex>
#include <vector>

#include "audio/OutputDevice.h"

namespace platform::audio {

struct RendererEntry {
    RendererId id;
    Renderer renderer;
    void* context;
    DWORD line;
};

struct WaveStream;

struct DeviceState {
    std::mutex mutex;
    bool open = false;
    MixFormat format;
    // Headless lockstep: the clock when the device opened, frames pulled since.
    DWORD originMs = 0;
    uint64_t pulledFrames = 0;
    std::vector<RendererEntry> renderers;
    RendererId nextRendererId = 1;
    WaveStream* stream = nullptr;  // the open wave-out stream, if any
    std::vector<int16_t> scratch;  // a renderer's samples before their line's volume
};

DeviceState& Device();

// One pull of `frames` frames into `out`, the lock held: the wave stream's
// bytes (or silence), every renderer added in, then the capture.
void PullLocked(DeviceState& device, int16_t* out, size_t frames);

// Wave stream side (WaveOut.cpp), the lock held.
// Copies up to `frames` frames of queued wave bytes into `out` (zeros where
// none), marking finished headers done and calling the stream's callback.
void PullWaveLocked(DeviceState& device, int16_t* out, size_t frames);
// Frames until the header playing now is finished (0: none is queued).
size_t FramesToHeaderEndLocked(const DeviceState& device);
// Headless lockstep: whether the stream's feeder is back in its wait with
// every header the device finished written again (true without a stream).
bool FeederIdleLocked(const DeviceState& device);

// 16-bit saturating helpers shared by the pull and the mixer line.
inline int16_t Saturate(int32_t value) {
    return int16_t(value > 32767 ? 32767 : value < -32768 ? -32768 : value);
}
void ScaleByLine(int16_t* samples, size_t count, DWORD line, int channels);

}  // namespace platform::audio
