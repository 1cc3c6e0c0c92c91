// Converts between colour values and the pixels of 16- and 32-bit DIBs as
// their channel masks lay them out (5-5-5, 5-6-5 bit fields, 8-8-8).
// Channels narrower than 8 bits keep the top bits of a colour and expand by
// shifting left, so 5-5-5 pixels read as multiples of 8.
#pragma once

#include <cstdint>

#include "GfxLib/TQPackedDib.h"

class TQDibChannels {
public:
    explicit TQDibChannels(const TQDibChannelMasks& masks);

    // The pixel as a colour value (red low).
    uint32_t Decode(uint32_t pixel) const;
    // The colour's red, green and blue in the channel bits; other bits 0.
    uint32_t Encode(uint32_t colour) const;
    // Bits that belong to no colour channel (alpha, padding).
    uint32_t OtherBits() const { return ~(m_red.mask | m_green.mask | m_blue.mask); }

private:
    struct Channel {
        uint32_t mask = 0;
        int shift = 0;
        int width = 0;
        explicit Channel(uint32_t m);
        uint32_t Read(uint32_t pixel) const;
        uint32_t Write(uint32_t value) const;
    };
    Channel m_red, m_green, m_blue;
};
