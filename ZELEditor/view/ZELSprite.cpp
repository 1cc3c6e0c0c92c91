/*
 * Shows one frame of an actor scaled, turned and moved, by selecting a cell of the shared strip
 * and setting the shape it is drawn into. Initialise has to supply the parent and the strip first;
 * without a parent the setters keep their values but set up no drawing. With their update flag
 * set, they end in UpdateGeometry, which shapes the blitter and works out the bounding box anew. A
 * caller changing several values can pass false until the last one.
 */
#include "ZELSprite.h"

#include <algorithm>
#include <cmath>

#include "GfxLib/TQDXBuffer.h"
#include "GfxLib/TQGfxRect.h"
#include "GfxLib/TQGfxSurfaceScopes.h"
#include "GfxLib/TQTexMapBlitter.h"
#include "ZELActor.h"
#include "ZELScreenSaverView.h"
#include "ZELTruncate.h"

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;

// The smallest side an unturned sprite is drawn with.
constexpr LONG kMinimumSide = 2;

// The four corners of a cell in the order of the destination corners, as
// the texture mapper takes a rectangle: the last pixel inside on each side.
void CellCorners(const RECT& cell, POINT corners[4]) {
    // The cell's right and bottom edges lie outside it. A cell from 100, 0 to 150, 60 gives
    // corners up to 149, 59, so the mapper does not pick up pixels of the neighbouring frame.
    corners[0] = POINT{cell.left, cell.top};
    corners[1] = POINT{cell.right - 1, cell.top};
    corners[2] = POINT{cell.right - 1, cell.bottom - 1};
    corners[3] = POINT{cell.left, cell.bottom - 1};
}

}  // namespace

ZELSprite::ZELSprite(ZELScreenSaverView* view, ZELActor* actor, TQGfxSession* session)
    : TQDXBufferSurface(nullptr, session, nullptr), m_view(view), m_actor(actor) {
    UpdateGeometry();
}

ZELSprite::~ZELSprite() {
    // The place it covered is drawn again without it.
    UpdateGeometry();
    Hide(true);
}

void ZELSprite::Initialise(TQGfxSurface* parent) {
    if (m_actor == nullptr || m_view == nullptr) return;
    try {
        TQDXBuffer* strip = nullptr;
        RECT cell{0, 0, -1, -1};
        // The slot has to exist before a frame can be looked up. Returning here leaves the sprite
        // without a parent, which the other methods take as the sign not to draw.
        if (!m_actor->EnsureFrameBufferSlot(m_view->GetFrameBuffer())) return;
        if (!m_actor->GetFrameImage(m_view->GetFrameBuffer(), 0, strip, cell)) return;
        SetColourKey(kColourKey);
        SetParent(parent);
        SetBuffer(strip);
        SetRect(cell, true);
        CreateBlitter();
        Attach();
        const TQSurfaceDCScope dc(*this);
        m_actor->PrepareFrames(dc.Get());
        m_frameIndex = 0;
        m_lifetime = m_actor->ChooseLifetime();
    } catch (...) {
        // "Exception in ZELSprite::Initialise()": the sprite draws nothing.
    }
}

void ZELSprite::StartAnimation(int32_t time, bool update) {
    m_animationStart = time;
    // No frame counts as shown, so SetFrameForTime selects the first cell even if the sprite
    // already stood on that frame.
    m_frameIndex = -1;
    SetFrameForTime(time, false);
    if (update) UpdateGeometry();
    Show(true);
}

void ZELSprite::SetFrameForTime(int32_t time, bool update) {
    if (m_actor == nullptr) return;
    const int32_t index = m_actor->GetFrameIndexForTime(int32_t(int64_t(time) - m_animationStart));
    if (index == m_frameIndex) return;
    TQDXBuffer* strip = nullptr;
    RECT cell{0, 0, -1, -1};
    // A sprite without a strip has no cells to show.
    if (GetParent() != nullptr && m_actor->GetFrameImage(m_view->GetFrameBuffer(), index, strip, cell)) {
        SetRect(cell, true);
        if (auto* mapper = dynamic_cast<TQTexMapBlitter*>(GetBlitter())) {
            POINT source[4];
            CellCorners(cell, source);
            // Only the source corners move to the new cell; the old destination stays until
            // UpdateGeometry runs, so the turned sprite does not go on showing the former frame.
            TQTexMapData& shape = mapper->GetTexMapData();
            if (shape.HasPolygon()) {
                POINT destination[4];
                for (int i = 0; i < 4; ++i) destination[i] = shape.DestPoint(i);
                shape.SetPolygon(4, source, destination);
            }
        }
    }
    // Stored even when no cell was found, because the geometry is measured by this frame number.
    m_frameIndex = index;
    if (update) UpdateGeometry();
}

