// The small 32-bit DIB section that the metafile fuzz targets play into.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>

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

// Every GDI object that an input made must be gone when it is done: a
// leak stops the run at the input that caused it, not a million inputs
// later when memory runs out.
class LeakCheck {
public:
    LeakCheck() : m_before(platform::test::LiveGdiObjects()) {}
    ~LeakCheck() {
        const unsigned long after = platform::test::LiveGdiObjects();
        if (after == m_before) return;
        std::fprintf(stderr, "GDI objects leaked: %lu before the input, %lu after\n", m_before, after);
        std::abort();
    }
    LeakCheck(const LeakCheck&) = delete;
    LeakCheck& operator=(const LeakCheck&) = delete;

private:
    unsigned long m_before;
};

// Fonts are matched and loaded once per process and kept; doing it before
// the first input keeps those caches out of the per-input leak check.
inline void WarmUpFonts() {
    DibSectionDc target(8, 8);
    HDC dc = target.Dc();
    if (!dc) return;
    const char* faces[] = {"Arial", "Times New Roman", "Courier New", "Symbol", "Unknown Face"};
    for (const char* face : faces)
        for (int style = 0; style < 4; ++style) {
            LOGFONT font{};
            font.lfHeight = -12;
            font.lfWeight = (style & 1) ? FW_BOLD : FW_NORMAL;
            font.lfItalic = (style & 2) ? 1 : 0;
            for (int i = 0; face[i] && i < LF_FACESIZE - 1; ++i) font.lfFaceName[i] = face[i];
            HFONT handle = CreateFontIndirect(&font);
            HGDIOBJ previous = SelectObject(dc, handle);
            TextOut(dc, 0, 0, "Ag", 2);
            SelectObject(dc, previous);
            DeleteObject(handle);
        }
}

}  // namespace fuzz_support
