// The mask or alpha plane of a surface as a DIB section of 1 bit (black
// and white) or 8 bits (a grey ramp) over the surface's extent. Drawing
// through its context as an alpha context paints it white; its lock
// follows the owner's source rectangle exactly as the owner's does.
#pragma once

#include <cstdint>
#include <memory>

#include "GfxLib/TQAlphaSurface.h"
#include "foundation/TQAutoPtr.h"
#include "platform/WinGdi.h"

class TQGfxSession;
class TQGfxSurface;

class TQDIBAlphaSurface : public TQAlphaSurface {
public:
    // Neither is owned; either may be null.
    TQDIBAlphaSurface(TQGfxSurface* owner, TQGfxSession* session);
    TQDIBAlphaSurface(const TQDIBAlphaSurface&) = delete;
    TQDIBAlphaSurface& operator=(const TQDIBAlphaSurface&) = delete;
    // Gives back an open context and lock before the bits go.
    ~TQDIBAlphaSurface() override;

    // A fresh plane of depth 1 or 8 over the extent, all transparent.
    bool Initialise(const RECT& extent, int32_t depth) override;
    void MoveTo(const POINT& point) override;
    void GetPixelFormat(TQPixelFormat& format) override;
    HDC GetDeviceContext() override;
    void ReleaseDeviceContext() override;
    TQGfxDC* GetDC(bool asAlpha) override;
    void ReleaseDC() override;
    TQGfxSurfaceDib* Lock(const RECT& rect, uint32_t flags) override;
    void Unlock() override;
    void SetSourceRect(const RECT& source) override { m_sourceRect = source; }

    const RECT& GetExtent() const { return m_extent; }
    TQGfxSurface* GetOwner() const { return m_owner; }
    const BITMAPINFO* GetHeader() const { return Header(); }
    void* GetBits() const { return m_bits; }

private:
    BITMAPINFO* Header() const { return reinterpret_cast<BITMAPINFO*>(m_header.get()); }
    void FreePlane();
    void BuildHeader(const RECT& extent, int32_t depth);
    HWND Window() const;
    // Where drawing at the extent's top-left lands: the source
    // rectangle's top-left when one is set.
    POINT Origin() const;
    // Paints the whole extent black through a context of its own.
    void Clear();

    TQGfxSurface* m_owner;      // not owned
    TQGfxSession* m_session;    // not owned
    RECT m_sourceRect;
    RECT m_extent;
    HBITMAP m_bitmap = nullptr;
    HDC m_memoryDC = nullptr;
    HGDIOBJ m_previousBitmap = nullptr;
    std::unique_ptr<uint8_t[]> m_header;
    void* m_bits = nullptr;
    int32_t m_dcCount = 0;
    int32_t m_lockCount = 0;
    TQAutoPtr<TQGfxSurfaceDib> m_lockedBits;
    TQAutoPtr<TQGfxDC> m_dc;
    int32_t m_gfxDCCount = 0;
};
