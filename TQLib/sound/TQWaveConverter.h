// Converts one channel's sound into the mixer's format through the
// compression manager: straight, or through 16-bit PCM at the source's
// rate and channel count when no single conversion does it. The streams
// keep their state from one buffer to the next.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/MMSystem.h"

class TQWaveConverter {
public:
    TQWaveConverter(const WAVEFORMATEX& source, const WAVEFORMATEX& target);
    ~TQWaveConverter();
    TQWaveConverter(const TQWaveConverter&) = delete;
    TQWaveConverter& operator=(const TQWaveConverter&) = delete;

    // Whether the compression manager can do the conversion at all.
    bool IsUsable() const { return m_usable; }
    bool Open();
    void Close();
    // Bytes of output for `length` bytes of source (0: cannot tell).
    uint32_t OutputSize(uint32_t length);
    // `last`: the sound ends with this piece, so the streams let out what
    // they hold back (still into exactly OutputSize(length) bytes), and the
    // next piece starts the sound afresh.
    bool Convert(const uint8_t* source, uint32_t length, uint8_t* target, uint32_t targetLength,
                 bool last = false);

private:
    static std::vector<uint8_t> Copy(const WAVEFORMATEX& format);
    static const WAVEFORMATEX* As(const std::vector<uint8_t>& bytes);
    static bool Query(const WAVEFORMATEX* from, const WAVEFORMATEX* to);
    static bool ConvertOnce(HACMSTREAM stream, const uint8_t* source, uint32_t length, uint8_t* target,
                            uint32_t targetLength, bool last);

    std::vector<uint8_t> m_source;
    std::vector<uint8_t> m_target;
    std::vector<uint8_t> m_intermediate;  // empty when converting straight
    HACMSTREAM m_streams[2] = {nullptr, nullptr};
    int32_t m_openCount = 0;
    bool m_usable = false;
    std::vector<uint8_t> m_scratch;
};
