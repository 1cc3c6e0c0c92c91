// The SDL backend of the output device: SDL audio in callback mode, so that
// the device reads the queued wave bytes when it plays them.
#pragma once

#include <string>

#include "audio/OutputDevice.h"

namespace platform::audio {

// Called without the device lock (SDL's callback takes it).
bool OpenSdlOutput(const MixFormat& format, std::string* error);
void CloseSdlOutput();

}  // namespace platform::audio
