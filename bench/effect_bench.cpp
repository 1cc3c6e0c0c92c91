// The effect blitters' blend and mask routines per depth in pixels per
// second, each beside a straightforward per-pixel loop of the same
// arithmetic and beside pixman compositing the same pixels with the same
// operator (OVER of an opaque source through an a8 or a1 mask). pixman
// rounds its blend by 255 where ours shifts by 8, and reads a1 bits in its
// own order; the work per pixel is the same.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstring>
#include <random>
#include <vector>

#include "GfxLib/TQDefaultPalette.h"
#include "GfxLib/TQPalette.h"
#include "GfxLib/TQPixelFormat.h"
#include "GfxLib/effects/TQEffectAlphaBlend.h"
#include "GfxLib/effects/TQEffectMaskCopy.h"

namespace {

constexpr LONG kWidth = 640;
constexpr LONG kHeight = 480;

// A pixel buffer with a surface laid over it. `depth` picks the channel masks and `storedBits` the
// row size, so 15-bit colour is stored in 16 bits and a mask plane can have 8 bits or 1 per pixel.
// The surface is given the buffer's address, so `bytes` must not be resized after construction.
struct Plane {
    Plane(int depth, int storedBits) {
        // Rows are rounded up to whole 32-bit words: 640 pixels of 1 bit make 20 words, or 80
        // bytes, and of 24 bits 1920 bytes.
        pitch = int32_t((kWidth * storedBits + 31) / 32 * 4);
        bytes.resize(size_t(pitch) * kHeight);
        TQPixelFormat f;
        if (depth == 15) f.SetMasks(pitch, 16, 0x7C00, 0x03E0, 0x001F);
        else if (depth == 16) f.SetMasks(pitch, 16, 0xF800, 0x07E0, 0x001F);
        else if (depth >= 24) f.SetMasks(pitch, depth, 0xFF0000, 0xFF00, 0xFF);
        else f.SetMasks(pitch, storedBits, 0, 0, 0);
        lock = std::make_unique<TQGfxSurfaceDib>(RECT{0, 0, kWidth, kHeight}, f, 0, bytes.data());
    }
    // Sprite-like masks: opaque and clear areas with mixed edges.
    void Randomise(std::mt19937& random, bool runs) {
        for (size_t i = 0; i < bytes.size(); i += 8) {
            // Each group of 8 bytes is all clear, all opaque or random, which is 8 pixels of an
            // 8-bit mask but 64 of a 1-bit one. Without runs every group is random.
            const unsigned kind = runs ? random() % 3 : 2;
            for (size_t j = i; j < i + 8 && j < bytes.size(); ++j)
                bytes[j] = kind == 0 ? 0 : kind == 1 ? 255 : uint8_t(random());
        }
    }
    int32_t pitch;
    std::vector<uint8_t> bytes;
    std::unique_ptr<TQGfxSurfaceDib> lock;
};

// Everything one effect call needs. `params` points at surfaces the planes own and takes its
// tables from the palette kept here, so it is usable only while the scene lives. `stored` is
// declared first because the planes' initialisers read it.
struct Scene {
    Scene(int depth, int maskBits)
        : stored(depth == 15 ? 16 : depth), source(depth, stored), target(depth, stored), mask(8, maskBits) {
        // The fixed seed gives ours, the reference and pixman the same starting pixels at a given
        // depth.
        std::mt19937 random(7);
        source.Randomise(random, false);
        target.Randomise(random, false);
        mask.Randomise(random, true);
        params.source = source.lock.get();
        params.target = target.lock.get();
        params.sourceMask = mask.lock.get();
        params.sourceRect = params.destinationRect = params.clip = RECT{0, 0, kWidth, kHeight};
        RGBQUAD table[kTQDefaultPaletteSize];
        TQFillDefaultColourTable(table);
        palette = std::make_unique<TQPalette>(table, kTQDefaultPaletteSize);
        params.palette.inverseMap = palette->GetInverseMap();
        params.palette.colourTable = palette->GetColourTable();
        params.palette.fifteenBitColours = palette->Get15BitColours();
    }
    int stored;
    Plane source, target, mask;
    std::unique_ptr<TQPalette> palette;
    TQEffectParams params;
};

// Blends one channel in place under its mask. With m = 0xFF, s = 200, d = 100 and a = 128 it gives
// (12700 + 25600) >> 8 = 149. The last mask drops bits shifted below the channel. The largest sum,
// 0xFF0000 * 255, still fits in 32 bits.
uint32_t Field(uint32_t s, uint32_t d, uint32_t a, uint32_t m) { return (((d & m) * (255 - a) + (s & m) * a) >> 8) & m; }

// The arithmetic one pixel at a time, no runs, no packing.
void ReferenceBlend(const TQEffectParams& p, int depth) {
    const uint32_t masks15[3] = {0x1F, 0x3E0, 0x7C00}, masks16[3] = {0x1F, 0x7E0, 0xF800}, masks24[3] = {0xFF, 0xFF00, 0xFF0000};
    const uint32_t* m = depth == 15 ? masks15 : depth == 16 ? masks16 : masks24;
    // 15 / 8 would give 1, so the 15-bit case is named.
    const int bytes = depth == 15 ? 2 : depth / 8;
    for (LONG y = 0; y < kHeight; ++y)
        for (LONG x = 0; x < kWidth; ++x) {
            const uint32_t a = *p.sourceMask->PixelAddress(x, y);
            uint8_t* d = p.target->PixelAddress(x, y);
            const uint8_t* s = p.source->PixelAddress(x, y);
            if (a == 0) continue;
            // The weights add up to 255 but the shift divides by 256, so blending at 255 would
            // turn a channel of 255 into 254. A full mask value therefore copies the source.
            if (a == 255) {
                std::memcpy(d, s, size_t(bytes));
                continue;
            }
            // Both start at zero because at 24 bits only three of the four bytes are filled.
            uint32_t sv = 0, dv = 0;
            std::memcpy(&sv, s, size_t(bytes));
            std::memcpy(&dv, d, size_t(bytes));
            const uint32_t out = Field(sv, dv, a, m[0]) | Field(sv, dv, a, m[1]) | Field(sv, dv, a, m[2]);
            std::memcpy(d, &out, size_t(bytes));
        }
}

void ReferenceMaskCopy(const TQEffectParams& p, int bytes) {
    for (LONG y = 0; y < kHeight; ++y)
        for (LONG x = 0; x < kWidth; ++x)
            if ((*p.sourceMask->PixelAddress(x, y) >> (7 - x % 8)) & 1)
                std::memcpy(p.target->PixelAddress(x, y), p.source->PixelAddress(x, y), size_t(bytes));
}

pixman_format_code_t PixmanFormat(int depth) {
    switch (depth) {
        case 15: return PIXMAN_x1r5g5b5;
        case 16: return PIXMAN_r5g6b5;
        case 24: return PIXMAN_r8g8b8;
        default: return PIXMAN_x8r8g8b8;
    }
}

// The pixman images borrow the planes' bytes and are made outside the timed loop. Their stride
// must be a multiple of four bytes, which the pitch rounding in Plane ensures. No counter is set
// here, so callers follow up with Count.
void Pixman(Scene& s, int depth, pixman_format_code_t maskFormat, benchmark::State& state) {
    auto image = [&](Plane& p, pixman_format_code_t f) {
        return pixman_image_create_bits(f, kWidth, kHeight, reinterpret_cast<uint32_t*>(p.bytes.data()), p.pitch);
    };
    pixman_image_t* src = image(s.source, PixmanFormat(depth));
    pixman_image_t* dst = image(s.target, PixmanFormat(depth));
    pixman_image_t* mask = image(s.mask, maskFormat);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, src, mask, dst, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
        benchmark::ClobberMemory();
    }
    pixman_image_unref(src);
    pixman_image_unref(dst);
    pixman_image_unref(mask);
}

