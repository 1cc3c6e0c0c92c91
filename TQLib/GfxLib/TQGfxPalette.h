// A palette that belongs to a graphics session. Its log palette marks the
// non-static entries PC_NOCOLLAPSE when the palette serves a session, whose
// display is full-screen and exclusive.
//
// The DirectDraw palette made from this log palette belongs with the
// DirectDraw stand-in: it is added to this class, and released by its
// destructor, together with the session.
#pragma once

#include "GfxLib/TQPalette.h"

class TQGfxSession;

class TQGfxPalette : public TQPalette {
public:
    TQGfxPalette() = default;
    // Empty; callers then call SetDefault.
    explicit TQGfxPalette(TQGfxSession* session) : m_session(session) {}
    TQGfxPalette(const RGBQUAD* colours, int count, TQGfxSession* session)
        : TQPalette(colours, count), m_session(session) {}

    TQGfxSession* GetSession() const { return m_session; }

protected:
    // With a session all 256 entries are written, as the display palette
    // has 256; entries beyond a shorter palette are black.
    void BuildLogPalette() override;

private:
    TQGfxSession* m_session = nullptr;  // not owned
};
