/*
 * Plays queued stream headers in step with the samples it renders. Each pull alternates between
 * handing over the events that are due and rendering up to the next one, with the clock turning an
 * event's delta into a sample position. Finished headers leave the queue with their flags changed
 * and a notification sent. One mutex guards the queue, the clock, the position and the
 * synthesiser, and the private methods expect it to be held already.
 */
#include "midi/MidiStreamEngine.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace platform::midi {
namespace {

constexpr size_t kScratchFrames = 1024;

// Copied byte by byte because lpData need not be aligned for a DWORD.
DWORD ReadDword(const MIDIHDR* header, DWORD offset) {
    DWORD value;
    std::memcpy(&value, header->lpData + offset, sizeof value);
    return value;
}

// The player reads the flags of queued headers on its own thread.
void SetFlags(MIDIHDR* header, DWORD flags) { std::atomic_ref<DWORD>(header->dwFlags).store(flags); }
DWORD GetFlags(MIDIHDR* header) { return std::atomic_ref<DWORD>(header->dwFlags).load(); }

// The bytes of the event at `offset`, or 0 when it does not fit the data.
DWORD EventBytes(const MIDIHDR* header, DWORD offset) {
    DWORD recorded = header->dwBytesRecorded;
    // The size is tested first, so the subtraction cannot wrap below zero.
    if (recorded < kMidiShortEventBytes || offset > recorded - kMidiShortEventBytes) return 0;
    DWORD event = ReadDword(header, offset + 8);
    if (!(event & MEVT_F_LONG)) return kMidiShortEventBytes;
    // Long data is padded to a multiple of 4: a length of 5 takes 8 bytes after the fixed part.
    uint64_t bytes = kMidiShortEventBytes + ((uint64_t(MEVT_EVENTPARM(event)) + 3) & ~uint64_t(3));
    return bytes <= recorded - offset ? DWORD(bytes) : 0;
}

}  // namespace

MidiStreamEngine::MidiStreamEngine(MidiSynthFactory factory, uint32_t rate, Notify notify)
    : m_factory(std::move(factory)), m_notify(std::move(notify)) {
    m_scratch.resize(2 * kScratchFrames);
    EnsureRate(rate);
}

bool MidiStreamEngine::HasSynth() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_synth != nullptr;
}

void MidiStreamEngine::SetTimeDivision(uint32_t division) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_clock.SetDivision(division);
}

uint32_t MidiStreamEngine::GetTimeDivision() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_clock.GetDivision();
}

void MidiStreamEngine::SetTempo(uint32_t tempo) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_clock.SetTempo(tempo);
}

uint32_t MidiStreamEngine::GetTempo() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_clock.GetTempo();
}

MMRESULT MidiStreamEngine::Queue(MIDIHDR* header) {
    std::lock_guard<std::mutex> lock(m_mutex);
    DWORD flags = GetFlags(header);
    if (!(flags & MHDR_PREPARED)) return MIDIERR_UNPREPARED;
    if (flags & MHDR_INQUEUE) return MIDIERR_STILLPLAYING;
    // An empty header is accepted, even without data; it is completed as soon as its turn comes.
    if (header->dwBytesRecorded > header->dwBufferLength || (header->dwBytesRecorded && !header->lpData))
        return MMSYSERR_INVALPARAM;
    SetFlags(header, (flags & ~MHDR_DONE) | MHDR_INQUEUE | MHDR_ISSTRM);
    m_queue.push_back(header);
    return MMSYSERR_NOERROR;
}

void MidiStreamEngine::Restart() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_running = true;
}

void MidiStreamEngine::Pause() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_running = false;
}

void MidiStreamEngine::Stop() {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Notes are released first, since dropping the queue may drop the note-offs that would have
    // ended them.
    if (m_synth) m_synth->AllNotesOff();
    while (!m_queue.empty()) CompleteFront();
    m_running = false;
    m_position = 0;
    m_armed = false;
    m_runningStatus = 0;
}

bool MidiStreamEngine::HasQueued() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return !m_queue.empty();
}

uint64_t MidiStreamEngine::GetPosition() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_position;
}

void MidiStreamEngine::CompleteFront() {
    MIDIHDR* header = m_queue.front();
    m_queue.pop_front();
    m_offset = 0;
    m_armed = false;
    // The flags change before the notification, so whoever receives MOM_DONE already finds the
    // header done and free to unprepare.
    SetFlags(header, (GetFlags(header) & ~MHDR_INQUEUE) | MHDR_DONE);
    if (m_notify) m_notify(MOM_DONE, header);
}

