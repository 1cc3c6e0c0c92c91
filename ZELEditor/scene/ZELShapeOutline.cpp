/*
 * Computes polygon vertices around the centre of a shape rectangle. The constructor derives
 * centre, radii and the sine and cosine of the turn once, and the vertex methods only read them.
 * Polygon and Star step an angle round from StartAngle and let Vertex place each point, while
 * TurnedRectangle rotates four inset corners itself.
 */
#include "scene/ZELShapeOutline.h"

#include <algorithm>
#include <cmath>

#include "scene/ZELActorFrameShape.h"
#include "scene/ZELFrameMath.h"

// The sums are done in 64 bits because edges near the 32-bit limits would overflow. Halving drops
// the remainder, so a side of 41 gives a radius of 20. Swapped edges give a negative radius, which
// mirrors the vertices; swapped on one axis only, equal sides no longer count as square.
ZELShapeOutline::ZELShapeOutline(const RECT& shape, int32_t angle)
    : m_centreX((int64_t(shape.left) + shape.right) / 2),
      m_centreY((int64_t(shape.top) + shape.bottom) / 2),
      m_radiusX((int64_t(shape.right) - shape.left) / 2),
      m_radiusY((int64_t(shape.bottom) - shape.top) / 2),
      m_square(int64_t(shape.right) - shape.left == int64_t(shape.bottom) - shape.top),
      m_angle(angle),
      m_cos(std::cos(ZELFrameMath::Radians(angle))),
      m_sin(std::sin(ZELFrameMath::Radians(angle))),
      m_shape(shape) {}

int32_t ZELShapeOutline::ClampPoints(int32_t points) {
    // Negative counts become 0 and 1500 becomes 1000, which bounds the vertex lists.
    return std::clamp<int32_t>(points, 0, ZELActorFrameShape::kMaxPoints);
}

std::vector<POINT> ZELShapeOutline::TurnedRectangle(int32_t penWidth) const {
    const int64_t half = (int64_t(penWidth) + 1) / 2;
    const int64_t left = m_shape.left + half;
    const int64_t top = m_shape.top + half;
    // The extra 1 is there because GDI rectangles leave out their right and bottom edges, while
    // polygon vertices lie on the line. Edges 0 and 40 with a pen of 4 give 2 and 37.
    const int64_t right = m_shape.right - half - 1;
    const int64_t bottom = m_shape.bottom - half - 1;
    const int64_t corners[4][2] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    std::vector<POINT> vertices;
    for (const auto& corner : corners) {
        const double dx = double(corner[0] - m_centreX);
        const double dy = double(corner[1] - m_centreY);
        // With y growing downward a positive angle turns clockwise: at 90 degrees an offset of
        // (20, 0) becomes (0, 20).
        vertices.push_back(POINT{ZELFrameMath::Clamp(m_centreX + ZELFrameMath::Round(m_cos * dx - m_sin * dy)),
                                 ZELFrameMath::Clamp(m_centreY + ZELFrameMath::Round(m_cos * dy + m_sin * dx))});
    }
    return vertices;
}

// A square takes its turn in the start angle; other shapes are turned
// point by point.
double ZELShapeOutline::StartAngle() const {
    // Unturned, this is 180 + 90 = 270 degrees, where the sine is -1 and the first vertex lies
    // straight above the centre.
    return ZELFrameMath::Radians(m_square ? m_angle + 180.0 : 180.0) + 1.57079632675;
}

POINT ZELShapeOutline::Vertex(double angle, double factor) const {
    const double px = factor * double(m_radiusX) * std::cos(angle);
    const double py = factor * double(m_radiusY) * std::sin(angle);
    // A square's angle already contains the turn, and rotating again would double it.
    if (m_square || m_angle == 0)
        return POINT{ZELFrameMath::Clamp(m_centreX + ZELFrameMath::Round(px)),
                     ZELFrameMath::Clamp(m_centreY + ZELFrameMath::Round(py))};
    return POINT{ZELFrameMath::Clamp(m_centreX + ZELFrameMath::Round(px * m_cos - py * m_sin)),
                 ZELFrameMath::Clamp(m_centreY + ZELFrameMath::Round(px * m_sin + py * m_cos))};
}

std::vector<POINT> ZELShapeOutline::Polygon(int32_t points) const {
    const int32_t count = ClampPoints(points);
    std::vector<POINT> vertices;
    // Also keeps the division below from meeting a count of 0.
    if (count < 1) return vertices;
    const double step = 6.283185307 / count;
    double start = StartAngle();
    for (int32_t i = 0; i < count; ++i) {
        vertices.push_back(Vertex(start, 1.0));
        start += step;
    }
    return vertices;
}

// The inner radius is the outer one times 100 / (depth + 100); a depth at
// or below -100 would make it infinite, so it stops just above.
std::vector<POINT> ZELShapeOutline::Star(int32_t points, int32_t depth) const {
    const int32_t count = ClampPoints(points);
    std::vector<POINT> vertices;
    if (count < 1) return vertices;
    const int32_t safeDepth = std::max(depth, ZELActorFrameShape::kShallowestStarDepth);
    const double halfStep = 3.1415926535 / count;
    // Depth 0 gives 1, both radii equal; depth 100 gives 0.5.
    const double inner = 100.0 / (double(safeDepth) + 100.0);
    double start = StartAngle();
    for (int32_t i = 0; i < count; ++i) {
        vertices.push_back(Vertex(start, 1.0));
        // Each inner vertex lies midway between two outer ones: 36 degrees on for five points,
        // which makes ten vertices.
        vertices.push_back(Vertex(start + halfStep, inner));
        start += 2 * halfStep;
    }
    return vertices;
}
