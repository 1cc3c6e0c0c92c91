// The mixing thread: the kick of a newly queued channel, and the refill of
// every ring buffer the device has finished.
#include <algorithm>
#include <atomic>
#include <cstring>

#include "sound/TQMixSamples.h"
#include "sound/TQSectionLock.h"
#include "sound/TQStdWaveMixer.h"
#include "sound/TQStdWaveMixerEntry.h"
#include "sound/TQWaveBuffer.h"

namespace {

int32_t Next(int32_t index) { return (index + 1) % TQStdWaveMixer::kRingSize; }

}  // namespace

DWORD TQStdWaveMixer::ThreadMain(LPVOID self) {
    static_cast<TQStdWaveMixer*>(self)->MixLoop();
    return 0;
}

// Runs on the device's thread: only wakes the mixing thread.
void TQStdWaveMixer::DoneCallback(HWAVEOUT, UINT message, uintptr_t instance, uintptr_t, uintptr_t) {
    if (message == WOM_DONE) SetEvent(reinterpret_cast<TQStdWaveMixer*>(instance)->m_event);
}

void TQStdWaveMixer::MixLoop() {
    while (!m_quit) {
        WaitForSingleObject(m_event, INFINITE);
        if (m_quit) break;
        Kick();
        FillDoneBuffers();
        SetEvent(m_firstPass);
    }
}

// The device sets the flag on its own thread while this one polls it.
bool TQStdWaveMixer::Done(int32_t index) const {
    DWORD flags = std::atomic_ref<DWORD>(const_cast<DWORD&>(m_headers[index].dwFlags)).load();
    return (flags & WHDR_DONE) != 0;
}

// Past done buffers, but never past the next one to fill, and at most
// `steps` of them: when the device has drained the whole ring every buffer
// is done, and an unbounded walk would circle it for ever.
void TQStdWaveMixer::AdvanceOldest(int32_t steps) {
    for (int32_t i = 0; i < steps && m_oldest >= 0 && Done(m_oldest); ++i) {
        m_oldest = Next(m_oldest);
        if (m_oldest == m_nextToFill) break;
    }
}

void TQStdWaveMixer::Kick() {
    TQSectionLock lock(m_lock);
    if (m_oldest < 0) {  // nothing written yet: the first fill takes them all
        m_kickPending.assign(m_kickPending.size(), false);
        return;
    }
    AdvanceOldest(kRingSize);
    for (int32_t channel = 0; channel < int32_t(m_kickPending.size()); ++channel) {
        if (!m_kickPending[size_t(channel)]) continue;
        m_kickPending[size_t(channel)] = false;
        if (Entry* entry = EntryOf(channel)) KickChannel(channel, *entry);
    }
}

// Into the buffers written and not yet played, from two after the oldest:
// the whole ring when the next one to fill is the oldest, still playing.
void TQStdWaveMixer::KickChannel(int32_t channel, Entry& entry) {
    int32_t written = (m_nextToFill - m_oldest + kRingSize) % kRingSize;
    if (written == 0 && !Done(m_oldest)) written = kRingSize;
    for (int32_t offset = 2; offset < written; ++offset) {
        int32_t index = (m_oldest + offset) % kRingSize;
        if (!Done(index)) MixEntry(channel, entry, m_buffers[size_t(index)].data(), m_bufferSize, false);
    }
}

void TQStdWaveMixer::FillDoneBuffers() {
    for (int32_t i = 0; i < kRingSize; ++i) {
        AdvanceOldest(1);
        if (!Done(m_nextToFill)) return;
        WAVEHDR& header = m_headers[m_nextToFill];
        waveOutUnprepareHeader(m_device, &header, sizeof(WAVEHDR));
        MixInto(m_nextToFill);
        header.dwFlags = 0;
        waveOutPrepareHeader(m_device, &header, sizeof(WAVEHDR));
        waveOutWrite(m_device, &header, sizeof(WAVEHDR));
        if (m_oldest == -1) m_oldest = m_nextToFill;
        m_nextToFill = Next(m_nextToFill);
    }
}

// The first channel in table order writes the buffer, every further one
// adds to it; without a channel it is silence.
void TQStdWaveMixer::MixInto(int32_t index) {
    TQSectionLock lock(m_lock);
    uint8_t* out = m_buffers[size_t(index)].data();
    bool first = true;
    for (int32_t channel = 0; channel < int32_t(m_table.size()); ++channel) {
        Entry* entry = EntryOf(channel);
        if (!entry) continue;
        MixEntry(channel, *entry, out, m_bufferSize, first);
        first = false;
    }
    if (first) std::memset(out, 0, m_bufferSize);
}

void TQStdWaveMixer::MixEntry(int32_t channel, Entry& entry, uint8_t* out, uint32_t bytes, bool first) {
    uint32_t filled = 0;
    while (filled < bytes && entry.queue) {
        TQWaveBuffer* buffer = entry.queue;
        uint32_t take = std::min(buffer->convertedLength - buffer->position, bytes - filled) & ~1u;
        auto* target = reinterpret_cast<int16_t*>(out + filled);
        const uint8_t* source = buffer->converted + buffer->position;
        if (first) TQMixWrite(target, source, take / 2, entry.volume, filled / 2);
        else TQMixAdd(target, source, take / 2, entry.volume, filled / 2);
        filled += take;
        buffer->position += take;
        if (buffer->convertedLength - buffer->position < 2) {
            entry.queue = buffer->next;
            ReportConsumed(channel, entry, buffer);
        }
    }
    if (first) std::memset(out + filled, 0, bytes - filled);
}

void TQStdWaveMixer::ReportConsumed(int32_t channel, Entry& entry, TQWaveBuffer* buffer) {
    buffer->queued = false;
    buffer->next = nullptr;
    entry.bytesPlayed += buffer->convertedLength;
    buffer->done = true;
    PostMessage(entry.notifyWindow, MM_WOM_DONE, WPARAM(channel), LPARAM(buffer));
}
