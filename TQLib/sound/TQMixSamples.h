// The mixing arithmetic: a channel's 16-bit samples scaled by its volume
// (two 15-bit factors, left for even sample positions and right for odd;
// 0x7FFF is unity) and written into, or added to, an output buffer. Every
// add is done in 32 bits and saturated to 16, channel by channel, so a loud
// mix clips where it would wrap.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr uint32_t kTQUnityVolume = 0x7FFF7FFF;

// `in` is `count` little-endian samples at any byte address (sound data
// sits where its file put it). `outIndex` is the position of out[0] in the
// output buffer, which decides which factor a sample gets.
void TQMixWrite(int16_t* out, const uint8_t* in, size_t count, uint32_t volume, size_t outIndex);
void TQMixAdd(int16_t* out, const uint8_t* in, size_t count, uint32_t volume, size_t outIndex);
