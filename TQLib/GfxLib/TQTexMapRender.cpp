/*
 * Fills a polygon with texture by walking two edges down from its top vertex, one in each
 * direction through the vertex list. RenderPolygon advances both edges a row at a time, and
 * DrawRow turns the gap between them into a clipped span with fixed-point texture steps for the
 * routine. Edge positions build up by addition, so rows must be visited in order and none skipped.
 */
#include "TQTexMapRender.h"

#include "TQGfxSurfaceDib.h"

namespace {

// One side of the polygon, walking from vertex `from` to vertex `to` one row
// at a time.
struct Edge {
    int32_t step = 1;  // +1 or -1 through the vertex list
    int32_t to = 0;
    float x = 0, u = 0, v = 0;
    float dx = 0, du = 0, dv = 0;
    int32_t endY = 0;

    void Start(const TQTexMapData& p, int32_t from) {
        const int32_t count = p.GetCount();
        // Adding count keeps the index from going negative: from vertex 0 with step -1 and 4
        // vertices, (0 - 1 + 4) % 4 gives 3.
        to = (from + step + count) % count;
        const POINT& a = p.DestPoint(from);
        const POINT& b = p.DestPoint(to);
        const POINT& ta = p.SourcePoint(from);
        const POINT& tb = p.SourcePoint(to);
        x = static_cast<float>(a.x);
        u = static_cast<float>(ta.x);
        v = static_cast<float>(ta.y);
        endY = b.y;
        dx = du = dv = 0;
        // Horizontal and upward edges are left at once; they need no steps.
        if (const int32_t dy = b.y - a.y; dy > 0) {
            const float rows = static_cast<float>(dy);
            dx = static_cast<float>(b.x - a.x) / rows;
            du = static_cast<float>(tb.x - ta.x) / rows;
            dv = static_cast<float>(tb.y - ta.y) / rows;
        }
    }
    // Moves on to the edge that contains row y.
    void Reach(const TQTexMapData& p, int32_t y) {
        while (endY <= y && to != p.GetBottomIndex()) Start(p, to);
    }
    void NextRow() {
        x += dx;
        u += du;
        v += dv;
    }
};

// 16.16 fixed point, truncated towards zero: 1.5 becomes 98304.
int32_t ToFixed(float value) { return static_cast<int32_t>(value * 65536.0f); }

void DrawRow(const TQTexMapRenderContext& rc, const Edge& a, const Edge& b, int32_t y, TQSpanRoutine routine,
             uintptr_t value, bool clampStart) {
    const RECT& clip = rc.clip;
    int32_t x0 = static_cast<int32_t>(a.x);
    int32_t x1 = static_cast<int32_t>(b.x);
    float du = 0, dv = 0;
    // A width of zero or less keeps the steps at 0 and avoids the division; such a row is rejected
    // further down.
    if (x1 - x0 > 0) {
        du = (b.u - a.u) / static_cast<float>(x1 - x0);
        dv = (b.v - a.v) / static_cast<float>(x1 - x0);
    }
    TQSpanContext span;
    // 0x8000 is half a texel, so dropping the low 16 bits later rounds to the nearest texel.
    span.u = 0x8000 + ToFixed(a.u);
    span.v = 0x8000 + ToFixed(a.v);
    span.du = ToFixed(du);
    span.dv = ToFixed(dv);
    // Advanced in fixed point, so a clipped span samples exactly the texels
    // the unclipped one would.
    if (clampStart && x0 < clip.left) {
        // With x0 = 10, clip.left = 13 and a step of 2 texels per pixel, u moves on by 6 texels.
        span.u += (clip.left - x0) * span.du;
        span.v += (clip.left - x0) * span.dv;
        x0 = clip.left;
    }
    // x1 is inclusive, so the last column allowed is clip.right - 1.
    if (x1 >= clip.right) x1 = clip.right - 1;
    if (!(x0 < x1 && clip.left < x1)) return;
    span.source = rc.source;
    span.sourcePitch = rc.sourcePitch;
    span.sourceMask = rc.sourceMask;
    span.maskPitch = rc.maskPitch;
    span.destination = rc.destination + (y - rc.destinationOrigin.y) * rc.destinationPitch +
                       (x0 - rc.destinationOrigin.x) * rc.destinationBytesPerPixel;
    span.y = y;
    span.x0 = x0;
    span.x1 = x1;
    span.clipLeft = clip.left;
    span.value = value;
    routine(span);
}

}  // namespace

void RenderPolygon(const TQTexMapRenderContext& context, TQSpanRoutine routine, uintptr_t value, bool clampStart) {
    const TQTexMapData* polygon = context.polygon;
    if (!polygon || !routine || polygon->GetCount() < 3) return;
    const int32_t top = polygon->GetTopIndex();
    Edge a, b;
    // Edge a has to be the left one, since DrawRow draws only where b lies to the right of a.
    a.step = polygon->IsClockwise() ? 1 : -1;
    b.step = -a.step;
    a.Start(*polygon, top);
    b.Start(*polygon, top);
    const int32_t bottomY = polygon->DestPoint(polygon->GetBottomIndex()).y;
    for (int32_t y = polygon->DestPoint(top).y; y < bottomY && y < context.clip.bottom; ++y) {
        a.Reach(*polygon, y);
        b.Reach(*polygon, y);
        // Rows above the clip are stepped through but not drawn, because the edges reach their
        // proper x, u and v only by adding every row's increment.
        if (context.clip.top <= y) DrawRow(context, a, b, y, routine, value, clampStart);
        a.NextRow();
        b.NextRow();
    }
}

TQTexMapRenderContext TQMakeRenderContext(const TQTexMapData& polygon, const TQGfxSurfaceDib& source,
                                          const TQGfxSurfaceDib& destination, const RECT& clip) {
    TQTexMapRenderContext context;
    context.polygon = &polygon;
    context.source = source.bits;
    context.sourcePitch = source.format.pitch;
    context.destination = destination.bits;
    context.destinationPitch = destination.format.pitch;
    // Rounded up to whole bytes: 15 bits gives (15 + 7) / 8 = 2.
    context.destinationBytesPerPixel = (destination.format.bitsPerPixel + 7) / 8;
    context.destinationOrigin = POINT{destination.rect.left, destination.rect.top};
    context.clip = clip;
    return context;
}
