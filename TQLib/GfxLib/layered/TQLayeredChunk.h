// One chunk of a layered-image frame, and its decoding into the target.
// Rectangles come from the file and may lie partly or wholly outside the
// image: every value is read in its place and only those inside are
// written.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/WinGdi.h"

class TQLayeredTarget;

constexpr uint32_t TQChunkTag(const char (&text)[5]) {
    return uint32_t(uint8_t(text[0])) | uint32_t(uint8_t(text[1])) << 8 | uint32_t(uint8_t(text[2])) << 16 |
           uint32_t(uint8_t(text[3])) << 24;
}

struct TQLayeredChunk {
    uint32_t tag = 0;
    RECT rect{};  // right and bottom exclusive
    const uint8_t* data = nullptr;
    size_t size = 0;
};

enum class TQChunkResult {
    kSkipped,    // unknown, malformed, or not for this image: nothing written
    kDrawn,      // pixels or plane written; the rectangle counts as changed
    kMaskOnly,   // run-coded plane data: not counted as a change
};

TQChunkResult TQDecodeLayeredChunk(const TQLayeredChunk& chunk, TQLayeredTarget& target);
