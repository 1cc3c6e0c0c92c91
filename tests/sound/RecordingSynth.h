// A synthesiser that writes down what it is told and when: each message
// with the frame it arrived at. Its sound is a constant per channel, so
// that the render's layout can be checked too.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "midi/MidiSynth.h"

namespace midi_test {

struct Heard {
    uint64_t frame;
    uint32_t message;  // 0xFFFFFFFF: all notes off; 0xFFFFFFFE: reset
};

struct SynthLog {
    std::vector<Heard> heard;
    uint64_t framesRendered = 0;
    std::vector<uint32_t> rates;  // of every synthesiser made
};

class RecordingSynth : public platform::midi::MidiSynth {
public:
    static constexpr uint32_t kAllNotesOff = 0xFFFFFFFF;
    static constexpr uint32_t kReset = 0xFFFFFFFE;
    static constexpr int16_t kLeft = 1000;
    static constexpr int16_t kRight = -301;

    RecordingSynth(std::shared_ptr<SynthLog> log, uint32_t rate) : m_log(std::move(log)), m_rate(rate) {
        m_log->rates.push_back(rate);
    }

    uint32_t GetRate() const override { return m_rate; }
    void Reset() override { m_log->heard.push_back({m_log->framesRendered, kReset}); }
    void Send(uint32_t message) override { m_log->heard.push_back({m_log->framesRendered, message}); }
    void AllNotesOff() override { m_log->heard.push_back({m_log->framesRendered, kAllNotesOff}); }
    void Render(int16_t* stereo, size_t frames) override {
        for (size_t i = 0; i < frames; ++i) {
            stereo[2 * i] = kLeft;
            stereo[2 * i + 1] = kRight;
        }
        m_log->framesRendered += frames;
    }

    static platform::midi::MidiSynthFactory Factory(std::shared_ptr<SynthLog> log) {
        return [log](uint32_t rate) { return std::make_unique<RecordingSynth>(log, rate); };
    }

private:
    std::shared_ptr<SynthLog> m_log;
    uint32_t m_rate;
};

}  // namespace midi_test
