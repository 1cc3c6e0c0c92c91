// What a program that runs the player in-process (the render tool) hears
// of the show: whether the document loaded, and each frame as it ends.
#pragma once

class ZELScreenSaverPlayerView;

class ZELPlayerObserver {
public:
    virtual ~ZELPlayerObserver() = default;
    // `reason` is the text the player shows when the document does not load.
    virtual void DocumentLoaded(bool loaded, const char* reason) = 0;
    virtual void FrameDone(ZELScreenSaverPlayerView& view) = 0;
};
