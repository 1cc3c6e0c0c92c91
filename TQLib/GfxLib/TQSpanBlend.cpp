/*
 * Mixes source pixels into a row piece by the source's alpha bytes. ForEachPixel walks the texture
 * position, SourceAlpha gives the weight, and Mix works on whole pixel values with the masks of
 * the chosen Fields type. Blend leaves destination alpha alone, while BlendBoth also reads and
 * rewrites it. Source pixels are loaded at the destination's pixel size, so both surfaces need the
 * same layout.
 */
#include "TQSpanBlend.h"

#include "TQSpanPixels.h"

using namespace tqspan;

namespace {

struct Fields15 {
    using Pixel = Pixel16;
    static constexpr uint32_t kMasks[3] = {0x001F, 0x03E0, 0x7C00};
};
struct Fields16 {
    using Pixel = Pixel16;
    static constexpr uint32_t kMasks[3] = {0x001F, 0x07E0, 0xF800};
};
struct Fields24 {
    using Pixel = Pixel24;
    static constexpr uint32_t kMasks[3] = {0x0000FF, 0x00FF00, 0xFF0000};
};
// The fourth byte is not a colour and comes out 0 from a blend.
struct Fields32 {
    using Pixel = Pixel32;
    static constexpr uint32_t kMasks[3] = {0x0000FF, 0x00FF00, 0xFF0000};
};

// Weighs each field in place. Fields stay apart because every weighted
// field sum is at most mask * 256, and masking drops what the shift brings
// down from the field's own low bits.
template <class F>
uint32_t Mix(uint32_t s, uint32_t d, uint32_t sourceWeight, uint32_t destinationWeight) {
    uint32_t out = 0;
    // Byte fields 200 and 100 with weights 128 and 128 give (25600 + 12800) >> 8 = 150. Even the
    // highest byte field times 256 fits in 32 bits.
    for (uint32_t m : F::kMasks) out |= (((s & m) * sourceWeight + (d & m) * destinationWeight) >> 8) & m;
    return out;
}

template <class F>
void Blend(const TQSpanContext& c) {
    using P = typename F::Pixel;
    ForEachPixel<P::kBytes>(c, [&](uint8_t* d, Texel t, int32_t) {
        const uint32_t a = SourceAlpha(c, t);
        if (a == 0) return;
        const uint32_t s = P::Load(SourcePixel(c, t, P::kBytes));
        // Full alpha copies, as weights 255 and 1 would still let a little of the destination
        // through.
        P::Store(d, a == 255 ? s : Mix<F>(s, P::Load(d), a, 256 - a));
    });
}

template <class F>
void BlendBoth(const TQSpanContext& c) {
    using P = typename F::Pixel;
    ForEachPixel<P::kBytes>(c, [&](uint8_t* d, Texel t, int32_t x) {
        const uint32_t a = SourceAlpha(c, t);
        if (a == 0) return;
        uint8_t& destinationAlpha = c.destinationMask[x - c.x0];
        const uint32_t ta = destinationAlpha;
        const uint32_t s = P::Load(SourcePixel(c, t, P::kBytes));
        // Zero destination alpha has to be caught here: w would be 256 and the unsigned 255 - w
        // would wrap.
        if (a == 255 || ta == 0) {
            P::Store(d, s);
            destinationAlpha = static_cast<uint8_t>(a);
            return;
        }
        // For a = 128 and ta = 128, w is 128 and the other weight 127; the new alpha is 255 - (127
        // * 127 >> 8) = 192.
        const uint32_t w = a * 256 / (a + ta);
        P::Store(d, Mix<F>(s, P::Load(d), w, 255 - w));
        destinationAlpha = static_cast<uint8_t>(255 - (((255 - a) * (255 - ta)) >> 8));
    });
}

}  // namespace

void TQSpanBlend15(const TQSpanContext& c) { Blend<Fields15>(c); }
void TQSpanBlend16(const TQSpanContext& c) { Blend<Fields16>(c); }
void TQSpanBlend24(const TQSpanContext& c) { Blend<Fields24>(c); }
void TQSpanBlend32(const TQSpanContext& c) { Blend<Fields32>(c); }

void TQSpanBlendBoth15(const TQSpanContext& c) { BlendBoth<Fields15>(c); }
void TQSpanBlendBoth16(const TQSpanContext& c) { BlendBoth<Fields16>(c); }
void TQSpanBlendBoth24(const TQSpanContext& c) { BlendBoth<Fields24>(c); }
void TQSpanBlendBoth32(const TQSpanContext& c) { BlendBoth<Fields32>(c); }
