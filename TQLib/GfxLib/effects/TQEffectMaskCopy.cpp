/*
 * Copies masked source pixels to the target, row by row inside the clip. At each position the loop
 * first asks for a decision on a whole run of mask bits and tests a single bit only when it gets
 * 0, so every pass moves x on by at least one.
 */
#include "GfxLib/effects/TQEffectMaskCopy.h"

#include <cstring>

#include "GfxLib/effects/TQEffectRows.h"

using namespace tqeffect;

namespace {

// How many pixels a whole run of mask bits at x decided, copying them when
// they were all set; 0 when the run is mixed or not at a byte boundary.
template <int kBytes, bool kWords>
LONG WholeRun(const TQEffectParams& p, LONG x, LONG y, LONG left) {
    // Bits count from the mask's own left edge: source x 19 with mask left 3 is column 16, a byte
    // boundary. At another column the byte would also hold bits of pixels before x.
    const LONG column = SourceX(p, x) - p.sourceMask->rect.left;
    if (column % 8 != 0) return 0;
    const uint8_t* bits = p.sourceMask->PixelAddress(SourceX(p, x), SourceY(p, y));
    auto run = [&](LONG pixels, bool none, bool all) -> LONG {
        if (all) std::memcpy(TargetAt(p, x, y), SourceAt(p, x, y), size_t(pixels) * kBytes);
        return none || all ? pixels : 0;
    };
    // Byte order does not matter, as the word is compared only with 0 and all ones. A mixed word
    // falls through to the byte test, which may still settle 8 pixels.
    if (kWords && left >= 32) {
        uint32_t word;
        std::memcpy(&word, bits, sizeof word);
        if (const LONG done = run(32, word == 0, word == 0xFFFFFFFFu)) return done;
    }
    if (left >= 8) return run(8, *bits == 0, *bits == 0xFF);
    return 0;
}

template <int kBytes, bool kWords>
void MaskCopy(const TQEffectParams& p) {
    for (LONG y = p.clip.top; y < p.clip.bottom; ++y) {
        for (LONG x = p.clip.left; x < p.clip.right;) {
            if (const LONG done = WholeRun<kBytes, kWords>(p, x, y, p.clip.right - x)) {
                x += done;
                continue;
            }
            if (SourceBit(p, x, y)) std::memcpy(TargetAt(p, x, y), SourceAt(p, x, y), kBytes);
            ++x;
        }
    }
}

}  // namespace

void TQEffectMaskCopy16(const TQEffectParams& p) { MaskCopy<2, false>(p); }
void TQEffectMaskCopy24(const TQEffectParams& p) { MaskCopy<3, true>(p); }
void TQEffectMaskCopy32(const TQEffectParams& p) { MaskCopy<4, true>(p); }
