// How the drawing calls hand text pixels to the raster core: coverage
// blocks, background boxes and the turned quadrilaterals of rotated text.
#pragma once

#include <cstdint>
#include <optional>

#include "gdi/GdiInternal.h"

namespace platform::gdi::text {

// No bitmap reaches beyond this many device pixels; a line of text from a
// file can be billions of pixels long.
constexpr int64_t kWidestBitmap = 1 << 16;

std::optional<RECT> Intersect(const RECT& a, const RECT& b);

// Hands the part of a coverage block inside `clip` (all of it without one)
// to the raster core.
void FillCoverage(HDC dc, const uint8_t* coverage, int width, int height, int x, int y, COLORREF colour,
                  const std::optional<RECT>& clip);
// A solid box in the background colour, whatever the ROP2.
void FillBackground(HDC dc, const RECT& box, COLORREF colour, const std::optional<RECT>& clip);

// A convex quadrilateral in device coordinates (corners in order).
struct DeviceQuad {
    double x[4];
    double y[4];
};

// Fills the pixels whose centres lie inside `quad`, row by row: through
// the DC's ROP2 as ink, or as background whatever the ROP2.
void FillQuadInk(HDC dc, const DeviceQuad& quad, COLORREF colour, const std::optional<RECT>& clip);
void FillQuadBackground(HDC dc, const DeviceQuad& quad, COLORREF colour, const std::optional<RECT>& clip);

}  // namespace platform::gdi::text
