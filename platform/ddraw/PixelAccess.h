// Loading and storing one pixel of 1, 2, 3 or 4 bytes, and comparing it with
// a colour key. 24-bit pixels are three bytes B, G, R; 32-bit keys ignore
// the top byte.
#pragma once

#include <cstdint>
#include <cstring>

namespace platform::ddraw {

template <int Bytes>
struct PixelAccess;

template <>
struct PixelAccess<1> {
    using Value = uint8_t;
    static Value Load(const uint8_t* p) { return *p; }
    static void Store(uint8_t* p, Value v) { *p = v; }
    static bool IsKey(Value v, uint32_t key) { return v == key; }
};

template <>
struct PixelAccess<2> {
    using Value = uint16_t;
    static Value Load(const uint8_t* p) {
        Value v;
        std::memcpy(&v, p, 2);
        return v;
    }
    static void Store(uint8_t* p, Value v) { std::memcpy(p, &v, 2); }
    static bool IsKey(Value v, uint32_t key) { return v == key; }
};

template <>
struct PixelAccess<3> {
    using Value = uint32_t;
    static Value Load(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16; }
    static void Store(uint8_t* p, Value v) {
        p[0] = uint8_t(v);
        p[1] = uint8_t(v >> 8);
        p[2] = uint8_t(v >> 16);
    }
    static bool IsKey(Value v, uint32_t key) { return v == key; }
};

template <>
struct PixelAccess<4> {
    using Value = uint32_t;
    static Value Load(const uint8_t* p) {
        Value v;
        std::memcpy(&v, p, 4);
        return v;
    }
    static void Store(uint8_t* p, Value v) { std::memcpy(p, &v, 4); }
    static bool IsKey(Value v, uint32_t key) { return (v & 0x00FFFFFFu) == key; }
};

}  // namespace platform::ddraw
