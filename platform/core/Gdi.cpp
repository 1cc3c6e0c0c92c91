// Stock objects and device contexts. Drawing on a window is only recorded
// for now; the pixel GDI replaces the recording with real drawing.
#include <mutex>
#include <unordered_set>

#include "core/Captures.h"
#include "core/DeviceContext.h"
#include "core/DisplayDriver.h"

namespace platform::core {
namespace {

// GetStockObject and NewDeviceContext index this table by the Win32 constants, so each entry must
// stay at its constant's position: object 4 is the black brush.
GdiObject g_stock[] = {
    {GdiObject::Kind::Brush, 0xFFFFFF, false},  // WHITE_BRUSH
    {GdiObject::Kind::Brush, 0xC0C0C0, false},  // LTGRAY_BRUSH
    {GdiObject::Kind::Brush, 0x808080, false},  // GRAY_BRUSH
    {GdiObject::Kind::Brush, 0x404040, false},  // DKGRAY_BRUSH
    {GdiObject::Kind::Brush, 0x000000, false},  // BLACK_BRUSH
    {GdiObject::Kind::Brush, 0x000000, true},   // NULL_BRUSH
    {GdiObject::Kind::Pen, 0xFFFFFF, false},    // WHITE_PEN
    {GdiObject::Kind::Pen, 0x000000, false},    // BLACK_PEN
    {GdiObject::Kind::Pen, 0x000000, true},     // NULL_PEN
};
constexpr int kStockCount = int(sizeof g_stock / sizeof g_stock[0]);

// Compares addresses without reading through the pointer, so callers can test an unknown handle
// before they look at its kind.
bool IsStockObject(HGDIOBJ object) { return object >= &g_stock[0] && object < &g_stock[kStockCount]; }

struct ContextTable {
    std::mutex mutex;
    std::unordered_set<HDC> live;
};

// Allocated once and not freed, so contexts can still be released while static objects are being
// destroyed.
ContextTable& Contexts() {
    static ContextTable* table = new ContextTable;
    return *table;
}

bool DrawsOnWindow(const HDC__& dc) { return dc.kind != HDC__::Kind::Screen; }

}  // namespace

HDC NewDeviceContext(HDC__::Kind kind, HWND hwnd) {
    HDC dc = new HDC__{kind, hwnd, &g_stock[WHITE_BRUSH], &g_stock[BLACK_PEN]};
    std::lock_guard<std::mutex> lock(Contexts().mutex);
    Contexts().live.insert(dc);
    return dc;
}

// Erasing the handle decides who deletes: a second release of the same context finds nothing in
// the set and returns before the delete.
void ReleaseDeviceContext(HDC dc) {
    {
        std::lock_guard<std::mutex> lock(Contexts().mutex);
        if (!Contexts().live.erase(dc)) return;
    }
    delete dc;
}

// The set is searched by pointer value, so a stale handle is refused without being read. The lock
// ends with the lookup, so the context must not be released while a caller still uses the result.
HDC__* FindDeviceContext(HDC dc) {
    std::lock_guard<std::mutex> lock(Contexts().mutex);
    return Contexts().live.count(dc) ? dc : nullptr;
}

}  // namespace platform::core

using namespace platform::core;

HGDIOBJ GetStockObject(int object) {
    if (object < 0 || object >= kStockCount) return nullptr;
    return &g_stock[object];
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    HDC__* context = FindDeviceContext(dc);
    if (!context || !IsStockObject(object)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // The object's kind picks the slot. Selecting BLACK_BRUSH into a new context returns the
    // WHITE_BRUSH it started with, which the caller can select again to restore it.
    HGDIOBJ& slot = object->kind == GdiObject::Kind::Brush ? context->brush : context->pen;
    HGDIOBJ previous = slot;
    slot = object;
    return previous;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
    HDC__* context = FindDeviceContext(dc);
    if (!context) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // A screen context still succeeds, but nothing is recorded for it.
    if (DrawsOnWindow(*context)) RecordWindowRectangle(RECT{left, top, right, bottom});
    return TRUE;
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    HDC__* context = FindDeviceContext(dc);
    // The order matters: brush->kind is read only once the brush is known to lie in the stock
    // table.
    if (!context || !rect || !IsStockObject(brush) || brush->kind != GdiObject::Kind::Brush) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    if (DrawsOnWindow(*context)) RecordWindowFill(*rect, brush);
    return 1;
}

HDC GetDC(HWND hwnd) {
    if (hwnd && !IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    return NewDeviceContext(hwnd ? HDC__::Kind::Window : HDC__::Kind::Screen, hwnd);
}

// A paint context is ended with EndPaint, not released.
int ReleaseDC(HWND /*hwnd*/, HDC dc) {
    HDC__* context = FindDeviceContext(dc);
    if (!context || context->kind == HDC__::Kind::Paint) return 0;
    ReleaseDeviceContext(dc);
    return 1;
}

int GetDeviceCaps(HDC dc, int index) {
    // A dead context gives 0, the same answer as an unknown index.
    if (!FindDeviceContext(dc)) return 0;
    switch (index) {
    case BITSPIXEL: return Screen().bpp;
    case PLANES: return 1;
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    case HORZRES: return Screen().width;
    case VERTRES: return Screen().height;
    default: return 0;
    }
}
