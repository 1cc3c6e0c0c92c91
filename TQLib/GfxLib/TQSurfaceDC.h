// A surface's device context for the life of the object: the counted
// GetDC on construction, the matching ReleaseDC on destruction.
#pragma once

#include "GfxLib/TQGfxSurface.h"

class TQGfxDC;

class TQSurfaceDC {
public:
    explicit TQSurfaceDC(TQGfxSurface& surface) : m_surface(surface), m_dc(surface.GetDC()) {}
    ~TQSurfaceDC() {
        if (m_dc) m_surface.ReleaseDC();
    }
    TQSurfaceDC(const TQSurfaceDC&) = delete;
    TQSurfaceDC& operator=(const TQSurfaceDC&) = delete;

    // Null when the surface could give no context.
    TQGfxDC* GetDC() const { return m_dc; }
    TQGfxSurface& GetSurface() const { return m_surface; }

private:
    TQGfxSurface& m_surface;
    TQGfxDC* m_dc;
};
