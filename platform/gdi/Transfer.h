// The one loop behind every blit: destination rows are walked in device
// space, each takes its source row and columns (nearest neighbour, or a
// box average in HALFTONE), converts them to the destination format and
// combines source, pattern and destination with the ROP3.
#pragma once

#include "gdi/Conversion.h"
#include "gdi/Raster.h"

namespace platform::gdi {

struct Transfer {
    // Signed extents: a negative width covers [x + w + 1, x], mirrored.
    int x = 0, y = 0, width = 0, height = 0;
    const Surface* source = nullptr;  // null when the ROP uses no source
    int xSource = 0, ySource = 0, widthSource = 0, heightSource = 0;
    Converter* converter = nullptr;
    const Ink* pattern = nullptr;  // null when the ROP uses no pattern
    uint8_t rop = 0xCC;
    bool halftone = false;
    // MaskBlt: where the mask bit is 0 the background ROP applies.
    const Surface* mask = nullptr;
    int xMask = 0, yMask = 0;
    uint8_t backgroundRop = 0xAA;
};

void RunTransfer(Target& target, const Transfer& transfer);

}  // namespace platform::gdi
