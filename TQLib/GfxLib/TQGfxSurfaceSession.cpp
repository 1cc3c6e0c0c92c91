// The answers a surface takes from its session: the display depth and the
// display palette. Kept apart from the rest of the surface because they are
// the only parts that need the session's own declaration.
#include "GfxLib/TQGfxPalette.h"
#include "GfxLib/TQGfxSession.h"
#include "GfxLib/TQGfxSurface.h"

int32_t TQGfxSurface::GetBitsPerPixel() const {
    if (m_bitsPerPixel == -1 && m_session != nullptr) return m_session->GetBitsPerPixel();
    return m_bitsPerPixel;
}

TQPalette* TQGfxSurface::GetPalette() { return TQGetSessionPalette(m_session); }
