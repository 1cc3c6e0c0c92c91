// Nearest-neighbour stretching: destination pixel i takes source pixel
// floor(i * sw / dw), with no half-pixel offset, in both directions.
#include <vector>

#include "ddraw/Blitters.h"
#include "ddraw/PixelAccess.h"

namespace platform::ddraw {

namespace {

// Source column of every destination column, worked out once per blit.
std::vector<int> SourceColumns(int dstWidth, int srcWidth) {
    std::vector<int> columns(static_cast<size_t>(dstWidth));
    // Stretching 3 columns to 5 picks 0, 0, 1, 1, 2; shrinking 5 to 3 picks 0, 1, 3. As i stays
    // below dstWidth, the result stays below srcWidth, and the 64-bit product cannot overflow for
    // int sizes.
    for (int i = 0; i < dstWidth; ++i) columns[size_t(i)] = int(int64_t(i) * srcWidth / dstWidth);
    return columns;
}

// Destination rows are written while source rows are still being read, so the two blocks must not
// share pixels.
template <int Bytes, bool Keyed>
void StretchRows(const PixelBlock& dst, const ConstPixelBlock& src, uint32_t key) {
    using Access = PixelAccess<Bytes>;
    std::vector<int> columns = SourceColumns(dst.width, src.width);
    for (int y = 0; y < dst.height; ++y) {
        int sy = int(int64_t(y) * src.height / dst.height);
        const uint8_t* s = src.pixels + size_t(sy) * src.pitch;
        uint8_t* d = dst.pixels + size_t(y) * dst.pitch;
        for (int x = 0; x < dst.width; ++x, d += Bytes) {
            auto v = Access::Load(s + size_t(columns[size_t(x)]) * Bytes);
            // A key match leaves the destination pixel as it was; the loop header still moves d
            // on.
            if (Keyed && Access::IsKey(v, key)) continue;
            Access::Store(d, v);
        }
    }
}

template <int Bytes>
void StretchOfSize(const PixelBlock& dst, const ConstPixelBlock& src, BlitKey key) {
    // Without a key, the 0 passed on is not compared with anything.
    if (key.enabled) StretchRows<Bytes, true>(dst, src, key.value);
    else StretchRows<Bytes, false>(dst, src, 0);
}

}  // namespace

void StretchPixels(const PixelBlock& dst, const ConstPixelBlock& src, int bytesPerPixel, BlitKey key) {
    switch (bytesPerPixel) {
    case 1: StretchOfSize<1>(dst, src, key); break;
    case 2: StretchOfSize<2>(dst, src, key); break;
    case 3: StretchOfSize<3>(dst, src, key); break;
    case 4: StretchOfSize<4>(dst, src, key); break;
    }
}

}  // namespace platform::ddraw
