/*
 * Points a surface at a buffer's pixels by taking its rectangle and sharing its DirectDraw
 * surface.
 */
#include "GfxLib/TQDXBufferSurface.h"

#include "GfxLib/TQDXBuffer.h"

TQDXBufferSurface::TQDXBufferSurface(TQGfxSurface* parent, TQGfxSession* session, TQDXBuffer* buffer)
    : TQDXObjectSurface(parent, session), m_buffer(buffer) {}

TQDXBufferSurface::~TQDXBufferSurface() { ReleaseDDSurface(); }

bool TQDXBufferSurface::Attach() {
    ReleaseDDSurface();
    if (m_buffer == nullptr || m_buffer->GetSurface() == nullptr) return false;
    m_extent = m_buffer->GetRect();
    m_ddSurface = m_buffer->GetSurface();
    // A reference of this surface's own, beside the one the buffer holds.
    m_ddSurface->AddRef();
    m_colourKey = ColourToPixel(m_colourKey);
    return true;
}
