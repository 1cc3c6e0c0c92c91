#include "GfxLib/effects/TQGDIBlitter.h"

#include "GfxLib/TQGfxDC.h"
#include "GfxLib/TQGfxDCState.h"
#include "GfxLib/TQGfxSurface.h"
#include "GfxLib/TQGfxSurfaceScopes.h"

void TQGDIBlitter::BlitRects(const RECT& source, const RECT& destination, const RECT& area) {
    if (m_source == nullptr || m_destination == nullptr) return;
    TQSurfaceDCScope from(*m_source);
    if (!from) return;
    TQSurfaceDCScope to(*m_destination);
    if (!to) return;
    TQGfxDCState state(*to.Get());
    to->SetClipRect(area);
    // Whole rows and columns are dropped when shrinking, never mixed, so
    // that palettised pixels stay colours of the palette.
    HDC dc = to->GetColourDC();
    const int previousMode = dc != nullptr ? SetStretchBltMode(dc, COLORONCOLOR) : 0;
    from->Blit(*to.Get(), nullptr, source, destination);
    if (previousMode != 0) SetStretchBltMode(dc, previousMode);
    state.Restore();
}