void Count(benchmark::State& state) {
    // The library multiplies this by the iterations and divides by the time: 307,200 pixels, 1000
    // times in 0.5 s, show as 614.4 million per second. Pixels the mask leaves clear are counted
    // too.
    state.counters["pixels/s"] = benchmark::Counter(double(kWidth * kHeight), benchmark::Counter::kIsIterationInvariantRate);
}

template <class Run>
void Loop(benchmark::State& state, Run run) {
    // The target is not restored between passes, so later passes blend over earlier results.
    // ReferenceBlend branches on the mask alone, so its path stays the same. ClobberMemory keeps
    // the compiler from dropping the writes.
    for (auto _ : state) {
        run();
        benchmark::ClobberMemory();
    }
    Count(state);
}

// Argument 0 = depth, argument 1 = 0 ours, 2 reference, 3 pixman.
void BM_AlphaBlend(benchmark::State& state) {
    const int depth = int(state.range(0));
    Scene s(depth, 8);
    TQEffectRoutine plain = depth == 8 ? TQEffectAlphaBlend8 : depth == 15 ? TQEffectAlphaBlend15
                          : depth == 16 ? TQEffectAlphaBlend16 : depth == 24 ? TQEffectAlphaBlend24 : TQEffectAlphaBlend32;
    switch (state.range(1)) {
        case 0: Loop(state, [&] { plain(s.params); }); break;
        case 2: Loop(state, [&] { ReferenceBlend(s.params, depth); }); break;
        default: Pixman(s, depth, PIXMAN_a8, state), Count(state); break;
    }
}

void BM_MaskCopy(benchmark::State& state) {
    const int depth = int(state.range(0));
    Scene s(depth, 1);
    // Depths 15 and 16 share a routine, since a mask copy only moves whole two-byte pixels and
    // never looks at the channels.
    TQEffectRoutine routine = depth == 24 ? TQEffectMaskCopy24 : depth == 32 ? TQEffectMaskCopy32 : TQEffectMaskCopy16;
    switch (state.range(1)) {
        case 0: Loop(state, [&] { routine(s.params); }); break;
        // The stored size is used because 15 / 8 would give one byte, while 16 / 8 gives the two
        // that a pixel takes.
        case 2: Loop(state, [&] { ReferenceMaskCopy(s.params, s.stored / 8); }); break;
        default: Pixman(s, depth, PIXMAN_a1, state), Count(state); break;
    }
}

}  // namespace

// Depth 8 runs only as kind 0: ReferenceBlend has channel masks for 15 bits and up, and
// PixmanFormat would treat 8 as 32 bits and run past the plane's rows.
BENCHMARK(BM_AlphaBlend)
    ->ArgsProduct({{15, 16, 24}, {0, 2, 3}})
    ->Args({32, 0})->Args({32, 2})->Args({32, 3})
    ->Args({8, 0})
    ->ArgNames({"depth", "kind"});
BENCHMARK(BM_MaskCopy)->ArgsProduct({{15, 16, 24, 32}, {0, 2, 3}})->ArgNames({"depth", "kind"});
BENCHMARK_MAIN();
