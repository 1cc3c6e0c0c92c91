// A memory DC over a 32-bit DIB section for the text tests, and the fonts
// they draw with.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/WinGdi.h"

namespace gdi_text_test {

constexpr COLORREF kKey = RGB(255, 0, 255);  // untouched pixels keep it
constexpr BYTE kTmpfFixedPitch = 0x01;  // set for variable pitch
constexpr BYTE kTmpfTrueType = 0x04;

struct FontSpec {
    const char* face = "Arial";
    LONG height = -16;
    LONG weight = FW_NORMAL;
    BYTE italic = 0;
    BYTE underline = 0;
    BYTE strikeOut = 0;
    LONG width = 0;
    BYTE charSet = ANSI_CHARSET;
    BYTE pitchAndFamily = 0;
};

class TextCanvas {
public:
    explicit TextCanvas(int width = 240, int height = 80);
    ~TextCanvas();
    TextCanvas(const TextCanvas&) = delete;
    TextCanvas& operator=(const TextCanvas&) = delete;

    HDC Dc() const { return dc_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    COLORREF Pixel(int x, int y) const;
    void Clear(COLORREF colour = kKey);
    // Makes, selects and (at destruction or the next call) deletes a font.
    void UseFont(const FontSpec& wanted);

    // The box of the pixels that are not `background`; empty when none.
    RECT InkBox(COLORREF background = kKey) const;
    std::set<COLORREF> Colours() const;
    bool SamePixels(const TextCanvas& other) const;

    TEXTMETRIC Metrics() const;
    SIZE Extent(const std::string& text) const;

private:
    void DropFont();

    int width_;
    int height_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previousBitmap_ = nullptr;
    HFONT font_ = nullptr;
    HGDIOBJ previousFont_ = nullptr;
    uint32_t* bits_ = nullptr;
};

HFONT MakeFont(const FontSpec& wanted);
std::string FaceOf(HDC dc);
inline std::vector<LONG> Sides(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

}  // namespace gdi_text_test
