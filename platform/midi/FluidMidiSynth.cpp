/*
 * Plays short MIDI messages through FluidSynth and renders its sound as interleaved stereo. The
 * factory at the end checks its arguments, routes the library's log, then builds settings,
 * synthesiser and soundfont in that order, undoing the earlier steps when a later one fails. The
 * object it returns owns both library handles and passes each call straight on. It takes no lock
 * itself and the library's own is switched off, so callers must not overlap their calls.
 */
#include "midi/FluidMidiSynth.h"

#include <fluidsynth.h>

#include <algorithm>
#include <mutex>
#include <string>

#include "platform/Platform.h"

namespace platform::midi {
namespace {

const char* LevelName(int level) {
    switch (level) {
        case FLUID_PANIC: return "panic";
        case FLUID_ERR: return "error";
        case FLUID_WARN: return "warning";
        case FLUID_INFO: return "info";
        default: return "debug";
    }
}

// Silent unless debugging is on; the setting is read at every message, not when the log is routed.
void Log(int level, const char* message, void* /*data*/) {
    if (!GetSettings().debug || !message) return;
    OutputDebugString((std::string("MIDI synthesiser ") + LevelName(level) + ": " + message).c_str());
}

// The library's log is process-wide; it is pointed at ours once.
void RouteLog() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, Log, nullptr);
    });
}

// The minimum is taken while the value is still unsigned. A data byte of 144 becomes 127, so the
// library gets values from 0 to 127.
int Clamp7(uint32_t value) { return int(std::min<uint32_t>(value, 127)); }

class FluidMidiSynth : public MidiSynth {
public:
    FluidMidiSynth(fluid_settings_t* settings, fluid_synth_t* synth, uint32_t rate)
        : m_settings(settings), m_synth(synth), m_rate(rate) {}
    // The synthesiser goes first because it still refers to the settings.
    ~FluidMidiSynth() override {
        delete_fluid_synth(m_synth);
        delete_fluid_settings(m_settings);
    }

    uint32_t GetRate() const override { return m_rate; }
    void Reset() override { fluid_synth_system_reset(m_synth); }
    void AllNotesOff() override { fluid_synth_all_notes_off(m_synth, -1); }

    void Send(uint32_t message) override {
        int channel = int(message & 0x0F);
        uint32_t data1 = (message >> 8) & 0xFF;
        uint32_t data2 = (message >> 16) & 0xFF;
        switch (message & 0xF0) {
            case 0x80: fluid_synth_noteoff(m_synth, channel, Clamp7(data1)); break;
            case 0x90: fluid_synth_noteon(m_synth, channel, Clamp7(data1), Clamp7(data2)); break;
            case 0xA0: fluid_synth_key_pressure(m_synth, channel, Clamp7(data1), Clamp7(data2)); break;
            case 0xB0: fluid_synth_cc(m_synth, channel, Clamp7(data1), Clamp7(data2)); break;
            case 0xC0: fluid_synth_program_change(m_synth, channel, Clamp7(data1)); break;
            case 0xD0: fluid_synth_channel_pressure(m_synth, channel, Clamp7(data1)); break;
            // Two 7-bit halves make a 14-bit bend, low half first: data bytes 0 and 64 give 64 <<
            // 7 = 8192, the centre.
            case 0xE0: fluid_synth_pitch_bend(m_synth, channel, Clamp7(data1) | Clamp7(data2) << 7); break;
            default: break;
        }
    }

    void Render(int16_t* stereo, size_t frames) override {
        while (frames > 0) {
            // The library counts frames in an int, so a large size_t request is cut into pieces
            // that fit.
            int piece = int(std::min<size_t>(frames, 4096));
            // Left and right share one buffer: they start at samples 0 and 1 and both step by 2,
            // which interleaves them.
            fluid_synth_write_s16(m_synth, piece, stereo, 0, 2, stereo, 1, 2);
            stereo += 2 * size_t(piece);
            frames -= size_t(piece);
        }
    }

private:
    fluid_settings_t* m_settings;
    fluid_synth_t* m_synth;
    uint32_t m_rate;
};

}  // namespace

std::unique_ptr<MidiSynth> CreateFluidMidiSynth(uint32_t rate, const std::string& soundFont) {
    if (rate < kMinSynthRate || rate > kMaxSynthRate || soundFont.empty()) return nullptr;
    RouteLog();
    fluid_settings_t* settings = new_fluid_settings();
    if (!settings) return nullptr;
    // The rate is fixed when the synthesiser is made: it is set first.
    fluid_settings_setnum(settings, "synth.sample-rate", double(rate));
    // Our own lock serialises every call.
    fluid_settings_setint(settings, "synth.threadsafe-api", 0);
    fluid_synth_t* synth = new_fluid_synth(settings);
    if (!synth) {
        delete_fluid_settings(settings);
        return nullptr;
    }
    // The last argument makes the channels pick their presets again, now from this font.
    if (fluid_synth_sfload(synth, soundFont.c_str(), 1) == FLUID_FAILED) {
        OutputDebugString(("MIDI: the soundfont " + soundFont + " does not load").c_str());
        delete_fluid_synth(synth);
        delete_fluid_settings(settings);
        return nullptr;
    }
    return std::make_unique<FluidMidiSynth>(settings, synth, rate);
}

}  // namespace platform::midi
