// The presentation controller: given a loaded document it takes the display,
// plays the scene and presents one picture per frame.
//
// This is the early form of the view: the display is a plain picture of the
// document's size that is presented every frame. The drawing tree, the
// display-mode choice and the scene itself replace it as they arrive.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Win32.h"

class ZELScreenSaver;

class ZELScreenSaverView {
public:
    ZELScreenSaverView();
    virtual ~ZELScreenSaverView();
    ZELScreenSaverView(const ZELScreenSaverView&) = delete;
    ZELScreenSaverView& operator=(const ZELScreenSaverView&) = delete;

    // Tears down what an earlier document set up, keeps the document and sets
    // up the display for it. Returns whether the display is ready.
    virtual bool Attach(ZELScreenSaver* document);
    virtual void Start();
    virtual bool Stop();
    virtual void SetMute(bool mute);
    virtual bool IsPlaying() const { return m_playing; }
    // Milliseconds since Start, 0 when not playing.
    virtual DWORD GetShowTime() const;
    virtual bool IsMuted() const { return m_muted; }
    virtual bool IsWindowed() const = 0;
    virtual HWND GetWindow() const { return nullptr; }

    // One frame of the show: advances the show clock and presents the picture.
    void FrameStep(int argument);

    ZELScreenSaver* GetDocument() const { return m_document; }
    // (0, 0, width, height) of the scene on the display.
    RECT GetPictureRect() const;
    void GetPictureSize(int* width, int* height) const;
    // Whether a display is set up (Attach succeeded and TearDown has not run).
    bool HasDisplay() const { return !m_picture.empty(); }
    // Marks an area of the display to be drawn again at the next frame.
    // Returns false when there is no display.
    bool InvalidateDisplay(const RECT& area);

protected:
    void TearDown();

private:
    ZELScreenSaver* m_document = nullptr;
    RECT m_pictureRect{0, 0, -1, -1};
    std::vector<uint32_t> m_picture;
    bool m_cursorHidden = false;
    bool m_playing = false;
    bool m_muted = false;
    DWORD m_startTime = 0;
};
