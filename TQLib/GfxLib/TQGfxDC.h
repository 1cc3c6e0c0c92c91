// The drawing context that surfaces hand out: a GDI device context with an
// origin subtracted from every coordinate, pens, brushes, fonts, palette and
// clip region that it restores and deletes itself, and an optional alpha
// context. Everything drawn is drawn again on the alpha context in white, so
// that the alpha channel records where something has been drawn.
#pragma once

#include <cstdint>

#include "GfxLib/TQMetaRecordFilter.h"
#include "platform/WinGdi.h"

class TQGfxDC {
public:
    TQGfxDC(HDC colour, HDC alpha);
    TQGfxDC(const TQGfxDC&) = delete;
    TQGfxDC& operator=(const TQGfxDC&) = delete;
    ~TQGfxDC();

    HDC GetColourDC() const { return m_dc[kColour]; }
    HDC GetAlphaDC() const { return m_dc[kAlpha]; }

    void SetOrigin(int x, int y) { m_origin = POINT{x, y}; }
    POINT GetOrigin() const { return m_origin; }
    // Of the colour context, or of the alpha context when there is none.
    int GetDeviceCaps(int index) const;

    void SetPen(uint32_t colour);  // solid, 1 pixel
    void SetPen(int width, uint32_t colour, int style);
    void SetNullPen();
    void SetBrush(uint32_t colour);  // solid

    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void Line(int x1, int y1, int x2, int y2);
    void Rectangle(const RECT& rect);
    void Ellipse(const RECT& rect);
    // Offsets the points in place for the call and puts them back.
    void Polygon(POINT* points, int count);
    // Exactly [left, right) x [top, bottom) in the colour; marked opaque on
    // the alpha context.
    void FillRect(const RECT& rect, uint32_t colour);
    void MarkOpaque(const RECT& rect);

    // The clip box in owner coordinates, or (0, 0, -1, -1) without a clip.
    RECT GetClipRect() const;
    // Narrows the clip to `rect`; a right edge of -1 removes it.
    void SetClipRect(const RECT& rect);
    void ClearClip();

    void SelectPalette(HPALETTE palette);
    void ReleasePalette();
    void RealizePalette();

    bool CreateFont(const LOGFONT& font);  // owned by the context
    void SelectFont(HFONT font);          // owned by the caller
    void ReleaseFont();

    bool GetTextMetrics(TEXTMETRIC* metrics) const;
    SIZE GetTextExtent(const char* text, int count) const;
    bool GetTextExtentEx(const char* text, int count, int maxExtent, int* fit, int* extents, SIZE* size) const;
    void SetTextJustification(int extra, int count);
    void SetBkMode(int mode);
    void SetTextColor(uint32_t colour);  // colour context only
    void SetBkColor(uint32_t colour);    // white on the alpha context
    uint32_t GetTextColor() const { return m_textColour; }  // the last set
    uint32_t GetBkColor() const { return m_bkColour; }
    void TextOut(int x, int y, const char* text, int count);
    // With ETO_OPAQUE `rect` is filled first; `advances` (may be null) give
    // each character's advance.
    void ExtTextOut(int x, int y, UINT options, const RECT* rect, const char* text, int count, const int* advances);
    // Each pixel under the glyphs becomes the inverse of what was there.
    SIZE TextOutInverted(int x, int y, const char* text, int count);

    // Copies `source` of this context to `destination` of `target`; through
    // this context's alpha and `extraMask` when there are such.
    void Blit(TQGfxDC& target, TQGfxDC* extraMask, const RECT& source, const RECT& destination);
    // Marks the destination opaque and draws the DIB into it. A reversed
    // destination mirrors; the source height counts by its size only.
    void StretchDIBits(const RECT& destination, const RECT& source, const void* bits, const BITMAPINFO* header,
                       UINT usage, DWORD rop);

    void PlayEnhMetaFile(HENHMETAFILE metafile, const RECT* rect);
    void PlayMetaFile(HMETAFILE metafile, const RECT* rect);
    // Pens and brushes of `colour` draw nothing in later playback.
    void SetMetaFileKey(uint32_t colour);

private:
    static constexpr int kColour = 0;
    static constexpr int kAlpha = 1;

    HDC Measuring() const { return m_dc[kColour] != nullptr ? m_dc[kColour] : m_dc[kAlpha]; }
    RECT ToDevice(const RECT& rect) const;
    void SelectPens(HPEN colour, HPEN alpha);
    void ReleasePens();
    void ReleaseBrushes();
    void ReleaseClip();
    void MaskedBlit(TQGfxDC& target, TQGfxDC* extraMask, const RECT& source, const RECT& destination);
    void EnumerateEnh(HDC dc, HENHMETAFILE metafile, const RECT& rect, bool alphaPass);
    void EnumerateWmf(HDC dc, HMETAFILE metafile, bool alphaPass);

    HDC m_dc[2];
    HPEN m_pen[2] = {};
    HPEN m_previousPen[2] = {};
    HBRUSH m_brush[2] = {};
    HBRUSH m_previousBrush[2] = {};
    HPALETTE m_palette = nullptr;
    HPALETTE m_previousPalette = nullptr;
    HFONT m_font = nullptr;
    bool m_ownsFont = false;
    POINT m_origin{0, 0};
    TQMetaFilterMode m_metaMode;
    uint32_t m_textColour = 0;
    uint32_t m_bkColour = 0x00FFFFFF;
    HRGN m_clip = nullptr;
};
