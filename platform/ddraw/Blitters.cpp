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

// Packed 24-bit pixels: eight of them fill three 64-bit words exactly. Each
// pixel's key test makes a 3-byte mask, the masks are packed into word
// masks, and the destination words take the visible bytes in one blend,
// with no branch per pixel and no call per visible run.
inline uint64_t Load64(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void Store64(uint8_t* p, uint64_t v) { std::memcpy(p, &v, sizeof v); }

// 0xFFFFFF where the pixel is shown, 0 where it is the key.
inline uint64_t Shown(uint64_t pixel, uint64_t key) { return (pixel & 0xFFFFFFu) == key ? 0 : 0xFFFFFFu; }

// The key repeated over three words, as eight keyed pixels lie in them.
struct KeyWords {
    explicit KeyWords(uint64_t key)
        : k0(key | key << 24 | key << 48), k1(key >> 16 | key << 8 | key << 32 | key << 56),
          k2(key >> 8 | key << 16 | key << 40) {}
    uint64_t k0, k1, k2;
};

void KeyedEight24(uint8_t* d, const uint8_t* s, uint64_t key, const KeyWords& keys) {
    const uint64_t q0 = Load64(s), q1 = Load64(s + 8), q2 = Load64(s + 16);
    if (q0 == keys.k0 && q1 == keys.k1 && q2 == keys.k2) return;  // all eight keyed
    const uint64_t m0 = Shown(q0, key), m1 = Shown(q0 >> 24, key);
    const uint64_t m2 = Shown(q0 >> 48 | q1 << 16, key), m3 = Shown(q1 >> 8, key), m4 = Shown(q1 >> 32, key);
    const uint64_t m5 = Shown(q1 >> 56 | q2 << 8, key), m6 = Shown(q2 >> 16, key), m7 = Shown(q2 >> 40, key);
    const uint64_t w0 = m0 | m1 << 24 | m2 << 48;
    const uint64_t w1 = m2 >> 16 | m3 << 8 | m4 << 32 | m5 << 56;
    const uint64_t w2 = m5 >> 8 | m6 << 16 | m7 << 40;
    // Inside a sprite and around it whole groups are shown or keyed.
    if ((w0 | w1 | w2) == 0) return;
    if ((w0 & w1 & w2) == ~uint64_t(0)) {
        Store64(d, q0);
        Store64(d + 8, q1);
        Store64(d + 16, q2);
        return;
    }
    Store64(d, (Load64(d) & ~w0) | (q0 & w0));
    Store64(d + 8, (Load64(d + 8) & ~w1) | (q1 & w1));
    Store64(d + 16, (Load64(d + 16) & ~w2) | (q2 & w2));
}

void KeyedRow24(uint8_t* d, const uint8_t* s, int count, uint32_t key) {
    const KeyWords keys(key);
    int x = 0;
    for (; x + 8 <= count; x += 8) KeyedEight24(d + 3 * x, s + 3 * x, key, keys);
    for (; x < count; ++x) {
        const uint8_t* p = s + 3 * x;
        if (uint32_t(p[0] | p[1] << 8 | p[2] << 16) != key) std::memcpy(d + 3 * x, p, 3);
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
