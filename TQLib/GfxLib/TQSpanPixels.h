// Building blocks shared by the span routines: pixel access per depth, the
// texel walk in 16.16, and the colour-key comparison rules. Internal to the
// span routine files.
#pragma once

#include <cstdint>
#include <cstring>

#include "TQSpanContext.h"

namespace tqspan {

struct Pixel8 {
    static constexpr int kBytes = 1;
    static uint32_t Load(const uint8_t* p) { return *p; }
    static void Store(uint8_t* p, uint32_t v) { *p = static_cast<uint8_t>(v); }
    static bool IsKey(uint32_t pixel, uint32_t key) { return pixel == (key & 0xFF); }
};

// 15- and 16-bit pixels copy alike; only blending tells the fields apart.
struct Pixel16 {
    static constexpr int kBytes = 2;
    static uint32_t Load(const uint8_t* p) {
        uint16_t v;
        std::memcpy(&v, p, 2);
        return v;
    }
    static void Store(uint8_t* p, uint32_t v) {
        const uint16_t w = static_cast<uint16_t>(v);
        std::memcpy(p, &w, 2);
    }
    static bool IsKey(uint32_t pixel, uint32_t key) { return pixel == (key & 0xFFFF); }
};

// Bytes blue, green, red; loaded as 0x00RRGGBB. The key is compared whole.
struct Pixel24 {
    static constexpr int kBytes = 3;
    static uint32_t Load(const uint8_t* p) { return p[0] | (p[1] << 8) | (uint32_t(p[2]) << 16); }
    static void Store(uint8_t* p, uint32_t v) {
        p[0] = static_cast<uint8_t>(v);
        p[1] = static_cast<uint8_t>(v >> 8);
        p[2] = static_cast<uint8_t>(v >> 16);
    }
    static bool IsKey(uint32_t pixel, uint32_t key) { return pixel == key; }
};

// The fourth byte carries nothing, so keys compare the low 24 bits.
struct Pixel32 {
    static constexpr int kBytes = 4;
    static uint32_t Load(const uint8_t* p) {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }
    static void Store(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }
    static bool IsKey(uint32_t pixel, uint32_t key) { return ((pixel ^ key) & 0xFFFFFF) == 0; }
};

// The texture position of one destination pixel.
struct Texel {
    int32_t u;
    int32_t v;
    int32_t Column() const { return u >> 16; }
    int32_t Row() const { return v >> 16; }
};

inline const uint8_t* SourcePixel(const TQSpanContext& c, Texel t, int bytes) {
    return c.source + t.Row() * c.sourcePitch + t.Column() * bytes;
}

inline bool SourceMaskBit(const TQSpanContext& c, Texel t) {
    const uint8_t byte = c.sourceMask[t.Row() * c.maskPitch + (t.Column() >> 3)];
    return (byte & (0x80 >> (t.Column() & 7))) != 0;
}

inline uint8_t SourceAlpha(const TQSpanContext& c, Texel t) {
    return c.sourceMask[t.Row() * c.maskPitch + t.Column()];
}

// The first pixel that may be written: a span that starts left of the clip
// is walked from the clip edge, with the texture position advanced to match.
struct SpanStart {
    int32_t x;
    Texel texel;
};

inline SpanStart FirstWritten(const TQSpanContext& c) {
    if (c.x0 >= c.clipLeft) return {c.x0, {c.u, c.v}};
    const int32_t skipped = c.clipLeft - c.x0;
    return {c.clipLeft, {c.u + skipped * c.du, c.v + skipped * c.dv}};
}

// Calls op(destinationPixel, texel, x) for every written pixel of the span.
template <int kBytes, class Op>
inline void ForEachPixel(const TQSpanContext& c, Op op) {
    SpanStart s = FirstWritten(c);
    uint8_t* d = c.destination + (s.x - c.x0) * kBytes;
    Texel t = s.texel;
    for (int32_t x = s.x; x <= c.x1; ++x, d += kBytes, t.u += c.du, t.v += c.dv) op(d, t, x);
}

}  // namespace tqspan
