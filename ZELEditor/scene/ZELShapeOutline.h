// The vertices of the shapes drawn as polygons: a turned rectangle, a
// regular polygon and a star, inside a shape rectangle and turned by an
// angle in degrees, with the constants and rounding shapes have always been
// drawn with.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/WinGdi.h"

class ZELShapeOutline {
public:
    ZELShapeOutline(const RECT& shape, int32_t angle);

    // Inset by half the pen so that the outline stays inside.
    std::vector<POINT> TurnedRectangle(int32_t penWidth) const;
    // `points` vertices, the first at the top centre when not turned; none
    // for fewer than one point.
    std::vector<POINT> Polygon(int32_t points) const;
    // 2 x `points` vertices, outer and inner in turn.
    std::vector<POINT> Star(int32_t points, int32_t depth) const;

    static int32_t ClampPoints(int32_t points);

private:
    // The vertex at `angle` radians on the ellipse of radii scaled by
    // `factor`.
    POINT Vertex(double angle, double factor) const;
    double StartAngle() const;

    int64_t m_centreX;
    int64_t m_centreY;
    int64_t m_radiusX;
    int64_t m_radiusY;
    bool m_square;
    int32_t m_angle;
    double m_cos;
    double m_sin;
    RECT m_shape;
};
