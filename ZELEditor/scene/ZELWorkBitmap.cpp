/*
 * Builds the section, attaches the image and creates the context last, so a refused size, section
 * or attach leaves IsValid() false.
 */
#include "scene/ZELWorkBitmap.h"

ZELWorkBitmap::ZELWorkBitmap(int32_t width, int32_t height, uint32_t fill) : m_width(width), m_height(height) {
    if (!SizeFits(width, height)) return;
    m_section = new TQDIBSection(width, height, 24, nullptr);
    if (!m_section->IsValid() || !m_image.Attach(m_section->GetInfo(), m_section->GetBits())) return;
    m_dc = new TQGfxDC(m_section->GetDC(), nullptr);
    m_dc->FillRect(GetRect(), fill);
}
