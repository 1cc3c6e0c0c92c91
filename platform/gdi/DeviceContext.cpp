// Device contexts: creation, the live table, SaveDC/RestoreDC and object
// selection.
#include "gdi/DeviceContext.h"

#include <mutex>
#include <unordered_set>

#include "core/DisplayDriver.h"
#include "gdi/Regions.h"
#include "gdi/ScreenTarget.h"

namespace platform::gdi {
namespace {

// The mutex guards the set. SelectBitmap and IsSelectedAnywhere also hold it while they walk the
// live contexts, so none can be deleted during the walk.
struct ContextTable {
    std::mutex mutex;
    std::unordered_set<HDC> live;
};

// Allocated once and never freed, so the table can still be used by code that runs during static
// destruction.
ContextTable& Contexts() {
    static ContextTable* table = new ContextTable;
    return *table;
}

// Compares by identity. A null font slot, which stands for the system font, matches no real
// object.
bool Holds(const DcState& s, const GdiObject* o) {
    return s.pen == o || s.brush == o || s.text.font == o || s.palette == o || s.bitmap == o;
}

// Members not set here keep the defaults of DcState. Only memory contexts start with a bitmap, and
// the font stays null until it is asked for.
DcState FreshState(HDC__::Kind kind) {
    DcState s;
    s.pen = GetStockObject(BLACK_PEN);
    s.brush = GetStockObject(WHITE_BRUSH);
    s.palette = DefaultPalette();
    s.bitmap = kind == HDC__::Kind::Memory ? DefaultBitmap() : nullptr;
    s.text = TextState{nullptr, RGB(0, 0, 0), RGB(255, 255, 255), OPAQUE, TA_TOP | TA_LEFT | TA_NOUPDATECP, 0, 0, 0};
    return s;
}

// Null means refused, with the context left unchanged.
HGDIOBJ SelectBitmap(HDC__& dc, BitmapObject* bitmap) {
    if (dc.kind != HDC__::Kind::Memory) return nullptr;
    // Stock bitmaps skip the check because many memory contexts may hold the same one at once.
    // Selecting a bitmap again into the context that already has it passes too, and still clears
    // the clip below.
    if (!bitmap->stock) {
        std::lock_guard<std::mutex> lock(Contexts().mutex);
        for (HDC other : Contexts().live)
            if (other != &dc && other->state.bitmap == bitmap) return nullptr;  // one DC at a time
    }
    HGDIOBJ previous = dc.state.bitmap;
    dc.state.bitmap = bitmap;
    dc.state.clip.reset();  // a new surface starts unclipped
    return previous;
}

}  // namespace

HDC NewDeviceContext(HDC__::Kind kind, HWND hwnd) {
    // The context is complete, with an empty save stack and no path, before other threads can find
    // it in the table.
    HDC dc = new HDC__{kind, hwnd, FreshState(kind), {}, {}};
    std::lock_guard<std::mutex> lock(Contexts().mutex);
    Contexts().live.insert(dc);
    return dc;
}

void ReleaseDeviceContext(HDC dc) {
    {
        std::lock_guard<std::mutex> lock(Contexts().mutex);
        // The erase doubles as the validity check: an unknown or already released handle returns
        // here without being dereferenced, and of two competing releases only one reaches the
        // delete.
        if (!Contexts().live.erase(dc)) return;
    }
    // The kind has to be read before the delete. The notification runs after the lock's scope has
    // ended, so it may use the table without deadlocking on the non-recursive mutex.
    bool window = DrawsOnWindow(*dc);
    delete dc;
    if (window) WindowContextReleased();
}

// Looks the handle up by value and never dereferences it, so a stale or null handle is merely not
// found.
HDC__* FindDeviceContext(HDC dc) {
    std::lock_guard<std::mutex> lock(Contexts().mutex);
    if (Contexts().live.count(dc)) return dc;
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
}

Surface* SurfaceOf(HDC__& dc) {
    if (dc.kind != HDC__::Kind::Memory) return ScreenSurface(DrawsOnWindow(dc));
    // The surface belongs to the bitmap object, so the returned pointer lasts no longer than that
    // object.
    auto* bitmap = static_cast<BitmapObject*>(dc.state.bitmap);
    return bitmap ? &bitmap->surface : nullptr;
}

size_t LiveDeviceContextCount() {
    std::lock_guard<std::mutex> lock(Contexts().mutex);
    return Contexts().live.size();
}

bool IsSelectedAnywhere(const GdiObject* object) {
    std::lock_guard<std::mutex> lock(Contexts().mutex);
    for (HDC dc : Contexts().live) {
        if (Holds(dc->state, object)) return true;
        // Saved states count because RestoreDC copies their pointers back into use.
        for (const DcState& s : dc->saved)
            if (Holds(s, object)) return true;
    }
    return false;
}

TextState* TextStateOf(HDC dc) {
    HDC__* context = FindDeviceContext(dc);
    if (!context) return nullptr;
    // Stores the resolved font in the state, whereas SelectObject and GetCurrentObject only report
    // the system font and leave the slot null. The returned pointer leads into the context and
    // dies with it.
    if (!context->state.text.font) context->state.text.font = StockFont(SYSTEM_FONT);
    return &context->state.text;
}

POINT CurrentPosition(HDC dc) {
    HDC__* context = FindDeviceContext(dc);
    return context ? context->state.position : POINT{0, 0};
}

void SetCurrentPosition(HDC dc, POINT logical) {
    if (HDC__* context = FindDeviceContext(dc)) context->state.position = logical;
}

}  // namespace platform::gdi

