// Text whose baseline or glyphs are turned by the font's escapement and
// orientation or by a rotating world transform.
#pragma once

#include <optional>
#include <vector>

#include "gdi/text/TextFrame.h"
#include "gdi/text/TextRun.h"

namespace platform::gdi::text {

// Lays the glyphs along the turned baseline from `reference` (device), with
// the alignment measured along and across it; the background cell, the
// underline and strike-out turn with the baseline, and TA_UPDATECP moves
// the current position along it. `width` is the sum of `advances`.
void DrawTurnedString(HDC dc, const DcFont& dcFont, const TextFrame& frame, const uint8_t* text,
                      const std::vector<int>& advances, int width, POINT reference, const std::optional<RECT>& clip);

}  // namespace platform::gdi::text
