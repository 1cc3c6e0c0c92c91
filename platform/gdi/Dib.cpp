/*
 * Turns a caller's DIB into a Surface in two steps. ParseDibHeader checks the header and collects
 * size, masks and colours in a DibFormat, and DibSurface then relies on those checked values to
 * lay a surface over the pixels. Uncompressed pixels stay in the caller's memory, which must
 * outlive the surface, while RLE data goes through DecodeRle into newly allocated rows. On false
 * the output argument may be partly filled and should not be used.
 */
#include "gdi/Dib.h"

#include <algorithm>
#include <cstring>

namespace platform::gdi {
namespace {

// Built byte by byte as little-endian, so the data may lie at any alignment.
uint32_t Read32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t Read16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

bool ValidBitCount(int bpp) { return bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32; }

void ReadColourTable(const uint8_t* table, size_t count, size_t entrySize, UINT usage,
                     const std::vector<PALETTEENTRY>* palette, std::vector<RGBQUAD>& out) {
    out.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* e = table + i * entrySize;
        if (usage == DIB_PAL_COLORS) {
            // These tables hold 16-bit palette indices instead of colours. An index beyond the
            // palette, or a missing palette, gives black.
            uint16_t index = Read16(table + i * 2);
            PALETTEENTRY pe = palette && index < palette->size() ? (*palette)[index] : PALETTEENTRY{0, 0, 0, 0};
            out[i] = RGBQUAD{pe.peBlue, pe.peGreen, pe.peRed, 0};
        } else {
            out[i] = RGBQUAD{e[0], e[1], e[2], 0};
        }
    }
}

}  // namespace

bool ParseDibHeader(const BITMAPINFO* info, UINT usage, const std::vector<PALETTEENTRY>* palette,
                    DibFormat& f) {
    if (!info) return false;
    const uint8_t* p = reinterpret_cast<const uint8_t*>(info);
    uint32_t headerSize = Read32(p);
    size_t entrySize = 4;
    int64_t height;
    // Core headers have 16-bit sizes and three-byte colour entries. The height is read as signed,
    // so a negative one means top-down here too.
    if (headerSize == 12) {  // BITMAPCOREHEADER
        f.width = Read16(p + 4);
        height = int16_t(Read16(p + 6));
        f.bpp = Read16(p + 10);
        f.compression = BI_RGB;
        entrySize = 3;
    } else if (headerSize >= 40) {
        f.width = int32_t(Read32(p + 4));
        height = int32_t(Read32(p + 8));
        f.bpp = Read16(p + 14);
        f.compression = Read32(p + 16);
    } else {
        return false;
    }
    // INT32_MIN is refused because its magnitude does not fit the int height.
    if (f.width <= 0 || height == 0 || height == INT32_MIN || !ValidBitCount(f.bpp)) return false;
    f.topDown = height < 0;
    f.height = int(height < 0 ? -height : height);
    size_t offset = headerSize;
    f.masks[0] = f.masks[1] = f.masks[2] = 0;
    if (f.compression == BI_BITFIELDS) {
        if (f.bpp != 16 && f.bpp != 32) return false;
        // Headers of 52 bytes or more contain the masks at byte 40. After a shorter header they
        // follow as 12 extra bytes, so with a 40-byte header the next data starts at 52.
        const uint8_t* m = headerSize >= 52 ? p + 40 : p + headerSize;
        for (int i = 0; i < 3; ++i) f.masks[i] = Read32(m + 4 * i);
        if (headerSize < 52) offset += 12;
    } else if (f.compression == BI_RLE8 || f.compression == BI_RLE4) {
        // RLE8 needs 8 bits per pixel and RLE4 needs 4, and both must be bottom-up.
        if ((f.compression == BI_RLE8) != (f.bpp == 8) || (f.compression == BI_RLE4 && f.bpp != 4) ||
            f.topDown)
            return false;
    } else if (f.compression != BI_RGB) {
        return false;
    }
    size_t count = 0;
    if (f.bpp <= 8) {
        uint32_t used = headerSize >= 40 ? Read32(p + 32) : 0;
        // A stored count of zero means a full table, for example 16 colours at 4 bits per pixel.
        count = used ? used : (1u << f.bpp);
    }
    // A table longer than the pixels can index gives only its first 2^bpp
    // colours; the pixels of a packed DIB still follow the whole table.
    ReadColourTable(p + offset, std::min<size_t>(count, size_t(1) << f.bpp), entrySize, usage, palette, f.colours);
    // With a 40-byte header, 8 bits per pixel and 300 four-byte entries, 256 colours are read but
    // infoBytes becomes 40 + 1200 = 1240.
    offset += count * (usage == DIB_PAL_COLORS ? 2 : entrySize);
    f.infoBytes = offset;
    if (f.compression == BI_RLE8 || f.compression == BI_RLE4) {
        f.imageBytes = Read32(p + 20);
    } else {
        f.imageBytes = size_t(RowBytes(f.width, f.bpp)) * size_t(f.height);
    }
    return true;
}

