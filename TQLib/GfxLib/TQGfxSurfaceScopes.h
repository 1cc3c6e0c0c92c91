// A surface's lock, drawing context or mask lock held for a scope and given
// back however the scope ends. Each is empty (null) when the surface
// refused, and then gives nothing back.
#pragma once

#include "GfxLib/TQAlphaSurface.h"
#include "GfxLib/TQGfxSurface.h"

class TQSurfaceLock {
public:
    explicit TQSurfaceLock(TQGfxSurface& surface) : m_surface(surface), m_dib(surface.Lock(0)) {}
    ~TQSurfaceLock() {
        if (m_dib != nullptr) m_surface.Unlock();
    }
    TQSurfaceLock(const TQSurfaceLock&) = delete;
    TQSurfaceLock& operator=(const TQSurfaceLock&) = delete;
    TQGfxSurfaceDib* Get() const { return m_dib; }
    TQGfxSurfaceDib* operator->() const { return m_dib; }
    explicit operator bool() const { return m_dib != nullptr; }

private:
    TQGfxSurface& m_surface;
    TQGfxSurfaceDib* m_dib;
};

class TQSurfaceDCScope {
public:
    explicit TQSurfaceDCScope(TQGfxSurface& surface) : m_surface(surface), m_dc(surface.GetDC()) {}
    ~TQSurfaceDCScope() {
        if (m_dc != nullptr) m_surface.ReleaseDC();
    }
    TQSurfaceDCScope(const TQSurfaceDCScope&) = delete;
    TQSurfaceDCScope& operator=(const TQSurfaceDCScope&) = delete;
    TQGfxDC* Get() const { return m_dc; }
    TQGfxDC* operator->() const { return m_dc; }
    explicit operator bool() const { return m_dc != nullptr; }

private:
    TQGfxSurface& m_surface;
    TQGfxDC* m_dc;
};

// A mask's lock over `extent`; a null mask gives an empty scope.
class TQMaskLock {
public:
    TQMaskLock(TQAlphaSurface* mask, const RECT& extent)
        : m_mask(mask), m_dib(mask != nullptr ? mask->Lock(extent, 0) : nullptr) {}
    ~TQMaskLock() {
        if (m_dib != nullptr) m_mask->Unlock();
    }
    TQMaskLock(const TQMaskLock&) = delete;
    TQMaskLock& operator=(const TQMaskLock&) = delete;
    TQGfxSurfaceDib* Get() const { return m_dib; }

private:
    TQAlphaSurface* m_mask;
    TQGfxSurfaceDib* m_dib;
};
