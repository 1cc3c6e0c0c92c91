// A polygon for the texture mapper: texture coordinates and screen position
// of each vertex, with what the scan converter needs precomputed (top and
// bottom vertex, winding, bounding box).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Win32.h"

// Told whenever a polygon's bounding box has been recomputed.
class TQTexMapDataParent {
public:
    virtual ~TQTexMapDataParent() = default;
    virtual void BoundsChanged(const RECT& bounds) = 0;
};

class TQTexMapData {
public:
    explicit TQTexMapData(TQTexMapDataParent* parent = nullptr) : m_parent(parent) {}

    void SetPolygon(int32_t count, const POINT* sourcePoints, const POINT* destPoints);
    // Both rectangles become (left, top), (right - 1, top),
    // (right - 1, bottom - 1), (left, bottom - 1).
    void SetRects(const RECT& source, const RECT& dest);
    // Replaces the screen positions of the current vertices.
    void SetDestPoints(const POINT* points);
    void SetDestRect(const RECT& rect);
    void Recompute();

    bool HasPolygon() const { return m_count > 0; }
    int32_t GetCount() const { return m_count; }
    const POINT& SourcePoint(int32_t i) const { return m_sourcePoints[i]; }
    const POINT& DestPoint(int32_t i) const { return m_destPoints[i]; }
    int32_t GetTopIndex() const { return m_topIndex; }
    int32_t GetBottomIndex() const { return m_bottomIndex; }
    // True when the vertex after the top one lies on the left edge.
    bool IsClockwise() const { return m_clockwise; }
    // (min x, min y, max x + 1, max y + 1); (0, 0, -1, -1) without vertices.
    const RECT& GetBounds() const { return m_bounds; }
    void SetParent(TQTexMapDataParent* parent) { m_parent = parent; }

private:
    int32_t m_count = 0;
    std::vector<POINT> m_sourcePoints;
    std::vector<POINT> m_destPoints;
    int32_t m_topIndex = 0;
    int32_t m_bottomIndex = 0;
    bool m_clockwise = false;
    RECT m_bounds{0, 0, -1, -1};
    TQTexMapDataParent* m_parent = nullptr;
};
