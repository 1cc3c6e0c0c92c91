// The context text is measured on. Openings are counted: the first makes a
// memory context compatible with the screen, the last closing deletes it.
// While a text draws, the drawing context stands in for it, so that a
// layout started by drawing measures where it draws.
#pragma once

#include "GfxLib/TQGfxDC.h"

class TQMeasuringContext {
public:
    TQMeasuringContext() = default;
    TQMeasuringContext(const TQMeasuringContext&) = delete;
    TQMeasuringContext& operator=(const TQMeasuringContext&) = delete;
    ~TQMeasuringContext();

    void Open();
    void Close();
    // The borrowed context, or the own one, made on first use.
    TQGfxDC& Get();

    // Measures on `dc` until the matching EndBorrow; returns what it replaced.
    TQGfxDC* Borrow(TQGfxDC* dc);
    void EndBorrow(TQGfxDC* previous) { m_borrowed = previous; }

private:
    void Delete();

    int m_uses = 0;
    HDC m_memory = nullptr;
    TQGfxDC* m_own = nullptr;
    TQGfxDC* m_borrowed = nullptr;
};
