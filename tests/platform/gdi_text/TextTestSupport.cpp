/*
 * Lets tests draw text in memory and then examine the result pixel by pixel. A canvas selects a
 * 32-bit DIB section into its own memory DC, so what GDI draws there lands in the buffer that the
 * pixel queries read directly. Ink is whatever differs from the colour the canvas was cleared to.
 * The canvas owns at most one font at a time and puts back the DC's earlier objects before
 * deleting its own.
 */
#include "TextTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace gdi_text_test {

TextCanvas::TextCanvas(int width, int height) : width_(width), height_(height) {
    dc_ = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down: row y at bits + y * width
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bits_ = static_cast<uint32_t*>(bits);
    EXPECT_TRUE(dc_ && bitmap_ && bits_);
    previousBitmap_ = SelectObject(dc_, bitmap_);
    Clear();
}

// The order matters: GDI does not delete a font or bitmap properly while a DC still has it
// selected, so both are swapped out first.
TextCanvas::~TextCanvas() {
    DropFont();
    SelectObject(dc_, previousBitmap_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
}

COLORREF TextCanvas::Pixel(int x, int y) const {
    const uint32_t value = bits_[size_t(y) * width_ + x];  // 0x00RRGGBB
    return RGB(BYTE(value >> 16), BYTE(value >> 8), BYTE(value));
}

void TextCanvas::Clear(COLORREF colour) {
    // COLORREF keeps red in the low byte but the DIB keeps blue there, so RGB(0, 0, 160),
    // 0x00A00000, is stored as 0x000000A0.
    const uint32_t value = (uint32_t(GetRValue(colour)) << 16) | (uint32_t(GetGValue(colour)) << 8) | GetBValue(colour);
    std::fill(bits_, bits_ + size_t(width_) * height_, value);
}

void TextCanvas::UseFont(const FontSpec& wanted) {
    // Dropping first makes previousFont_ the DC's original font, not the one about to be deleted.
    DropFont();
    font_ = MakeFont(wanted);
    ASSERT_NE(font_, nullptr) << wanted.face;
    previousFont_ = SelectObject(dc_, font_);
}

void TextCanvas::DropFont() {
    if (!font_) return;
    SelectObject(dc_, previousFont_);
    DeleteObject(font_);
    font_ = nullptr;
}

RECT TextCanvas::InkBox(COLORREF background) const {
    // Starts inside out, so the first ink pixel sets all four sides; right and bottom are
    // exclusive, and a lone pixel at (3, 5) gives {3, 5, 4, 6}.
    RECT box{width_, height_, 0, 0};
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            if (Pixel(x, y) != background) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    return box.left < box.right ? box : RECT{0, 0, 0, 0};
}

std::set<COLORREF> TextCanvas::Colours() const {
    std::set<COLORREF> colours;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) colours.insert(Pixel(x, y));
    return colours;
}

bool TextCanvas::SamePixels(const TextCanvas& other) const {
    // Equal sizes are checked first because the comparison reads as many pixels from the other
    // buffer as this one has.
    return width_ == other.width_ && height_ == other.height_ &&
           std::equal(bits_, bits_ + size_t(width_) * height_, other.bits_);
}

TEXTMETRIC TextCanvas::Metrics() const {
    TEXTMETRIC tm{};
    EXPECT_TRUE(GetTextMetrics(dc_, &tm));
    return tm;
}

SIZE TextCanvas::Extent(const std::string& text) const {
    // A failed call leaves -1, which can't be mistaken for the extent of empty text.
    SIZE size{-1, -1};
    EXPECT_TRUE(GetTextExtentPoint32(dc_, text.data(), int(text.size()), &size));
    return size;
}

// The caller owns the returned font and must deselect it before deleting it.
HFONT MakeFont(const FontSpec& wanted) {
    LOGFONT font{};
    font.lfHeight = wanted.height;
    font.lfWidth = wanted.width;
    font.lfWeight = wanted.weight;
    font.lfItalic = wanted.italic;
    font.lfUnderline = wanted.underline;
    font.lfStrikeOut = wanted.strikeOut;
    font.lfCharSet = wanted.charSet;
    font.lfPitchAndFamily = wanted.pitchAndFamily;
    // The zeroed LOGFONT keeps its last byte as terminator, so a longer name is cut to LF_FACESIZE
    // - 1 characters.
    std::strncpy(font.lfFaceName, wanted.face, LF_FACESIZE - 1);
    return CreateFontIndirect(&font);
}

std::string FaceOf(HDC dc) {
    char name[LF_FACESIZE] = {};
    GetTextFace(dc, LF_FACESIZE, name);
    return name;
}

}  // namespace gdi_text_test
