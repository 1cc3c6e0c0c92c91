/*
 * Scales 16-bit samples by a packed pair of volume factors and either replaces the output or adds
 * to it. Both functions treat zero and unity volume apart, and otherwise choose their two factors
 * once, from the parity of outIndex. Only the adding path has to clamp, since a factor of at most
 * 0x7FFF cannot enlarge a sample.
 */
#include "sound/TQMixSamples.h"

#include <cstring>

namespace {

int32_t Factor(uint32_t volume, size_t index) { return int32_t(index & 1 ? volume >> 16 : volume & 0xFFFF); }

// The shift rounds down, not toward zero: -3 at factor 16383 is -49149, which gives -2.
int16_t Scaled(int16_t sample, int32_t factor) { return int16_t((int32_t(sample) * factor) >> 15); }

int16_t Load(const uint8_t* in, size_t i) {
    int16_t sample;
    std::memcpy(&sample, in + 2 * i, sizeof sample);
    return sample;
}

int16_t SaturatedSum(int16_t a, int16_t b) {
    int32_t sum = int32_t(a) + int32_t(b);
    return int16_t(sum > 32767 ? 32767 : sum < -32768 ? -32768 : sum);
}

}  // namespace

void TQMixWrite(int16_t* out, const uint8_t* in, size_t count, uint32_t volume, size_t outIndex) {
    if (volume == 0) {
        std::memset(out, 0, count * sizeof(int16_t));
    } else if (volume == kTQUnityVolume) {
        std::memcpy(out, in, count * sizeof(int16_t));
    } else {
        // An odd outIndex swaps the pair: at outIndex 3, in[0] takes the high half.
        const int32_t even = Factor(volume, outIndex), odd = Factor(volume, outIndex + 1);
        size_t i = 0;
        for (; i + 1 < count; i += 2) {
            out[i] = Scaled(Load(in, i), even);
            out[i + 1] = Scaled(Load(in, i + 1), odd);
        }
        if (i < count) out[i] = Scaled(Load(in, i), even);
    }
}

void TQMixAdd(int16_t* out, const uint8_t* in, size_t count, uint32_t volume, size_t outIndex) {
    // Silence leaves the sum as it is, whereas TQMixWrite must clear what the buffer held before.
    if (volume == 0) return;
    if (volume == kTQUnityVolume) {
        for (size_t i = 0; i < count; ++i) out[i] = SaturatedSum(out[i], Load(in, i));
        return;
    }
    // In pairs, one factor each, so that the loop has no branch to take.
    const int32_t even = Factor(volume, outIndex), odd = Factor(volume, outIndex + 1);
    size_t i = 0;
    for (; i + 1 < count; i += 2) {
        out[i] = SaturatedSum(out[i], Scaled(Load(in, i), even));
        out[i + 1] = SaturatedSum(out[i + 1], Scaled(Load(in, i + 1), odd));
    }
    if (i < count) out[i] = SaturatedSum(out[i], Scaled(Load(in, i), even));
}
