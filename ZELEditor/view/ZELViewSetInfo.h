// What the view keeps of one sprite set while the show plays: its live
// sprites, and in the event mode whether it runs and its next event.
#pragma once

#include "ZELScreenSaverView.h"
#include "ZELSprite.h"
#include "ZELTimeline.h"
#include "foundation/TQList.h"

class ZELScreenSaverView::SetInfo {
public:
    SetInfo() = default;
    virtual ~SetInfo() {
        while (!sprites.IsEmpty()) delete sprites.RemoveHead();
    }
    SetInfo(const SetInfo&) = delete;
    SetInfo& operator=(const SetInfo&) = delete;

    bool active = false;
    bool hasEvents = false;  // the set's event list was not empty at the start
    DWORD nextEventTime = 0;  // on the clock's scale
    ZELTimeline::EventPosition eventCursor = nullptr;
    TQList<ZELSprite*> sprites;  // owned, newest first
};
