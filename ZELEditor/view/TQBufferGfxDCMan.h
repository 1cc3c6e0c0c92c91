// Holds a buffer's drawing context for the life of the scope.
#pragma once

#include "GfxLib/TQDXBuffer.h"

class TQGfxDC;

class TQBufferGfxDCMan {
public:
    explicit TQBufferGfxDCMan(TQDXBuffer* buffer) : m_dc(buffer ? buffer->GetDC() : nullptr), m_buffer(buffer) {}
    virtual ~TQBufferGfxDCMan() {
        if (m_buffer) m_buffer->ReleaseDC();
    }
    TQBufferGfxDCMan(const TQBufferGfxDCMan&) = delete;
    TQBufferGfxDCMan& operator=(const TQBufferGfxDCMan&) = delete;

    // Null when the buffer gives no context.
    TQGfxDC* Get() const { return m_dc; }

private:
    TQGfxDC* m_dc;
    TQDXBuffer* m_buffer;
};
