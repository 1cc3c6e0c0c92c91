// Told by a streaming source that new data has arrived.
#pragma once

class TQAudioPushTarget {
public:
    virtual ~TQAudioPushTarget() = default;
    virtual void Push() = 0;
};
