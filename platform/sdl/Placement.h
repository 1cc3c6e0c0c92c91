// Where a picture goes in its window, for each way of scaling it. Pure
// arithmetic, so that it is tested without a display.
#pragma once

#include "platform/Platform.h"

namespace platform::sdl {

struct Placement {
    int x, y, width, height;
};

// The rectangle of an output of outWidth x outHeight pixels that a picture of
// width x height is drawn into; the rest of the output is black.
Placement PlacePicture(ScaleKind scale, int width, int height, int outWidth, int outHeight);

}  // namespace platform::sdl
