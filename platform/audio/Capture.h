// The capture (ZEL_WAV): everything the output device played, as heard,
// kept in memory and written as a 16-bit PCM WAV file when the output shuts
// down. Sample k is what was heard at clock time t0 + k / rate, t0 being
// the clock when the capture started; time without a device is silence.
// All calls with the device lock held.
#pragma once

#include <cstdint>

#include "audio/OutputDevice.h"

namespace platform::audio {

// Starts the capture at the current clock unless it has started already.
// A refused format captures silence at 22050 Hz (the channel count kept
// when it is 1 or 2, else 2).
void StartCaptureLocked(const MixFormat& format);
// A piece the device played. In lockstep, `originMs` and `pulledFrames`
// place it on the clock (the device opened at originMs and had played
// pulledFrames before it), and any gap before it is silence; otherwise it
// follows what came before. Pieces in another format than the capture's
// are not heard in it (they become silence).
void CaptureLocked(const MixFormat& format, const int16_t* samples, size_t frames, DWORD originMs,
                   uint64_t pulledFrames, bool placed);
// Pads with silence up to the current clock, writes the file (ZEL_WAV) and
// ends the capture; the samples stay readable until the next start.
void FinishCaptureLocked();

}  // namespace platform::audio
