#include "ZELScreenSaverView.h"

#include <algorithm>

#include "ZELScreenSaver.h"
#include "platform/Platform.h"

ZELScreenSaverView::ZELScreenSaverView() = default;

ZELScreenSaverView::~ZELScreenSaverView() { TearDown(); }

bool ZELScreenSaverView::Attach(ZELScreenSaver* document) {
    TearDown();
    m_document = document;
    if (!document) return false;
    int width = 0;
    int height = 0;
    document->GetDisplaySize(&width, &height);
    if (width <= 0 || height <= 0) return false;
    // No display mode is larger than the desktop.
    width = std::min(width, GetSystemMetrics(SM_CXSCREEN));
    height = std::min(height, GetSystemMetrics(SM_CYSCREEN));
    if (width <= 0 || height <= 0) return false;
    ShowCursor(FALSE);
    m_cursorHidden = true;
    m_pictureRect = RECT{0, 0, width, height};
    m_picture.assign(size_t(width) * size_t(height), 0u);
    return true;
}

void ZELScreenSaverView::TearDown() {
    if (m_cursorHidden) {
        ShowCursor(TRUE);
        m_cursorHidden = false;
    }
    m_picture.clear();
    m_picture.shrink_to_fit();
    m_pictureRect = RECT{0, 0, -1, -1};
}

void ZELScreenSaverView::Start() {
    m_playing = true;
    m_startTime = timeGetTime();
}

bool ZELScreenSaverView::Stop() {
    bool wasPlaying = m_playing;
    m_playing = false;
    return wasPlaying;
}

void ZELScreenSaverView::SetMute(bool mute) { m_muted = mute; }

DWORD ZELScreenSaverView::GetShowTime() const {
    return m_playing ? timeGetTime() - m_startTime : 0;
}

RECT ZELScreenSaverView::GetPictureRect() const {
    if (!HasDisplay()) return RECT{0, 0, 0, 0};
    return RECT{0, 0, m_pictureRect.right - m_pictureRect.left, m_pictureRect.bottom - m_pictureRect.top};
}

void ZELScreenSaverView::GetPictureSize(int* width, int* height) const {
    RECT r = GetPictureRect();
    if (width) *width = r.right;
    if (height) *height = r.bottom;
}

bool ZELScreenSaverView::InvalidateDisplay(const RECT& /*area*/) {
    // Every frame presents the whole picture, so any area is drawn again at
    // the next frame; only a missing display is worth reporting.
    return HasDisplay();
}

void ZELScreenSaverView::FrameStep(int /*argument*/) {
    if (!HasDisplay()) return;
    // The scene is still empty: the picture stays black.
    platform::Present(m_picture.data(), m_pictureRect.right, m_pictureRect.bottom,
                      m_pictureRect.right * int(sizeof(uint32_t)));
}
