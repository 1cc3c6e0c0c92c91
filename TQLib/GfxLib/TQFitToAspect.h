// Shrinks a rectangle to the aspect ratio of content of the given size,
// optionally centring what remains in the space given up.
#pragma once

#include "platform/Win32.h"

// A content height of 0 gives a width of 0 (and a content width of 0 a
// height of 0). Products are taken in 64 bits, as content sizes come from
// files.
void FitToAspect(RECT& rect, int contentWidth, int contentHeight, bool centre);
