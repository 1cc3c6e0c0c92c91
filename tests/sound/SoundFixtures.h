// Sounds made at test time and a headless sound rig: the audio output in
// lockstep with the virtual clock, the capture read back as samples.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../platform/ScopedSettings.h"
#include "foundation/TQApp.h"
#include "foundation/TQUpdateTargetList.h"
#include "platform/MMSystem.h"
#include "platform/Platform.h"

namespace sound_test {

inline void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

inline WAVEFORMATEX Pcm(uint32_t rate, uint16_t channels, uint16_t bits = 16) {
    WAVEFORMATEX f{};
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = channels;
    f.nSamplesPerSec = rate;
    f.wBitsPerSample = bits;
    f.nBlockAlign = uint16_t(channels * bits / 8);
    f.nAvgBytesPerSec = rate * f.nBlockAlign;
    return f;
}

// A RIFF wave file: the format's first 16 bytes (plus `extra` after a
// cbSize for other tags), then the data.
inline std::vector<uint8_t> WaveFile(const WAVEFORMATEX& f, const std::vector<uint8_t>& data,
                                     const std::vector<uint8_t>& extra = {}) {
    std::vector<uint8_t> fmt;
    PutLe(fmt, f.wFormatTag, 2);
    PutLe(fmt, f.nChannels, 2);
    PutLe(fmt, f.nSamplesPerSec, 4);
    PutLe(fmt, f.nAvgBytesPerSec, 4);
    PutLe(fmt, f.nBlockAlign, 2);
    PutLe(fmt, f.wBitsPerSample, 2);
    if (f.wFormatTag != WAVE_FORMAT_PCM || !extra.empty()) {
        PutLe(fmt, uint32_t(extra.size()), 2);
        fmt.insert(fmt.end(), extra.begin(), extra.end());
    }
    std::vector<uint8_t> file = {'R', 'I', 'F', 'F'};
    PutLe(file, uint32_t(4 + 8 + fmt.size() + 8 + data.size()), 4);
    file.insert(file.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutLe(file, uint32_t(fmt.size()), 4);
    file.insert(file.end(), fmt.begin(), fmt.end());
    file.insert(file.end(), {'d', 'a', 't', 'a'});
    PutLe(file, uint32_t(data.size()), 4);
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

// `ms` of one constant 16-bit value on every channel: where it plays in a
// mix is plain to see.
inline std::vector<uint8_t> Level(uint32_t rate, uint16_t channels, uint32_t ms, int16_t value) {
    std::vector<uint8_t> data;
    size_t samples = size_t(rate) * ms / 1000 * channels;
    for (size_t i = 0; i < samples; ++i) PutLe(data, uint16_t(value), 2);
    return data;
}

inline std::vector<uint8_t> LevelWave(uint32_t rate, uint16_t channels, uint32_t ms, int16_t value) {
    return WaveFile(Pcm(rate, channels), Level(rate, channels, ms, value));
}

class SoundApp : public TQApp {
public:
    SoundApp() { TQRegisterApp(this); }
    ~SoundApp() override { TQRegisterApp(nullptr); }
    HINSTANCE GetInstance() override { return nullptr; }
    TQUpdateTargetList* GetUpdateTargets() override { return &targets; }
    TQSoundObserver* GetSoundObserver() override { return nullptr; }
    TQUpdateTargetList targets;
};

inline void PumpMessages() {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
}

// Moves the virtual clock on in steps of at most `step` ms, the output
// device keeping in step, and dispatches the channels' messages after each.
inline void Advance(uint32_t ms, uint32_t step = 20) {
    for (uint32_t done = 0; done < ms;) {
        uint32_t now = std::min(step, ms - done);
        platform::test::SetTime(timeGetTime() + now);
        PumpMessages();
        done += now;
    }
}

// The captured samples of channel `channel` (interleaved with `channels`).
inline std::vector<int16_t> Channel(const std::vector<int16_t>& samples, int channels, int channel) {
    std::vector<int16_t> out;
    for (size_t i = size_t(channel); i < samples.size(); i += size_t(channels)) out.push_back(samples[i]);
    return out;
}

// Index of the first sample that is not 0, or -1.
inline long FirstSound(const std::vector<int16_t>& samples, size_t from = 0) {
    for (size_t i = from; i < samples.size(); ++i)
        if (samples[i] != 0) return long(i);
    return -1;
}

inline long LastSound(const std::vector<int16_t>& samples) {
    for (size_t i = samples.size(); i-- > 0;)
        if (samples[i] != 0) return long(i);
    return -1;
}

// A test with the headless audio output on the 40 ms step clock.
class SoundTest : public ::testing::Test {
protected:
    ScopedSettings settings_{{"ZEL_CLOCK", "step:40"}};
    SoundApp app_;

    void TearDown() override { PumpMessages(); }
    static const std::vector<int16_t>& Captured() { return platform::test::CapturedSamples(); }
};

}  // namespace sound_test
