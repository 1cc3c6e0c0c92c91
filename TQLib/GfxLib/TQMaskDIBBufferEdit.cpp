// The whole-image operations of TQMaskDIBBuffer: painting through a mask,
// colour replacement, row order and mask building.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "GfxLib/TQColour.h"
#include "GfxLib/TQDibChannels.h"
#include "GfxLib/TQDibRows.h"
#include "GfxLib/TQMaskDIBBuffer.h"
#include "GfxLib/TQPalette.h"

using tqdib::ReadDirect;
using tqdib::ReadIndex;
using tqdib::WriteDirect;
using tqdib::WriteIndex;

namespace {

uint32_t Rgb(uint32_t colour) { return colour & 0x00FFFFFF; }

// Each channel is compared on its own. With a tolerance of 10, (110, 95, 100) matches the target
// (100, 100, 100) but (111, 100, 100) does not; a negative tolerance matches nothing.
bool WithinTolerance(uint32_t colour, uint32_t target, int tolerance) {
    return std::abs(int(GetRValue(colour)) - GetRValue(target)) <= tolerance &&
           std::abs(int(GetGValue(colour)) - GetGValue(target)) <= tolerance &&
           std::abs(int(GetBValue(colour)) - GetBValue(target)) <= tolerance;
}

}  // namespace

// Paints the pixels whose mask bit equals maskValue, within the width both images share. At 4 and
// 8 bits the low byte of colour is a palette index; at 16 and 24 bits colour is encoded into the
// pixel format. Other depths are left unchanged.
void TQMaskDIBBuffer::SetWhereMask(const TQMaskDIBBuffer& mask, int maskValue, uint32_t colour) {
    const int bits = GetBitCount();
    if (!HasPixels() || mask.GetBitCount() != 1 || (bits != 4 && bits != 8 && bits != 16 && bits != 24)) return;
    const TQDibChannels channels(TQGetDibChannelMasks(&m_header->bmiHeader));
    const int width = std::min(GetWidth(), mask.GetWidth());
    for (int y = 0; y < Rows(); ++y) {
        uint8_t* row = PixelAddress(0, y, nullptr);
        const uint8_t* maskRow = mask.PixelAddress(0, y, nullptr);
        // A y for which the mask gives no address leaves that row unpainted.
        if (maskRow == nullptr) continue;
        for (int x = 0; x < width; ++x) {
            if (int(ReadIndex(maskRow, x, 1)) != maskValue) continue;
            if (bits <= 8)
                WriteIndex(row, x, bits, colour & 0xFF);
            else
                WriteDirect(row, x, bits / 8, channels.Encode(colour));
        }
    }
}

void TQMaskDIBBuffer::ReplaceColour(uint32_t from, uint32_t to) {
    const int bits = GetBitCount();
    if (!HasPixels() || (bits != 4 && bits != 8 && bits != 16 && bits != 24)) return;
    const TQDibChannels channels(TQGetDibChannelMasks(&m_header->bmiHeader));
    // Compared as the buffer would store `from`: 16-bit pixels keep only
    // the top bits of each channel.
    const uint32_t fromIndex = bits == 4 ? from & 0x0F : from & 0xFF;
    // Encoding and decoding rounds the colour as storing it would, so one that 16 bits cannot hold
    // exactly still finds its pixels.
    const uint32_t fromColour = channels.Decode(channels.Encode(from));
    for (int r = 0; r < Rows(); ++r) {
        uint8_t* row = Row(r);
        for (int x = 0; x < GetWidth(); ++x) {
            if (bits <= 8) {
                if (ReadIndex(row, x, bits) == fromIndex) WriteIndex(row, x, bits, to);
            } else if (channels.Decode(ReadDirect(row, x, bits / 8)) == fromColour) {
                WriteDirect(row, x, bits / 8, channels.Encode(to));
            }
        }
    }
}

// Pixels within tolerance of the key take the key's own colour. The result is the table colour
// when the key is, or becomes, a palette index; for a plain colour on a direct-colour image it
// stays kTQNoColour even when pixels changed.
uint32_t TQMaskDIBBuffer::ReplaceColourRange(uint32_t key, int tolerance) {
    if (!HasPixels()) return kTQNoColour;
    // On an indexed image a plain colour first becomes its nearest table entry, so the tolerance
    // is measured from that entry's colour, not from the one passed in.
    if (!TQIsPaletteIndex(key) && IsIndexed()) {
        const TQPalette table(Colours(), int(m_layout.colourCount));
        const int nearest = table.NearestIndex(key);
        if (nearest < 0) return kTQNoColour;
        key = kTQPaletteIndexFlag | uint32_t(nearest);
    }
    uint32_t target = Rgb(key), result = kTQNoColour;
    if (TQIsPaletteIndex(key)) {
        // A key beyond the colour table names no colour: nothing matches it.
        if ((key & 0xFF) >= m_layout.colourCount) return kTQNoColour;
        target = ColourOfIndex(key & 0xFF);
        result = target;
    }
    const int bits = GetBitCount();
    if (bits == 4 || bits == 8) ReplaceIndexRange(key & 0xFF, target, tolerance);
    if (bits >= 16) ReplaceDirectRange(target, tolerance);
    return result;
}

