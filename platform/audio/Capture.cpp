/*
 * Builds one continuous recording from the pieces the output device plays and writes it out as a
 * WAV file. Starting fixes the format and the clock time of frame 0; each piece is then appended,
 * after silence up to its place when it has one, and finishing pads to the current time and
 * writes. All of it works on a single process-wide state that has no lock of its own and relies on
 * the device's.
 */
#include "audio/Capture.h"

#include <cstdio>
#include <string>
#include <vector>

#include "audio/DeviceState.h"
#include "platform/Platform.h"

namespace platform::audio {
namespace {

constexpr uint32_t kFallbackRate = 22050;

struct CaptureState {
    bool started = false;
    MixFormat format;
    DWORD startMs = 0;
    std::vector<int16_t> samples;
};

// Allocated once and never freed, so it stays usable while statics are destroyed at exit.
CaptureState& State() {
    static CaptureState* state = new CaptureState;
    return *state;
}

// Needs a format with channels set, which holds once a capture has started.
uint64_t FramesHeld(const CaptureState& c) { return c.samples.size() / c.format.channels; }

// Only ever lengthens: a place already passed leaves the samples as they are.
void PadTo(CaptureState& c, uint64_t frames) {
    if (frames > FramesHeld(c)) c.samples.resize(size_t(frames) * c.format.channels, 0);
}

// The 32-bit subtraction survives the clock's wrap: from 0xFFFFFF00 to 0x100 is 512 ms, or 11289
// frames at 22050 Hz.
uint64_t FramesAt(const CaptureState& c, DWORD ms) { return uint64_t(DWORD(ms - c.startMs)) * c.format.rate / 1000; }

void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

bool WriteWav(const std::string& path, const CaptureState& c) {
    const uint32_t dataBytes = uint32_t(c.samples.size() * 2);
    const uint32_t blockAlign = c.format.channels * 2u;
    std::vector<uint8_t> header;
    header.insert(header.end(), {'R', 'I', 'F', 'F'});
    // The header is 44 bytes, and this size leaves out the first 8.
    PutLe(header, 36 + dataBytes, 4);
    header.insert(header.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutLe(header, 16, 4);
    PutLe(header, WAVE_FORMAT_PCM, 2);
    PutLe(header, c.format.channels, 2);
    PutLe(header, c.format.rate, 4);
    PutLe(header, c.format.rate * blockAlign, 4);
    PutLe(header, blockAlign, 2);
    PutLe(header, 16, 2);
    header.insert(header.end(), {'d', 'a', 't', 'a'});
    PutLe(header, dataBytes, 4);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool ok = std::fwrite(header.data(), 1, header.size(), file) == header.size();
    std::vector<uint8_t> bytes;
    bytes.reserve(dataBytes);
    for (int16_t s : c.samples) PutLe(bytes, uint16_t(s), 2);
    ok = ok && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose comes first so that it runs even after a failed write; it also flushes, so its own
    // failure counts.
    return std::fclose(file) == 0 && ok;
}

}  // namespace

void StartCaptureLocked(const MixFormat& format) {
    CaptureState& c = State();
    // A device reopened in another format lands here, and the first format and start time stay.
    if (c.started) return;
    c.started = true;
    c.format = format;
    if (!Acceptable(format)) {
        c.format.rate = kFallbackRate;
        if (c.format.channels != 1 && c.format.channels != 2) c.format.channels = 2;
    }
    c.startMs = timeGetTime();
    c.samples.clear();
}

void CaptureLocked(const MixFormat& format, const int16_t* samples, size_t frames, DWORD originMs,
                   uint64_t pulledFrames, bool placed) {
    CaptureState& c = State();
    if (!c.started) return;
    if (placed) {
        // pulledFrames counts at the device's rate, so it is rescaled to the capture's. A device
        // opened 1000 ms after the start, with 22050 frames pulled, both at 44100 Hz, places the
        // piece at 44100 + 22050 = 66150.
        uint64_t at = FramesAt(c, originMs) + pulledFrames * c.format.rate / format.rate;
        PadTo(c, at);
    }
    // A piece in another format adds nothing; a later PadTo fills its time with zeros.
    if (format == c.format) c.samples.insert(c.samples.end(), samples, samples + frames * format.channels);
}

void FinishCaptureLocked() {
    CaptureState& c = State();
    if (!c.started) return;
    PadTo(c, FramesAt(c, timeGetTime()));
    c.started = false;
    const std::string& path = GetSettings().wavFile;
    // Without a path no file is written, but the samples are still kept for reading.
    if (!path.empty() && !WriteWav(path, c))
        std::fprintf(stderr, "zelplayer: ZEL_WAV: cannot write \"%s\"\n", path.c_str());
}

}  // namespace platform::audio

const std::vector<int16_t>& platform::test::CapturedSamples() { return audio::State().samples; }

// Takes the device lock itself, so the caller must not hold it. The rate is 0 when no capture runs
// and none left samples.
void platform::test::CaptureFormat(uint32_t* rate, uint16_t* channels) {
    std::lock_guard<std::mutex> lock(audio::Device().mutex);
    const audio::CaptureState& c = audio::State();
    *rate = c.started || !c.samples.empty() ? c.format.rate : 0;
    *channels = c.format.channels;
}
