// One sound entry: the sound a behaviour or the background plays for an
// event. This is the entry as records store it; playing it is the sound
// player's business.
#pragma once

#include <cstdint>

#include "ZELResourceRef.h"
#include "foundation/TQString.h"

class TQFolderFile;

class ZELBehaviourSoundsDataItem {
public:
    enum SoundType : int32_t { kNone = 0, kWave = 1, kMidi = 2, kModule = 3 };

    ZELBehaviourSoundsDataItem();
    virtual ~ZELBehaviourSoundsDataItem() = default;

    // Reads the entry from the next sub-folder without a key.
    void Load(TQFolderFile& reader);

    ZELResourceRef source;
    TQString name;
    int32_t soundType = kNone;
    int32_t eventId = -1;
    int32_t loopCount = 0;  // -1: endless
    int32_t volume = 100;
    int32_t playHandle = 0;
};