// A header with no event left is done at once; the next one's first event
// is then timed from the current position.
bool MidiStreamEngine::ArmNextEvent() {
    MIDIHDR* header = m_queue.front();
    if (EventBytes(header, m_offset) == 0) {
        CompleteFront();
        return false;
    }
    // Advance also moves the clock's carried remainder, so it must run once per event; m_armed
    // prevents a second call when a pull ends before the event is due.
    m_dueAt = m_position + m_clock.Advance(ReadDword(header, m_offset));
    m_armed = true;
    return true;
}

void MidiStreamEngine::Dispatch(DWORD event) {
    if (event & MEVT_F_LONG) return;  // long events (system exclusive) are not played
    switch (MEVT_EVENTTYPE(event)) {
        case MEVT_SHORTMSG: {
            DWORD message = MEVT_EVENTPARM(event);
            // A message without a status byte reuses the last one: after 0x90, the message 0x403C
            // becomes 0x403C90. With no earlier status it is dropped.
            if (message & 0x80) m_runningStatus = message & 0xFF;
            else if (m_runningStatus) message = m_runningStatus | (message & 0xFFFF) << 8;
            else break;
            if (m_synth && (message & 0xFF) < 0xF0) m_synth->Send(message);
            break;
        }
        // The next event is armed after this, so its delta is already measured at the new tempo.
        case MEVT_TEMPO: m_clock.SetTempo(MEVT_EVENTPARM(event)); break;
        default: break;  // MEVT_NOP and anything unknown
    }
}

void MidiStreamEngine::DispatchDue() {
    while (!m_queue.empty()) {
        if (!m_armed && !ArmNextEvent()) continue;
        // The event stays armed for a later piece or pull.
        if (m_dueAt > m_position) return;
        MIDIHDR* header = m_queue.front();
        DWORD bytes = EventBytes(header, m_offset);
        DWORD event = ReadDword(header, m_offset + 8);
        // Set before the callback, so its receiver can tell which event it is about.
        header->dwOffset = m_offset;
        m_offset += bytes;
        m_armed = false;
        Dispatch(event);
        if ((event & MEVT_F_CALLBACK) && m_notify) m_notify(MOM_POSITIONCB, header);
        // Checked right after the last event, so the header is done now and not when the following
        // one falls due.
        if (EventBytes(header, m_offset) == 0) CompleteFront();
    }
}

void MidiStreamEngine::RenderSynth(int16_t* out, size_t frames, uint16_t channels) {
    if (!m_synth) return;  // the output already holds silence
    if (channels == 2) {
        m_synth->Render(out, frames);
        return;
    }
    while (frames > 0) {
        size_t piece = std::min(frames, kScratchFrames);
        m_synth->Render(m_scratch.data(), piece);
        for (size_t i = 0; i < piece; ++i) {
            // The sum is made in int: 30000 + 30000 would overflow 16 bits, but halves back to
            // 30000.
            int sum = m_scratch[2 * i] + m_scratch[2 * i + 1];
            out[i] = int16_t(sum >> 1);
        }
        out += piece;
        frames -= piece;
    }
}

void MidiStreamEngine::EnsureRate(uint32_t rate) {
    // With no synthesiser the test fails, so the factory is tried again at the next pull.
    if (m_synth && m_synth->GetRate() == rate) return;
    m_synth = m_factory ? m_factory(rate) : nullptr;
    m_clock.SetRate(rate);
}

void MidiStreamEngine::Render(int16_t* out, size_t frames, uint16_t channels, uint32_t rate) {
    std::lock_guard<std::mutex> lock(m_mutex);
    EnsureRate(rate);
    size_t done = 0;
    while (done < frames) {
        if (m_running) DispatchDue();
        size_t piece = frames - done;
        // With 512 frames asked for and an event due 100 samples on, this renders 100, then
        // dispatches, then renders the rest. DispatchDue leaves an armed event strictly ahead of
        // the position, so the piece is never 0 and the loop always moves on.
        if (m_running && m_armed) piece = size_t(std::min<uint64_t>(piece, m_dueAt - m_position));
        RenderSynth(out + done * channels, piece, channels);
        if (m_running) m_position += piece;
        done += piece;
    }
}

}  // namespace platform::midi
