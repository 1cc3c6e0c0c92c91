// The transparent colour of a layered image, turned into its mask after
// every frame: an exact pixel test, or a per-channel range test.
#include <algorithm>
#include <cstring>

#include "GfxLib/layered/TQLayeredTarget.h"

namespace {

constexpr uint32_t kPaletteIndexBit = 0x01000000;

// The three channels of a pixel in colour-value order: red, green, blue.
struct Channels {
    int red, green, blue;
};

class ColourTest {
public:
    ColourTest(const TQLayeredTarget& target, uint32_t colour, int tolerance)
        : m_target(target), m_tolerance(std::max(tolerance, 0)) {
        m_usable = Resolve(colour);
        m_exact = m_tolerance == 0 && (target.BitCount() != 8 || (colour & kPaletteIndexBit));
        m_index = colour & 0xFF;
    }

    bool Usable() const { return m_usable; }

    bool Matches(const uint8_t* row, int x) const {
        if (m_exact && m_target.BitCount() == 8) return row[x] == m_index;
        if (m_exact && m_target.BitCount() == 32) return WordAt(row, x) == PixelWord();
        const Channels c = ChannelsOf(row, x);
        return Near(c.red, m_colour.red) && Near(c.green, m_colour.green) && Near(c.blue, m_colour.blue);
    }

private:
    static uint32_t WordAt(const uint8_t* row, int x) {
        uint32_t word;
        std::memcpy(&word, row + 4 * x, sizeof word);
        return word;
    }
    // A 32-bit pixel value holds blue in its low byte; its top byte is 0.
    uint32_t PixelWord() const {
        return uint32_t(m_colour.blue) | uint32_t(m_colour.green) << 8 | uint32_t(m_colour.red) << 16;
    }

    // A palette index stands for its colour-table entry; one past the table
    // matches nothing.
    bool Resolve(uint32_t colour) {
        if (colour & kPaletteIndexBit) {
            const int index = int(colour & 0xFF);
            if (index >= m_target.ColourCount()) return false;
            const RGBQUAD& entry = m_target.Colours()[index];
            m_colour = {entry.rgbRed, entry.rgbGreen, entry.rgbBlue};
            return true;
        }
        m_colour = {int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF)};
        return m_target.BitCount() >= 8;
    }

    Channels ChannelsOf(const uint8_t* row, int x) const {
        switch (m_target.BitCount()) {
        case 8: {
            const int index = row[x];
            if (index >= m_target.ColourCount()) return {-1, -1, -1};
            const RGBQUAD& entry = m_target.Colours()[index];
            return {entry.rgbRed, entry.rgbGreen, entry.rgbBlue};
        }
        case 16: {
            const int word = row[2 * x] | row[2 * x + 1] << 8;
            return {(word >> 10 & 0x1F) << 3, (word >> 5 & 0x1F) << 3, (word & 0x1F) << 3};
        }
        case 24: return {row[3 * x + 2], row[3 * x + 1], row[3 * x]};
        default: return {row[4 * x + 2], row[4 * x + 1], row[4 * x]};
        }
    }

    // An exact test is a range test of width 0 once the colour has been
    // reduced to what the pixel format holds (5 bits a channel at 16 bits).
    bool Near(int value, int wanted) const {
        if (m_exact && m_target.BitCount() == 16) return value == (wanted & 0xF8);
        return value >= wanted - m_tolerance && value <= wanted + m_tolerance;
    }

    const TQLayeredTarget& m_target;
    int m_tolerance;
    bool m_usable = false;
    bool m_exact = false;
    int m_index = 0;
    Channels m_colour{};
};

}  // namespace

void TQLayeredTarget::MaskFromColour(uint32_t colour, int tolerance) {
    if (m_plane != TQLayeredPlane::kMask1) return;
    const ColourTest test(*this, colour, tolerance);
    if (m_bitCount < 8) return;
    for (int y = 0; y < m_height; ++y) {
        const uint8_t* pixels = PixelRow(y);
        uint8_t* mask = PlaneRow(y);
        std::memset(mask, 0, size_t(m_planeStride));
        for (int x = 0; x < m_width; ++x)
            if (!test.Usable() || !test.Matches(pixels, x)) mask[x / 8] |= uint8_t(0x80 >> (x % 8));
    }
}
