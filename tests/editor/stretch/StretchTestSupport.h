// Small images and targets for the stretch-dither tests: owned DIB buffers
// painted pixel by pixel, DIB-section targets of a chosen depth with a
// drawing context over them, and raw pixel reads.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "GfxLib/TQColour.h"
#include "GfxLib/TQDIBSection.h"
#include "GfxLib/TQGfxDC.h"
#include "GfxLib/TQMaskDIBBuffer.h"
#include "GfxLib/TQPalette.h"
#include "GfxLib/TQPixelFormat.h"
#include "platform/Platform.h"

namespace stretch_test {

inline constexpr uint32_t kMagenta = 0x00FF00FF;
inline constexpr uint32_t kGreen = 0x0000FF00;
inline constexpr uint32_t kNone = 0xFFFFFFFF;

// Little-endian pixel value of any depth from 8 bits up.
inline uint32_t RawAt(const uint8_t* pixel, int bitCount) {
    uint32_t value = 0;
    std::memcpy(&value, pixel, size_t(bitCount / 8));
    return value;
}

inline void WriteRaw(uint8_t* pixel, int bitCount, uint32_t value) { std::memcpy(pixel, &value, size_t(bitCount / 8)); }

inline uint32_t RawPixel(const TQMaskDIBBuffer& buffer, int x, int y) {
    const uint8_t* pixel = buffer.PixelAddress(x, y, nullptr);
    return pixel != nullptr ? RawAt(pixel, buffer.GetBitCount()) : 0xDEADBEEF;
}

// A direct-colour pixel: the colour placed on the buffer's channel masks.
inline void SetColour(TQMaskDIBBuffer& buffer, int x, int y, uint32_t colour) {
    TQPixelFormat format;
    format.SetFromDibHeader(*buffer.GetHeader());
    WriteRaw(buffer.PixelAddress(x, y, nullptr), buffer.GetBitCount(), format.PixelFromColour(colour));
}

// An indexed pixel at 1, 4 or 8 bits.
inline void SetIndex(TQMaskDIBBuffer& buffer, int x, int y, uint8_t index) {
    int slot = 0;
    uint8_t* byte = buffer.PixelAddress(x, y, &slot);
    const int bits = buffer.GetBitCount();
    const uint8_t mask = uint8_t(((1 << bits) - 1) << (slot * bits));
    *byte = uint8_t((*byte & ~mask) | ((index << (slot * bits)) & mask));
}

// A 24-bit image of `colours`, row by row from the top.
inline std::unique_ptr<TQMaskDIBBuffer> TrueColourImage(int width, int height, const uint32_t* colours) {
    auto image = std::make_unique<TQMaskDIBBuffer>();
    EXPECT_TRUE(image->Create(width, height, 24, nullptr));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) SetColour(*image, x, y, colours[y * width + x]);
    return image;
}

// 256 distinct colours: 0 magenta, 1 the magenta nearest to it, 2 white, then
// greys from black up, so that every index is told apart by colour.
inline std::unique_ptr<TQPalette> DistinctPalette() {
    RGBQUAD colours[256];
    colours[0] = RGBQUAD{255, 0, 255, 0};
    colours[1] = RGBQUAD{224, 0, 224, 0};
    colours[2] = RGBQUAD{255, 255, 255, 0};
    for (int i = 3; i < 256; ++i) colours[i] = RGBQUAD{uint8_t(i - 3), uint8_t(i - 3), uint8_t(i - 3), 0};
    return std::make_unique<TQPalette>(colours, 256);
}
inline constexpr uint8_t kKeyIndex = 0;
inline constexpr uint8_t kNearKeyIndex = 1;
inline constexpr uint8_t kWhiteIndex = 2;
inline constexpr uint8_t kBlackIndex = 3;

// A DIB section of one depth with a drawing context on it and a buffer view
// of its pixels, filled with one raw pixel value.
class Target {
public:
    Target(int width, int height, int bitCount, TQPalette* palette, uint32_t fill)
        : m_section(width, height, bitCount, palette) {
        EXPECT_TRUE(m_section.IsValid());
        EXPECT_TRUE(m_pixels.Attach(m_section.GetInfo(), m_section.GetBits()));
        m_dc = std::make_unique<TQGfxDC>(m_section.GetDC(), nullptr);
        Fill(fill);
    }

    void Fill(uint32_t raw) {
        for (int y = 0; y < std::abs(m_pixels.GetHeight()); ++y)
            for (int x = 0; x < m_pixels.GetWidth(); ++x)
                WriteRaw(m_pixels.PixelAddress(x, y, nullptr), m_pixels.GetBitCount(), raw);
    }

    TQGfxDC& DC() { return *m_dc; }
    uint32_t Raw(int x, int y) const { return RawPixel(m_pixels, x, y); }
    // The colour as this target stores it.
    uint32_t Encoded(uint32_t colour) const {
        TQPixelFormat format;
        format.SetFromDibHeader(*m_section.GetInfo());
        return format.PixelFromColour(colour);
    }

private:
    TQDIBSection m_section;
    TQMaskDIBBuffer m_pixels;
    std::unique_ptr<TQGfxDC> m_dc;
};

inline bool TraceContains(const std::string& text) {
    return platform::test::DebugOutput().find(text) != std::string::npos;
}

}  // namespace stretch_test
