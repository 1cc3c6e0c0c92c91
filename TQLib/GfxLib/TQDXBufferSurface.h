// An object surface that shows part of a TQDXBuffer instead of owning
// pixels: the base of the sprites, whose source rectangle picks the cell.
#pragma once

#include "GfxLib/TQDXObjectSurface.h"

class TQDXBuffer;

class TQDXBufferSurface : public TQDXObjectSurface {
public:
    TQDXBufferSurface(TQGfxSurface* parent, TQGfxSession* session, TQDXBuffer* buffer);
    ~TQDXBufferSurface() override;

    // Takes the buffer's rectangle as the extent and shares its surface.
    // The colour key becomes the pixel value the effect blitters compare.
    virtual bool Attach();

    TQDXBuffer* GetBuffer() const { return m_buffer; }
    // Takes effect at the next Attach.
    void SetBuffer(TQDXBuffer* buffer) { m_buffer = buffer; }

private:
    TQDXBuffer* m_buffer;  // not owned
};
