// A packed DIB in memory (header, colour table, pixels), owned or attached:
// decoded images, 8-bit copies made for dithering and 1-bit transparency
// masks. Pixels are addressed with y counted from the top whatever the row
// order. A mask has bit 1 for opaque and 0 for transparent pixels.
//
// Every layout is checked before use: memory from outside is attached with
// its size, so no header can send an operation past its block. Indices
// beyond the colour table match no colour and read as black.
#pragma once

#include <cstddef>
#include <cstdint>

#include "GfxLib/TQPackedDib.h"

class TQPalette;

class TQMaskDIBBuffer {
public:
    TQMaskDIBBuffer() = default;
    TQMaskDIBBuffer(const TQMaskDIBBuffer&) = delete;
    TQMaskDIBBuffer& operator=(const TQMaskDIBBuffer&) = delete;
    ~TQMaskDIBBuffer();

    // Uses a packed DIB of `size` bytes in place; false, and empty, when it
    // does not validate. The memory must outlive the buffer.
    bool Attach(void* packedDib, size_t size);
    // Uses a header and separate bits in place (a DIB section's memory).
    bool Attach(BITMAPINFO* header, void* bits);
    // A new zeroed block with the header and colour table of `packedDib`
    // (whose header alone is read) and room for its pixels.
    bool AllocateLike(const void* packedDib);
    // An owned, zeroed buffer; 8 bits takes the palette's colours (at most
    // 256), 1 bit black and white.
    bool Create(int width, int height, int bitCount, TQPalette* palette);
    void Clear();

    bool IsEmpty() const { return m_header == nullptr; }
    BITMAPINFO* GetHeader() const { return m_header; }
    uint8_t* GetBits() const { return m_bits; }
    int GetImageSize() const { return int(m_layout.imageSize); }
    int GetStride() const { return int(m_layout.stride); }
    int GetWidth() const { return m_header ? m_header->bmiHeader.biWidth : 0; }
    int GetHeight() const { return m_header ? m_header->bmiHeader.biHeight : 0; }
    int GetBitCount() const { return m_header ? m_header->bmiHeader.biBitCount : 0; }
    bool OwnsMemory() const { return m_ownsMemory; }
    bool IsContiguous() const { return m_contiguous; }
    // Header, masks and colour table: the offset of the bits in a block.
    int HeaderSize() const { return int(m_layout.bitsOffset); }

    // Null outside the image or for run-length data. `slot` (may be null)
    // gets the pixel's bit position in its byte from the low end.
    uint8_t* PixelAddress(int x, int y, int* slot) const;
    // A colour value (red low), or -1 outside the image.
    uint32_t GetPixel(int x, int y) const;
    // Sets every pixel whose mask bit equals `maskValue` to `colour` (an
    // index at 4 and 8 bits); 16 and 24 bits only besides.
    void SetWhereMask(const TQMaskDIBBuffer& mask, int maskValue, uint32_t colour);
    // 4, 8 (indices), 16 and 24 bits.
    void ReplaceColour(uint32_t from, uint32_t to);
    // Pixels within `tolerance` of the key in every channel become the key;
    // an RGB key on an indexed buffer is first turned into the nearest
    // index. Returns the colour that became the key, or -1 for an RGB key.
    uint32_t ReplaceColourRange(uint32_t key, int tolerance);
    // A top-down buffer is turned bottom-up; a bottom-up one is unchanged.
    void MakeBottomUp();
    // Called on a 1-bit buffer of the image's size: clears the bits of
    // pixels of the key colour and sets the others. Returns the rows done.
    int BuildMask(const TQMaskDIBBuffer& image, uint32_t key);

private:
    bool Use(BITMAPINFO* header, uint8_t* bits, const TQPackedDibLayout& layout, bool owns, bool contiguous);
    int Rows() const;
    uint8_t* Row(int memoryRow) const { return m_bits + int64_t(memoryRow) * m_layout.stride; }
    bool HasPixels() const { return m_header != nullptr && !m_layout.compressed; }
    bool IsIndexed() const { return GetBitCount() <= 8; }
    const RGBQUAD* Colours() const;
    // The colour of an index, or black beyond the table.
    uint32_t ColourOfIndex(uint32_t index) const;
    bool KeyMatches(const uint8_t* row, int x, uint32_t key) const;
    void ReplaceIndexRange(uint32_t index, uint32_t target, int tolerance);
    void ReplaceDirectRange(uint32_t target, int tolerance);

    BITMAPINFO* m_header = nullptr;
    uint8_t* m_bits = nullptr;
    TQPackedDibLayout m_layout;
    bool m_ownsMemory = false;
    bool m_contiguous = false;
};
