/*
 * Splits pixels into red, green and blue by mask and puts them together again, with Channel doing
 * the shifting and scaling for one colour.
 */
#include "GfxLib/TQDibChannels.h"

#include <bit>

#include "platform/WinGdi.h"

// Mask 0x7C00 gives shift 10 and width 5. An empty mask gets shift 0, because countr_zero would
// return 32, too far to shift a 32-bit value.
TQDibChannels::Channel::Channel(uint32_t m)
    : mask(m), shift(m == 0 ? 0 : std::countr_zero(m)), width(std::popcount(m)) {}

uint32_t TQDibChannels::Channel::Read(uint32_t pixel) const {
    if (width == 0) return 0;
    const uint32_t value = (pixel & mask) >> shift;
    return width >= 8 ? (value >> (width - 8)) & 0xFF : (value << (8 - width)) & 0xFF;
}

// The low bits are dropped: in a 5-bit channel 203 is stored as 25, which Read returns as 200.
uint32_t TQDibChannels::Channel::Write(uint32_t value) const {
    if (width == 0) return 0;
    const uint32_t bits = width >= 8 ? value << (width - 8) : value >> (8 - width);
    return (bits << shift) & mask;
}

TQDibChannels::TQDibChannels(const TQDibChannelMasks& masks)
    : m_red(masks.red), m_green(masks.green), m_blue(masks.blue) {}

uint32_t TQDibChannels::Decode(uint32_t pixel) const {
    return RGB(BYTE(m_red.Read(pixel)), BYTE(m_green.Read(pixel)), BYTE(m_blue.Read(pixel)));
}

uint32_t TQDibChannels::Encode(uint32_t colour) const {
    return m_red.Write(GetRValue(colour)) | m_green.Write(GetGValue(colour)) | m_blue.Write(GetBValue(colour));
}
