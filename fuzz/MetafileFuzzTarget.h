// The small 32-bit DIB section that the metafile fuzz targets play into.
#pragma once

#include <cstdint>

#include "platform/WinGdi.h"

namespace fuzz_support {

class DibSectionDc {
public:
    DibSectionDc(int width, int height) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        m_dc = CreateCompatibleDC(nullptr);
        void* bits = nullptr;
        m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (m_dc && m_bitmap) m_previous = SelectObject(m_dc, m_bitmap);
    }
    ~DibSectionDc() {
        if (m_previous) SelectObject(m_dc, m_previous);
        if (m_bitmap) DeleteObject(m_bitmap);
        if (m_dc) DeleteDC(m_dc);
    }
    DibSectionDc(const DibSectionDc&) = delete;
    DibSectionDc& operator=(const DibSectionDc&) = delete;

    HDC Dc() const { return m_previous ? m_dc : nullptr; }

private:
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_previous = nullptr;
};

}  // namespace fuzz_support
