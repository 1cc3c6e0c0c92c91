// The output device: opening it by backend, the renderers, the pull, and
// the headless lockstep with the virtual clock.
#include <chrono>
#include <cstdio>
#include <thread>

#include "audio/Capture.h"
#include "audio/DeviceState.h"
#include "audio/SdlOutput.h"
#include "core/KernelObjects.h"
#include "platform/Platform.h"

namespace platform::audio {
namespace {

// How long the lockstep waits for a feeder before it plays on without it:
// a feeder that hangs must not hang the show.
constexpr auto kFeederPatience = std::chrono::seconds(2);

bool& NoDeviceReported() {
    static bool reported = false;
    return reported;
}

void ReportNoDevice(const char* why) {
    if (NoDeviceReported()) return;
    NoDeviceReported() = true;
    std::fprintf(stderr, "zelplayer: no audio output (%s); playing without sound\n", why);
}

void CloseLocked(DeviceState& device, std::unique_lock<std::mutex>& lock) {
    if (!device.open) return;
    device.open = false;
    if (GetSettings().audio == AudioKind::Sdl) {
        lock.unlock();  // SDL waits for its callback, which takes the lock
        CloseSdlOutput();
        lock.lock();
    }
}

bool OpenLocked(DeviceState& device, const MixFormat& format, std::unique_lock<std::mutex>& lock) {
    const Settings& settings = GetSettings();
    if (settings.audio == AudioKind::None) return false;
    if (settings.audio == AudioKind::Sdl) {
        lock.unlock();
        std::string error;
        bool opened = OpenSdlOutput(format, &error);
        lock.lock();
        if (!opened) {
            ReportNoDevice(error.c_str());
            return false;
        }
    }
    device.format = format;
    device.originMs = timeGetTime();
    device.pulledFrames = 0;
    device.open = true;
    StartCaptureLocked(format);
    return true;
}

void WaitForFeeder(DeviceState& device) {
    auto deadline = std::chrono::steady_clock::now() + kFeederPatience;
    while (std::chrono::steady_clock::now() < deadline) {
        {
            std::lock_guard<std::mutex> lock(device.mutex);
            if (FeederIdleLocked(device)) return;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(20));
    }
}

uint64_t FramesDue(const DeviceState& device) {
    DWORD elapsed = timeGetTime() - device.originMs;
    return uint64_t(elapsed) * device.format.rate / 1000;
}

}  // namespace

DeviceState& Device() {
    static DeviceState* device = new DeviceState;  // the SDL thread may outlive statics
    return *device;
}

bool Acceptable(const MixFormat& format) {
    return format.rate >= kMinRate && format.rate <= kMaxRate && (format.channels == 1 || format.channels == 2);
}

bool EnsureOutput(const MixFormat& format) {
    if (!Acceptable(format)) return false;
    DeviceState& device = Device();
    std::unique_lock<std::mutex> lock(device.mutex);
    if (device.open && device.format == format) return true;
    if (device.stream && device.open) return false;  // a stream plays in the other format
    CloseLocked(device, lock);
    return OpenLocked(device, format, lock);
}

bool OutputOpen() {
    std::lock_guard<std::mutex> lock(Device().mutex);
    return Device().open;
}

MixFormat OutputFormat() {
    std::lock_guard<std::mutex> lock(Device().mutex);
    return Device().format;
}

RendererId AddRenderer(Renderer renderer, void* context, DWORD line) {
    DeviceState& device = Device();
    std::lock_guard<std::mutex> lock(device.mutex);
    RendererId id = device.nextRendererId++;
    device.renderers.push_back(RendererEntry{id, renderer, context, line});
    return id;
}

// Pulls run with the lock held, so holding the lock here means none runs.
void RemoveRenderer(RendererId id) {
    DeviceState& device = Device();
    std::lock_guard<std::mutex> lock(device.mutex);
    std::erase_if(device.renderers, [id](const RendererEntry& e) { return e.id == id; });
}

void PullLocked(DeviceState& device, int16_t* out, size_t frames) {
    const size_t samples = frames * device.format.channels;
    PullWaveLocked(device, out, frames);
    ScaleByLine(out, samples, MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT, device.format.channels);
    for (const RendererEntry& entry : device.renderers) {
        device.scratch.assign(samples, 0);
        entry.renderer(entry.context, device.scratch.data(), frames, device.format);
        ScaleByLine(device.scratch.data(), samples, entry.line, device.format.channels);
        for (size_t i = 0; i < samples; ++i) out[i] = Saturate(int32_t(out[i]) + device.scratch[i]);
    }
    const bool lockstep = GetSettings().audio == AudioKind::Headless;
    CaptureLocked(device.format, out, frames, lockstep ? device.originMs : 0, device.pulledFrames, lockstep);
}

// Ring buffer by ring buffer: a pull never runs past the end of the header
// playing now, so that its feeder refills it before the device goes on.
void AdvanceToClock() {
    if (GetSettings().audio != AudioKind::Headless) return;
    DeviceState& device = Device();
    std::vector<int16_t> piece;
    while (true) {
        WaitForFeeder(device);
        std::lock_guard<std::mutex> lock(device.mutex);
        if (!device.open) return;
        if (int32_t(timeGetTime() - device.originMs) < 0) return;  // the clock was set back
        uint64_t due = FramesDue(device);
        if (due <= device.pulledFrames) return;
        uint64_t frames = due - device.pulledFrames;
        size_t toHeaderEnd = FramesToHeaderEndLocked(device);
        if (toHeaderEnd > 0 && toHeaderEnd < frames) frames = toHeaderEnd;
        piece.assign(size_t(frames) * device.format.channels, 0);
        PullLocked(device, piece.data(), size_t(frames));
        device.pulledFrames += frames;
    }
}

void ShutdownOutput() {
    DeviceState& device = Device();
    std::unique_lock<std::mutex> lock(device.mutex);
    CloseLocked(device, lock);
    FinishCaptureLocked();
    NoDeviceReported() = false;
}

}  // namespace platform::audio

void platform::StartSoundOutput(uint32_t rate, uint16_t channels) {
    audio::MixFormat format{rate, channels};
    {
        std::lock_guard<std::mutex> lock(audio::Device().mutex);
        audio::StartCaptureLocked(format);
    }
    audio::EnsureOutput(format);
}
