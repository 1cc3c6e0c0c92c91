// A GDI DIB section selected into a memory device context of its own:
// drawn into with GDI through the context, read and written directly
// through its bits.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/WinGdi.h"

class TQPalette;

class TQDIBSection {
public:
    // 8 bits take the palette's colours (the default palette without a
    // valid one), 1 bit black and white. Failures are reported to the
    // application (module 103: code 9 for the section, 10 for the context);
    // IsValid tells whether the section can be used.
    TQDIBSection(int width, int height, int bitCount, TQPalette* palette);
    TQDIBSection(const TQDIBSection&) = delete;
    TQDIBSection& operator=(const TQDIBSection&) = delete;
    ~TQDIBSection();

    bool IsValid() const { return m_bitmap != nullptr && m_dc != nullptr && m_bits != nullptr; }
    HDC GetDC() const { return m_dc; }
    BITMAPINFO* GetInfo() const { return reinterpret_cast<BITMAPINFO*>(m_info.get()); }
    void* GetBits() const { return m_bits; }
    HBITMAP GetBitmap() const { return m_bitmap; }

private:
    void BuildHeader(int width, int height, int bitCount, TQPalette* palette);

    HBITMAP m_bitmap = nullptr;
    HDC m_dc = nullptr;
    HGDIOBJ m_previousBitmap = nullptr;
    std::unique_ptr<uint8_t[]> m_info;
    void* m_bits = nullptr;
};
