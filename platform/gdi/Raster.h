// Writing pixels through a DC: the clipped target, pens and brushes made
// into pixel values of the target's format ("inks"), and spans written with
// a raster operation. Every shape ends here.
#pragma once

#include <vector>

#include "gdi/Regions.h"

namespace platform::gdi {

struct Target {
    HDC__* dc = nullptr;
    Surface* surface = nullptr;
    RectList clip;  // device rectangles inside the surface
};
// False when the DC has no pixels (screen and window DCs).
bool MakeTarget(HDC__& dc, Target& target);

// A pen or brush in the target's pixel format: one value, or a pattern
// anchored at the brush origin whose transparent cells leave the
// destination alone (hatches in TRANSPARENT mode).
struct Ink {
    bool solid = true;
    uint32_t value = 0;
    int width = 0;
    int height = 0;
    std::vector<uint32_t> values;
    std::vector<uint8_t> opaque;  // empty: every cell is opaque
    POINT origin{0, 0};
};

// The pixel value of a COLORREF on `target` (palette indices included).
uint32_t ValueOf(const HDC__& dc, const Surface& surface, COLORREF colour);
Ink SolidInk(const HDC__& dc, const Surface& surface, COLORREF colour);
// Null brush: false.
bool BrushInk(const HDC__& dc, const Surface& surface, GdiObject* brush, Ink& ink);

// Writes [x0, x1) of device row y, clipped.
void FillSpan(Target& target, int y, int x0, int x1, const Ink& ink, uint8_t rop);
void FillBox(Target& target, const RECT& box, const Ink& ink, uint8_t rop);
// The pattern cells of `ink` for [x, x + count) of row y.
void InkRow(const Ink& ink, int x, int y, int count, uint32_t* out, uint8_t* opaque);

}  // namespace platform::gdi
