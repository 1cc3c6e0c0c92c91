/*
 * Creates the memory behind a surface as a GDI DIB section, so that the same pixels can be reached
 * through a pointer and through a bitmap handle. Create describes the format in a header, lets GDI
 * allocate, and hands over an object that owns the bitmap.
 */
#include "ddraw/PixelBuffer.h"

namespace platform::ddraw {

namespace {

// BITMAPINFO with room for three channel masks or a 256-entry colour table.
struct DibHeader {
    BITMAPINFOHEADER header;
    // Masks and colour table share the space straight after the header, where GDI looks for
    // either.
    union {
        DWORD masks[3];
        RGBQUAD colours[256];
    };
};

DibHeader HeaderFor(int width, int height, const PixelFormat& format) {
    DibHeader info{};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = width;
    info.header.biHeight = -height;  // top-down, as DirectDraw surfaces are
    info.header.biPlanes = 1;
    info.header.biBitCount = WORD(format.bitsPerPixel);
    // 16-bit pixels under BI_RGB would mean 5-5-5, so the masks are spelled out to allow 5-6-5
    // too.
    info.header.biCompression = format.bitsPerPixel == 16 ? BI_BITFIELDS : BI_RGB;
    if (format.bitsPerPixel == 16) {
        info.masks[0] = format.redMask;
        info.masks[1] = format.greenMask;
        info.masks[2] = format.blueMask;
    }
    if (format.IsIndexed()) info.header.biClrUsed = 256;  // all black until a palette is attached
    return info;
}

}  // namespace

std::unique_ptr<PixelBuffer> PixelBuffer::Create(int width, int height, const PixelFormat& format) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return nullptr;
    DibHeader info = HeaderFor(width, height, format);
    void* bits = nullptr;
    HBITMAP bitmap =
        CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap || !bits) return nullptr;
    std::unique_ptr<PixelBuffer> buffer(new PixelBuffer);
    buffer->bitmap_ = bitmap;
    buffer->bits_ = static_cast<uint8_t*>(bits);
    buffer->width_ = width;
    buffer->height_ = height;
    // GDI pads DIB rows to 4 bytes, so PitchOf must give that same stride.
    buffer->pitch_ = PitchOf(width, format);
    buffer->format_ = format;
    return buffer;
}

PixelBuffer::~PixelBuffer() {
    // Frees the pixel memory too, so bits_ is dead after this.
    if (bitmap_) DeleteObject(bitmap_);
}

}  // namespace platform::ddraw
