#include "TQTexMapData.h"

#include <algorithm>
#include <array>

namespace {

std::array<POINT, 4> Corners(const RECT& r) {
    return {POINT{r.left, r.top}, POINT{r.right - 1, r.top}, POINT{r.right - 1, r.bottom - 1}, POINT{r.left, r.bottom - 1}};
}

// Twice the signed area, by the shoelace formula. On screen (y down) it is
// positive when the vertices run clockwise as seen.
int64_t TwiceSignedArea(const std::vector<POINT>& p) {
    int64_t sum = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const POINT& a = p[i];
        const POINT& b = p[(i + 1) % p.size()];
        sum += int64_t{a.x} * b.y - int64_t{b.x} * a.y;
    }
    return sum;
}

}  // namespace

void TQTexMapData::SetPolygon(int32_t count, const POINT* sourcePoints, const POINT* destPoints) {
    m_count = std::max(count, 0);
    m_sourcePoints.assign(sourcePoints, sourcePoints + m_count);
    m_destPoints.assign(destPoints, destPoints + m_count);
    Recompute();
}

void TQTexMapData::SetRects(const RECT& source, const RECT& dest) {
    const std::array<POINT, 4> s = Corners(source);
    const std::array<POINT, 4> d = Corners(dest);
    SetPolygon(4, s.data(), d.data());
}

void TQTexMapData::SetDestPoints(const POINT* points) {
    std::copy(points, points + m_count, m_destPoints.begin());
    Recompute();
}

void TQTexMapData::SetDestRect(const RECT& rect) {
    if (m_count != 4) return;  // a rectangle has four corners to give
    SetDestPoints(Corners(rect).data());
}

void TQTexMapData::Recompute() {
    if (m_count == 0) {
        m_topIndex = m_bottomIndex = 0;
        m_clockwise = false;
        m_bounds = RECT{0, 0, -1, -1};
        return;
    }
    m_topIndex = m_bottomIndex = 0;
    RECT box{m_destPoints[0].x, m_destPoints[0].y, m_destPoints[0].x, m_destPoints[0].y};
    for (int32_t i = 1; i < m_count; ++i) {
        const POINT& p = m_destPoints[i];
        if (p.y < m_destPoints[m_topIndex].y) m_topIndex = i;
        if (p.y > m_destPoints[m_bottomIndex].y) m_bottomIndex = i;
        box = RECT{std::min(box.left, p.x), std::min(box.top, p.y), std::max(box.right, p.x), std::max(box.bottom, p.y)};
    }
    m_bounds = RECT{box.left, box.top, box.right + 1, box.bottom + 1};
    // The scan converter takes edge A, from the top vertex towards its
    // successor when clockwise, as the left edge. That holds when the
    // vertices run anticlockwise as seen on screen, whatever the rotation
    // or mirroring.
    m_clockwise = TwiceSignedArea(m_destPoints) < 0;
    if (m_parent) m_parent->BoundsChanged(m_bounds);
}
