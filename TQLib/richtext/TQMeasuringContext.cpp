/*
 * Hands out one context to measure on: the borrowed one while set, else a memory context made when
 * first asked for and dropped once openings balance.
 */
#include "richtext/TQMeasuringContext.h"

#include <utility>

TQMeasuringContext::~TQMeasuringContext() { Delete(); }

void TQMeasuringContext::Open() { ++m_uses; }

TQGfxDC& TQMeasuringContext::Get() {
    if (m_borrowed) return *m_borrowed;
    if (!m_own) {
        m_memory = CreateCompatibleDC(nullptr);
        m_own = new TQGfxDC(m_memory, nullptr);
    }
    return *m_own;
}

void TQMeasuringContext::Close() {
    if (m_uses == 0) return;
    if (--m_uses == 0) Delete();
}

TQGfxDC* TQMeasuringContext::Borrow(TQGfxDC* dc) { return std::exchange(m_borrowed, dc); }

void TQMeasuringContext::Delete() {
    // The wrapper goes first, as it was built on m_memory.
    delete m_own;
    m_own = nullptr;
    if (m_memory) DeleteDC(m_memory);
    m_memory = nullptr;
}
