// Direct access to a surface's pixels: Lock for a pointer and pitch, GetDC
// for a GDI device context over the same bytes.
#include <vector>

#include "ddraw/Surface.h"
#include "gdi/Surface.h"

namespace platform::ddraw {

namespace {

// The colours GDI maps to when it draws on an 8-bit surface: the attached
// palette, or the default 256-colour table without one.
std::vector<RGBQUAD> ColourTableOf(const Palette* palette) {
    if (!palette) return gdi::DefaultColourTable(8);
    std::vector<RGBQUAD> table;
    for (const PALETTEENTRY& e : palette->Entries()) table.push_back(RGBQUAD{e.peBlue, e.peGreen, e.peRed, 0});
    return table;
}

}  // namespace

// Several locks may be held at once (callers count their own); the surface
// stays busy for flips and device contexts until the last Unlock.
HRESULT Surface::Lock(RECT* rect, DDSURFACEDESC* desc, DWORD /*flags*/, HANDLE /*event*/) {
    if (!desc || desc->dwSize != sizeof(DDSURFACEDESC)) return DDERR_INVALIDPARAMS;
    if (chain_->lost) return DDERR_SURFACELOST;
    if (dc_) return DDERR_SURFACEBUSY;
    PixelBuffer& buffer = Buffer();
    RECT area = rect ? *rect : WholeRect(buffer);
    if (!RectInside(area, buffer)) return DDERR_INVALIDRECT;
    DescribeInto(*desc);
    desc->dwFlags |= DDSD_LPSURFACE;
    desc->lpSurface = buffer.Pixel(area.left, area.top);
    ++locks_;
    return DD_OK;
}

HRESULT Surface::Unlock(void* /*surfaceData*/) {
    if (locks_ == 0) return DDERR_NOTLOCKED;
    --locks_;
    return DD_OK;
}

HRESULT Surface::GetDC(HDC* out) {
    if (!out) return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (chain_->lost) return DDERR_SURFACELOST;
    if (dc_) return DDERR_DCALREADYCREATED;
    if (locks_ > 0) return DDERR_SURFACEBUSY;
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) return DDERR_GENERIC;
    previousBitmap_ = SelectObject(dc, Buffer().Bitmap());
    if (Format().IsIndexed()) {
        std::vector<RGBQUAD> table = ColourTableOf(chain_->palette);
        SetDIBColorTable(dc, 0, UINT(table.size()), table.data());
    }
    dc_ = dc;
    *out = dc;
    return DD_OK;
}

HRESULT Surface::ReleaseDC(HDC dc) {
    if (!dc_ || dc != dc_) return DDERR_INVALIDPARAMS;
    SelectObject(dc_, previousBitmap_);
    DeleteDC(dc_);
    dc_ = nullptr;
    previousBitmap_ = nullptr;
    return DD_OK;
}

}  // namespace platform::ddraw
