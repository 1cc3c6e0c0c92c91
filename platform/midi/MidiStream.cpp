// The MIDI output functions: one device (the MIDI mapper) with one stream
// at a time, played by a MidiStreamEngine on a FluidSynth synthesiser whose
// sound the audio output device mixes in through the synthesizer line.
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include "midi/FluidMidiSynth.h"
#include "midi/MidiStream.h"
#include "midi/MidiStreamEngine.h"
#include "audio/OutputDevice.h"
#include "midi/SoundFont.h"
#include "platform/MMSystem.h"
#include "platform/Platform.h"

namespace platform::midi {
namespace {

using audio::AddRenderer;
using audio::MixFormat;
using audio::OutputFormat;
using audio::OutputOpen;
using audio::RemoveRenderer;
using audio::RendererId;

// CheckOpen and midiStreamOpen both read the callback kind through this mask, so other flag bits
// do not affect them.
constexpr DWORD kCallbackTypeMask = 0x00070000;

// The address of this object is the handle the caller holds. The output device holds the engine's
// address as its render context, so the renderer has to be removed before the object is deleted.
struct Stream {
    std::string soundFont;
    HWND window = nullptr;
    std::unique_ptr<MidiStreamEngine> engine;
    RendererId renderer = 0;
};

// Opened and closed on the main thread; the device's thread only sees the
// engine, through its renderer.
std::mutex g_streamMutex;
// Owns the open stream, or is null when there is none. midiStreamOpen releases its unique_ptr into
// it and midiStreamClose deletes it.
Stream* g_stream = nullptr;
MidiSynthFactory g_testFactory;

// The engine keeps the factory and calls it again when the output rate changes, so the lambda
// carries its own copy of the path.
MidiSynthFactory FactoryFor(const std::string& soundFont) {
    std::lock_guard<std::mutex> lock(g_streamMutex);
    if (g_testFactory) return g_testFactory;
    return [soundFont](uint32_t rate) { return CreateFluidMidiSynth(rate, soundFont); };
}

HMIDISTRM HandleOf(Stream* stream) { return reinterpret_cast<HMIDISTRM>(stream); }

// The handle is only compared with the open stream's address and never followed, so a closed or
// made-up handle gives null. The lock covers the comparison, not the caller's later use of the
// pointer; that relies on closing happening on the same thread.
Stream* Find(HMIDISTRM handle) {
    std::lock_guard<std::mutex> lock(g_streamMutex);
    return handle && reinterpret_cast<Stream*>(handle) == g_stream ? g_stream : nullptr;
}

// The midiOut functions take the stream's handle under another type; the value is the same.
Stream* Find(HMIDIOUT handle) { return Find(reinterpret_cast<HMIDISTRM>(handle)); }

bool SynthRate(uint32_t rate) { return rate >= kMinSynthRate && rate <= kMaxSynthRate; }

// The format comes with each pull, which is how the engine learns of a new output rate.
void RenderStream(void* context, int16_t* out, size_t frames, const MixFormat& format) {
    static_cast<MidiStreamEngine*>(context)->Render(out, frames, format.channels, format.rate);
}

// The pointers are checked before deviceId is read. Device 0 and the mapper lead to the same
// synthesiser. Function, event and thread callbacks are refused as flags, since only window
// messages are delivered.
MMRESULT CheckOpen(HMIDISTRM* handle, UINT* deviceId, DWORD streams, DWORD flags) {
    if (!handle || !deviceId || streams != 1) return MMSYSERR_INVALPARAM;
    if (*deviceId != MIDI_MAPPER && *deviceId != 0) return MMSYSERR_BADDEVICEID;
    DWORD callbackType = flags & kCallbackTypeMask;
    if (callbackType != CALLBACK_NULL && callbackType != CALLBACK_WINDOW) return MMSYSERR_INVALFLAG;
    return MMSYSERR_NOERROR;
}

// The engine calls this with its lock held, which works because PostMessage queues the message and
// does not wait for the window to handle it. Without a callback window nothing is sent.
void Post(HWND window, HMIDISTRM handle, UINT message, MIDIHDR* header) {
    if (window) PostMessage(window, message, WPARAM(handle), LPARAM(header));
}

}  // namespace

void SetSynthFactoryForTests(MidiSynthFactory factory) {
    std::lock_guard<std::mutex> lock(g_streamMutex);
    g_testFactory = std::move(factory);
}

}  // namespace platform::midi

