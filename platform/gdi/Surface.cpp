/*
 * Converts between rows of packed pixels and arrays of 32-bit pixel values, and between those
 * values and RGB colours. AllocateSurface must come first: it sets the geometry, the storage and
 * either a colour table or a channel layout, and the conversions then choose their path by bpp. Up
 * to 8 bits a value is an index found by NearestIndex; at 16 and 32 bits the Channel fields drive
 * Narrow and Widen; 24 bits has a fixed layout.
 */
#include "gdi/Surface.h"

#include <bit>
#include <climits>
#include <cstring>

namespace platform::gdi {
namespace {

// Takes the set bits to be one contiguous run: 0x03E0 gives shift 5, bits 5. A zero mask gives a
// channel of no bits, which Narrow and Widen turn into 0.
Channel ChannelOf(uint32_t mask) {
    if (!mask) return {};
    return Channel{std::countr_zero(mask), std::popcount(mask)};
}

// Truncates without rounding: 200 in a 5-bit channel at shift 10 becomes 200 >> 3 = 25, then 25 <<
// 10 = 0x6400. Channels wider than 8 bits get zeros below the byte.
uint32_t Narrow(BYTE v, Channel c) {
    if (c.bits <= 0) return 0;
    uint32_t value = c.bits >= 8 ? uint32_t(v) << (c.bits - 8) : uint32_t(v) >> (8 - c.bits);
    return value << c.shift;
}

BYTE Widen(uint32_t pixel, Channel c) {
    if (c.bits <= 0) return 0;
    // For a 32-bit channel 0 - 1 wraps to all ones; shifting 1u by 32 would be undefined.
    uint32_t v = (pixel >> c.shift) & ((c.bits >= 32 ? 0 : (1u << c.bits)) - 1u);
    if (c.bits >= 8) return BYTE(v >> (c.bits - 8));
    // Repeat the top bits into the low ones.
    uint32_t wide = v << (8 - c.bits);
    // With 5 bits, v = 25 starts as 11001000 and one pass ORs in 00000110, giving 206. Narrower
    // channels take more passes: a 1-bit 1 ends as 255.
    for (int filled = c.bits; filled < 8; filled += c.bits) wide |= wide >> filled;
    return BYTE(wide);
}

RGBQUAD Quad(BYTE r, BYTE g, BYTE b) { return RGBQUAD{b, g, r, 0}; }

const RGBQUAD kVga[16] = {
    Quad(0, 0, 0),       Quad(128, 0, 0),   Quad(0, 128, 0),   Quad(128, 128, 0),
    Quad(0, 0, 128),     Quad(128, 0, 128), Quad(0, 128, 128), Quad(192, 192, 192),
    Quad(128, 128, 128), Quad(255, 0, 0),   Quad(0, 255, 0),   Quad(255, 255, 0),
    Quad(0, 0, 255),     Quad(255, 0, 255), Quad(0, 255, 255), Quad(255, 255, 255),
};

}  // namespace

bool AllocateSurface(Surface& surface, int width, int height, int bpp, bool topDown) {
    if (width <= 0 || height <= 0) return false;
    // Rounds up to whole 32-bit words: 10 pixels at 24 bits are 240 bits, (240 + 31) / 32 = 8
    // words, so 32 bytes.
    int64_t stride = ((int64_t(width) * bpp + 31) / 32) * 4;
    // Refused before the first assignment, so a false return leaves the surface as it was. The cap
    // is 1 GiB of pixels.
    if (stride > INT_MAX || stride * height > (int64_t(1) << 30)) return false;
    surface.width = width;
    surface.height = height;
    surface.bpp = bpp;
    surface.stride = int(stride);
    surface.topDown = topDown;
    surface.storage.assign(size_t(stride * height), 0);
    // Points into storage, so code that resizes or replaces storage must set bits again.
    surface.bits = surface.storage.data();
    if (bpp <= 8) {
        surface.colours = DefaultColourTable(bpp);
    } else {
        SetChannelMasks(surface, 0, 0, 0);
    }
    return true;
}

void SetChannelMasks(Surface& surface, uint32_t red, uint32_t green, uint32_t blue) {
    // Only three zero masks together select the defaults. A single zero mask is kept, and that
    // channel then packs and unpacks as 0.
    if (!red && !green && !blue) {
        if (surface.bpp == 16) {
            red = 0x7C00, green = 0x03E0, blue = 0x001F;
        } else {
            red = 0xFF0000, green = 0x00FF00, blue = 0x0000FF;
        }
    }
    surface.masks[0] = red;
    surface.masks[1] = green;
    surface.masks[2] = blue;
    surface.red = ChannelOf(red);
    surface.green = ChannelOf(green);
    surface.blue = ChannelOf(blue);
}

std::vector<RGBQUAD> DefaultColourTable(int bpp) {
    if (bpp == 1) return {Quad(0, 0, 0), Quad(255, 255, 255)};
    if (bpp == 4) return std::vector<RGBQUAD>(kVga, kVga + 16);
    // Reached for each depth other than 1 and 4; entries 10 to 245 stay black.
    std::vector<RGBQUAD> table(256, Quad(0, 0, 0));
    // The 20 static colours: the first 10 at the start, the last 10 at the end.
    const RGBQUAD low[10] = {Quad(0, 0, 0),       Quad(128, 0, 0),   Quad(0, 128, 0),
                             Quad(128, 128, 0),   Quad(0, 0, 128),   Quad(128, 0, 128),
                             Quad(0, 128, 128),   Quad(192, 192, 192), Quad(192, 220, 192),
                             Quad(166, 202, 240)};
    const RGBQUAD high[10] = {Quad(255, 251, 240), Quad(160, 160, 164), Quad(128, 128, 128),
                              Quad(255, 0, 0),     Quad(0, 255, 0),     Quad(255, 255, 0),
                              Quad(0, 0, 255),     Quad(255, 0, 255),   Quad(0, 255, 255),
                              Quad(255, 255, 255)};
    for (int i = 0; i < 10; ++i) {
        table[i] = low[i];
        table[246 + i] = high[i];
    }
    return table;
}

uint32_t PackColour(const Surface& s, COLORREF colour) {
    return Narrow(GetRValue(colour), s.red) | Narrow(GetGValue(colour), s.green) |
           Narrow(GetBValue(colour), s.blue);
}

COLORREF UnpackColour(const Surface& s, uint32_t value) {
    if (s.bpp <= 8) {
        if (value >= s.colours.size()) return RGB(0, 0, 0);  // beyond the table: black
        const RGBQUAD& q = s.colours[value];
        return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
    }
    // The masks are not consulted at 24 bits; the layout is the one ReadRow assembles, with blue
    // lowest.
    if (s.bpp == 24) return RGB(BYTE(value >> 16), BYTE(value >> 8), BYTE(value));
    return RGB(Widen(value, s.red), Widen(value, s.green), Widen(value, s.blue));
}

// Only a strictly smaller distance replaces the best, so ties keep the lowest index: black in the
// default 256-entry table gives 0, not 10. An empty table also gives 0. The largest distance, 3 *
// 255 * 255 = 195075, fits an int.
int NearestIndex(const std::vector<RGBQUAD>& table, COLORREF colour) {
    int best = 0;
    int bestDistance = INT_MAX;
    int r = GetRValue(colour), g = GetGValue(colour), b = GetBValue(colour);
    for (size_t i = 0; i < table.size(); ++i) {
        int dr = table[i].rgbRed - r, dg = table[i].rgbGreen - g, db = table[i].rgbBlue - b;
        int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = int(i);
            if (!distance) break;
        }
    }
    return best;
}

