// Small DIB sections with a DC on them, and pixel checks as text.
#pragma once

#include <string>
#include <vector>

#include "platform/WinGdi.h"

namespace gdi_test {

struct Format {
    const char* name;
    int bpp;
    bool bitfields565;  // 16 bits: 5-6-5 masks instead of 5-5-5
    bool topDown;
};

// All the formats a DIB section can have.
const std::vector<Format>& AllFormats();

// A memory DC with a DIB section selected, deleted with the object.
class Canvas {
public:
    Canvas(int width, int height, Format format = {"32", 32, false, true});
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    HDC dc() const { return dc_; }
    HBITMAP bitmap() const { return bitmap_; }
    void* bits() const { return bits_; }
    int width() const { return width_; }
    int height() const { return height_; }
    void Clear(COLORREF colour);
    // One character per pixel: '#' where the pixel is `ink`, '.' elsewhere.
    std::vector<std::string> Picture(COLORREF ink) const;

private:
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ previous_;
    void* bits_ = nullptr;
    int width_, height_;
};

// A BITMAPINFO with room for 256 colours.
struct DibHeader {
    BITMAPINFOHEADER header;
    RGBQUAD colours[256];
};
DibHeader MakeHeader(int width, int height, int bpp, DWORD compression = BI_RGB);

}  // namespace gdi_test