using namespace platform::midi;
using platform::audio::AddRenderer;
using platform::audio::OutputFormat;
using platform::audio::OutputOpen;
using platform::audio::RemoveRenderer;

// The count is 0 or 1. Before the output is open its rate is unknown, so the soundfont alone
// decides; once it is open, a rate the synthesiser cannot run at hides the device.
UINT midiOutGetNumDevs() {
    if (platform::GetSettings().audio == platform::AudioKind::None) return 0;
    if (OutputOpen() && !SynthRate(OutputFormat().rate)) return 0;
    return FindSoundFont().empty() ? 0 : 1;
}

MMRESULT midiOutGetDevCaps(UINT deviceId, MIDIOUTCAPS* caps, UINT size) {
    if (!caps || size < sizeof(MIDIOUTCAPS)) return MMSYSERR_INVALPARAM;
    if (deviceId != MIDI_MAPPER && deviceId != 0) return MMSYSERR_BADDEVICEID;
    if (midiOutGetNumDevs() == 0) return MMSYSERR_NODRIVER;
    std::memset(caps, 0, sizeof *caps);
    caps->vDriverVersion = 0x0100;
    // The structure was zeroed above, so copying at most MAXPNAMELEN - 1 characters leaves a
    // terminating zero.
    std::strncpy(caps->szPname, deviceId == MIDI_MAPPER ? "MIDI mapper" : "Software synthesiser", MAXPNAMELEN - 1);
    caps->wTechnology = deviceId == MIDI_MAPPER ? MOD_MAPPER : MOD_SWSYNTH;
    caps->wVoices = 256;
    caps->wNotes = 256;
    caps->wChannelMask = 0xFFFF;
    caps->dwSupport = MIDICAPS_VOLUME | MIDICAPS_LRVOLUME | MIDICAPS_STREAM;
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutPrepareHeader(HMIDIOUT handle, MIDIHDR* header, UINT size) {
    if (!Find(handle)) return MMSYSERR_INVALHANDLE;
    if (!header || size < sizeof(MIDIHDR) || !header->lpData) return MMSYSERR_INVALPARAM;
    header->dwFlags |= MHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutUnprepareHeader(HMIDIOUT handle, MIDIHDR* header, UINT size) {
    Stream* stream = Find(handle);
    if (!stream) return MMSYSERR_INVALHANDLE;
    if (!header || size < sizeof(MIDIHDR)) return MMSYSERR_INVALPARAM;
    // The device's thread clears this flag when the header is finished, hence the atomic read.
    // While it is set, the engine still holds the pointer and the caller must keep the memory.
    if (std::atomic_ref<DWORD>(header->dwFlags).load() & MHDR_INQUEUE) return MIDIERR_STILLPLAYING;
    header->dwFlags &= ~MHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

MMRESULT midiStreamOpen(HMIDISTRM* handle, UINT* deviceId, DWORD streams, uintptr_t callback, uintptr_t /*instance*/,
                        DWORD flags) {
    // MMSYSERR_NOERROR is 0, so the branch is taken for errors only.
    if (MMRESULT check = CheckOpen(handle, deviceId, streams, flags)) return check;
    *handle = nullptr;
    if (midiOutGetNumDevs() == 0 || !OutputOpen()) return MMSYSERR_NODRIVER;
    {
        std::lock_guard<std::mutex> lock(g_streamMutex);
        if (g_stream) return MMSYSERR_ALLOCATED;
    }
    auto stream = std::make_unique<Stream>();
    stream->soundFont = FindSoundFont();
    if ((flags & kCallbackTypeMask) == CALLBACK_WINDOW) stream->window = reinterpret_cast<HWND>(callback);
    HWND window = stream->window;
    // The handle is needed by the callback before the stream is published. It stays valid because
    // release() hands over the same object without moving it.
    HMIDISTRM self = HandleOf(stream.get());
    std::string soundFont = stream->soundFont;
    stream->engine = std::make_unique<MidiStreamEngine>(FactoryFor(soundFont), OutputFormat().rate,
        [window, self](UINT message, MIDIHDR* header) { Post(window, self, message, header); });
    // Returning here frees the stream through its unique_ptr. No renderer is registered yet, so
    // nothing else points at the engine.
    if (!stream->engine->HasSynth()) return MIDIERR_NODEVICE;
    // Pulls can reach the engine from here on. It starts paused, so no queued event plays until
    // midiStreamRestart.
    stream->renderer = AddRenderer(RenderStream, stream->engine.get(), MIXERLINE_COMPONENTTYPE_SRC_SYNTHESIZER);
    {
        std::lock_guard<std::mutex> lock(g_streamMutex);
        g_stream = stream.release();
    }
    *handle = self;
    Post(window, self, MOM_OPEN, nullptr);
    return MMSYSERR_NOERROR;
}

MMRESULT midiStreamClose(HMIDISTRM handle) {
    Stream* stream = Find(handle);
    if (!stream) return MMSYSERR_INVALHANDLE;
    // A stream with queued headers does not close. midiStreamStop finishes them all, after which
    // closing can succeed.
    if (stream->engine->HasQueued()) return MIDIERR_STILLPLAYING;
    RemoveRenderer(stream->renderer);  // returns once no pull uses the engine
    {
        std::lock_guard<std::mutex> lock(g_streamMutex);
        g_stream = nullptr;
    }
    // The window is read before the delete; the handle travels in the message as a plain value.
    Post(stream->window, handle, MOM_CLOSE, nullptr);
    delete stream;
    return MMSYSERR_NOERROR;
}

MMRESULT midiStreamProperty(HMIDISTRM handle, BYTE* data, DWORD property) {
    Stream* stream = Find(handle);
    if (!stream) return MMSYSERR_INVALHANDLE;
    bool set = property & MIDIPROP_SET;
    bool get = property & MIDIPROP_GET;
    DWORD which = property & ~(MIDIPROP_SET | MIDIPROP_GET);
    // Equal flags mean that both or neither of set and get were asked for; exactly one is
    // required.
    if (!data || set == get || (which != MIDIPROP_TIMEDIV && which != MIDIPROP_TEMPO)) return MMSYSERR_INVALPARAM;
    // Both property structures are a size and one value.
    MIDIPROPTIMEDIV value;
    // The caller's bytes may lie at any alignment, so they are copied rather than cast. The time
    // division structure serves for both properties, and dwTimeDiv holds the tempo when that is
    // the one meant.
    std::memcpy(&value, data, sizeof value);
    if (value.cbStruct < sizeof value) return MMSYSERR_INVALPARAM;
    MidiStreamEngine& engine = *stream->engine;
    if (set) {
        // SMPTE divisions (the top bit of the low word) and 0 are refused.
        if (which == MIDIPROP_TIMEDIV && (value.dwTimeDiv == 0 || value.dwTimeDiv > 0x7FFF)) return MMSYSERR_INVALPARAM;
        // MidiClock ignores a tempo of 0, so without this check the call would report success and
        // change nothing.
        if (which == MIDIPROP_TEMPO && value.dwTimeDiv == 0) return MMSYSERR_INVALPARAM;
        if (which == MIDIPROP_TIMEDIV) engine.SetTimeDivision(value.dwTimeDiv);
        else engine.SetTempo(value.dwTimeDiv);
        return MMSYSERR_NOERROR;
    }
    value.dwTimeDiv = which == MIDIPROP_TIMEDIV ? engine.GetTimeDivision() : engine.GetTempo();
    std::memcpy(data, &value, sizeof value);
    return MMSYSERR_NOERROR;
}

MMRESULT midiStreamOut(HMIDISTRM handle, MIDIHDR* header, UINT size) {
    Stream* stream = Find(handle);
    if (!stream) return MMSYSERR_INVALHANDLE;
    if (!header || size < sizeof(MIDIHDR)) return MMSYSERR_INVALPARAM;
    // The engine keeps the pointer, not a copy: header and data must stay in place until MHDR_DONE
    // is set.
    return stream->engine->Queue(header);
}

MMRESULT midiStreamRestart(HMIDISTRM handle) {
    Stream* stream = Find(handle);
    if (!stream) return MMSYSERR_INVALHANDLE;
    stream->engine->Restart();
    return MMSYSERR_NOERROR;
}

MMRESULT midiStreamPause(HMIDISTRM handle) {
    Stream* stream = Find(handle);
    if (!stream) return MMSYSERR_INVALHANDLE;
    // Queue and position are kept, so a later restart carries on from the same sample.
    stream->engine->Pause();
    return MMSYSERR_NOERROR;
}

MMRESULT midiStreamStop(HMIDISTRM handle) {
    Stream* stream = Find(handle);
    if (!stream) return MMSYSERR_INVALHANDLE;
    // The MOM_DONE messages of all queued headers are posted before this returns.
    stream->engine->Stop();
    return MMSYSERR_NOERROR;
}
