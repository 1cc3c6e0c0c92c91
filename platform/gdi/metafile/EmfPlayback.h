// The state of one enhanced-metafile playback. An EMF's records set their
// own mapping (map mode, window and viewport, world transform) in the
// coordinates of the device they were recorded on; playing maps that
// device's picture frame onto a rectangle of the target DC. GDI has no slot
// for a transform between the page mapping and the device, so the player
// keeps the metafile's mapping here and gives the DC the product of all of
// them as its world transform, over an identity page (MM_TEXT).
#pragma once

#include <vector>

#include "gdi/metafile/Metafiles.h"

namespace platform::gdi::metafile {

// x' = x * m11 + y * m21 + dx; y' = x * m12 + y * m22 + dy (as XFORM).
struct Affine {
    double m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;

    static Affine From(const XFORM& xform);
    static Affine Scale(double sx, double sy, double dx, double dy) { return {sx, 0, 0, sy, dx, dy}; }
    XFORM ToXform() const;
    // This transform, then `next`.
    Affine Then(const Affine& next) const;
    double X(double x, double y) const { return x * m11 + y * m21 + dx; }
    double Y(double x, double y) const { return x * m12 + y * m22 + dy; }
};

// The mapping that an EMF's records set, as a recording DC holds it.
struct EmfMapping {
    int mapMode = MM_TEXT;
    POINT windowOrg{0, 0};
    SIZE windowExt{1, 1};
    POINT viewportOrg{0, 0};
    SIZE viewportExt{1, 1};
    Affine world;
};

class EmfPlayback {
public:
    // `rect` null: the records play in the DC's own coordinates.
    EmfPlayback(HDC dc, const ENHMETAHEADER& header, UINT handles, const RECT* rect);
    ~EmfPlayback();
    EmfPlayback(const EmfPlayback&) = delete;
    EmfPlayback& operator=(const EmfPlayback&) = delete;

    // The playback that owns `table`, or null outside an enumeration.
    static EmfPlayback* Find(const HANDLETABLE* table);

    HANDLETABLE* Table() { return m_objects.Table(); }
    UINT Handles() const { return m_objects.Count(); }
    EmfMapping& Mapping() { return m_mapping; }

    // Gives the DC the combined transform after a mapping record.
    void ApplyMapping();
    void Save();
    // EMR_RESTOREDC: only states this playback saved can be restored.
    bool Restore(int relative);
    // Reference-device pixels (the units of region records) to device pixels.
    const Affine& DeviceFromReference() const { return m_deviceFromReference; }

private:
    Affine PageTransform() const;

    HDC m_dc;
    ObjectTable m_objects;
    double m_pixelsPerMmX;
    double m_pixelsPerMmY;
    Affine m_deviceFromReference;
    EmfMapping m_mapping;
    std::vector<EmfMapping> m_saved;
};

}  // namespace platform::gdi::metafile
