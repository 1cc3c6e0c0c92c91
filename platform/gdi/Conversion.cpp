/*
 * Chooses one way of converting when a Converter is built and applies it to each pixel passed to
 * Convert. Equal layouts are copied, indexed sources go through a table made in advance, and the
 * rest are unpacked to a colour and packed again. Both surfaces are held by reference and must
 * outlive the converter; a table is not rebuilt if their colours change.
 */
#include "gdi/Conversion.h"

namespace platform::gdi {
namespace {

bool SameLayout(const Surface& a, const Surface& b) {
    if (a.bpp >= 24 && b.bpp >= 24) {
        // 24 bits and default 32 bits share the 0x00RRGGBB value layout.
        auto plain = [](const Surface& s) {
            return s.bpp == 24 || (s.masks[0] == 0xFF0000 && s.masks[1] == 0xFF00 && s.masks[2] == 0xFF);
        };
        return plain(a) && plain(b);
    }
    if (a.bpp != b.bpp) return false;
    if (a.bpp > 8) return a.masks[0] == b.masks[0] && a.masks[1] == b.masks[1] && a.masks[2] == b.masks[2];
    // Indexed values carry over only if each index means the same colour on both sides.
    if (a.colours.size() != b.colours.size()) return false;
    for (size_t i = 0; i < a.colours.size(); ++i) {
        const RGBQUAD &p = a.colours[i], &q = b.colours[i];
        if (p.rgbRed != q.rgbRed || p.rgbGreen != q.rgbGreen || p.rgbBlue != q.rgbBlue) return false;
    }
    return true;
}

}  // namespace

Converter::Converter(const Surface& from, const Surface& to, const MonoColours* mono,
                     const uint32_t* sourceBackground)
    : from_(from), to_(to), mode_(Mode::Direct) {
    // Must come before the key test: Blit passes a key for every source, and with key 0 a 1-bit
    // copy would come out inverted.
    if (from.bpp == 1 && to.bpp == 1) {
        mode_ = Mode::Identity;  // bits stay bits
    } else if (to.bpp == 1 && sourceBackground) {
        mode_ = Mode::ToMono;
        monoKey_ = *sourceBackground;
    } else if (SameLayout(from, to)) {
        mode_ = Mode::Identity;
    } else if (from.bpp <= 8) {
        mode_ = Mode::Table;
        table_.resize(size_t(1) << from.bpp);
        for (uint32_t i = 0; i < table_.size(); ++i) table_[i] = ValueOfColour(to, UnpackColour(from, i));
        // The DC's colours replace the bitmap's own two entries.
        if (from.bpp == 1 && mono) table_ = {mono->zero, mono->one};
    }
}

uint32_t Converter::Pixel(uint32_t value) {
    switch (mode_) {
    case Mode::Identity: return value;
    // The size is a power of two, so the mask keeps the index in range: with 16 entries, 0x1F
    // reads entry 15.
    case Mode::Table: return table_[value & (table_.size() - 1)];
    case Mode::ToMono: return value == monoKey_ ? 1u : 0u;
    case Mode::Direct: break;
    }
    if (!to_.IsIndexed()) return ValueOfColour(to_, UnpackColour(from_, value));
    // Remembers the palette match for each source value, so a repeated value is matched once.
    auto it = nearest_.find(value);
    if (it != nearest_.end()) return it->second;
    uint32_t result = ValueOfColour(to_, UnpackColour(from_, value));
    nearest_.emplace(value, result);
    return result;
}

void Converter::Convert(const uint32_t* in, uint32_t* out, int count) {
    if (mode_ == Mode::Identity) {
        for (int i = 0; i < count; ++i) out[i] = in[i];
        return;
    }
    for (int i = 0; i < count; ++i) out[i] = Pixel(in[i]);
}

uint32_t Converter::ToDestination(COLORREF colour) { return ValueOfColour(to_, colour); }

}  // namespace platform::gdi
