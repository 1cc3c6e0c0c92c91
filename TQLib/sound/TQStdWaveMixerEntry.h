// One channel of the wave mixer while it has a sound.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/Win32.h"
#include "sound/TQStdWaveMixer.h"
#include "sound/TQWaveConverter.h"

struct TQWaveBuffer;

struct TQStdWaveMixer::Entry {
    TQWaveBuffer* queue = nullptr;
    std::unique_ptr<TQWaveConverter> converter;  // none when the formats match
    uint64_t bytesPlayed = 0;                     // converted bytes of consumed buffers
    uint32_t volume = 0x7FFF7FFF;
    HWND notifyWindow = nullptr;
    bool firstQueue = true;
};
