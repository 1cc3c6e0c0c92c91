// A palette that belongs to a graphics session. Its log palette marks the
// non-static entries PC_NOCOLLAPSE when the palette serves a session, whose
// display is full-screen and exclusive.
//
// The DirectDraw palette, made from the log palette on first request, is
// kept with it and released by the destructor; a session deletes its
// palettes before it lets go of its DirectDraw object.
#pragma once

#include "GfxLib/TQPalette.h"

class IDirectDrawPalette;
class TQGfxSession;

class TQGfxPalette : public TQPalette {
public:
    TQGfxPalette() = default;
    // Empty; callers then call SetDefault.
    explicit TQGfxPalette(TQGfxSession* session) : m_session(session) {}
    TQGfxPalette(const RGBQUAD* colours, int count, TQGfxSession* session)
        : TQPalette(colours, count), m_session(session) {}
    ~TQGfxPalette() override;

    TQGfxSession* GetSession() const { return m_session; }
    // An 8-bit DirectDraw palette of the log palette's 256 entries, made by
    // the session's DirectDraw object once; null without one or on failure.
    IDirectDrawPalette* GetDirectDrawPalette();

protected:
    // With a session all 256 entries are written, as the display palette
    // has 256; entries beyond a shorter palette are black.
    void BuildLogPalette() override;

private:
    TQGfxSession* m_session = nullptr;  // not owned
    IDirectDrawPalette* m_directDrawPalette = nullptr;  // one reference
};
