// Mapping of an enhanced metafile's coordinates onto the target DC.
#include "gdi/metafile/EmfPlayback.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace platform::gdi::metafile {
namespace {

// One thread plays at a time per table; the map only finds the playback
// that a PlayEnhMetaFileRecord call belongs to.
std::unordered_map<const HANDLETABLE*, EmfPlayback*>& Playbacks() {
    // Thread-local, so no lock is needed, but Find sees a playback only on the thread that
    // constructed it.
    thread_local std::unordered_map<const HANDLETABLE*, EmfPlayback*> playbacks;
    return playbacks;
}

// A zero denominator gives 1.0, so a zero window extent leaves the axis unscaled instead of
// dividing by zero.
double Ratio(LONG numerator, LONG denominator) { return denominator ? double(numerator) / denominator : 1.0; }

// A reference device without a size in millimetres is taken as 96 pixels
// per inch.
double PixelsPerMm(LONG pixels, LONG millimetres) {
    // Both sizes must be positive; the fallback 96 / 25.4 is about 3.78 pixels per millimetre.
    return (pixels > 0 && millimetres > 0) ? double(pixels) / millimetres : 96.0 / 25.4;
}

// Extents in doubles: a frame from a file can span more than 32 bits hold.
double Extent(LONG from, LONG to) { return double(to) - double(from); }

// The frame (0.01 mm, inclusive) in reference pixels, onto `rect`.
Affine FrameOntoRect(const ENHMETAHEADER& header, double perMmX, double perMmY, const RECT& rect) {
    const double left = header.rclFrame.left * perMmX / 100.0;
    const double top = header.rclFrame.top * perMmY / 100.0;
    const double width = Extent(header.rclFrame.left, header.rclFrame.right) * perMmX / 100.0;
    const double height = Extent(header.rclFrame.top, header.rclFrame.bottom) * perMmY / 100.0;
    // Scale and offset carry the frame's left top corner to the rectangle's. With a frame from 48
    // to 144 pixels and a rectangle from 10 to 202, sx is 192 / 96 = 2 and dx is 10 - 48 * 2 =
    // -86, so 48 lands on 10 and 144 on 202. An empty frame axis keeps scale 1.
    const double sx = width != 0 ? Extent(rect.left, rect.right) / width : 1.0;
    const double sy = height != 0 ? Extent(rect.top, rect.bottom) / height : 1.0;
    return Affine::Scale(sx, sy, rect.left - left * sx, rect.top - top * sy);
}

// The caller's logical-to-device mapping, from its public state.
Affine CallerTransform(HDC dc) {
    // Stays the identity when the DC reports no world transform.
    Affine world;
    XFORM xform;
    if (GetWorldTransform(dc, &xform)) world = Affine::From(xform);
    POINT windowOrg{0, 0}, viewportOrg{0, 0};
    SIZE windowExt{1, 1}, viewportExt{1, 1};
    GetWindowOrgEx(dc, &windowOrg);
    GetViewportOrgEx(dc, &viewportOrg);
    double sx = 1, sy = 1;
    // In MM_TEXT, or when an extent cannot be read, the scale stays 1 and only the origins count.
    if (GetMapMode(dc) != MM_TEXT && GetWindowExtEx(dc, &windowExt) && GetViewportExtEx(dc, &viewportExt)) {
        sx = Ratio(viewportExt.cx, windowExt.cx);
        sy = Ratio(viewportExt.cy, windowExt.cy);
    }
    return world.Then(Affine::Scale(sx, sy, viewportOrg.x - windowOrg.x * sx, viewportOrg.y - windowOrg.y * sy));
}

}  // namespace

Affine Affine::From(const XFORM& x) { return {x.eM11, x.eM12, x.eM21, x.eM22, x.eDx, x.eDy}; }

XFORM Affine::ToXform() const {
    return {float(m11), float(m12), float(m21), float(m22), float(dx), float(dy)};
}

// Row-vector product, this matrix times `b`, so the order matters. This transform's offset goes
// through `b`'s linear part before `b`'s own offset is added.
Affine Affine::Then(const Affine& b) const {
    return {m11 * b.m11 + m12 * b.m21, m11 * b.m12 + m12 * b.m22, m21 * b.m11 + m22 * b.m21,
            m21 * b.m12 + m22 * b.m22, dx * b.m11 + dy * b.m21 + b.dx, dx * b.m12 + dy * b.m22 + b.dy};
}

