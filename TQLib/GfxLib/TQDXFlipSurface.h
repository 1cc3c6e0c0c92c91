// The display root: a full-screen flip chain of two or three buffers. It
// draws into the back buffer, which it first brings up to date with what
// was drawn into the other buffers since it was last shown, writes the
// frame rate when asked, and flips. It is the session's primary surface
// and so receives the display palette.
#pragma once

#include <cstdint>

#include "GfxLib/TQDXSurface.h"
#include "GfxLib/TQGfxPrimarySurface.h"

class TQDXFlipSurface : public TQDXSurface, public TQGfxPrimarySurface {
public:
    static constexpr int32_t kMaxBuffers = 3;

    explicit TQDXFlipSurface(TQGfxSession* session);
    ~TQDXFlipSurface() override;

    // Two back buffers in video memory; system memory when there is no
    // DirectDraw hardware; then one back buffer.
    bool Initialise(const RECT& extent) override;
    void BeginDraw() override;
    void EndDraw() override;
    void MapToSurface(RECT& rect) override;
    void OffsetFromExtent(RECT& rect) override;
    // Only the dirty area: the root has no listeners to tell.
    void Invalidate(const RECT& rect) override;
    // Restores the whole chain, not just the back buffer.
    void Restore() override;

    void SetPalette(TQGfxPalette* palette) override;
    void Refresh() override;

    void SetShowFrameRate(bool show) { m_showFrameRate = show; }
    void SetOffset(const POINT& offset) { m_offset = offset; }
    IDirectDrawSurface2* GetFrontSurface() const { return m_frontSurface; }
    int32_t GetBufferCount() const { return m_bufferCount; }
    int32_t GetCurrentBuffer() const { return m_current; }
    int32_t GetFramesPerSecond() const { return m_framesPerSecond; }
    const RECT& GetHistory(int32_t index) const { return m_history[index]; }

private:
    HRESULT CreateChain(DWORD backBuffers, DWORD caps);
    void CountFrame();
    void DrawFrameRate();

    IDirectDrawSurface2* m_frontSurface = nullptr;  // one reference
    bool m_showFrameRate = false;
    int32_t m_rateStart = -1;
    int32_t m_rateFrames = 0;
    int32_t m_framesPerSecond = -1;
    RECT m_history[kMaxBuffers] = {kTQRectNotSet, kTQRectNotSet, kTQRectNotSet};
    int32_t m_current = 0;
    int32_t m_bufferCount = 0;
    POINT m_offset{0, 0};
};
