// PCM to PCM: sample width, channel count and rate together. The rate is
// changed with libsamplerate's stateful converter, so a sound converted
// piece by piece comes out as if converted whole; each piece's output is
// exactly the size OutputSize promises. The converter holds back a few
// frames of look-ahead until it is told the input has ended: a piece that
// is not the last makes up for them with held frames at its front, and the
// last piece flushes them, trimmed or padded to its size.
#include <samplerate.h>

#include <algorithm>
#include <cstring>
#include <deque>

#include "audio/AcmStreams.h"

namespace platform::audio {
namespace {

float ReadSample(const BYTE* p, int bits) {
    if (bits == 8) return (float(p[0]) - 128.0f) / 128.0f;
    return float(int16_t(uint16_t(p[0] | p[1] << 8))) / 32768.0f;
}

void WriteSample(BYTE* p, int bits, float value) {
    value = std::clamp(value, -1.0f, 1.0f);
    if (bits == 8) {
        p[0] = BYTE(std::clamp(int(value * 128.0f + 128.0f), 0, 255));
        return;
    }
    int16_t s = int16_t(std::clamp(int(value * 32768.0f), -32768, 32767));
    p[0] = BYTE(uint16_t(s));
    p[1] = BYTE(uint16_t(s) >> 8);
}

class PcmConversion : public AcmConversion {
public:
    PcmConversion(const WAVEFORMATEX& source, const WAVEFORMATEX& target) : source_(source), target_(target) {}

    ~PcmConversion() override {
        if (resampler_) src_delete(resampler_);
    }

    DWORD OutputSize(DWORD input) const override {
        uint64_t frames = input / source_.nBlockAlign;
        uint64_t out = (frames * target_.nSamplesPerSec + source_.nSamplesPerSec - 1) / source_.nSamplesPerSec;
        uint64_t bytes = out * target_.nBlockAlign;
        return bytes > 0x7FFFFFFF ? 0 : DWORD(bytes);
    }

    bool Convert(const BYTE* source, DWORD length, BYTE* target, bool start, bool end) override {
        if (start) Restart();
        std::vector<float> frames = Unpack(source, length / source_.nBlockAlign);
        if (!Resample(frames, end)) return false;
        Emit(target, OutputSize(length) / target_.nBlockAlign, end);
        // The converter takes no input after its end: whatever follows
        // (the sound played again) starts afresh.
        if (end) Restart();
        return true;
    }

private:
    bool Resampling() const { return source_.nSamplesPerSec != target_.nSamplesPerSec; }

    void Restart() {
        pending_.clear();
        std::fill(std::begin(held_), std::end(held_), 0.0f);
        if (resampler_) src_reset(resampler_);
    }

    // Source frames as floats in the target's channel count.
    std::vector<float> Unpack(const BYTE* p, size_t frames) const {
        const int inChannels = source_.nChannels, outChannels = target_.nChannels;
        const int bytes = source_.wBitsPerSample / 8;
        std::vector<float> out(frames * outChannels);
        for (size_t f = 0; f < frames; ++f, p += source_.nBlockAlign) {
            float left = ReadSample(p, source_.wBitsPerSample);
            float right = inChannels == 2 ? ReadSample(p + bytes, source_.wBitsPerSample) : left;
            if (outChannels == 1) out[f] = (left + right) * 0.5f;
            else {
                out[2 * f] = left;
                out[2 * f + 1] = right;
            }
        }
        return out;
    }

    bool Resample(const std::vector<float>& frames, bool end) {
        const int channels = target_.nChannels;
        if (!Resampling()) {
            pending_.insert(pending_.end(), frames.begin(), frames.end());
            return true;
        }
        int error = 0;
        if (!resampler_) resampler_ = src_new(SRC_SINC_FASTEST, channels, &error);
        if (!resampler_) return false;
        const double ratio = double(target_.nSamplesPerSec) / double(source_.nSamplesPerSec);
        size_t inFrames = frames.size() / channels, offset = 0;
        std::vector<float> out(size_t(double(inFrames) * ratio) + 256);
        while (true) {
            SRC_DATA data{};
            data.data_in = frames.data() + offset * channels;
            data.input_frames = long(inFrames - offset);
            data.data_out = out.data();
            data.output_frames = long(out.size() / channels);
            data.src_ratio = ratio;
            data.end_of_input = end ? 1 : 0;
            if (src_process(resampler_, &data) != 0) return false;
            pending_.insert(pending_.end(), out.begin(), out.begin() + data.output_frames_gen * channels);
            offset += size_t(data.input_frames_used);
            if (data.output_frames_gen == 0 && data.input_frames_used == 0) break;
            if (offset >= inFrames && !end) break;
        }
        return true;
    }

    // Before the end, what the converter has not produced yet (its delay)
    // is the last frame held ahead of what it has. At the end everything
    // has come out: a sound converted in one piece fits its size exactly,
    // and a shortfall from rounding holds the final frame after it, so
    // nothing moves off its place.
    void Emit(BYTE* target, size_t frames, bool end) {
        const int channels = target_.nChannels, bytes = target_.wBitsPerSample / 8;
        size_t have = pending_.size() / channels;
        size_t missing = frames > have && !end ? frames - have : 0;
        for (size_t f = 0; f < frames; ++f, target += target_.nBlockAlign) {
            for (int c = 0; c < channels; ++c) {
                if (f >= missing && !pending_.empty()) {
                    held_[c] = pending_.front();
                    pending_.pop_front();
                }
                WriteSample(target + c * bytes, target_.wBitsPerSample, held_[c]);
            }
        }
    }

    WAVEFORMATEX source_;
    WAVEFORMATEX target_;
    SRC_STATE* resampler_ = nullptr;
    std::deque<float> pending_;
    float held_[2] = {0.0f, 0.0f};
};

}  // namespace

std::unique_ptr<AcmConversion> MakePcmConversion(const WAVEFORMATEX& source, const WAVEFORMATEX& target) {
    if (!IsPlainPcm(source) || !IsPlainPcm(target)) return nullptr;
    return std::make_unique<PcmConversion>(source, target);
}

}  // namespace platform::audio
