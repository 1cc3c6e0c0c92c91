#include "ddraw/Blitters.h"

#include <cstring>

#include "ddraw/PixelAccess.h"

namespace platform::ddraw {

namespace {

void CopyRows(const PixelBlock& dst, const ConstPixelBlock& src, int bytesPerPixel) {
    size_t rowBytes = size_t(dst.width) * size_t(bytesPerPixel);
    if (dst.pitch == src.pitch && size_t(dst.pitch) == rowBytes) {
        std::memcpy(dst.pixels, src.pixels, rowBytes * size_t(dst.height));
        return;
    }
    for (int y = 0; y < dst.height; ++y)
        std::memcpy(dst.pixels + size_t(y) * dst.pitch, src.pixels + size_t(y) * src.pitch, rowBytes);
}

// Written so that the compiler can turn the select into a vector blend:
// every destination pixel is stored, keyed ones with their old value.
template <typename T, uint32_t Mask>
void KeyedRowWords(T* __restrict d, const T* __restrict s, int count, T key) {
    for (int x = 0; x < count; ++x) {
        T v = s[x];
        d[x] = (v & T(Mask)) == key ? d[x] : v;
    }
}

// Packed 24-bit pixels do not vectorise as words do; copying each run of
// visible pixels with one memcpy is faster than storing them byte by byte.
// Every pixel but the last of a row is read with one 4-byte load (its
// fourth byte belongs to the next pixel and is masked off).
void KeyedRow24(uint8_t* d, const uint8_t* s, int count, uint32_t key) {
    auto isKey = [&](int x) {
        if (x + 1 == count) return PixelAccess<3>::Load(s + 3 * x) == key;
        return (PixelAccess<4>::Load(s + 3 * x) & 0x00FFFFFFu) == key;
    };
    int x = 0;
    while (x < count) {
        while (x < count && isKey(x)) ++x;
        int start = x;
        while (x < count && !isKey(x)) ++x;
        std::memcpy(d + 3 * start, s + 3 * start, size_t(x - start) * 3);
    }
}

template <int Bytes>
void KeyedRows(const PixelBlock& dst, const ConstPixelBlock& src, uint32_t key) {
    for (int y = 0; y < dst.height; ++y) {
        uint8_t* d = dst.pixels + size_t(y) * dst.pitch;
        const uint8_t* s = src.pixels + size_t(y) * src.pitch;
        if constexpr (Bytes == 1) {
            KeyedRowWords<uint8_t, 0xFFu>(d, s, dst.width, uint8_t(key));
        } else if constexpr (Bytes == 2 || Bytes == 4) {
            // Surface rows are 4-byte aligned in memory, so whole pixels are aligned.
            using T = typename PixelAccess<Bytes>::Value;
            KeyedRowWords<T, (Bytes == 4 ? 0x00FFFFFFu : 0xFFFFu)>(reinterpret_cast<T*>(d),
                                                                  reinterpret_cast<const T*>(s), dst.width, T(key));
        } else {
            KeyedRow24(d, s, dst.width, key);
        }
    }
}

template <typename T>
void FillRowsOf(const PixelBlock& dst, T value) {
    for (int y = 0; y < dst.height; ++y) {
        T* row = reinterpret_cast<T*>(dst.pixels + size_t(y) * dst.pitch);
        for (int x = 0; x < dst.width; ++x) row[x] = value;
    }
}

void Fill24(const PixelBlock& dst, uint32_t value) {
    for (int y = 0; y < dst.height; ++y) {
        uint8_t* p = dst.pixels + size_t(y) * dst.pitch;
        for (int x = 0; x < dst.width; ++x, p += 3) PixelAccess<3>::Store(p, value);
    }
}

}  // namespace

void BlitPixels(const PixelBlock& dst, const ConstPixelBlock& src, int bytesPerPixel, BlitKey key) {
    if (dst.width != src.width || dst.height != src.height) {
        StretchPixels(dst, src, bytesPerPixel, key);
        return;
    }
    if (!key.enabled) {
        CopyRows(dst, src, bytesPerPixel);
        return;
    }
    switch (bytesPerPixel) {
    case 1: KeyedRows<1>(dst, src, key.value); break;
    case 2: KeyedRows<2>(dst, src, key.value); break;
    case 3: KeyedRows<3>(dst, src, key.value); break;
    case 4: KeyedRows<4>(dst, src, key.value); break;
    }
}

void FillPixels(const PixelBlock& dst, int bytesPerPixel, uint32_t value) {
    switch (bytesPerPixel) {
    case 1:
        for (int y = 0; y < dst.height; ++y)
            std::memset(dst.pixels + size_t(y) * dst.pitch, int(value & 0xFF), size_t(dst.width));
        break;
    case 2: FillRowsOf<uint16_t>(dst, uint16_t(value)); break;
    case 3: Fill24(dst, value); break;
    case 4: FillRowsOf<uint32_t>(dst, value); break;
    }
}

}  // namespace platform::ddraw
