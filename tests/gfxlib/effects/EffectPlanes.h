// Plain pixel buffers seen as locked surfaces, random images and masks
// with the runs the fast paths look for, and a palette, for testing the
// direct effect routines against a reference loop.
#pragma once

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "GfxLib/TQDefaultPalette.h"
#include "GfxLib/TQGfxSurfaceDib.h"
#include "GfxLib/TQPalette.h"
#include "GfxLib/TQPixelFormat.h"

namespace effect_test {

// A top-down buffer of `depth` (15 meaning 5-5-5 in 16 bits) over `rect`.
struct Plane {
    Plane(const RECT& rect, int depth) : lock(rect, FormatOf(rect, depth), 0, nullptr) {
        bytes.resize(size_t(lock.format.pitch) * size_t(rect.bottom - rect.top));
        lock.bits = bytes.data();
    }
    Plane(const Plane& other) : bytes(other.bytes), lock(other.lock) { lock.bits = bytes.data(); }
    Plane& operator=(const Plane&) = delete;

    static TQPixelFormat FormatOf(const RECT& rect, int depth) {
        const int stored = depth == 15 ? 16 : depth;
        const int pitch = ((rect.right - rect.left) * stored + 31) / 32 * 4;
        TQPixelFormat f;
        if (depth == 15) f.SetMasks(pitch, 16, 0x7C00, 0x03E0, 0x001F);
        else if (depth == 16) f.SetMasks(pitch, 16, 0xF800, 0x07E0, 0x001F);
        else if (depth >= 24) f.SetMasks(pitch, depth, 0xFF0000, 0x00FF00, 0x0000FF);
        else f.SetMasks(pitch, depth, 0, 0, 0);
        return f;
    }

    void Randomise(std::mt19937& random) {
        for (uint8_t& b : bytes) b = uint8_t(random());
    }
    // Mask planes with whole runs of 0 and 255 (by bytes and by 4-byte
    // words) among mixed ones, so that every fast path is taken.
    void RandomiseWithRuns(std::mt19937& random) {
        for (size_t i = 0; i < bytes.size(); i += 4) {
            const unsigned kind = random() % 4;
            for (size_t j = i; j < i + 4 && j < bytes.size(); ++j)
                bytes[j] = kind == 0 ? 0 : kind == 1 ? 255 : kind == 2 ? uint8_t(random()) : (random() % 2 ? 255 : 0);
        }
    }

    std::vector<uint8_t> bytes;
    TQGfxSurfaceDib lock;
};

// The default 256 colours with their maps.
class DefaultPalette {
public:
    DefaultPalette() {
        RGBQUAD table[kTQDefaultPaletteSize];
        TQFillDefaultColourTable(table);
        palette = std::make_unique<TQPalette>(table, kTQDefaultPaletteSize);
    }
    std::unique_ptr<TQPalette> palette;
};

}  // namespace effect_test
