// A source of wave sample data for a mixer channel. Data sources hand out
// windows onto bytes they hold; the streaming slots are there for sources
// that produce their data as they go, which the player has none of.
#pragma once

#include <cstdint>

#include "platform/MMSystem.h"

class TQAudioPushTarget;

class TQWaveSource {
public:
    virtual ~TQWaveSource() = default;
    virtual bool Open() = 0;
    virtual void Close() = 0;
    // How a channel should cut the data: `count` buffers of `size` bytes.
    virtual void GetBufferLayout(uint32_t& count, uint32_t& size) const = 0;
    // The format with its cbSize extra bytes after it; null when not open.
    virtual const WAVEFORMATEX* GetFormat() const = 0;
    virtual uint32_t GetDataSize() const = 0;
    // Milliseconds of sound; -1 when unknown.
    virtual int32_t GetDuration() const = 0;
    // Points `data` at the bytes from `position` and shortens `length` to
    // what is there; the token is handed back to ReleaseData (-1: none).
    virtual int32_t GetData(uint32_t position, const uint8_t*& data, uint32_t& length) = 0;
    virtual void ReleaseData(int32_t token) = 0;
    virtual TQAudioPushTarget* GetPushTarget() const { return nullptr; }
    virtual bool IsStreaming() const { return false; }
    virtual bool CanSeek() const { return false; }
    virtual bool IsLive() const { return false; }
    virtual bool Prefetch() { return false; }
    virtual void SetPushTarget(TQAudioPushTarget* /*target*/) {}
    virtual bool IsAtEnd() const { return false; }
};
