// A frame showing rich text. It reads and keeps its record; until a rich-text
// layout exists it measures only its wrap width and draws nothing.
#pragma once

#include "foundation/TQString.h"
#include "scene/ZELActorFrame.h"

class ZELActorFrameText : public ZELActorFrame {
public:
    ZELActorFrameText() = default;

    ZELActorFrame* Clone() const override;
    int32_t GetType() const override { return kText; }
    void Draw(TQGfxDC& context, double scale, int32_t x, int32_t y, const RECT& clip, uint32_t key,
              int32_t reserved, TQPalette* palette) override;
    // The wrap width (0 without one) by the laid-out height (0 for now).
    void GetContentSize(SIZE& size, TQGfxDC* context) override;
    void Load(TQFolderFile& reader) override;

    void SetWrapWidth(int32_t width) { wrapWidth = width; }
    // The width the text is laid out in: unbounded without a wrap width.
    int32_t GetLayoutWidth() const { return wrapWidth == -1 ? 0x7FFFFFFF : wrapWidth; }

    TQString rtfText;
    int32_t wrapWidth = -1;         // -1: no wrapping
    int32_t backgroundColour = -1;  // -1: transparent
};