bool DibSurface(const DibFormat& f, const void* bits, size_t available, Surface& s) {
    if (!bits) return false;
    int64_t stride = RowBytes(f.width, f.bpp);
    // Computed in 64 bits so that a huge size cannot wrap around below the 1 GiB limit.
    if (stride <= 0 || stride * f.height > (int64_t(1) << 30)) return false;
    s = Surface{};
    bool rle = f.compression == BI_RLE8 || f.compression == BI_RLE4;
    if (rle) {
        size_t size = f.imageBytes;
        // A missing or too large size is replaced by the bytes available. If that is unknown or
        // zero as well, nothing would bound the decoder, so the image is refused.
        if (!size || size > available) {
            if (available == SIZE_MAX || !available) return false;
            size = available;
        }
        // RLE4 is also expanded to one index byte per pixel.
        if (!AllocateSurface(s, f.width, f.height, 8, false)) return false;
        DecodeRle(static_cast<const uint8_t*>(bits), size, f.compression == BI_RLE4, s);
    } else {
        if (available != SIZE_MAX && size_t(stride) * size_t(f.height) > available) return false;
        s.width = f.width;
        s.height = f.height;
        s.bpp = f.bpp;
        s.stride = int(stride);
        s.topDown = f.topDown;
        // A Surface has one pointer for reading and writing; GetDIBits writes its result through
        // it.
        s.bits = const_cast<uint8_t*>(static_cast<const uint8_t*>(bits));
        if (f.bpp > 8) SetChannelMasks(s, f.masks[0], f.masks[1], f.masks[2]);
    }
    s.colours = f.colours;
    return true;
}

void DecodeRle(const uint8_t* data, size_t size, bool fourBit, Surface& s) {
    size_t at = 0;
    int x = 0, y = 0;  // y counts from the bottom row
    auto put = [&](uint8_t value) {
        // Runs past the right edge are dropped, never wrapped.
        if (x < s.width) s.Row(s.height - 1 - y)[x++] = value;
    };
    while (at + 2 <= size && y < s.height) {
        uint8_t count = data[at], value = data[at + 1];
        at += 2;
        if (count) {
            // A 4-bit run alternates the two halves of the byte, high half first: count 5 with
            // value 0x12 writes 1 2 1 2 1.
            for (int i = 0; i < count; ++i) put(fourBit ? uint8_t((i & 1) ? value & 0x0F : value >> 4) : value);
            continue;
        }
        if (value == 0) {  // end of line
            x = 0;
            ++y;
        } else if (value == 1) {  // end of bitmap
            return;
        } else if (value == 2) {  // delta
            if (at + 2 > size) return;
            // Capping x makes later pixels on this row drop out. y needs no cap, because the loop
            // condition ends decoding before another pixel is written.
            x = std::min(x + data[at], s.width);
            y += data[at + 1];
            at += 2;
        } else {  // absolute run, padded to a 16-bit boundary
            size_t bytes = fourBit ? (size_t(value) + 1) / 2 : value;
            if (at + bytes > size) return;
            for (int i = 0; i < value; ++i) {
                uint8_t b = data[at + (fourBit ? size_t(i) / 2 : size_t(i))];
                put(fourBit ? uint8_t((i & 1) ? b & 0x0F : b >> 4) : b);
            }
            // Five 4-bit pixels take 3 bytes and advance by 4. If the final padding byte is
            // absent, the position passes the end and the loop stops.
            at += (bytes + 1) & ~size_t(1);
        }
    }
}

}  // namespace platform::gdi
