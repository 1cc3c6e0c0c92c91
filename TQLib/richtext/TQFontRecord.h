// A font the rich text draws with, shared by every text of the process:
// the LOGFONT it was made from, that font's metrics, and the font used to
// measure and draw, made on first use. Records are found by their whole
// LOGFONT and live until the process ends.
#pragma once

#include "platform/WinGdi.h"


struct TQFontRecord {
    // The record of `font`, made when there is none yet.
    static TQFontRecord* Find(const LOGFONT& font);

    // The drawing font: the face's symbol character set when it has a
    // TrueType one, so that symbol faces draw their own glyphs.
    HFONT GetDrawFont();

    LOGFONT logFont{};
    TEXTMETRIC metrics{};
    HFONT drawFont = nullptr;
};
