// The MIDI stream's player: a queue of stream headers whose events are
// handed to the synthesiser at their sample positions, inside the output
// device's pull. The render of a pull is split at every event, so an event
// sounds at its own sample whatever the size of the pull. A header is done
// (MHDR_DONE, with its MOM_DONE) once its last event has been handed over.
// While the stream is paused or has nothing queued, time stands still for
// the events; the synthesiser still renders, so released notes ring out.
//
// Thread-safe: the main thread queues and controls, the device's thread
// renders.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "midi/MidiClock.h"
#include "midi/MidiSynth.h"
#include "platform/MMSystem.h"

namespace platform::midi {

class MidiStreamEngine {
public:
    // Called with the engine's lock held, from either thread: it may only
    // post (MOM_DONE and MOM_POSITIONCB, with the header).
    using Notify = std::function<void(UINT message, MIDIHDR* header)>;

    // The synthesiser is made by `factory` at `rate`, and again whenever a
    // pull comes at another rate.
    MidiStreamEngine(MidiSynthFactory factory, uint32_t rate, Notify notify);

    // False when no synthesiser could be made.
    bool HasSynth() const;

    void SetTimeDivision(uint32_t division);
    uint32_t GetTimeDivision() const;
    void SetTempo(uint32_t tempo);
    uint32_t GetTempo() const;

    // The header must be prepared and not queued; it is marked queued.
    MMRESULT Queue(MIDIHDR* header);
    void Restart();
    void Pause();
    // All notes off; every queued header done, in order; position 0; paused.
    void Stop();
    bool HasQueued() const;
    // Samples of stream time played since the stream started (or stopped).
    uint64_t GetPosition() const;

    // Writes `frames` frames of `channels` channels at `rate` into `out`.
    void Render(int16_t* out, size_t frames, uint16_t channels, uint32_t rate);

private:
    // Hands over every event due at the current position; the next one's
    // position is then known (or nothing is queued).
    void DispatchDue();
    bool ArmNextEvent();
    void Dispatch(DWORD event);
    void CompleteFront();
    void RenderSynth(int16_t* out, size_t frames, uint16_t channels);
    void EnsureRate(uint32_t rate);

    mutable std::mutex m_mutex;
    MidiSynthFactory m_factory;
    std::unique_ptr<MidiSynth> m_synth;
    Notify m_notify;
    MidiClock m_clock;
    std::deque<MIDIHDR*> m_queue;
    DWORD m_offset = 0;        // of the front header's next event
    DWORD m_runningStatus = 0;
    bool m_running = false;
    uint64_t m_position = 0;   // samples of stream time
    bool m_armed = false;      // the front event's position is known
    uint64_t m_dueAt = 0;
    std::vector<int16_t> m_scratch;
};

}  // namespace platform::midi
