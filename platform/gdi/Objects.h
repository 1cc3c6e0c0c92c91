// The GDI objects behind HGDIOBJ. Every handle given out is registered so
// that a stale or foreign handle is refused rather than followed.
#pragma once

#include <memory>
#include <vector>

#include "gdi/GdiInternal.h"
#include "gdi/Surface.h"

struct GdiObject {
    enum class Kind { Brush, Pen, Bitmap, Palette, Font, Region };
    explicit GdiObject(Kind k) : kind(k) {}
    virtual ~GdiObject() = default;
    Kind kind;
    bool stock = false;
};

namespace platform::gdi {

struct PenObject : GdiObject {
    PenObject() : GdiObject(Kind::Pen) {}
    int style = PS_SOLID;  // PS_STYLE_MASK part
    int width = 1;
    COLORREF colour = 0;
    DWORD flags = 0;  // end cap, join, geometric
    bool extended = false;
    std::vector<DWORD> userStyle;  // PS_USERSTYLE: dash, gap, dash... in pixels
    bool Hollow() const { return style == PS_NULL; }
};

struct BrushObject : GdiObject {
    BrushObject() : GdiObject(Kind::Brush) {}
    UINT style = BS_SOLID;
    COLORREF colour = 0;
    int hatch = 0;
    // BS_PATTERN / BS_DIBPATTERN: the pattern's colours, row-major from the
    // top; a monochrome pattern bitmap keeps its bits and takes the DC's
    // text and background colours when used.
    int patternWidth = 0;
    int patternHeight = 0;
    std::vector<COLORREF> pattern;
    std::vector<uint8_t> monoPattern;
    bool mono = false;
    bool Hollow() const { return style == BS_NULL; }
};

struct BitmapObject : GdiObject {
    BitmapObject() : GdiObject(Kind::Bitmap) {}
    Surface surface;
};

struct PaletteObject : GdiObject {
    PaletteObject() : GdiObject(Kind::Palette) {}
    std::vector<PALETTEENTRY> entries;
};

struct FontObject : GdiObject {
    FontObject() : GdiObject(Kind::Font) {}
    ~FontObject() override;
    FontFace* face = nullptr;
    LOGFONT logFont{};
};

struct RegionObject : GdiObject {
    RegionObject() : GdiObject(Kind::Region) {}
    std::vector<RECT> rects;  // disjoint, sorted by top then left
};

// Takes ownership and registers the object.
GdiObject* Register(std::unique_ptr<GdiObject> object);
// The live object of `handle` with the given kind, or null.
GdiObject* Find(HGDIOBJ handle);
template <class T>
T* FindAs(HGDIOBJ handle, GdiObject::Kind kind) {
    GdiObject* object = Find(handle);
    return object && object->kind == kind ? static_cast<T*>(object) : nullptr;
}
inline PenObject* FindPen(HGDIOBJ h) { return FindAs<PenObject>(h, GdiObject::Kind::Pen); }
inline BrushObject* FindBrush(HGDIOBJ h) { return FindAs<BrushObject>(h, GdiObject::Kind::Brush); }
inline BitmapObject* FindBitmap(HGDIOBJ h) { return FindAs<BitmapObject>(h, GdiObject::Kind::Bitmap); }
inline PaletteObject* FindPalette(HGDIOBJ h) { return FindAs<PaletteObject>(h, GdiObject::Kind::Palette); }
inline RegionObject* FindRegion(HGDIOBJ h) { return FindAs<RegionObject>(h, GdiObject::Kind::Region); }

// The 1x1 monochrome bitmap of a fresh memory DC.
BitmapObject* DefaultBitmap();
PaletteObject* DefaultPalette();

}  // namespace platform::gdi
