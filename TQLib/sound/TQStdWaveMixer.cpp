// The mixer's main-thread side: opening and closing, the channel table and
// the queues. The thread's side is in TQStdWaveMixerThread.cpp.
#include "sound/TQStdWaveMixer.h"

#include <algorithm>
#include <cstring>

#include "sound/TQSectionLock.h"
#include "sound/TQStdWaveMixerEntry.h"
#include "sound/TQWaveBuffer.h"

namespace {

// Longest wait in Open for the thread's first pass; Open succeeds even when it runs out.
constexpr DWORD kThreadPatienceMs = 2000;

// Percent to a 15-bit factor, rounded down: 50 gives 16383 and 100 gives 0x7FFF. The top bit stays
// clear, so two factors pack into one 32-bit value.
uint32_t Factor(int32_t percent) {
    return uint32_t(std::min<int64_t>(int64_t(std::clamp(percent, 0, 100)) * 0x7FFF / 100, 0x7FFF));
}

bool SameFormat(const WAVEFORMATEX& a, const WAVEFORMATEX& b) {
    // For PCM it is enough that the first kPcmWaveFormatBytes agree; a difference after them does
    // not call for a converter.
    return std::memcmp(&a, &b, kWaveFormatExBytes) == 0 || (a.wFormatTag == WAVE_FORMAT_PCM &&
           std::memcmp(&a, &b, kPcmWaveFormatBytes) == 0);
}

}  // namespace

TQStdWaveMixer::TQStdWaveMixer() { InitializeCriticalSection(&m_lock); }

TQStdWaveMixer::~TQStdWaveMixer() {
    Close();
    DeleteCriticalSection(&m_lock);
}

uint32_t TQStdWaveMixer::RingBufferSize(const WAVEFORMATEX& format) {
    // Guards the modulo below. Stereo 16-bit at 44100 Hz gives 4410 bytes, cut to 4408 by a block
    // of 4; mono 16-bit at 22050 Hz gives 1102, raised to 1104 by the rounding to 8.
    if (format.nBlockAlign == 0) return 0;
    uint64_t bytes = uint64_t(format.nChannels) * (format.wBitsPerSample / 8) * format.nSamplesPerSec * kRingBufferMs / 1000;
    bytes -= bytes % format.nBlockAlign;
    bytes = (bytes + 7) / 8 * 8;
    return bytes > 0x7FFFFFFF ? 0 : uint32_t(bytes);
}

bool TQStdWaveMixer::Open(const WAVEFORMATEX& format, int32_t channelCount) {
    Close();
    // Close leaves the flag set, and a new thread must not find it so.
    m_quit = false;
    m_oldest = -1;
    m_nextToFill = 0;
    std::memcpy(&m_format, &format, kWaveFormatExBytes);
    m_bufferSize = RingBufferSize(m_format);
    if (m_bufferSize == 0 || channelCount <= 0) return false;
    // Both events exist before the device opens, because its callback signals m_event. That one
    // resets itself at each wake; m_firstPass stays signalled once set.
    m_event = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    m_firstPass = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    if (waveOutOpen(&m_device, WAVE_MAPPER, &m_format, uintptr_t(&DoneCallback), uintptr_t(this),
                    CALLBACK_FUNCTION) != MMSYSERR_NOERROR) {
        // With a null device, CloseDevice skips the wave-out calls and only releases the two
        // events.
        m_device = nullptr;
        CloseDevice();
        return false;
    }
    m_buffers.assign(kRingSize, std::vector<uint8_t>(m_bufferSize, 0));
    for (int32_t i = 0; i < kRingSize; ++i) {
        m_headers[i] = WAVEHDR{};
        // The header points into the vector's storage, so the buffers must not be resized while
        // the device is open.
        m_headers[i].lpData = reinterpret_cast<LPSTR>(m_buffers[size_t(i)].data());
        m_headers[i].dwBufferLength = m_bufferSize;
        waveOutPrepareHeader(m_device, &m_headers[i], sizeof(WAVEHDR));
        // Marked as finished though never played, so that the thread's first pass finds the whole
        // ring free to fill.
        m_headers[i].dwFlags |= WHDR_DONE;
    }
    m_table.clear();
    m_table.resize(size_t(channelCount));
    m_kickPending.assign(size_t(channelCount), false);
    // Created suspended so that the priority is set before it runs.
    m_thread = CreateThread(nullptr, 0, ThreadMain, this, CREATE_SUSPENDED, nullptr);
    if (!m_thread) {
        CloseDevice();
        return false;
    }
    SetThreadPriority(m_thread, THREAD_PRIORITY_ABOVE_NORMAL);
    ResumeThread(m_thread);
    m_opened = true;
    SetEvent(m_event);
    // The ring is full before the first sound can be queued, so a sound
    // queued at once is heard at the same place in every run.
    WaitForSingleObject(m_firstPass, kThreadPatienceMs);
    return true;
}

