// A software mixer of wave channels into one output stream.
#pragma once

#include <cstdint>

#include "platform/MMSystem.h"
#include "platform/Win32.h"

struct TQWaveBuffer;

class TQWaveMixer {
public:
    virtual ~TQWaveMixer() = default;
    virtual bool Open(const WAVEFORMATEX& format, int32_t channelCount) = 0;
    // 16-bit PCM at `rate`, stereo or mono.
    virtual bool OpenPcm(uint32_t rate, bool stereo, int32_t channelCount);
    virtual void Close() = 0;
    virtual bool AddChannel(int32_t channel, const WAVEFORMATEX& format, HWND notifyWindow) = 0;
    virtual void RemoveChannel(int32_t channel) = 0;
    virtual void SetVolume(int32_t channel, int32_t leftPercent, int32_t rightPercent) = 0;
    virtual void GetVolume(int32_t channel, int32_t& leftPercent, int32_t& rightPercent) = 0;
    // Milliseconds of the channel's sound mixed so far.
    virtual uint32_t GetPosition(int32_t channel) = 0;
    virtual bool PrepareBuffer(int32_t channel, TQWaveBuffer* buffer) = 0;
    virtual bool QueueBuffer(int32_t channel, TQWaveBuffer* buffer) = 0;
    virtual void FlushChannel(int32_t channel) = 0;
    virtual TQWaveBuffer* NewBuffer() = 0;
    virtual void FreeBuffer(TQWaveBuffer* buffer) = 0;
    virtual void OnSourcePushed() {}
    // Keeps the mixing thread off the queues while a channel queues its
    // first buffers, so that its kick finds them all queued.
    virtual void HoldQueues() {}
    virtual void ReleaseQueues() {}
};
