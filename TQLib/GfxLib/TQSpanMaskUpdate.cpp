/*
 * Updates the destination's mask for a row piece from the source's mask or alpha. SetBitsWhere
 * finds the first writable pixel, moves a MaskBitCursor there and steps it along with the texel.
 * TQSpanAlphaFromMask1 uses ForEachPixel instead, since its destination mask has whole bytes.
 */
#include "TQSpanMaskUpdate.h"

#include "TQSpanPixels.h"

using namespace tqspan;

namespace {

class MaskBitCursor {
public:
    MaskBitCursor(uint8_t* byte, int32_t bit) : m_byte(byte), m_bit(bit) {}
    void Skip(int32_t pixels) {
        // From bit 2, skipping 4 pixels gives passed = 9: one byte on, at bit 6.
        const int32_t passed = (7 - m_bit) + pixels;
        m_byte += passed / 8;
        m_bit = 7 - passed % 8;
    }
    void Next() {
        if (m_bit == 0) {
            m_bit = 7;
            ++m_byte;
        } else {
            --m_bit;
        }
    }
    // Only ORs, so bits set earlier stay set where the source does not cover.
    void Set() { *m_byte = static_cast<uint8_t>(*m_byte | (1 << m_bit)); }

private:
    uint8_t* m_byte;
    int32_t m_bit;
};

template <class Covered>
void SetBitsWhere(const TQSpanContext& c, Covered covered) {
    const SpanStart s = FirstWritten(c);
    MaskBitCursor bit(c.destinationMask, c.maskBit);
    bit.Skip(s.x - c.x0);
    Texel t = s.texel;
    for (int32_t x = s.x; x <= c.x1; ++x, t.u += c.du, t.v += c.dv, bit.Next())
        if (covered(t)) bit.Set();
}

}  // namespace

void TQSpanMask1From1(const TQSpanContext& c) {
    SetBitsWhere(c, [&](Texel t) { return SourceMaskBit(c, t); });
}

void TQSpanMask1FromAlpha(const TQSpanContext& c) {
    SetBitsWhere(c, [&](Texel t) { return SourceAlpha(c, t) != 0; });
}

void TQSpanAlphaFromMask1(const TQSpanContext& c) {
    const uint8_t opaque = static_cast<uint8_t>(c.value);
    // The pixel pointer is unused; uncovered pixels are written as 0, unlike in the 1-bit updates.
    ForEachPixel<1>(c, [&](uint8_t*, Texel t, int32_t x) {
        c.destinationMask[x - c.x0] = SourceMaskBit(c, t) ? opaque : 0;
    });
}
