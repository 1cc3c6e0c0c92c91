/*
 * Draws through GDI on a colour context and, when there is one, on an alpha context in step with
 * it. Shapes and text go to both with the same geometry, but in white on the alpha side, so that
 * the alpha records what was covered. Coordinates are moved by the origin before they reach GDI.
 * Pens, brushes, palette, clip and font are held as state: setting a new one first releases the
 * old, and the destructor undoes what is left while the contexts must still be valid.
 */
#include "GfxLib/TQGfxDC.h"

#include <algorithm>

namespace {

constexpr COLORREF kWhite = 0x00FFFFFF;

}  // namespace

// COLORONCOLOR drops surplus rows and columns when shrinking instead of combining them. The alpha
// text colour is set here once, as SetTextColor leaves that context alone.
TQGfxDC::TQGfxDC(HDC colour, HDC alpha) : m_dc{colour, alpha} {
    if (colour != nullptr) SetStretchBltMode(colour, COLORONCOLOR);
    if (alpha != nullptr) ::SetTextColor(alpha, kWhite);
}

TQGfxDC::~TQGfxDC() {
    ReleasePens();
    ReleaseBrushes();
    ReleasePalette();
    ReleaseClip();
    // A font passed to SelectFont belongs to the caller and stays selected; one made by CreateFont
    // is selected out and deleted.
    if (m_ownsFont && m_font != nullptr) ReleaseFont();
}

int TQGfxDC::GetDeviceCaps(int index) const { return ::GetDeviceCaps(Measuring(), index); }

// With an origin of 100, a left edge of 130 becomes 30.
RECT TQGfxDC::ToDevice(const RECT& r) const {
    return RECT{r.left - m_origin.x, r.top - m_origin.y, r.right - m_origin.x, r.bottom - m_origin.y};
}

// ------------------------------------------------------------ pens, brushes

void TQGfxDC::ReleasePens() {
    for (int i = 0; i < 2; ++i) {
        if (m_pen[i] == nullptr) continue;
        // GDI does not properly delete a pen that is still selected, so the previous one goes back
        // first.
        SelectObject(m_dc[i], m_previousPen[i]);
        DeleteObject(m_pen[i]);  // stock pens are left alone by GDI
        m_pen[i] = m_previousPen[i] = nullptr;
    }
}

// Takes over both pens. One meant for a context that does not exist is deleted at once, so callers
// can create the pair without checking.
void TQGfxDC::SelectPens(HPEN colour, HPEN alpha) {
    ReleasePens();
    const HPEN pens[2] = {colour, alpha};
    for (int i = 0; i < 2; ++i) {
        if (m_dc[i] == nullptr) {
            DeleteObject(pens[i]);
            continue;
        }
        m_pen[i] = pens[i];
        m_previousPen[i] = SelectObject(m_dc[i], pens[i]);
    }
}

void TQGfxDC::SetPen(uint32_t colour) {
    SelectPens(CreatePen(PS_SOLID, 1, colour), GetStockObject(WHITE_PEN));
}

void TQGfxDC::SetPen(int width, uint32_t colour, int style) {
    // The alpha pen has the same width and style, so that it covers the same pixels as the colour
    // pen.
    SelectPens(CreatePen(style, width, colour), CreatePen(style, width, kWhite));
}

void TQGfxDC::SetNullPen() { SelectPens(GetStockObject(NULL_PEN), GetStockObject(NULL_PEN)); }

void TQGfxDC::ReleaseBrushes() {
    for (int i = 0; i < 2; ++i) {
        if (m_brush[i] == nullptr) continue;
        SelectObject(m_dc[i], m_previousBrush[i]);
        DeleteObject(m_brush[i]);
        m_brush[i] = m_previousBrush[i] = nullptr;
    }
}

void TQGfxDC::SetBrush(uint32_t colour) {
    ReleaseBrushes();
    const COLORREF colours[2] = {colour, kWhite};
    for (int i = 0; i < 2; ++i) {
        if (m_dc[i] == nullptr) continue;
        m_brush[i] = CreateSolidBrush(colours[i]);
        // GDI applies a new brush origin to the next brush selected, so this comes before
        // SelectObject.
        SetBrushOrgEx(m_dc[i], m_origin.x, m_origin.y, nullptr);
        m_previousBrush[i] = SelectObject(m_dc[i], m_brush[i]);
    }
}

// ------------------------------------------------------------------ shapes