void ZELSprite::SetPosition(int32_t x, int32_t y, bool update) {
    m_x = x;
    m_y = y;
    if (update) UpdateGeometry();
    RevealUnder();
}

void ZELSprite::SetScale(float scale, bool update) {
    m_scaleX = m_scaleY = scale;
    if (update) UpdateGeometry();
}

void ZELSprite::SetScale(float xScale, float yScale, bool invalidate) {
    m_scaleX = xScale;
    m_scaleY = yScale;
    if (invalidate) UpdateGeometry();
}

// Reduces the angle to within one turn and keeps its sign: 720 becomes 0 and takes the unturned
// path, while -450 becomes -90. A sprite that UpdateGeometry found too small is not turned.
void ZELSprite::SetAngle(int32_t degrees, bool update) {
    if (m_degenerate) return;
    m_angle = degrees % 360;
    if (update) UpdateGeometry();
}

// The depth fills the low 16 bits under the group, so it orders sprites within a group and can't
// carry into the next one. Group -2 with depth 5 gives -131072 + 5 = -131067.
void ZELSprite::SetSortDepth(int32_t depth) {
    const int32_t clamped = std::clamp(depth, 0, 0xFFFF);
    m_sortKey = int32_t((uint32_t(m_sortKey) & 0xFFFF0000u) | uint32_t(clamped));
}

// Clears the depth, so the group has to be set before SetSortDepth.
void ZELSprite::SetSortGroup(int32_t group) { m_sortKey = int32_t(uint32_t(group) << 16); }

RECT ZELSprite::CentredFrame(int32_t frameIndex) const {
    RECT frame{0, 0, -1, -1};
    if (m_actor != nullptr) m_actor->GetCentredFrameRect(frameIndex, frame);
    return frame;
}

// Scales each corner, turns it about the actor's origin and then moves it to the position. At
// scale 1 and 90 degrees, the point 10, 0 lands at about 0, 10 from the position, which is
// clockwise on a screen whose y runs down.
void ZELSprite::TurnedCorners(const RECT& frame, POINT corners[4]) const {
    const double a = m_angle * kRadiansPerDegree;
    const double cs = std::cos(a);
    const double sn = std::sin(a);
    const POINT uv[4] = {{frame.left, frame.top}, {frame.right, frame.top}, {frame.right, frame.bottom},
                         {frame.left, frame.bottom}};
    for (int i = 0; i < 4; ++i) {
        const LONG u = uv[i].x;
        const LONG v = uv[i].y;
        corners[i] = POINT{ZELTruncate(u * m_scaleX * cs - v * m_scaleY * sn + 0.5) + m_x,
                           ZELTruncate(u * m_scaleX * sn + v * m_scaleY * cs + 0.5) + m_y};
    }
}

RECT ZELSprite::PlacedRect(const RECT& frame) const {
    RECT g = frame;
    if (m_scaleX != 1.0f) {
        g.left = ZELTruncate(g.left * m_scaleX + 0.5);
        g.right = ZELTruncate(g.right * m_scaleX + 0.5);
    }
    if (m_scaleY != 1.0f) {
        g.top = ZELTruncate(g.top * m_scaleY + 0.5);
        g.bottom = ZELTruncate(g.bottom * m_scaleY + 0.5);
    }
    // Keeps a strongly shrunk sprite visible: edges at 0 and 1 become 0 and 2. Done before the
    // move, so the left and top edges stay where the scaling put them.
    if (g.right <= g.left + kMinimumSide) g.right = g.left + kMinimumSide;
    if (g.bottom <= g.top + kMinimumSide) g.bottom = g.top + kMinimumSide;
    return TQOffsetRect(g, m_x, m_y);
}

// Reuses the mapper once there is one, so repeated turns don't replace the blitter each time.
TQTexMapBlitter* ZELSprite::InstallTexMapper() {
    if (auto* mapper = dynamic_cast<TQTexMapBlitter*>(GetBlitter())) return mapper;
    auto* mapper = new TQTexMapBlitter(this, GetParent());
    SetBlitter(mapper);
    return mapper;
}