// The caller's mapping has to be read before ApplyMapping overwrites it in the DC, and
// SetWorldTransform works only in GM_ADVANCED. With a null DC the playback is still registered and
// tracks its mapping, but m_deviceFromReference stays the identity.
EmfPlayback::EmfPlayback(HDC dc, const ENHMETAHEADER& header, UINT handles, const RECT* rect)
    : m_dc(dc),
      m_objects(handles),
      m_pixelsPerMmX(PixelsPerMm(header.szlDevice.cx, header.szlMillimeters.cx)),
      m_pixelsPerMmY(PixelsPerMm(header.szlDevice.cy, header.szlMillimeters.cy)) {
    Playbacks()[Table()] = this;
    if (!dc) return;
    const Affine playback = rect ? FrameOntoRect(header, m_pixelsPerMmX, m_pixelsPerMmY, *rect) : Affine{};
    m_deviceFromReference = playback.Then(CallerTransform(dc));
    SetGraphicsMode(dc, GM_ADVANCED);
    ApplyMapping();
}

// Runs before m_objects is destroyed, so the table pointer used as the key still exists. The DC's
// mode and mapping are not touched.
EmfPlayback::~EmfPlayback() { Playbacks().erase(Table()); }

EmfPlayback* EmfPlayback::Find(const HANDLETABLE* table) {
    auto found = Playbacks().find(table);
    return found == Playbacks().end() ? nullptr : found->second;
}

Affine EmfPlayback::PageTransform() const {
    double sx = 1, sy = 1;
    // Units of the fixed modes, in millimetres; y grows upward in all of them.
    auto fixed = [&](double mmPerUnit) {
        // For example, MM_HIENGLISH at 96 pixels per inch gives 0.0254 * 96 / 25.4 = 0.096 pixels
        // per unit, or 96 pixels for 1000 units.
        sx = mmPerUnit * m_pixelsPerMmX;
        sy = -mmPerUnit * m_pixelsPerMmY;
    };
    switch (m_mapping.mapMode) {
        case MM_LOMETRIC: fixed(0.1); break;
        case MM_HIMETRIC: fixed(0.01); break;
        case MM_LOENGLISH: fixed(0.254); break;
        case MM_HIENGLISH: fixed(0.0254); break;
        case MM_TWIPS: fixed(25.4 / 1440); break;
        case MM_ISOTROPIC:
        case MM_ANISOTROPIC:
            sx = Ratio(m_mapping.viewportExt.cx, m_mapping.windowExt.cx);
            sy = Ratio(m_mapping.viewportExt.cy, m_mapping.windowExt.cy);
            if (m_mapping.mapMode == MM_ISOTROPIC) {
                // Both axes take the smaller magnitude but keep their own sign: 2 and -3 become 2
                // and -2.
                const double scale = std::min(std::fabs(sx), std::fabs(sy));
                sx = std::copysign(scale, sx);
                sy = std::copysign(scale, sy);
            }
            break;
        default: break;
    }
    // Amounts to (x - windowOrg) * scale + viewportOrg on each axis.
    return Affine::Scale(sx, sy, m_mapping.viewportOrg.x - m_mapping.windowOrg.x * sx,
                         m_mapping.viewportOrg.y - m_mapping.windowOrg.y * sy);
}

void EmfPlayback::ApplyMapping() {
    if (!m_dc) return;
    // Logical units pass through the metafile's world transform, then its page mapping to
    // reference pixels, then on to the target device. The product is kept in doubles and narrowed
    // to float once, at the end.
    const Affine total = m_mapping.world.Then(PageTransform()).Then(m_deviceFromReference);
    // The page must be the identity, because `total` already contains both page mappings and they
    // would otherwise apply twice.
    SetMapMode(m_dc, MM_TEXT);
    SetWindowOrgEx(m_dc, 0, 0, nullptr);
    SetViewportOrgEx(m_dc, 0, 0, nullptr);
    const XFORM xform = total.ToXform();
    SetWorldTransform(m_dc, &xform);
}

// m_saved grows in step with the DC's own stack, so one relative level means the same state in
// both.
void EmfPlayback::Save() {
    if (m_dc) SaveDC(m_dc);
    m_saved.push_back(m_mapping);
}

bool EmfPlayback::Restore(int relative) {
    // Only negative, relative levels count. Widening before the negation keeps the smallest int
    // from overflowing.
    const uint64_t levels = relative < 0 ? uint64_t(-int64_t(relative)) : 0;
    if (levels == 0 || levels > m_saved.size()) return false;
    // With three saved states, -2 gives index 1; that state becomes current and one stays on the
    // stack.
    const size_t restored = m_saved.size() - size_t(levels);
    m_mapping = m_saved[restored];
    m_saved.resize(restored);
    // The DC gets back the world transform stored by SaveDC, so ApplyMapping is not called here.
    if (m_dc) RestoreDC(m_dc, relative);
    return true;
}

}  // namespace platform::gdi::metafile
