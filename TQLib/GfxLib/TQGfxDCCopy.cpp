// Copies between contexts: plain and masked blits, inverted text and DIBs.
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "GfxLib/TQGfxDC.h"

namespace {

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }
bool SameSize(const RECT& a, const RECT& b) { return Width(a) == Width(b) && Height(a) == Height(b); }

// A compatible bitmap selected into a compatible context, freed on every
// path.
class ScratchImage {
public:
    ScratchImage(HDC like, int width, int height)
        : m_dc(CreateCompatibleDC(like)), m_bitmap(CreateCompatibleBitmap(like, width, height)) {
        if (m_dc != nullptr && m_bitmap != nullptr) m_previous = SelectObject(m_dc, m_bitmap);
    }
    ~ScratchImage() {
        if (m_previous != nullptr) SelectObject(m_dc, m_previous);
        if (m_bitmap != nullptr) DeleteObject(m_bitmap);
        if (m_dc != nullptr) DeleteDC(m_dc);
    }
    ScratchImage(const ScratchImage&) = delete;
    ScratchImage& operator=(const ScratchImage&) = delete;
    bool IsValid() const { return m_previous != nullptr; }
    HDC dc() const { return m_dc; }

private:
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_previous = nullptr;
};

// One step that reads `source`: a BitBlt at the same size, a StretchBlt
// otherwise.
void Copy(HDC target, const RECT& to, HDC source, const RECT& from, DWORD rop) {
    if (SameSize(to, from))
        BitBlt(target, to.left, to.top, Width(to), Height(to), source, from.left, from.top, rop);
    else
        StretchBlt(target, to.left, to.top, Width(to), Height(to), source, from.left, from.top, Width(from),
                   Height(from), rop);
}

// The pixels a destination covers: a reversed edge pair (r - 1, l - 1)
// mirrors the columns l .. r - 1, and likewise for rows.
RECT Covered(const RECT& r) {
    const auto span = [](LONG from, LONG to) {
        return from <= to ? std::pair<LONG, LONG>{from, to} : std::pair<LONG, LONG>{to + 1, from + 1};
    };
    const auto [left, right] = span(r.left, r.right);
    const auto [top, bottom] = span(r.top, r.bottom);
    return RECT{left, top, right, bottom};
}

}  // namespace

void TQGfxDC::Blit(TQGfxDC& target, TQGfxDC* extraMask, const RECT& source, const RECT& destination) {
    if (Width(source) == 0) return;
    if (m_dc[kAlpha] == nullptr && extraMask == nullptr) {
        target.MarkOpaque(destination);
        Copy(target.m_dc[kColour], target.ToDevice(destination), m_dc[kColour], ToDevice(source), SRCCOPY);
        return;
    }
    MaskedBlit(target, extraMask, source, destination);
}

// temp = destination ^ source, masked to where the masks are white, then
// destination ^= temp: the source replaces the destination under white mask
// pixels and the destination stays under black ones.
void TQGfxDC::MaskedBlit(TQGfxDC& target, TQGfxDC* extraMask, const RECT& source, const RECT& destination) {
    const RECT to = target.ToDevice(destination);
    const RECT from = ToDevice(source);
    const RECT mask = extraMask != nullptr ? extraMask->ToDevice(source) : from;
    HDC targetDC = target.m_dc[kColour];
    ScratchImage temp(targetDC, Width(to), Height(to));
    if (!temp.IsValid()) return;
    const RECT whole{0, 0, Width(to), Height(to)};
    BitBlt(temp.dc(), 0, 0, whole.right, whole.bottom, targetDC, to.left, to.top, SRCCOPY);
    Copy(temp.dc(), whole, m_dc[kColour], from, SRCINVERT);
    if (m_dc[kAlpha] != nullptr) Copy(temp.dc(), whole, m_dc[kAlpha], from, SRCAND);
    if (extraMask != nullptr) Copy(temp.dc(), whole, extraMask->m_dc[kColour], mask, SRCAND);
    BitBlt(targetDC, to.left, to.top, whole.right, whole.bottom, temp.dc(), 0, 0, SRCINVERT);
    if (HDC targetAlpha = target.m_dc[kAlpha]) {
        if (m_dc[kAlpha] != nullptr) Copy(targetAlpha, to, m_dc[kAlpha], from, SRCPAINT);
        if (extraMask != nullptr) Copy(targetAlpha, to, extraMask->m_dc[kColour], mask, SRCPAINT);
    }
}

SIZE TQGfxDC::TextOutInverted(int x, int y, const char* text, int count) {
    SIZE size{0, 0};
    HDC dc = m_dc[kColour];
    if (dc == nullptr || count <= 0 || !GetTextExtentPoint32(dc, text, count, &size)) return size;
    ScratchImage under(dc, size.cx, size.cy), glyphs(dc, size.cx, size.cy);
    if (!under.IsValid() || !glyphs.IsValid()) return size;
    const HGDIOBJ font = GetCurrentObject(dc, OBJ_FONT);
    const int tx = x - m_origin.x, ty = y - m_origin.y;
    // `under`: the target with black glyphs; `glyphs`: black glyphs on white.
    BitBlt(under.dc(), 0, 0, size.cx, size.cy, dc, tx, ty, SRCCOPY);
    PatBlt(glyphs.dc(), 0, 0, size.cx, size.cy, WHITENESS);
    for (HDC scratch : {under.dc(), glyphs.dc()}) {
        SelectObject(scratch, font);
        ::SetTextColor(scratch, RGB(0, 0, 0));
        ::SetBkMode(scratch, TRANSPARENT);
        ::TextOut(scratch, 0, 0, text, count);
    }
    // NOTSRCERASE leaves ~target under the glyphs and black elsewhere; OR
    // with `under` restores the target outside them.
    BitBlt(dc, tx, ty, size.cx, size.cy, glyphs.dc(), 0, 0, NOTSRCERASE);
    BitBlt(dc, tx, ty, size.cx, size.cy, under.dc(), 0, 0, SRCPAINT);
    for (HDC scratch : {under.dc(), glyphs.dc()}) SelectObject(scratch, GetStockObject(SYSTEM_FONT));
    return size;
}

void TQGfxDC::StretchDIBits(const RECT& destination, const RECT& source, const void* bits,
                            const BITMAPINFO* header, UINT usage, DWORD rop) {
    MarkOpaque(Covered(destination));
    if (m_dc[kColour] == nullptr) return;
    const RECT to = ToDevice(destination);
    // A destination whose top is below its bottom mirrors the picture, so
    // its height keeps its sign; only the source's is taken by size.
    ::StretchDIBits(m_dc[kColour], to.left, to.top, Width(to), Height(to), source.left, source.top, Width(source),
                    std::abs(Height(source)), bits, header, usage, rop);
}