// The thread cannot block once the quit flag is set and its event is
// signalled, so it is always waited for: nothing it uses is freed early.
void TQStdWaveMixer::Close() {
    if (m_thread) {
        m_quit = true;
        SetEvent(m_event);
        WaitForSingleObject(m_thread, INFINITE);
        CloseHandle(m_thread);
        m_thread = nullptr;
    }
    // Runs after the thread has ended, so no mixing pass can be using the entries.
    for (int32_t channel = 0; channel < int32_t(m_table.size()); ++channel) RemoveChannel(channel);
    m_table.clear();
    CloseDevice();
    m_opened = false;
}

void TQStdWaveMixer::CloseDevice() {
    if (m_device) {
        // Makes the device give back buffers still queued; a header that is still playing cannot
        // be unprepared. The sample memory is released only after the device is closed.
        waveOutReset(m_device);
        for (WAVEHDR& header : m_headers)
            if (header.dwFlags & WHDR_PREPARED) waveOutUnprepareHeader(m_device, &header, sizeof(WAVEHDR));
        waveOutClose(m_device);
        m_device = nullptr;
    }
    m_buffers.clear();
    for (HANDLE* handle : {&m_event, &m_firstPass}) {
        if (*handle) CloseHandle(*handle);
        *handle = nullptr;
    }
}

// Null for a number out of range or a channel not added. The mixing thread shares the table, so
// callers hold m_lock while they use the entry.
TQStdWaveMixer::Entry* TQStdWaveMixer::EntryOf(int32_t channel) {
    if (channel < 0 || channel >= int32_t(m_table.size())) return nullptr;
    return m_table[size_t(channel)].get();
}

bool TQStdWaveMixer::AddChannel(int32_t channel, const WAVEFORMATEX& format, HWND notifyWindow) {
    if (channel < 0 || channel >= int32_t(m_table.size())) return false;
    RemoveChannel(channel);
    auto entry = std::make_unique<Entry>();
    entry->notifyWindow = notifyWindow;
    if (!SameFormat(format, m_format)) {
        entry->converter = std::make_unique<TQWaveConverter>(format, m_format);
        // The previous channel of this number is already gone here, so a failure leaves the place
        // empty. Opening happens outside the lock, which is taken only to put the finished entry
        // in.
        if (!entry->converter->Open()) return false;
    }
    TQSectionLock lock(m_lock);
    m_table[size_t(channel)] = std::move(entry);
    return true;
}

void TQStdWaveMixer::RemoveChannel(int32_t channel) {
    // Declared outside the locked block, so the entry is destroyed after the lock is released and
    // the mixing thread does not wait for it.
    std::unique_ptr<Entry> removed;
    {
        TQSectionLock lock(m_lock);
        if (channel < 0 || channel >= int32_t(m_table.size())) return;
        removed = std::move(m_table[size_t(channel)]);
        m_kickPending[size_t(channel)] = false;
    }
}

void TQStdWaveMixer::SetVolume(int32_t channel, int32_t leftPercent, int32_t rightPercent) {
    TQSectionLock lock(m_lock);
    Entry* entry = EntryOf(channel);
    if (!entry) return;
    if (m_format.nChannels == 1) {
        // In mono, neighbouring samples are not left and right, so both halves get the same
        // factor: 100 and 50 give 75 percent, 24575 in each.
        int32_t mean = (std::clamp(leftPercent, 0, 100) + std::clamp(rightPercent, 0, 100)) / 2;
        entry->volume = Factor(mean) | Factor(mean) << 16;
    } else {
        entry->volume = Factor(leftPercent) | Factor(rightPercent) << 16;
    }
}

void TQStdWaveMixer::GetVolume(int32_t channel, int32_t& leftPercent, int32_t& rightPercent) {
    TQSectionLock lock(m_lock);
    Entry* entry = EntryOf(channel);
    uint32_t volume = entry ? entry->volume : 0;
    // Rounds down a second time, so 50 percent set as 16383 reads back as 49.
    leftPercent = int32_t((volume & 0xFFFF) * 100 / 0x7FFF);
    rightPercent = int32_t((volume >> 16) * 100 / 0x7FFF);
}

