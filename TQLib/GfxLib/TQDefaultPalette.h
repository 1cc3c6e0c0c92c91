// The built-in 256-colour palette: the twenty static colours of the system
// palette at 0-9 and 246-255, colour ramps in between. Entry 253 is the key
// colour magenta.
#pragma once

#include <cstdint>

#include "platform/WinGdi.h"

constexpr int kTQDefaultPaletteSize = 256;

// Entry i as 0xRRGGBB.
uint32_t TQDefaultPaletteRgb(int index);

// Writes the 256 entries in colour-table order (blue, green, red, 0).
void TQFillDefaultColourTable(RGBQUAD* table);
