// Told about every area invalidated on a surface it listens to.
#pragma once

#include "platform/Win32.h"

class TQGfxSurfaceNotify {
public:
    virtual ~TQGfxSurfaceNotify() = default;
    virtual void AreaChanged(const RECT& rect) = 0;
};
