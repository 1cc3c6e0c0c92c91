// The locks a software blit holds: the source and the destination, and the
// masks of both where they have one. Taken in that order and given back in
// the reverse order however the blit ends.
#pragma once

#include "GfxLib/TQGfxSurface.h"
#include "GfxLib/TQGfxSurfaceScopes.h"

class TQBlitLocks {
public:
    TQBlitLocks(TQGfxSurface& source, TQGfxSurface& destination)
        : m_source(source),
          m_destination(destination),
          m_sourceMask(source.GetMask(), source.GetExtent()),
          m_destinationMask(destination.GetMask(), destination.GetExtent()) {}

    // Both surfaces locked.
    explicit operator bool() const { return m_source && m_destination; }
    const TQGfxSurfaceDib* Source() const { return m_source.Get(); }
    const TQGfxSurfaceDib* Destination() const { return m_destination.Get(); }
    const TQGfxSurfaceDib* SourceMask() const { return m_sourceMask.Get(); }
    const TQGfxSurfaceDib* DestinationMask() const { return m_destinationMask.Get(); }

private:
    TQSurfaceLock m_source;
    TQSurfaceLock m_destination;
    TQMaskLock m_sourceMask;
    TQMaskLock m_destinationMask;
};