uint32_t TQStdWaveMixer::GetVolumeFactors(int32_t channel) {
    TQSectionLock lock(m_lock);
    Entry* entry = EntryOf(channel);
    return entry ? entry->volume : 0;
}

uint32_t TQStdWaveMixer::GetPosition(int32_t channel) {
    TQSectionLock lock(m_lock);
    Entry* entry = EntryOf(channel);
    if (!entry || m_format.nAvgBytesPerSec == 0) return 0;
    // Adds the progress inside the buffer at the head of the queue. The count is in bytes of the
    // mixer's format: at 176400 bytes per second, 88200 bytes are 500 ms.
    uint64_t bytes = entry->bytesPlayed + (entry->queue ? entry->queue->position : 0);
    return uint32_t(bytes * 1000 / m_format.nAvgBytesPerSec);
}

bool TQStdWaveMixer::PrepareBuffer(int32_t channel, TQWaveBuffer* buffer) {
    TQWaveConverter* converter = nullptr;
    {
        TQSectionLock lock(m_lock);
        Entry* entry = EntryOf(channel);
        if (!entry || !buffer) return false;
        // The pointer is used after the lock is released, so that a conversion does not hold up
        // mixing. The channel must therefore not be removed during this call.
        converter = entry->converter.get();
    }
    if (converter) {
        uint32_t size = converter->OutputSize(buffer->length);
        if (size == 0) return false;
        // A buffer prepared again keeps its memory when that is large enough. Memory it does not
        // own is the source data itself and is never written to.
        if (!buffer->converted || !buffer->ownsConverted || buffer->convertedCapacity < size) {
            if (buffer->ownsConverted) delete[] buffer->converted;
            buffer->converted = new uint8_t[size];
            buffer->convertedCapacity = size;
            buffer->ownsConverted = true;
        }
        if (!converter->Convert(buffer->data, buffer->length, buffer->converted, size, buffer->last)) return false;
        buffer->convertedLength = size;
    } else {
        if (buffer->ownsConverted) delete[] buffer->converted;
        buffer->ownsConverted = false;
        buffer->convertedCapacity = 0;
        // Without a converter the mixer reads the caller's bytes in place, so they must stay valid
        // while the buffer is queued; ownsConverted is false to keep them from being deleted here.
        buffer->converted = const_cast<uint8_t*>(buffer->data);
        buffer->convertedLength = buffer->length;
    }
    buffer->position = 0;
    // QueueBuffer follows `next` to find the tail, so a link left from an earlier use would drag
    // old buffers in. Prepare a buffer before each queueing.
    buffer->next = nullptr;
    buffer->done = false;
    buffer->queued = true;
    return true;
}

bool TQStdWaveMixer::QueueBuffer(int32_t channel, TQWaveBuffer* buffer) {
    // HoldQueues enters this same critical section, which its owner may enter again, so a caller
    // can queue several buffers as one step.
    TQSectionLock lock(m_lock);
    Entry* entry = EntryOf(channel);
    if (!entry || !buffer) return false;
    TQWaveBuffer** tail = &entry->queue;
    while (*tail) tail = &(*tail)->next;
    *tail = buffer;
    // Only the entry's first buffer asks for a kick and wakes the thread; later ones are reached
    // by walking the queue.
    if (entry->firstQueue) {
        entry->firstQueue = false;
        m_kickPending[size_t(channel)] = true;
        SetEvent(m_event);
    }
    return true;
}

void TQStdWaveMixer::FlushChannel(int32_t channel) {
    TQSectionLock lock(m_lock);
    Entry* entry = EntryOf(channel);
    if (!entry) return;
    TQWaveBuffer* buffer = entry->queue;
    // The whole list is detached before any buffer is reported, and `next` is read first, because
    // a reported buffer goes back to its channel.
    entry->queue = nullptr;
    while (buffer) {
        TQWaveBuffer* next = buffer->next;
        ReportConsumed(channel, *entry, buffer);
        buffer = next;
    }
}

TQWaveBuffer* TQStdWaveMixer::NewBuffer() { return new TQWaveBuffer; }

void TQStdWaveMixer::FreeBuffer(TQWaveBuffer* buffer) {
    if (!buffer) return;
    if (buffer->ownsConverted) delete[] buffer->converted;
    delete buffer;
}
