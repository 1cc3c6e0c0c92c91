// The device context and GDI object records behind HDC and HGDIOBJ. They
// are small now (what a window's painting needs); the pixel GDI grows them.
#pragma once

#include <cstdint>

#include "platform/Win32.h"

struct GdiObject {
    enum class Kind { Brush, Pen };
    Kind kind;
    uint32_t colour;  // COLORREF: red in the low byte
    bool hollow;      // NULL_BRUSH / NULL_PEN draw nothing
};

struct HDC__ {
    enum class Kind { Screen, Window, Paint };
    Kind kind;
    HWND hwnd;
    HGDIOBJ brush;
    HGDIOBJ pen;
};

namespace platform::core {

// A new device context, valid until ReleaseDeviceContext.
HDC NewDeviceContext(HDC__::Kind kind, HWND hwnd);
void ReleaseDeviceContext(HDC dc);
// The live context of `dc`, or null. The result must not be kept.
HDC__* FindDeviceContext(HDC dc);

}  // namespace platform::core
