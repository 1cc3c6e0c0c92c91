// Pixel values of one format made into those of another, for blits.
// Monochrome to colour: 0 bits take the destination DC's text colour and 1
// bits its background colour; colour to monochrome: the source DC's
// background colour gives 1 and everything else 0.
#pragma once

#include <unordered_map>
#include <vector>

#include "gdi/Surface.h"

namespace platform::gdi {

class Converter {
public:
    struct MonoColours {
        uint32_t zero;  // destination value of the text colour
        uint32_t one;   // destination value of the background colour
    };
    // `monoColours`: how a 1-bit source becomes colour (null: by its colour
    // table, as DIBs handed to StretchDIBits do). `sourceBackground`: the
    // source value that becomes 1 on a monochrome destination (null: nearest).
    Converter(const Surface& from, const Surface& to, const MonoColours* monoColours,
              const uint32_t* sourceBackground);
    void Convert(const uint32_t* in, uint32_t* out, int count);
    // The destination value of a colour, through the same rules as pixels.
    uint32_t ToDestination(COLORREF colour);

private:
    enum class Mode { Identity, Table, ToMono, Direct };
    uint32_t Pixel(uint32_t value);
    const Surface& from_;
    const Surface& to_;
    Mode mode_;
    std::vector<uint32_t> table_;
    uint32_t monoKey_ = 0;
    std::unordered_map<uint32_t, uint32_t> nearest_;
};

}  // namespace platform::gdi
