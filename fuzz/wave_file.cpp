// Opens the input as a wave file in memory and, when it opens, converts its
// sample data to the mixer's format piece by piece, as a channel hands it
// over: the chunk walk, the format checks and the decoders of the
// compression manager.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/MMSystem.h"
#include "sound/TQWaveConverter.h"
#include "sound/TQWaveDataSource.h"

namespace {

// Keeps a valid but long sound short to convert.
constexpr uint32_t kMaxBytes = 1 << 18;

WAVEFORMATEX MixFormat(bool stereo) {
    WAVEFORMATEX f{};
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = stereo ? 2 : 1;
    f.nSamplesPerSec = 22050;
    f.wBitsPerSample = 16;
    f.nBlockAlign = WORD(f.nChannels * 2);
    f.nAvgBytesPerSec = f.nSamplesPerSec * f.nBlockAlign;
    return f;
}

void ConvertAll(TQWaveDataSource& source, const WAVEFORMATEX& target) {
    const WAVEFORMATEX& format = *source.GetFormat();
    TQWaveConverter converter(format, target);
    if (!converter.IsUsable() || !converter.Open()) return;
    const uint32_t align = format.nBlockAlign;
    uint32_t piece = std::max(format.nAvgBytesPerSec - format.nAvgBytesPerSec % align, align);
    piece = std::min(piece, kMaxBytes - kMaxBytes % align);
    if (piece == 0) return;
    uint32_t end = std::min(source.GetDataSize(), kMaxBytes);
    end -= end % align;
    std::vector<uint8_t> out;
    for (uint32_t at = 0; at < end; at += piece) {
        const uint8_t* data = nullptr;
        uint32_t length = std::min(piece, end - at);
        source.GetData(at, data, length);
        uint32_t size = converter.OutputSize(length);
        if (!data || size == 0 || size > (1u << 24)) return;
        out.resize(size);
        if (!converter.Convert(data, length, out.data(), size)) return;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The source reads the bytes in place: a copy of exactly their size
    // lets the sanitizer see any read past them.
    std::vector<uint8_t> bytes(data, data + size);
    TQWaveDataSource source(bytes.data(), uint32_t(bytes.size()));
    if (!source.Open()) return 0;
    (void)source.GetDuration();
    ConvertAll(source, MixFormat(true));
    ConvertAll(source, MixFormat(false));
    return 0;
}
