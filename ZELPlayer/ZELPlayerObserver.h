// What a program that runs the player in-process (the render tool) hears
// of the show: whether the document loaded, and each frame as it ends.
#pragma once

#include <string>

class ZELScreenSaverPlayerView;

class ZELPlayerObserver {
public:
    virtual ~ZELPlayerObserver() = default;
    // When the document does not load, `failure` is the one line that says
    // why (without a program name). The player then neither writes that line
    // nor shows its box: a program running it speaks in its own name.
    virtual void DocumentLoaded(bool loaded, const std::string& failure) = 0;
    virtual void FrameDone(ZELScreenSaverPlayerView& view) = 0;
};