using namespace platform::gdi;

HDC CreateCompatibleDC(HDC dc) {
    // A null handle is accepted. A given context is only checked for being alive; nothing is
    // copied from it.
    if (dc && !FindDeviceContext(dc)) return nullptr;
    return NewDeviceContext(HDC__::Kind::Memory, nullptr);
}

BOOL DeleteDC(HDC dc) {
    if (!FindDeviceContext(dc)) return FALSE;
    ReleaseDeviceContext(dc);
    return TRUE;
}

int SaveDC(HDC dc) {
    HDC__* context = FindDeviceContext(dc);
    if (!context) return 0;
    // Copies the whole DcState; the path lies outside it and is not saved. The new depth is the
    // level RestoreDC expects, so the first save returns 1.
    context->saved.push_back(context->state);
    return int(context->saved.size());
}

BOOL RestoreDC(HDC dc, int savedDc) {
    HDC__* context = FindDeviceContext(dc);
    if (!context) return FALSE;
    int depth = int(context->saved.size());
    // Negative values count back from the newest save. With three saves, -1 gives 3 + -1 + 1 = 3
    // and -3 gives 1, while -4 gives 0 and is refused, as is a plain 0.
    int level = savedDc < 0 ? depth + savedDc + 1 : savedDc;
    if (level < 1 || level > depth) return FALSE;
    context->state = context->saved[size_t(level - 1)];
    // Drops the restored level and those above it: restoring level 2 of 3 leaves one save. The
    // copy must come first, since this destroys its source.
    context->saved.resize(size_t(level - 1));
    return TRUE;
}

int SetArcDirection(HDC dc, int direction) {
    HDC__* context = FindDeviceContext(dc);
    if (!context) return 0;
    // Zero is neither direction, so it can signal failure to the caller.
    if (direction != AD_COUNTERCLOCKWISE && direction != AD_CLOCKWISE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    int previous = context->state.arcDirection;
    context->state.arcDirection = direction;
    return previous;
}

int GetArcDirection(HDC dc) {
    HDC__* context = FindDeviceContext(dc);
    return context ? context->state.arcDirection : 0;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ handle) {
    HDC__* context = FindDeviceContext(dc);
    GdiObject* object = Find(handle);
    if (!context || !object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    DcState& s = context->state;
    HGDIOBJ previous = nullptr;
    switch (object->kind) {
    case GdiObject::Kind::Pen: previous = s.pen, s.pen = object; break;
    case GdiObject::Kind::Brush: previous = s.brush, s.brush = object; break;
    case GdiObject::Kind::Font:
        // A null slot is reported as the system font, giving the caller a real handle to select
        // back later.
        previous = s.text.font ? s.text.font : StockFont(SYSTEM_FONT);
        s.text.font = object;
        break;
    case GdiObject::Kind::Bitmap: previous = SelectBitmap(*context, static_cast<BitmapObject*>(object)); break;
    case GdiObject::Kind::Region:
        // The context keeps no region object, so the result is the status code of SelectClipRgn
        // cast to a handle, not something to select back.
        return reinterpret_cast<HGDIOBJ>(intptr_t(SelectClipRgn(dc, handle)));
    case GdiObject::Kind::Palette: return nullptr;  // palettes go through SelectPalette
    }
    return previous;
}

HGDIOBJ GetCurrentObject(HDC dc, UINT type) {
    HDC__* context = FindDeviceContext(dc);
    if (!context) return nullptr;
    switch (type) {
    case OBJ_PEN: return context->state.pen;
    case OBJ_BRUSH: return context->state.brush;
    case OBJ_PAL: return context->state.palette;
    case OBJ_BITMAP: return context->state.bitmap;
    case OBJ_FONT: return context->state.text.font ? context->state.text.font : StockFont(SYSTEM_FONT);
    default: return nullptr;
    }
}

HDC GetDC(HWND hwnd) {
    if (hwnd && !IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // Each call creates a new context, which stays in the table until it is released.
    return NewDeviceContext(hwnd ? HDC__::Kind::Window : HDC__::Kind::Screen, hwnd);
}

// A paint context is ended with EndPaint, not released.
int ReleaseDC(HWND /*hwnd*/, HDC dc) {
    HDC__* context = FindDeviceContext(dc);
    // Memory contexts are refused as well; they end with DeleteDC.
    if (!context || context->kind == HDC__::Kind::Paint || context->kind == HDC__::Kind::Memory) return 0;
    ReleaseDeviceContext(dc);
    return 1;
}

int GetDeviceCaps(HDC dc, int index) {
    HDC__* context = FindDeviceContext(dc);
    if (!context) return 0;
    // A memory context without a bitmap has no surface and reports the screen's depth.
    const Surface* surface = SurfaceOf(*context);
    switch (index) {
    // The screen's depth is the display mode's, whatever picture stands for it.
    case BITSPIXEL: return surface && context->kind == HDC__::Kind::Memory ? surface->bpp : platform::core::Screen().bpp;
    case PLANES: return 1;
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    case HORZRES: return platform::core::Screen().width;
    case VERTRES: return platform::core::Screen().height;
    default: return 0;
    }
}
