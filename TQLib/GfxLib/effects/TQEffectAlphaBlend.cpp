/*
 * Composites a source over a target through an 8-bit alpha mask, for five pixel depths. Each entry
 * point picks a per-pixel blend and passes it to Plain, which gives AlphaRows one form for four
 * pixels and one for the rest of a row. BlendOne settles alphas 0 and 255 before any arithmetic,
 * so the blends themselves see only 1 to 254.
 */
#include "GfxLib/effects/TQEffectAlphaBlend.h"

#include <cstring>

#include "GfxLib/effects/TQEffectRows.h"

using namespace tqeffect;

namespace {

template <int kBytes>
uint32_t Load(const uint8_t* p) {
    // Starts at zero because a 2- or 3-byte copy leaves the upper bytes untouched.
    uint32_t v = 0;
    std::memcpy(&v, p, kBytes);  // little-endian: the low bytes
    return v;
}
template <int kBytes>
void Store(uint8_t* p, uint32_t v) {
    // Writes exactly kBytes, so a 24-bit store does not touch the first byte of the next pixel.
    std::memcpy(p, &v, kBytes);
}

// Field masks, low field first.
struct Fields15 {
    static constexpr int kBytes = 2;
    static constexpr uint32_t kMasks[3] = {0x001F, 0x03E0, 0x7C00};
};
struct Fields16 {
    static constexpr int kBytes = 2;
    static constexpr uint32_t kMasks[3] = {0x001F, 0x07E0, 0xF800};
};
struct Fields24 {
    static constexpr int kBytes = 3;
    static constexpr uint32_t kMasks[3] = {0x0000FF, 0x00FF00, 0xFF0000};
};
struct Fields32 {
    static constexpr int kBytes = 4;
    static constexpr uint32_t kMasks[3] = {0x0000FF, 0x00FF00, 0xFF0000};
};

// In place the fields cannot spill into each other: each weighted sum is
// at most mask * 255, and the final mask drops the bits shifted down.
template <class F>
uint32_t Mix(uint32_t s, uint32_t d, uint32_t a) {
    uint32_t out = 0;
    // For an 8-bit field with d = 100, s = 200 and a = 128, this is (100 * 127 + 200 * 128) >> 8 =
    // 38300 >> 8 = 149.
    for (uint32_t m : F::kMasks) out |= (((d & m) * (255 - a) + (s & m) * a) >> 8) & m;
    return out;
}

template <class F>
struct DirectColour {
    static constexpr int kBytes = F::kBytes;
    void operator()(const uint8_t* s, uint8_t* d, uint32_t a) const {
        Store<kBytes>(d, Mix<F>(Load<kBytes>(s), Load<kBytes>(d), a));
    }
};

// 8-bit pixels are blended through the target palette's 15-bit colours.
struct Palettised {
    static constexpr int kBytes = 1;
    const TQPaletteBlock& block;
    void operator()(const uint8_t* s, uint8_t* d, uint32_t a) const {
        // Indices cannot be averaged, so both are turned into 15-bit colours, mixed there, and the
        // result is looked up as an index again.
        const uint32_t code = Mix<Fields15>(block.fifteenBitColours[*s], block.fifteenBitColours[*d], a);
        *d = block.inverseMap[code];
    }
};

template <class Blend>
void BlendOne(const uint8_t* s, uint8_t* d, uint32_t a, const Blend& blend) {
    if (a == 0) return;
    // A full alpha has to be a copy: Mix would darken it, since a field of 31 gives (31 * 255) >>
    // 8 = 30.
    if (a == 255)
        std::memcpy(d, s, Blend::kBytes);
    else
        blend(s, d, a);
}

// blendFour(source, target, alphas) draws four mixed pixels.
template <int kBytes, class BlendFour, class Blend>
void AlphaRows(const TQEffectParams& p, const BlendFour& blendFour, const Blend& blend) {
    for (LONG y = p.clip.top; y < p.clip.bottom; ++y) {
        LONG x = p.clip.left;
        // Groups of four count from the clip's left edge; a clip 10 pixels wide takes two groups
        // and leaves 2 pixels to the loop below.
        for (; x + 4 <= p.clip.right; x += 4) {
            const uint8_t* alpha = SourceAlphaAt(p, x, y);
            const uint32_t four = FourAlphas(alpha);
            if (four == 0) continue;
            if (four == 0xFFFFFFFFu)
                std::memcpy(TargetAt(p, x, y), SourceAt(p, x, y), 4 * kBytes);
            else
                blendFour(SourceAt(p, x, y), TargetAt(p, x, y), alpha);
        }
        for (; x < p.clip.right; ++x) BlendOne(SourceAt(p, x, y), TargetAt(p, x, y), *SourceAlphaAt(p, x, y), blend);
    }
}

template <class Blend>
void Plain(const TQEffectParams& p, const Blend& blend) {
    constexpr int kBytes = Blend::kBytes;
    AlphaRows<kBytes>(
        p,
        [&](const uint8_t* s, uint8_t* d, const uint8_t* alpha) {
            // A mixed group can still contain 0 and 255, so each pixel goes through BlendOne.
            for (int i = 0; i < 4; ++i) BlendOne(s + i * kBytes, d + i * kBytes, alpha[i], blend);
        },
        blend);
}

}  // namespace

void TQEffectAlphaBlend8(const TQEffectParams& p) { Plain(p, Palettised{p.palette}); }
void TQEffectAlphaBlend15(const TQEffectParams& p) { Plain(p, DirectColour<Fields15>{}); }
void TQEffectAlphaBlend16(const TQEffectParams& p) { Plain(p, DirectColour<Fields16>{}); }
void TQEffectAlphaBlend24(const TQEffectParams& p) { Plain(p, DirectColour<Fields24>{}); }
void TQEffectAlphaBlend32(const TQEffectParams& p) { Plain(p, DirectColour<Fields32>{}); }

