// Small pixel rows and a span context over them for the span routine tests.
#pragma once

#include <cstdint>
#include <vector>

#include "GfxLib/TQSpanContext.h"

// Pixels of `bytes` bytes each, little-endian, in a plain byte buffer.
struct PixelRow {
    int bytes;
    std::vector<uint8_t> data;

    PixelRow(int bytesPerPixel, std::vector<uint32_t> pixels) : bytes(bytesPerPixel), data(pixels.size() * bytesPerPixel) {
        for (size_t i = 0; i < pixels.size(); ++i) Set(static_cast<int>(i), pixels[i]);
    }
    PixelRow(int bytesPerPixel, int count, uint32_t fill) : PixelRow(bytesPerPixel, std::vector<uint32_t>(count, fill)) {}

    void Set(int i, uint32_t v) {
        for (int b = 0; b < bytes; ++b) data[i * bytes + b] = static_cast<uint8_t>(v >> (8 * b));
    }
    uint32_t At(int i) const {
        uint32_t v = 0;
        for (int b = 0; b < bytes; ++b) v |= uint32_t{data[i * bytes + b]} << (8 * b);
        return v;
    }
    std::vector<uint32_t> All() const {
        std::vector<uint32_t> out;
        for (size_t i = 0; i < data.size() / bytes; ++i) out.push_back(At(static_cast<int>(i)));
        return out;
    }
    uint8_t* Pixel(int i) { return data.data() + i * bytes; }
};

// A one-row span from source column 0, one texel per pixel, over the whole
// destination row starting at x = 0.
inline TQSpanContext SpanOver(const PixelRow& source, PixelRow& destination, uintptr_t value = 0) {
    TQSpanContext c;
    c.source = source.data.data();
    c.sourcePitch = static_cast<int32_t>(source.data.size());
    c.destination = destination.data.data();
    c.x0 = 0;
    c.x1 = static_cast<int32_t>(destination.data.size() / destination.bytes) - 1;
    c.u = 0x8000;
    c.du = 0x10000;
    c.value = value;
    return c;
}
