/*
 * Keeps a DIB as a header pointer, a bits pointer and a checked layout, and reads its pixels.
 * Attach, AllocateLike and Create first clear the buffer, then validate, and only then fill the
 * fields through Use, so a failure leaves it empty. Create builds a header and colour table and
 * leaves the allocation to AllocateLike. Pixel access turns a y from the top into a memory row by
 * the sign of the height.
 */
#include "GfxLib/TQMaskDIBBuffer.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "GfxLib/TQColour.h"
#include "GfxLib/TQDibChannels.h"
#include "GfxLib/TQDibRows.h"
#include "GfxLib/TQPalette.h"

using tqdib::ReadDirect;
using tqdib::ReadIndex;
using tqdib::WriteDirect;
using tqdib::WriteIndex;

namespace {

// Headers that this program made, or that came with a DIB section, are read
// without a block size of their own.
constexpr size_t kTrustedHeaderBlock = std::numeric_limits<size_t>::max();



}  // namespace

TQMaskDIBBuffer::~TQMaskDIBBuffer() { Clear(); }

void TQMaskDIBBuffer::Clear() {
    // Header and pixels share one block allocated as bytes, so only the header pointer is deleted,
    // as the type it was allocated with. Attached memory is left to its owner.
    if (m_ownsMemory) delete[] reinterpret_cast<uint8_t*>(m_header);
    m_header = nullptr;
    m_bits = nullptr;
    m_layout = TQPackedDibLayout{};
    m_ownsMemory = false;
    m_contiguous = false;
}

// Returns true so that callers can end with it; the fields are set together and always describe
// the same image.
bool TQMaskDIBBuffer::Use(BITMAPINFO* header, uint8_t* bits, const TQPackedDibLayout& layout, bool owns,
                          bool contiguous) {
    m_header = header;
    m_bits = bits;
    m_layout = layout;
    m_ownsMemory = owns;
    m_contiguous = contiguous;
    return true;
}

bool TQMaskDIBBuffer::Attach(void* packedDib, size_t size) {
    Clear();
    TQPackedDibLayout layout;
    if (!TQGetPackedDibLayout(packedDib, size, layout)) return false;
    auto* block = static_cast<uint8_t*>(packedDib);
    return Use(reinterpret_cast<BITMAPINFO*>(block), block + layout.bitsOffset, layout, false, true);
}

bool TQMaskDIBBuffer::Attach(BITMAPINFO* header, void* bits) {
    Clear();
    TQPackedDibLayout layout;
    // The caller gives no size here, so the limit is the largest possible and the header is taken
    // at its word.
    if (bits == nullptr || !TQGetPackedDibLayout(header, kTrustedHeaderBlock, layout)) return false;
    return Use(header, static_cast<uint8_t*>(bits), layout, false, false);
}

bool TQMaskDIBBuffer::AllocateLike(const void* packedDib) {
    // The source must not be this buffer's own block, which is freed here before it is read.
    Clear();
    TQPackedDibLayout layout;
    if (!TQGetPackedDibLayout(packedDib, kTrustedHeaderBlock, layout) || layout.compressed) return false;
    const size_t total = size_t(layout.bitsOffset) + layout.imageSize;
    // The parentheses zero the block; the copy below covers only the bytes before the pixels.
    auto* block = new uint8_t[total]();
    std::memcpy(block, packedDib, layout.bitsOffset);
    return Use(reinterpret_cast<BITMAPINFO*>(block), block + layout.bitsOffset, layout, true, true);
}

bool TQMaskDIBBuffer::Create(int width, int height, int bitCount, TQPalette* palette) {
    Clear();
    const RGBQUAD* colours = palette != nullptr ? palette->GetColourTable() : nullptr;
    if (bitCount == 8 && colours == nullptr) return false;
    // Gives 2, 16 or 256 entries for 1, 4 or 8 bits, and no table above that.
    const int tableEntries = bitCount <= 8 ? 1 << bitCount : 0;
    std::vector<uint8_t> header(sizeof(BITMAPINFOHEADER) + 4 * size_t(tableEntries), 0);
    const BITMAPINFOHEADER h = TQMakeDibHeader(width, height, bitCount);
    std::memcpy(header.data(), &h, sizeof h);
    auto* table = reinterpret_cast<RGBQUAD*>(header.data() + sizeof h);
    // A palette of 200 colours fills entries 0 to 199; the others stay black from the zeroed
    // vector.
    if (bitCount == 8) std::memcpy(table, colours, sizeof(RGBQUAD) * std::min(palette->GetCount(), 256));
    if (bitCount == 1) table[1] = RGBQUAD{255, 255, 255, 0};
    return AllocateLike(header.data());
}

int TQMaskDIBBuffer::Rows() const {
    // Top-down images have a negative height. Widening first keeps the negation of the smallest
    // 32-bit value from overflowing.
    const int64_t h = GetHeight();
    return int(h < 0 ? -h : h);
}

const RGBQUAD* TQMaskDIBBuffer::Colours() const {
    return reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const uint8_t*>(m_header) + m_layout.colourTableOffset);
}

uint32_t TQMaskDIBBuffer::ColourOfIndex(uint32_t index) const {
    return index < m_layout.colourCount ? TQColourOf(Colours()[index]) : RGB(0, 0, 0);
}

uint8_t* TQMaskDIBBuffer::PixelAddress(int x, int y, int* slot) const {
    if (!HasPixels() || x < 0 || y < 0 || x >= GetWidth() || y >= Rows()) return nullptr;
    // In a bottom-up image of 10 rows, y 0 is memory row 9 and y 9 is row 0.
    const int row = GetHeight() > 0 ? Rows() - y - 1 : y;
    const int bits = GetBitCount();
    if (slot != nullptr) {
        switch (bits) {
        case 1: *slot = 7 - x % 8; break;
        // Counts nibbles rather than bits: 1 is the high nibble, which holds the even x.
        case 4: *slot = 1 - x % 2; break;
        default: *slot = 0;
        }
    }
    // Multiplied before dividing, so at 4 bits x 5 gives byte 2.
    return Row(row) + int64_t(x) * bits / 8;
}

uint32_t TQMaskDIBBuffer::GetPixel(int x, int y) const {
    // Used only as the range check; the readers below take the start of the row and x.
    if (PixelAddress(x, y, nullptr) == nullptr) return kTQNoColour;
    const uint8_t* row = Row(GetHeight() > 0 ? Rows() - y - 1 : y);
    const int bits = GetBitCount();
    if (bits <= 8) return ColourOfIndex(ReadIndex(row, x, bits));
    const TQDibChannels channels(TQGetDibChannelMasks(&m_header->bmiHeader));
    return channels.Decode(ReadDirect(row, x, bits / 8));
}