void TQGfxDC::MoveTo(int x, int y) {
    for (HDC dc : m_dc)
        if (dc != nullptr) MoveToEx(dc, x - m_origin.x, y - m_origin.y, nullptr);
}

void TQGfxDC::LineTo(int x, int y) {
    for (HDC dc : m_dc)
        if (dc != nullptr) ::LineTo(dc, x - m_origin.x, y - m_origin.y);
}

void TQGfxDC::Line(int x1, int y1, int x2, int y2) {
    MoveTo(x1, y1);
    LineTo(x2, y2);
}

void TQGfxDC::Rectangle(const RECT& rect) {
    const RECT r = ToDevice(rect);
    for (HDC dc : m_dc)
        if (dc != nullptr) ::Rectangle(dc, r.left, r.top, r.right, r.bottom);
}

void TQGfxDC::Ellipse(const RECT& rect) {
    const RECT r = ToDevice(rect);
    for (HDC dc : m_dc)
        if (dc != nullptr) ::Ellipse(dc, r.left, r.top, r.right, r.bottom);
}

void TQGfxDC::Polygon(POINT* points, int count) {
    if (points == nullptr || count <= 0) return;
    // The points are moved in place and moved back after drawing, so the array must be writable
    // and nobody else may read it meanwhile.
    for (int i = 0; i < count; ++i) points[i] = POINT{points[i].x - m_origin.x, points[i].y - m_origin.y};
    for (HDC dc : m_dc)
        if (dc != nullptr) ::Polygon(dc, points, count);
    for (int i = 0; i < count; ++i) points[i] = POINT{points[i].x + m_origin.x, points[i].y + m_origin.y};
}

