// Records the origin and clip rectangle of a TQGfxDC, so that drawing which
// changes them can be undone with Restore.
#pragma once

#include "GfxLib/TQGfxDC.h"

class TQGfxDCState {
public:
    explicit TQGfxDCState(TQGfxDC& dc) : m_dc(dc), m_origin(dc.GetOrigin()), m_clip(dc.GetClipRect()) {}

    void Restore() {
        m_dc.SetOrigin(m_origin.x, m_origin.y);
        m_dc.ClearClip();
        m_dc.SetClipRect(m_clip);
    }

private:
    TQGfxDC& m_dc;
    POINT m_origin;
    RECT m_clip;  // (0, 0, -1, -1) when there was none
};
