/*
 * Cuts coverage blocks, boxes and quadrilaterals in device pixels to an optional clip rectangle
 * and hands what is left to the raster core. A quadrilateral is first broken into one run of
 * pixels per row; ink passes each run on as one row of coverage, background as a box one pixel
 * high. Both use the same walk, so ink and background of one quad cover the same pixels.
 */
#include "gdi/text/TextFill.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace platform::gdi::text {
namespace {

// One row of a quadrilateral: the pixels [left, right) of row y.
using SpanSink = std::function<void(int y, int left, int right)>;

// Where the row whose centres lie at `centreY` enters and leaves the quad.
// Edges are half-open in y so that a corner on the row counts once.
bool RowSpan(const DeviceQuad& q, double centreY, double& low, double& high) {
    bool crossed = false;
    for (int i = 0; i < 4; ++i) {
        const double x0 = q.x[i], y0 = q.y[i], x1 = q.x[(i + 1) % 4], y1 = q.y[(i + 1) % 4];
        // Skipping level edges also keeps the division below from dividing by zero.
        if (y0 == y1 || centreY < std::min(y0, y1) || centreY >= std::max(y0, y1)) continue;
        // The crossing is interpolated along the edge: from (0, 0) to (10, 20), a centreY of 5.5
        // gives x = 2.75.
        const double x = x0 + (centreY - y0) * (x1 - x0) / (y1 - y0);
        low = crossed ? std::min(low, x) : x;
        high = crossed ? std::max(high, x) : x;
        crossed = true;
    }
    return crossed;
}

// Rows and columns are held to the bitmaps' reach, however far the quad goes.
void ForEachSpan(const DeviceQuad& q, const SpanSink& sink) {
    const double top = *std::min_element(q.y, q.y + 4), bottom = *std::max_element(q.y, q.y + 4);
    // Half a pixel is taken off because rows are judged by their centres. A top of 2.3 starts at
    // row 2, whose centre is 2.5; a bottom of 5.5 ends before row 5.
    const double firstRow = std::max<double>(std::ceil(top - 0.5), -1);
    const double lastRow = std::min<double>(std::ceil(bottom - 0.5), double(kWidestBitmap));
    for (double row = firstRow; row < lastRow; ++row) {
        double low = 0, high = 0;
        if (!RowSpan(q, row + 0.5, low, high)) continue;
        const double left = std::max<double>(std::ceil(low - 0.5), -1);
        const double right = std::min<double>(std::ceil(high - 0.5), double(kWidestBitmap));
        if (left < right) sink(int(row), int(left), int(right));
    }
}

}  // namespace

std::optional<RECT> Intersect(const RECT& a, const RECT& b) {
    const RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                 std::min(a.bottom, b.bottom)};
    // Rectangles that merely touch share no pixel and count as apart.
    if (r.left >= r.right || r.top >= r.bottom) return std::nullopt;
    return r;
}

void FillCoverage(HDC dc, const uint8_t* coverage, int width, int height, int x, int y, COLORREF colour,
                  const std::optional<RECT>& clip) {
    if (width <= 0 || height <= 0) return;
    RECT box{x, y, x + width, y + height};
    if (clip) {
        const std::optional<RECT> inside = Intersect(box, *clip);
        if (!inside) return;
        box = *inside;
    }
    // Steps over the rows and columns that the clip cut off. For a block 8 wide at (10, 20)
    // clipped to begin at (13, 22), that is 2 * 8 + 3 = 19 bytes. The mask's row step stays the
    // full width, not the clipped one.
    const uint8_t* first = coverage + std::ptrdiff_t(box.top - y) * width + (box.left - x);
    FillMask(dc, CoverageMask{first, box.right - box.left, box.bottom - box.top, width}, box.left, box.top, colour);
}

void FillBackground(HDC dc, const RECT& box, COLORREF colour, const std::optional<RECT>& clip) {
    const std::optional<RECT> inside = clip ? Intersect(box, *clip) : std::optional<RECT>(box);
    if (inside) FillDeviceRect(dc, *inside, colour);
}

void FillQuadInk(HDC dc, const DeviceQuad& quad, COLORREF colour, const std::optional<RECT>& clip) {
    std::vector<uint8_t> solid;
    ForEachSpan(quad, [&](int y, int left, int right) {
        // The buffer grows when a row is wider than those before it; narrower rows use its
        // beginning, since every byte is the same.
        if (solid.size() < size_t(right - left)) solid.assign(size_t(right - left), 0xFF);
        FillCoverage(dc, solid.data(), right - left, 1, left, y, colour, clip);
    });
}

void FillQuadBackground(HDC dc, const DeviceQuad& quad, COLORREF colour, const std::optional<RECT>& clip) {
    ForEachSpan(quad,
                [&](int y, int left, int right) { FillBackground(dc, RECT{left, y, right, y + 1}, colour, clip); });
}

}  // namespace platform::gdi::text
