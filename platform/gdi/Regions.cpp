/*
 * Computes unions, intersections and differences of rectangle lists by sweeping over horizontal
 * bands. Combine cuts the plane at every top and bottom edge, takes the x spans of both operands
 * in each band, merges them with CombineBand and joins equal neighbouring bands again. Bounds and
 * RegionKind summarize such a list, and DrawableArea cuts a context's clip to its surface. Nothing
 * is shared between calls, and results are new lists.
 */
#include "gdi/Regions.h"

#include <algorithm>

namespace platform::gdi {
namespace {

struct Span {
    LONG left, right;
};

// The x spans of `rects` that cover the band starting at `y`.
std::vector<Span> SpansAt(const RectList& rects, LONG y) {
    // Testing row `y` alone is enough for the whole band, since Combine starts a band at each edge
    // and no rectangle begins or ends inside one.
    std::vector<Span> spans;
    for (const RECT& r : rects)
        if (r.top <= y && y < r.bottom && r.left < r.right) spans.push_back({r.left, r.right});
    return spans;
}

bool Keep(int mode, bool inA, bool inB) {
    switch (mode) {
    case RGN_AND: return inA && inB;
    case RGN_OR: return inA || inB;
    case RGN_XOR: return inA != inB;
    case RGN_DIFF: return inA && !inB;
    // RGN_COPY lands here and keeps `a` alone.
    default: return inA;
    }
}

bool Covers(const std::vector<Span>& spans, LONG x) {
    for (const Span& s : spans)
        if (s.left <= x && x < s.right) return true;
    return false;
}

// Between two neighbouring edges coverage cannot change, so testing the left end decides the whole
// piece. With a = [0, 10), b = [5, 15) and RGN_XOR the edges are 0, 5, 10, 15, and [0, 5) and [10,
// 15) are kept.
std::vector<Span> CombineBand(const std::vector<Span>& a, const std::vector<Span>& b, int mode) {
    std::vector<LONG> xs;
    for (const Span& s : a) xs.insert(xs.end(), {s.left, s.right});
    for (const Span& s : b) xs.insert(xs.end(), {s.left, s.right});
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::vector<Span> out;
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
        if (!Keep(mode, Covers(a, xs[i]), Covers(b, xs[i]))) continue;
        // Touching pieces are joined, so RGN_OR of the same spans gives the single span [0, 15).
        if (!out.empty() && out.back().right == xs[i]) {
            out.back().right = xs[i + 1];
        } else {
            out.push_back({xs[i], xs[i + 1]});
        }
    }
    return out;
}

bool SameSpans(const std::vector<Span>& a, const std::vector<Span>& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](Span p, Span q) { return p.left == q.left && p.right == q.right; });
}

}  // namespace

RECT Intersect(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    // Operands that do not meet give the zero rectangle, not one with reversed edges.
    return IsEmpty(r) ? RECT{0, 0, 0, 0} : r;
}

RectList Combine(const RectList& a, const RectList& b, int mode) {
    std::vector<LONG> ys;
    for (const RectList* list : {&a, &b})
        for (const RECT& r : *list)
            if (!IsEmpty(r)) ys.insert(ys.end(), {r.top, r.bottom});
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    RectList out;
    std::vector<Span> previous;
    size_t previousStart = 0;
    for (size_t i = 0; i + 1 < ys.size(); ++i) {
        std::vector<Span> band = CombineBand(SpansAt(a, ys[i]), SpansAt(b, ys[i]), mode);
        // A band continues the one above only if it touches it and has the same spans. Thus (0, 0,
        // 10, 5) and (0, 5, 10, 10) unite into one rectangle, while a gap between them keeps two.
        bool extends = !out.empty() && out.back().bottom == ys[i] && SameSpans(previous, band) && !band.empty();
        if (extends) {
            // All rectangles of the last band written, from previousStart on, grow together.
            for (size_t k = previousStart; k < out.size(); ++k) out[k].bottom = ys[i + 1];
            continue;
        }
        previousStart = out.size();
        for (const Span& s : band) out.push_back(RECT{s.left, ys[i], s.right, ys[i + 1]});
        previous = std::move(band);
    }
    return out;
}

RectList Normalized(const RectList& rects) { return Combine(rects, {}, RGN_OR); }

RECT Bounds(const RectList& rects) {
    RECT box{0, 0, 0, 0};
    bool any = false;
    for (const RECT& r : rects) {
        // Empty rectangles must not stretch the box; a list without area yields all zeros.
        if (IsEmpty(r)) continue;
        if (!any) {
            box = r;
            any = true;
            continue;
        }
        box = RECT{std::min(box.left, r.left), std::min(box.top, r.top), std::max(box.right, r.right),
                   std::max(box.bottom, r.bottom)};
    }
    return box;
}

int RegionKind(const RectList& rects) {
    // The count is meaningful only for a list as Combine returns it, without empty entries and
    // with bands joined.
    if (rects.empty()) return NULLREGION;
    return rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

RectList DrawableArea(const HDC__& dc, const Surface& surface) {
    RECT whole{0, 0, surface.width, surface.height};
    // A window draws on the screen only within its client area.
    RECT client;
    if (DrawsOnWindow(dc) && dc.hwnd && GetClientRect(dc.hwnd, &client)) whole = Intersect(whole, client);
    if (IsEmpty(whole)) return {};
    // An unset clip leaves the whole surface drawable, whereas a set clip with no rectangles
    // leaves nothing.
    if (!dc.state.clip) return {whole};
    RectList out;
    for (const RECT& r : *dc.state.clip) {
        RECT c = Intersect(r, whole);
        if (!IsEmpty(c)) out.push_back(c);
    }
    return out;
}

}  // namespace platform::gdi
