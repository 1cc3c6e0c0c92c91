#include "sdl/Placement.h"

#include <algorithm>
#include <cstdint>

namespace platform::sdl {
namespace {

Placement Centred(int width, int height, int outWidth, int outHeight) {
    return Placement{(outWidth - width) / 2, (outHeight - height) / 2, width, height};
}

// The largest rectangle of the picture's aspect that fits, centred.
Placement Fit(int width, int height, int outWidth, int outHeight) {
    if (int64_t(outWidth) * height > int64_t(outHeight) * width)
        return Centred(int(int64_t(width) * outHeight / height), outHeight, outWidth, outHeight);
    return Centred(outWidth, int(int64_t(height) * outWidth / width), outWidth, outHeight);
}

}  // namespace

Placement PlacePicture(ScaleKind scale, int width, int height, int outWidth, int outHeight) {
    if (width <= 0 || height <= 0 || outWidth <= 0 || outHeight <= 0) return Placement{0, 0, 0, 0};
    switch (scale) {
    case ScaleKind::Stretch: return Placement{0, 0, outWidth, outHeight};
    case ScaleKind::Integer: {
        const int factor = std::min(outWidth / width, outHeight / height);
        // A picture larger than its window cannot be shown whole at any
        // whole multiple: it is shrunk as fit would.
        if (factor < 1) return Fit(width, height, outWidth, outHeight);
        return Centred(width * factor, height * factor, outWidth, outHeight);
    }
    case ScaleKind::Fit: break;
    }
    return Fit(width, height, outWidth, outHeight);
}

}  // namespace platform::sdl