void TQGfxDC::FillRect(const RECT& rect, uint32_t colour) {
    const RECT r = ToDevice(rect);
    // An opaque ExtTextOut without text fills the rectangle with the background colour, which
    // needs no brush. The context keeps that background colour afterwards.
    if (m_dc[kColour] != nullptr) {
        ::SetBkColor(m_dc[kColour], colour);
        ::ExtTextOut(m_dc[kColour], 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
    }
    // The whole rectangle is covered, so the alpha gets a white fill with no
    // outline in whatever pen happens to be selected.
    MarkOpaque(rect);
}

void TQGfxDC::MarkOpaque(const RECT& rect) {
    if (m_dc[kAlpha] == nullptr) return;
    const RECT r = ToDevice(rect);
    ::FillRect(m_dc[kAlpha], &r, GetStockObject(WHITE_BRUSH));
}

// -------------------------------------------------------------------- clip

RECT TQGfxDC::GetClipRect() const {
    // A right edge of -1 stands for no clip and is returned without the origin added. SetClipRect
    // understands the same value, so a caller can save a clip and hand it back.
    RECT box{0, 0, -1, -1};
    if (m_clip == nullptr) return box;
    GetRgnBox(m_clip, &box);
    return RECT{box.left + m_origin.x, box.top + m_origin.y, box.right + m_origin.x, box.bottom + m_origin.y};
}

void TQGfxDC::ReleaseClip() {
    if (m_clip == nullptr) return;
    // Selecting a null region lifts the clipping from the context.
    for (HDC dc : m_dc)
        if (dc != nullptr) SelectClipRgn(dc, nullptr);
    DeleteObject(m_clip);
    m_clip = nullptr;
}

void TQGfxDC::ClearClip() { ReleaseClip(); }

void TQGfxDC::SetClipRect(const RECT& rect) {
    // Tested on the caller's rectangle, because the origin would shift the -1.
    const bool noClip = rect.right == -1;
    RECT r = ToDevice(rect);
    if (m_clip != nullptr) {
        RECT box;
        GetRgnBox(m_clip, &box);
        // A new clip can only narrow the current one: 0 to 100 followed by 50 to 200 leaves 50 to
        // 100. To widen it, call ClearClip first.
        r = RECT{std::max(r.left, box.left), std::max(r.top, box.top), std::min(r.right, box.right),
                 std::min(r.bottom, box.bottom)};
        // Rectangles that do not meet give an empty region, which blocks drawing rather than
        // lifting the clip.
        if (r.left >= r.right || r.top >= r.bottom) r = RECT{0, 0, 0, 0};
        ReleaseClip();
    }
    if (noClip) return;
    // SelectClipRgn works on a copy, so m_clip remains ours to measure and to delete later. It is
    // held in device coordinates.
    m_clip = CreateRectRgnIndirect(&r);
    for (HDC dc : m_dc)
        if (dc != nullptr) SelectClipRgn(dc, m_clip);
}

// ---------------------------------------------------------- palette, fonts

void TQGfxDC::SelectPalette(HPALETTE palette) {
    ReleasePalette();
    if (m_dc[kColour] == nullptr || palette == nullptr) return;
    // The earlier palette is kept so that ReleasePalette can put it back. The alpha context gets
    // no palette.
    m_previousPalette = ::SelectPalette(m_dc[kColour], palette, FALSE);
    m_palette = palette;
}

void TQGfxDC::ReleasePalette() {
    if (m_palette == nullptr) return;
    ::SelectPalette(m_dc[kColour], m_previousPalette, FALSE);
    m_palette = m_previousPalette = nullptr;
}

void TQGfxDC::RealizePalette() {
    if (m_dc[kColour] != nullptr) ::RealizePalette(m_dc[kColour]);
}

bool TQGfxDC::CreateFont(const LOGFONT& font) {
    // The old font goes before the new one is made, so after a failure the contexts that had a
    // font set here are left with the system font.
    ReleaseFont();
    HFONT created = CreateFontIndirect(&font);
    if (created == nullptr) return false;
    SelectFont(created);
    // Must follow SelectFont, which clears the flag.
    m_ownsFont = true;
    return true;
}

void TQGfxDC::SelectFont(HFONT font) {
    ReleaseFont();
    for (HDC dc : m_dc)
        if (dc != nullptr) SelectObject(dc, font);
    m_font = font;
    m_ownsFont = false;
}

void TQGfxDC::ReleaseFont() {
    if (m_font == nullptr) return;
    // The font selected originally is not remembered, so the system font takes its place. This has
    // to happen before the delete, while the font is still in use.
    for (HDC dc : m_dc)
        if (dc != nullptr) SelectObject(dc, GetStockObject(SYSTEM_FONT));
    if (m_ownsFont) DeleteObject(m_font);
    m_font = nullptr;
    m_ownsFont = false;
}

// -------------------------------------------------------------------- text

bool TQGfxDC::GetTextMetrics(TEXTMETRIC* metrics) const { return ::GetTextMetrics(Measuring(), metrics) != 0; }

SIZE TQGfxDC::GetTextExtent(const char* text, int count) const {
    SIZE size{0, 0};
    GetTextExtentPoint32(Measuring(), text, count, &size);
    return size;
}

bool TQGfxDC::GetTextExtentEx(const char* text, int count, int maxExtent, int* fit, int* extents,
                              SIZE* size) const {
    return GetTextExtentExPoint(Measuring(), text, count, maxExtent, fit, extents, size) != 0;
}

// Both contexts need the same spacing, or the glyphs in the alpha would drift away from those in
// the colour.
void TQGfxDC::SetTextJustification(int extra, int count) {
    for (HDC dc : m_dc)
        if (dc != nullptr) ::SetTextJustification(dc, extra, count);
}

void TQGfxDC::SetBkMode(int mode) {
    for (HDC dc : m_dc)
        if (dc != nullptr) ::SetBkMode(dc, mode);
}

void TQGfxDC::SetTextColor(uint32_t colour) {
    m_textColour = colour;
    if (m_dc[kColour] != nullptr) ::SetTextColor(m_dc[kColour], colour);
}

void TQGfxDC::SetBkColor(uint32_t colour) {
    m_bkColour = colour;
    if (m_dc[kColour] != nullptr) ::SetBkColor(m_dc[kColour], colour);
    // In opaque mode the box behind the text is painted too, so it has to count as covered.
    if (m_dc[kAlpha] != nullptr) ::SetBkColor(m_dc[kAlpha], kWhite);
}

void TQGfxDC::ExtTextOut(int x, int y, UINT options, const RECT* rect, const char* text, int count,
                         const int* advances) {
    // A negative count would turn into a huge UINT below. Zero is let through, as a call may just
    // fill the rectangle.
    if (count < 0) return;
    const RECT moved = rect ? ToDevice(*rect) : RECT{0, 0, 0, 0};
    for (HDC dc : m_dc)
        if (dc != nullptr)
            ::ExtTextOut(dc, x - m_origin.x, y - m_origin.y, options, rect ? &moved : nullptr, text, UINT(count),
                         advances);
}

void TQGfxDC::TextOut(int x, int y, const char* text, int count) {
    // There is no rectangle to fill here, so an empty text is skipped as well.
    if (count <= 0) return;
    for (HDC dc : m_dc)
        if (dc != nullptr) ::TextOut(dc, x - m_origin.x, y - m_origin.y, text, count);
}
