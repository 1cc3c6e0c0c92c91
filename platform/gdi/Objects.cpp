// The object table, stock objects, and GetObject / DeleteObject.
#include "gdi/Objects.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "gdi/DeviceContext.h"

namespace platform::gdi {
namespace {

// The handle is the object's own address and serves as the key, so a handle can be checked by
// lookup without reading the memory it points to. The map owns the objects: erasing an entry
// without moving it out first would destroy the object under the lock.
struct ObjectTable {
    std::mutex mutex;
    std::unordered_map<GdiObject*, std::unique_ptr<GdiObject>> live;
};

ObjectTable& Table() {
    // The table is allocated once and not destroyed at exit, so destructors of other static
    // objects can still use it.
    static ObjectTable* table = new ObjectTable;
    return *table;
}

template <class T>
T* Stock(std::unique_ptr<T> object) {
    // The flag is set before the object becomes visible in the table. It makes DeleteObject leave
    // the object alone and keeps it out of the live count.
    object->stock = true;
    return static_cast<T*>(Register(std::move(object)));
}

GdiObject* StockBrush(COLORREF colour, UINT style) {
    auto brush = std::make_unique<BrushObject>();
    brush->colour = colour;
    brush->style = style;
    return Stock(std::move(brush));
}

GdiObject* StockPen(COLORREF colour, int style) {
    auto pen = std::make_unique<PenObject>();
    pen->colour = colour;
    pen->style = style;
    return Stock(std::move(pen));
}

// Indexed by the GetStockObject constants that are not fonts.
GdiObject* const* StockTable() {
    // Built once, on first use, and the position is the constant: 0 to 5 are brushes, 6 to 8 pens
    // and 15 the default palette. Reordering entries would hand out the wrong objects.
    static GdiObject* table[16] = {
        StockBrush(RGB(255, 255, 255), BS_SOLID), StockBrush(RGB(192, 192, 192), BS_SOLID),
        StockBrush(RGB(128, 128, 128), BS_SOLID), StockBrush(RGB(64, 64, 64), BS_SOLID),
        StockBrush(RGB(0, 0, 0), BS_SOLID),       StockBrush(0, BS_NULL),
        StockPen(RGB(255, 255, 255), PS_SOLID),   StockPen(RGB(0, 0, 0), PS_SOLID),
        StockPen(0, PS_NULL),                     nullptr,
        nullptr,                                  nullptr,
        nullptr,                                  nullptr,
        nullptr,                                  DefaultPalette(),
    };
    return table;
}

int Copy(void* buffer, int size, const void* data, int dataSize) {
    // A null buffer asks for the size needed. Too small a buffer gets nothing and a result of 0,
    // not a partial copy.
    if (!buffer) return dataSize;
    if (size < dataSize) return 0;
    std::memcpy(buffer, data, size_t(dataSize));
    return dataSize;
}

int BitmapInfo(const BitmapObject& bitmap, int size, void* buffer) {
    const Surface& s = bitmap.surface;
    BITMAP bm{0, s.width, s.height, s.stride, 1, WORD(s.bpp), s.isDib ? s.bits : nullptr};
    // Rows are rounded up to 16 bits: a 1-bit bitmap 17 pixels wide needs (17 + 15) / 16 = 2
    // words, so 4 bytes. DIB sections report their real stride.
    if (!s.isDib) bm.bmWidthBytes = ((s.width * s.bpp + 15) / 16) * 2;  // device bitmaps: word rows
    // The buffer size picks the structure: a DIB section fills a DIBSECTION only if there is room
    // for one, else a plain BITMAP. A null buffer also gets the size of BITMAP.
    if (!s.isDib || size < int(sizeof(DIBSECTION)) || !buffer) return Copy(buffer, size, &bm, sizeof bm);
    DIBSECTION ds{};
    ds.dsBm = bm;
    // The sign of the height carries the row order, negative for top-down. The colour count is
    // given only up to 8 bits per pixel, where pixels are indices.
    ds.dsBmih = BITMAPINFOHEADER{40, s.width, s.topDown ? -s.height : s.height, 1, WORD(s.bpp),
                                 s.compression, DWORD(s.stride * s.height), 0, 0,
                                 s.bpp <= 8 ? DWORD(s.colours.size()) : 0, 0};
    // In the other formats the masks stay zero from the initialization above.
    if (s.compression == BI_BITFIELDS) std::memcpy(ds.dsBitfields, s.masks, sizeof ds.dsBitfields);
    return Copy(buffer, size, &ds, sizeof ds);
}

}  // namespace

GdiObject* Register(std::unique_ptr<GdiObject> object) {
    // The address must be taken before the move empties the pointer; it is the handle the caller
    // gets.
    GdiObject* handle = object.get();
    std::lock_guard<std::mutex> lock(Table().mutex);
    Table().live.emplace(handle, std::move(object));
    return handle;
}

// The lock covers only the lookup and does not keep the object alive afterwards. Callers must make
// sure that nothing deletes the object while they use the pointer.
GdiObject* Find(HGDIOBJ handle) {
    if (!handle) return nullptr;
    std::lock_guard<std::mutex> lock(Table().mutex);
    return Table().live.count(handle) ? handle : nullptr;
}

BitmapObject* DefaultBitmap() {
    // The initializer runs once even when threads race, so every caller shares one bitmap. As a
    // stock object it survives DeleteObject.
    static BitmapObject* bitmap = [] {
        auto b = std::make_unique<BitmapObject>();
        AllocateSurface(b->surface, 1, 1, 1, true);
        return Stock(std::move(b));
    }();
    return bitmap;
}

PaletteObject* DefaultPalette() {
    static PaletteObject* palette = [] {
        auto p = std::make_unique<PaletteObject>();
        std::vector<RGBQUAD> table = DefaultColourTable(8);
        // Takes the first ten and the last ten colours of the 8-bit table, 20 entries in all.
        for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 246, 247, 248, 249, 250, 251, 252, 253, 254, 255})
            p->entries.push_back(PALETTEENTRY{table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, 0});
        return Stock(std::move(p));
    }();
    return palette;
}

