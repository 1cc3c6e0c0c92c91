// The wave mixer: a wave-out ring of ten 25 ms buffers kept full by a
// mixing thread of its own, and a fixed number of channels, each with a
// volume, an optional format converter and a queue of buffers. The thread
// wakes on the device's done callback (which only sets its event), mixes
// into every buffer the device has finished, and tells channels about the
// buffers it consumed by posting MM_WOM_DONE to their windows; it touches
// nothing else of theirs. A channel whose first buffer is queued is "kicked"
// into the buffers already written from two after the one playing, so it
// starts without waiting for the whole ring.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/MMSystem.h"
#include "sound/TQWaveMixer.h"

class TQWaveConverter;

class TQStdWaveMixer : public TQWaveMixer {
public:
    static constexpr int32_t kRingSize = 10;
    static constexpr uint32_t kRingBufferMs = 25;

    TQStdWaveMixer();
    ~TQStdWaveMixer() override;

    bool Open(const WAVEFORMATEX& format, int32_t channelCount) override;
    void Close() override;
    bool AddChannel(int32_t channel, const WAVEFORMATEX& format, HWND notifyWindow) override;
    void RemoveChannel(int32_t channel) override;
    void SetVolume(int32_t channel, int32_t leftPercent, int32_t rightPercent) override;
    void GetVolume(int32_t channel, int32_t& leftPercent, int32_t& rightPercent) override;
    uint32_t GetPosition(int32_t channel) override;
    bool PrepareBuffer(int32_t channel, TQWaveBuffer* buffer) override;
    bool QueueBuffer(int32_t channel, TQWaveBuffer* buffer) override;
    void FlushChannel(int32_t channel) override;
    TQWaveBuffer* NewBuffer() override;
    void HoldQueues() override { EnterCriticalSection(&m_lock); }
    void ReleaseQueues() override { LeaveCriticalSection(&m_lock); }
    void FreeBuffer(TQWaveBuffer* buffer) override;

    bool IsOpen() const { return m_opened; }
    const WAVEFORMATEX& GetFormat() const { return m_format; }
    uint32_t GetBufferSize() const { return m_bufferSize; }
    // The ring's buffer size for a format: 25 ms of bytes, down to the block
    // alignment, then up to a multiple of 8; 0 for formats that make no sense.
    static uint32_t RingBufferSize(const WAVEFORMATEX& format);
    uint32_t GetVolumeFactors(int32_t channel);

private:
    struct Entry;

    static DWORD ThreadMain(LPVOID self);
    static void DoneCallback(HWAVEOUT device, UINT message, uintptr_t instance, uintptr_t, uintptr_t);
    void MixLoop();
    void Kick();
    void KickChannel(int32_t channel, Entry& entry);
    void FillDoneBuffers();
    void AdvanceOldest(int32_t steps);
    bool Done(int32_t index) const;
    void MixInto(int32_t index);
    // Walks the entry's queue into `out` (bytes); the first channel writes,
    // the others add.
    void MixEntry(int32_t channel, Entry& entry, uint8_t* out, uint32_t bytes, bool first);
    void ReportConsumed(int32_t channel, Entry& entry, TQWaveBuffer* buffer);
    Entry* EntryOf(int32_t channel);
    void CloseDevice();

    HWAVEOUT m_device = nullptr;
    bool m_opened = false;
    WAVEFORMATEX m_format{};
    std::vector<std::vector<uint8_t>> m_buffers;
    WAVEHDR m_headers[kRingSize]{};
    uint32_t m_bufferSize = 0;
    HANDLE m_event = nullptr;
    HANDLE m_firstPass = nullptr;
    HANDLE m_thread = nullptr;
    std::atomic<bool> m_quit{false};
    int32_t m_nextToFill = 0;
    int32_t m_oldest = -1;
    // Channels waiting for their kick, by channel number: a second sound
    // queued before the thread came to the first must not take its kick.
    std::vector<bool> m_kickPending;
    std::vector<std::unique_ptr<Entry>> m_table;
    CRITICAL_SECTION m_lock{};
};