uint32_t ValueOfColour(const Surface& s, COLORREF colour) {
    colour &= 0xFFFFFF;
    if (s.bpp <= 8) return uint32_t(NearestIndex(s.colours, colour));
    if (s.bpp == 24) return uint32_t(GetBValue(colour)) | uint32_t(GetGValue(colour)) << 8 |
                            uint32_t(GetRValue(colour)) << 16;
    return PackColour(s, colour);
}

void ReadRow(const Surface& s, int x, int y, int count, uint32_t* out) {
    const uint8_t* row = s.Row(y);
    switch (s.bpp) {
    case 1:
        for (int i = 0; i < count; ++i) {
            int px = x + i;
            // The leftmost pixel is the highest bit: px = 10 reads byte 1, bit 7 - 2 = 5.
            out[i] = (row[px >> 3] >> (7 - (px & 7))) & 1u;
        }
        break;
    case 4:
        for (int i = 0; i < count; ++i) {
            int px = x + i;
            out[i] = (px & 1) ? row[px >> 1] & 0x0Fu : uint32_t(row[px >> 1] >> 4);
        }
        break;
    case 8:
        for (int i = 0; i < count; ++i) out[i] = row[x + i];
        break;
    case 16: {
        const uint8_t* p = row + size_t(x) * 2;
        for (int i = 0; i < count; ++i, p += 2) out[i] = uint32_t(p[0]) | uint32_t(p[1]) << 8;
        break;
    }
    case 24: {
        const uint8_t* p = row + size_t(x) * 3;
        for (int i = 0; i < count; ++i, p += 3)
            out[i] = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
        break;
    }
    default:
        std::memcpy(out, row + size_t(x) * 4, size_t(count) * 4);
        break;
    }
}

void WriteRow(Surface& s, int x, int y, int count, const uint32_t* in) {
    uint8_t* row = s.Row(y);
    switch (s.bpp) {
    case 1:
        for (int i = 0; i < count; ++i) {
            int px = x + i;
            uint8_t bit = uint8_t(0x80 >> (px & 7));
            // Eight pixels share the byte, so the bit is merged in and neighbours outside the
            // written span survive.
            row[px >> 3] = (in[i] & 1) ? row[px >> 3] | bit : row[px >> 3] & uint8_t(~bit);
        }
        break;
    case 4:
        for (int i = 0; i < count; ++i) {
            int px = x + i;
            uint8_t& b = row[px >> 1];
            b = (px & 1) ? uint8_t((b & 0xF0) | (in[i] & 0x0F)) : uint8_t((b & 0x0F) | (in[i] & 0x0F) << 4);
        }
        break;
    case 8:
        for (int i = 0; i < count; ++i) row[x + i] = uint8_t(in[i]);
        break;
    case 16: {
        uint8_t* p = row + size_t(x) * 2;
        for (int i = 0; i < count; ++i, p += 2) {
            p[0] = uint8_t(in[i]);
            p[1] = uint8_t(in[i] >> 8);
        }
        break;
    }
    case 24: {
        uint8_t* p = row + size_t(x) * 3;
        for (int i = 0; i < count; ++i, p += 3) {
            p[0] = uint8_t(in[i]);
            p[1] = uint8_t(in[i] >> 8);
            p[2] = uint8_t(in[i] >> 16);
        }
        break;
    }
    default:
        std::memcpy(row + size_t(x) * 4, in, size_t(count) * 4);
        break;
    }
}

}  // namespace platform::gdi
