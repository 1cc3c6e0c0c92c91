// The conversions behind the compression manager's streams. Internal to
// platform/audio.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/MMSystem.h"

namespace platform::audio {

class AcmConversion {
public:
    virtual ~AcmConversion() = default;
    // Bytes of output for `input` bytes of source; the conversion always
    // produces exactly this much.
    virtual DWORD OutputSize(DWORD input) const = 0;
    // Converts `source` into `target` (OutputSize(length) bytes). `end`:
    // the sound ends with this piece, so anything held back comes out.
    virtual bool Convert(const BYTE* source, DWORD length, BYTE* target, bool start, bool end) = 0;
};

// A format with its extra bytes, copied.
std::vector<uint8_t> CopyFormat(const WAVEFORMATEX& format);
const WAVEFORMATEX& FormatOf(const std::vector<uint8_t>& bytes);

// PCM of 8 or 16 bits to PCM of 8 or 16 bits, any channel count of 1 or 2
// and any rate; null when the formats are not such.
std::unique_ptr<AcmConversion> MakePcmConversion(const WAVEFORMATEX& source, const WAVEFORMATEX& target);
// A coded or wide format to 16-bit PCM at its own rate and channel count,
// decoded piece by piece; null when the formats are not such.
std::unique_ptr<AcmConversion> MakeDecoding(const WAVEFORMATEX& source, const WAVEFORMATEX& target);

bool IsPlainPcm(const WAVEFORMATEX& format);

}  // namespace platform::audio