// The font owns its face, so deleting the font object frees the face with it.
FontObject::~FontObject() {
    if (face) DeleteFontFace(face);
}

HFONT NewFontObject(FontFace* face, const LOGFONT& logFont) {
    auto font = std::make_unique<FontObject>();
    font->face = face;
    font->logFont = logFont;
    return Register(std::move(font));
}

FontFace* FaceOf(HFONT font) {
    auto* object = FindAs<FontObject>(font, GdiObject::Kind::Font);
    return object ? object->face : nullptr;
}

// The pointer leads into the font object itself and is valid only as long as the font lives.
const LOGFONT* LogFontOf(HFONT font) {
    auto* object = FindAs<FontObject>(font, GdiObject::Kind::Font);
    return object ? &object->logFont : nullptr;
}

}  // namespace platform::gdi

using namespace platform::gdi;

HGDIOBJ GetStockObject(int object) {
    // Fonts are answered first because the table has no entries for them: SYSTEM_FONT and
    // ANSI_VAR_FONT fall on null slots and DEFAULT_GUI_FONT lies past its end.
    if (object == SYSTEM_FONT || object == ANSI_VAR_FONT || object == DEFAULT_GUI_FONT) return StockFont(object);
    if (object < 0 || object >= 16) return nullptr;
    return StockTable()[object];
}

DWORD GetObjectType(HGDIOBJ handle) {
    // Device contexts are not kept in the object table, so they are looked up separately. The
    // handle is read as a DC only after that lookup has confirmed it.
    if (FindDeviceContext(reinterpret_cast<HDC>(handle))) {
        return reinterpret_cast<HDC>(handle)->kind == HDC__::Kind::Memory ? OBJ_MEMDC : OBJ_DC;
    }
    GdiObject* object = Find(handle);
    if (!object) return 0;
    switch (object->kind) {
    case GdiObject::Kind::Pen: return static_cast<PenObject*>(object)->extended ? OBJ_EXTPEN : OBJ_PEN;
    case GdiObject::Kind::Brush: return OBJ_BRUSH;
    case GdiObject::Kind::Bitmap: return OBJ_BITMAP;
    case GdiObject::Kind::Palette: return OBJ_PAL;
    case GdiObject::Kind::Font: return OBJ_FONT;
    case GdiObject::Kind::Region: return OBJ_REGION;
    }
    return 0;
}

int GetObject(HGDIOBJ handle, int size, void* buffer) {
    GdiObject* object = Find(handle);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    switch (object->kind) {
    case GdiObject::Kind::Pen: {
        auto* pen = static_cast<PenObject*>(object);
        // The pen width goes in the x part of the point; y has no meaning in a LOGPEN.
        LOGPEN lp{UINT(pen->style), POINT{pen->width, 0}, pen->colour};
        return Copy(buffer, size, &lp, sizeof lp);
    }
    case GdiObject::Kind::Brush: {
        auto* brush = static_cast<BrushObject*>(object);
        LOGBRUSH lb{brush->style, brush->colour, uintptr_t(brush->hatch)};
        return Copy(buffer, size, &lb, sizeof lb);
    }
    case GdiObject::Kind::Bitmap: return BitmapInfo(*static_cast<BitmapObject*>(object), size, buffer);
    case GdiObject::Kind::Palette: {
        // For a palette the answer is just the number of entries; GetPaletteEntries returns the
        // colours.
        WORD count = WORD(static_cast<PaletteObject*>(object)->entries.size());
        return Copy(buffer, size, &count, sizeof count);
    }
    case GdiObject::Kind::Font:
        return Copy(buffer, size, &static_cast<FontObject*>(object)->logFont, sizeof(LOGFONT));
    case GdiObject::Kind::Region: return 0;
    }
    return 0;
}

BOOL DeleteObject(HGDIOBJ handle) {
    GdiObject* object = Find(handle);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Stock objects report success but stay alive, so callers may delete whatever they were given.
    if (object->stock) return TRUE;
    // An object still selected is refused, since a DC would be left holding a dangling pointer.
    // Callers have to select something else first.
    if (IsSelectedAnywhere(object)) return FALSE;
    // Declared outside the block so that it outlives the lock. The mutex is not recursive, and a
    // destructor that came back to the table while it was held would deadlock.
    std::unique_ptr<GdiObject> owned;
    {
        std::lock_guard<std::mutex> lock(Table().mutex);
        auto it = Table().live.find(object);
        owned = std::move(it->second);
        Table().live.erase(it);
    }
    return TRUE;  // `owned` frees the object outside the lock
}

unsigned long platform::test::LiveGdiObjects() {
    size_t objects = 0;
    {
        std::lock_guard<std::mutex> lock(Table().mutex);
        for (const auto& entry : Table().live)
            if (!entry.second->stock) ++objects;
    }
    // Device contexts live outside the table and are added here, so an undeleted DC shows up as a
    // leak too.
    return static_cast<unsigned long>(objects + LiveDeviceContextCount());
}

DWORD GetSysColor(int index) {
    switch (index) {
    case COLOR_WINDOWTEXT: return RGB(0, 0, 0);
    case COLOR_WINDOW: return RGB(255, 255, 255);
    // Every index other than the two window colours gets the same light grey.
    default: return RGB(192, 192, 192);
    }
}