void TQMaskDIBBuffer::ReplaceIndexRange(uint32_t index, uint32_t target, int tolerance) {
    // Testing each table entry once saves a comparison per pixel. Entries past colourCount stay
    // false, so pixels with such an index are left alone.
    bool near[256] = {};
    for (uint32_t i = 0; i < std::min<uint32_t>(m_layout.colourCount, 256); ++i)
        near[i] = WithinTolerance(ColourOfIndex(i), target, tolerance);
    const int bits = GetBitCount();
    for (int r = 0; r < Rows(); ++r) {
        uint8_t* row = Row(r);
        for (int x = 0; x < GetWidth(); ++x)
            if (near[ReadIndex(row, x, bits)]) WriteIndex(row, x, bits, index);
    }
}

void TQMaskDIBBuffer::ReplaceDirectRange(uint32_t target, int tolerance) {
    const TQDibChannels channels(TQGetDibChannelMasks(&m_header->bmiHeader));
    const int bytes = GetBitCount() / 8;
    const uint32_t replacement = channels.Encode(target);
    for (int r = 0; r < Rows(); ++r) {
        uint8_t* row = Row(r);
        for (int x = 0; x < GetWidth(); ++x) {
            const uint32_t pixel = ReadDirect(row, x, bytes);
            if (!WithinTolerance(channels.Decode(pixel), target, tolerance)) continue;
            // A 32-bit pixel keeps its fourth byte.
            const uint32_t kept = bytes == 4 ? pixel & channels.OtherBits() : 0;
            WriteDirect(row, x, bytes, kept | replacement);
        }
    }
}

// The sign of the height and the order of the rows must change together, or the picture would turn
// upside down.
void TQMaskDIBBuffer::MakeBottomUp() {
    if (!HasPixels() || GetHeight() >= 0) return;
    m_header->bmiHeader.biHeight = -m_header->bmiHeader.biHeight;
    const int rows = Rows();
    std::vector<uint8_t> temporary(m_layout.stride);
    // With 5 rows this swaps 0 with 4 and 1 with 3; row 2 stays in place.
    for (int i = 0; i < rows / 2; ++i) {
        std::memcpy(temporary.data(), Row(i), m_layout.stride);
        std::memcpy(Row(i), Row(rows - 1 - i), m_layout.stride);
        std::memcpy(Row(rows - 1 - i), temporary.data(), m_layout.stride);
    }
}

// An index key matches that one index, while a colour key matches every table entry of that
// colour. An index past the table has no colour, so no colour key matches it.
bool TQMaskDIBBuffer::KeyMatches(const uint8_t* row, int x, uint32_t key) const {
    const int bits = GetBitCount();
    if (bits <= 8) {
        const uint32_t index = ReadIndex(row, x, bits);
        if (TQIsPaletteIndex(key)) return index == (key & 0xFF);
        return index < m_layout.colourCount && ColourOfIndex(index) == Rgb(key);
    }
    const TQDibChannels channels(TQGetDibChannelMasks(&m_header->bmiHeader));
    // Unlike in ReplaceColour, the key is not rounded first: it must equal the decoded pixel
    // exactly.
    return channels.Decode(ReadDirect(row, x, bits / 8)) == Rgb(key);
}

// Writes 0 where the image matches the key and 1 elsewhere, so SetWhereMask with a maskValue of 1
// paints what lies outside the key. Returns the row count, or 0 with nothing written when the mask
// is not 1-bit or the sizes differ.
int TQMaskDIBBuffer::BuildMask(const TQMaskDIBBuffer& image, uint32_t key) {
    if (!HasPixels() || !image.HasPixels() || GetBitCount() != 1) return 0;
    if (GetWidth() != image.GetWidth() || Rows() != image.Rows()) return 0;
    for (int r = 0; r < Rows(); ++r) {
        const uint8_t* imageRow = image.Row(r);
        uint8_t* maskRow = Row(r);
        for (int x = 0; x < GetWidth(); ++x) WriteIndex(maskRow, x, 1, image.KeyMatches(imageRow, x, key) ? 0 : 1);
    }
    return Rows();
}
