// A surface whose pixels are a GDI DIB section in system memory. It is
// drawn on, locked and blitted like a DirectDraw surface; decoded images
// live in these.
//
// The rows are always top-down: the header's height is the negative of the
// surface's, so the first row in memory is the top one.
#pragma once

#include <cstdint>
#include <memory>

#include "GfxLib/TQGfxSurface.h"
#include "foundation/TQAutoPtr.h"
#include "platform/WinGdi.h"

class TQMaskDIBBuffer;
class TQPalette;

class TQDIBSurface : public TQGfxSurface {
   public:
    TQDIBSurface(TQGfxSurface* parent, TQGfxSession* session);
    // Gives back an open context and lock before the pixels go.
    ~TQDIBSurface() override;

    // A DIB section over the extent at the requested depth (-1: the
    // session's). 8 bits take the session's palette, or the default one
    // without a session.
    bool Initialise(const RECT& extent) override;
    void CreateBlitter() override;
    void GetPixelFormat(TQPixelFormat& format) override;
    // 24 and 32 bits: red << 16 | green << 8 | blue; 15 and 16 bits: on
    // the header's masks; -1 at other depths.
    uint32_t ColourToPixel(COLORREF colour) override;
    // 8 bits: a palette of the header's 256 colours, made once and owned.
    TQPalette* GetPalette() override;
    TQGfxDC* GetDC() override;
    void ReleaseDC() override;
    TQGfxSurfaceDib* Lock(uint32_t flags) override;
    void Unlock() override;

    // A DIB section the size and depth of an image header, top-down
    // whichever way the image's rows run; 4 and 8 bits copy its colours,
    // 16 bits are 5-5-5.
    bool CreateFromHeader(const BITMAPINFO* header);
    // Copies the pixels into `buffer` when its header is this surface's
    // (the first 40 bytes match); otherwise leaves it alone.
    void CopyBitsTo(TQMaskDIBBuffer& buffer) const;

    const BITMAPINFO* GetHeader() const { return Header(); }
    void* GetBits() const { return m_bits; }
    HBITMAP GetBitmap() const { return m_bitmap; }

   private:
    BITMAPINFO* Header() const { return reinterpret_cast<BITMAPINFO*>(m_header.get()); }
    // Releases the section, its header and what was made over them.
    void FreePixels();
    // A zeroed header of `depth` with room for its masks or colours.
    void AllocateHeader(int depth, LONG width, LONG height);
    void FillColourTable(int depth);
    void CopyColourTable(const BITMAPINFO& source, int depth);
    // Makes the section over the prepared header; frees it on failure.
    bool CreateSection();
    // The new section's extent; false in the modes that need a mask plane.
    bool TakeExtent(const RECT& extent);
    HWND Window() const;
    HPALETTE ContextPalette();
    void GiveBackDC();

    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_previousBitmap = nullptr;
    std::unique_ptr<uint8_t[]> m_header;
    void* m_bits = nullptr;
    TQAutoPtr<TQPalette> m_palette;
    HDC m_memoryDC = nullptr;
};
