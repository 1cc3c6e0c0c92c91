// The answers a surface takes from its session: the display depth and the
// display palette. Kept apart from the rest of the surface because they are
// the only parts that need the session's own declaration; until that
// declaration is part of the library, no surface has a session to ask and
// both answer as they do for a missing session.
#include "GfxLib/TQGfxSurface.h"

#if __has_include("GfxLib/TQGfxSession.h")
#include "GfxLib/TQGfxSession.h"
#define TQ_SURFACE_ASKS_SESSION 1
#endif

int32_t TQGfxSurface::GetBitsPerPixel() const {
#ifdef TQ_SURFACE_ASKS_SESSION
    if (m_bitsPerPixel == -1 && m_session != nullptr) return m_session->GetBitsPerPixel();
#endif
    return m_bitsPerPixel;
}

TQPalette* TQGfxSurface::GetPalette() {
#ifdef TQ_SURFACE_ASKS_SESSION
    if (m_session != nullptr) return m_session->GetPalette();
#endif
    return nullptr;
}
