// The simple attributes of a DC. Each setter returns the previous value.
#include "gdi/DeviceContext.h"

using namespace platform::gdi;

namespace {

// Looks the handle up afresh and gives null when no DC is found; every getter and setter below
// tests for that before touching the state.
DcState* StateOf(HDC dc) {
    HDC__* context = FindDeviceContext(dc);
    return context ? &context->state : nullptr;
}

// U may differ from T, so the new value is cast to the slot's own type before it is stored.
template <class T, class U>
T Exchange(T& slot, U value) {
    T previous = slot;
    slot = T(value);
    return previous;
}

}  // namespace

COLORREF SetTextColor(HDC dc, COLORREF colour) {
    DcState* s = StateOf(dc);
    // 0 is black, a valid previous colour, so failure needs CLR_INVALID.
    return s ? Exchange(s->text.textColour, colour) : CLR_INVALID;
}

COLORREF GetTextColor(HDC dc) {
    DcState* s = StateOf(dc);
    return s ? s->text.textColour : CLR_INVALID;
}

COLORREF SetBkColor(HDC dc, COLORREF colour) {
    DcState* s = StateOf(dc);
    return s ? Exchange(s->text.backgroundColour, colour) : CLR_INVALID;
}

COLORREF GetBkColor(HDC dc) {
    DcState* s = StateOf(dc);
    return s ? s->text.backgroundColour : CLR_INVALID;
}

int SetBkMode(HDC dc, int mode) {
    DcState* s = StateOf(dc);
    // TRANSPARENT is 1 and OPAQUE 2, which leaves 0 free to mean failure; a refused mode changes
    // nothing.
    if (!s || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    return Exchange(s->text.backgroundMode, mode);
}

int GetBkMode(HDC dc) {
    DcState* s = StateOf(dc);
    return s ? s->text.backgroundMode : 0;
}

int SetROP2(HDC dc, int mode) {
    DcState* s = StateOf(dc);
    // The modes run without gaps from R2_BLACK (1) to R2_WHITE (16), so 0 and 17 are both refused.
    if (!s || mode < R2_BLACK || mode > R2_WHITE) return 0;
    return Exchange(s->rop2, mode);
}

int GetROP2(HDC dc) {
    DcState* s = StateOf(dc);
    return s ? s->rop2 : 0;
}

int SetPolyFillMode(HDC dc, int mode) {
    DcState* s = StateOf(dc);
    if (!s || (mode != ALTERNATE && mode != WINDING)) return 0;
    return Exchange(s->polyFillMode, mode);
}

int SetStretchBltMode(HDC dc, int mode) {
    DcState* s = StateOf(dc);
    // Accepts 1 to 4. Blit in Blits.cpp compares the stored mode with HALFTONE when a blit changes
    // size.
    if (!s || mode < BLACKONWHITE || mode > HALFTONE) return 0;
    return Exchange(s->stretchMode, mode);
}

int GetStretchBltMode(HDC dc) {
    DcState* s = StateOf(dc);
    return s ? s->stretchMode : 0;
}

UINT SetTextAlign(HDC dc, UINT align) {
    DcState* s = StateOf(dc);
    // TA_LEFT and TA_TOP are both 0, so 0 is an ordinary alignment and cannot signal failure.
    return s ? Exchange(s->text.align, align) : GDI_ERROR;
}

UINT GetTextAlign(HDC dc) {
    DcState* s = StateOf(dc);
    return s ? s->text.align : GDI_ERROR;
}

BOOL SetMiterLimit(HDC dc, float limit, float* previous) {
    DcState* s = StateOf(dc);
    // A limit of 0.5 is refused before *previous is written; 1.0 is the lowest accepted.
    if (!s || limit < 1.0f) return FALSE;
    if (previous) *previous = s->miterLimit;
    s->miterLimit = limit;
    return TRUE;
}

BOOL SetBrushOrgEx(HDC dc, int x, int y, POINT* previous) {
    DcState* s = StateOf(dc);
    if (!s) return FALSE;
    // The old origin must be copied out before the next line replaces it; a caller that does not
    // want it passes null.
    if (previous) *previous = s->brushOrg;
    s->brushOrg = POINT{x, y};
    return TRUE;
}

BOOL GetCurrentPositionEx(HDC dc, POINT* point) {
    DcState* s = StateOf(dc);
    // The position is in logical units: DrawArc stores it through ToLogical for ArcTo.
    if (!s || !point) return FALSE;
    *point = s->position;
    return TRUE;
}