void ZELSprite::UpdateGeometry() {
    if (m_actor == nullptr) return;
    const RECT frame = CentredFrame(m_frameIndex);
    // Without a parent there is nowhere to draw, and no blitter to set up.
    const bool placed = GetParent() != nullptr;
    if (m_angle != 0) {
        POINT corners[4];
        TurnedCorners(frame, corners);
        if (placed) {
            POINT source[4];
            CellCorners(GetRect(), source);
            InstallTexMapper()->GetTexMapData().SetPolygon(4, source, corners);
        }
    } else {
        // A sprite turned back to 0 degrees still has its mapper, so the rectangle goes to the
        // mapper; one that never turned uses its clip rectangle.
        const RECT g = PlacedRect(frame);
        if (auto* mapper = dynamic_cast<TQTexMapBlitter*>(GetBlitter()))
            mapper->GetTexMapData().SetDestRect(g);
        else
            SetClipRect(g, true);
    }

    RECT bounds{0, 0, 0, 0};
    SIZE largest{0, 0};
    m_actor->GetBounds(bounds, largest);
    // An actor with nothing measured has no extent.
    if (bounds.right < bounds.left || bounds.bottom < bounds.top) bounds = RECT{0, 0, 0, 0};
    const LONG l = ZELTruncate(bounds.left * m_scaleX + 0.5);
    const LONG r = ZELTruncate(bounds.right * m_scaleX + 0.5);
    const LONG t = ZELTruncate(bounds.top * m_scaleY + 0.5);
    const LONG b = ZELTruncate(bounds.bottom * m_scaleY + 0.5);
    // Bounds of 0, 0, 40, 20 at scale 1 and position 100, 50 give a box from 80, 40 to 120, 60.
    // The angle plays no part in this box.
    const LONG dx = m_x - (r - l) / 2;
    const LONG dy = m_y - (b - t) / 2;
    m_geometry = RECT{l + dx, t + dy, r + dx, b + dy};
    // A side under 3 pixels makes SetAngle ignore new angles until a later update finds the sprite
    // larger.
    m_degenerate = m_geometry.right - m_geometry.left < 3 || m_geometry.bottom - m_geometry.top < 3;
}

// Recomputed on each call, since setters called without update leave m_geometry behind. This also
// sets the blitter's shape.
RECT ZELSprite::GetBounds() {
    UpdateGeometry();
    return m_geometry;
}

void ZELSprite::GetCentre(POINT& centre, int32_t& radius) {
    const RECT b = GetBounds();
    centre = POINT{(b.left + b.right) / 2, (b.top + b.bottom) / 2};
    const int32_t hw = (b.right - b.left) >> 1;
    const int32_t hh = (b.bottom - b.top) >> 1;
    // Half of the longer half side plus half the shorter: a box of 80 by 60 has half sides of 40
    // and 30, and (40 + 15) / 2 gives 27.
    radius = (std::max(hw, hh) + (std::min(hw, hh) >> 1)) >> 1;
}

// A negative frame number means the current frame. `corners` may be null when only the box is
// wanted.
void ZELSprite::GetFrameCorners(RECT& box, POINT* corners, int32_t frameIndex) {
    const RECT frame = CentredFrame(frameIndex < 0 ? m_frameIndex : frameIndex);
    POINT points[4];
    if (m_angle != 0) {
        TurnedCorners(frame, points);
        box = RECT{1000000, 1000000, 0, 0};
        for (const POINT& p : points)
            box = RECT{std::min(box.left, p.x), std::min(box.top, p.y), std::max(box.right, p.x),
                       std::max(box.bottom, p.y)};
    } else {
        box = PlacedRect(frame);
        // Same order as TurnedCorners, clockwise from the top left, so callers need not know
        // whether the sprite is turned.
        points[0] = POINT{box.left, box.top};
        points[1] = POINT{box.right, box.top};
        points[2] = POINT{box.right, box.bottom};
        points[3] = POINT{box.left, box.bottom};
    }
    if (corners != nullptr) std::copy(points, points + 4, corners);
}

void ZELSprite::RevealUnder() {
    // Without a parent no strip was attached, so there are no pixels to pass on.
    if (m_view == nullptr || GetParent() == nullptr) return;
    ZELScreenSaverView::RevealSource source;
    source.pixels = this;
    source.cell = GetRect();
    // The frame is passed unscaled and unturned, with scale, angle and position beside it. These
    // come from the current fields, so SetPosition reveals at the new place even without an
    // update.
    source.placement = CentredFrame(m_frameIndex);
    source.xScale = m_scaleX;
    source.yScale = m_scaleY;
    source.position = POINT{m_x, m_y};
    source.angle = float(m_angle);
    source.visible = IsVisible();
    m_view->RevealUnderSprite(source);
}
