/*
 * Builds small in-memory DIB sections in a chosen format and reads them back as text, so that a
 * test can state a picture as strings. MakeHeader fills the basic header; the Canvas constructor
 * adds a colour table or bit masks, then creates the DC and the bitmap. Clear and Picture work
 * through GDI calls on that DC, whatever the pixel format.
 */
#include "GdiTestSupport.h"

#include <cstring>

namespace gdi_test {

const std::vector<Format>& AllFormats() {
    static const std::vector<Format> formats = {
        {"1 top-down", 1, false, true},    {"1 bottom-up", 1, false, false},
        {"4 top-down", 4, false, true},    {"4 bottom-up", 4, false, false},
        {"8 top-down", 8, false, true},    {"8 bottom-up", 8, false, false},
        {"555 top-down", 16, false, true}, {"555 bottom-up", 16, false, false},
        {"565 top-down", 16, true, true},  {"565 bottom-up", 16, true, false},
        {"24 top-down", 24, false, true},  {"24 bottom-up", 24, false, false},
        {"32 top-down", 32, false, true},  {"32 bottom-up", 32, false, false},
    };
    return formats;
}

DibHeader MakeHeader(int width, int height, int bpp, DWORD compression) {
    // Zeroing leaves biClrUsed at 0, which means the full colour table for the depth.
    DibHeader h{};
    h.header.biSize = sizeof(BITMAPINFOHEADER);
    h.header.biWidth = width;
    h.header.biHeight = height;
    h.header.biPlanes = 1;
    h.header.biBitCount = WORD(bpp);
    h.header.biCompression = compression;
    return h;
}

Canvas::Canvas(int width, int height, Format format) : width_(width), height_(height) {
    // A negative height marks a DIB as top-down.
    DibHeader h = MakeHeader(width, format.topDown ? -height : height, format.bpp);
    if (format.bpp <= 8) {
        // Black, white, red, green, blue, then greys.
        const RGBQUAD first[5] = {{0, 0, 0, 0}, {255, 255, 255, 0}, {0, 0, 255, 0}, {0, 255, 0, 0}, {255, 0, 0, 0}};
        int count = 1 << format.bpp;
        for (int i = 0; i < count; ++i) {
            // The ramp runs to 255 at the last index: with 4 bits, entry 5 is 5 * 255 / 15 = 85.
            BYTE g = BYTE(i * 255 / (count - 1));
            h.colours[i] = i < 5 ? first[i] : RGBQUAD{g, g, g, 0};
        }
    }
    if (format.bitfields565) {
        h.header.biCompression = BI_BITFIELDS;
        DWORD masks[3] = {0xF800, 0x07E0, 0x001F};
        // With BI_BITFIELDS the three masks stand where the colour table would begin.
        std::memcpy(h.colours, masks, sizeof masks);
    }
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateDIBSection(dc_, reinterpret_cast<BITMAPINFO*>(&h), DIB_RGB_COLORS, &bits_, nullptr, 0);
    previous_ = SelectObject(dc_, bitmap_);
}

Canvas::~Canvas() {
    // The bitmap must be deselected before it can be deleted.
    SelectObject(dc_, previous_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
}

void Canvas::Clear(COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    RECT all{0, 0, width_, height_};
    FillRect(dc_, &all, brush);
    DeleteObject(brush);
}

std::vector<std::string> Canvas::Picture(COLORREF ink) const {
    std::vector<std::string> rows;
    for (int y = 0; y < height_; ++y) {
        std::string row;
        for (int x = 0; x < width_; ++x) row += GetPixel(dc_, x, y) == ink ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

}  // namespace gdi_test
