// A frame drawing a vector shape: a block, circle, ellipse, rectangle,
// regular polygon or star, filled with one colour and outlined with a pen.
// Drawn straight onto the context where GDI can draw it at its final size
// and angle; otherwise drawn at natural size into a work bitmap that the
// rotated stretch-dither blit stretches and turns.
#pragma once

#include "scene/ZELActorFrame.h"

class ZELActorFrameShape : public ZELActorFrame {
public:
    enum ShapeType : int32_t { kBlock = 0, kCircle = 1, kEllipse = 2, kRectangle = 3, kPolygon = 4, kStar = 5 };
    // Polygons and stars with more points than this are drawn with this many.
    static constexpr int32_t kMaxPoints = 1000;
    // A star depth at or below -100 would make the inner radius infinite.
    static constexpr int32_t kShallowestStarDepth = -99;

    ZELActorFrameShape() = default;

    ZELActorFrame* Clone() const override;
    int32_t GetType() const override { return kShape; }
    void Draw(TQGfxDC& context, double scale, int32_t x, int32_t y, const RECT& clip, uint32_t key,
              int32_t reserved, TQPalette* palette) override;
    void GetContentSize(SIZE& size, TQGfxDC* context) override;
    void GetRotatedBounds(RECT& rect, TQGfxDC* context, POINT* corners) override;
    void Load(TQFolderFile& reader) override;

    // GDI draws the shape turned and sized as it is, so its box is unturned.
    bool DrawsRotatedDirectly() const;
    // The shape can be turned at all on the direct path.
    bool CanDrawRotated() const;

    int32_t shapeType = kCircle;
    int32_t width = 40;
    int32_t height = 40;
    int32_t fillColour = 255;  // -1: the key colour
    int32_t lineWidth = 2;     // 0: no outline
    int32_t lineColour = 128;
    int32_t points = 5;
    int32_t starDepth = 100;

private:
    // Whether the shape is drawn at natural size and then blitted, for a
    // frame turned by `turn` degrees.
    bool NeedsWorkBitmap(int32_t turn) const;
    void DrawThroughWorkBitmap(TQGfxDC& context, double scale, int32_t x, int32_t y, uint32_t key,
                               TQPalette* palette);
    void DrawDirectly(TQGfxDC& context, double scale, int32_t x, int32_t y, const RECT& clip, uint32_t key,
                      int32_t turn);
    // Brush, pen and outline of the shape in `shape`, turned by `turn`.
    void DrawShape(TQGfxDC& dc, RECT shape, int32_t turn, int32_t penWidth, uint32_t key) const;
    bool IsBitmapSized() const { return (flags & (kFixedSize | kPercentSize)) != 0 && !HasFlag(kVectorScale); }
};
