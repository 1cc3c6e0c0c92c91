/*
 * Plays the shared mix through SDL, whose audio thread calls Pull to fetch each block under the
 * device mutex. OpenSdlOutput starts those calls at once and CloseSdlOutput ends them. Both work
 * on one device id, where 0 means that nothing is open.
 */
#include "audio/SdlOutput.h"

#include <SDL.h>

#include "audio/DeviceState.h"

namespace platform::audio {
namespace {

SDL_AudioDeviceID g_device = 0;

void Pull(void* /*userdata*/, Uint8* stream, int length) {
    DeviceState& device = Device();
    std::lock_guard<std::mutex> lock(device.mutex);
    const size_t frameBytes = size_t(device.format.channels) * 2;
    if (!device.open || frameBytes == 0) {
        SDL_memset(stream, 0, size_t(length));
        return;
    }
    PullLocked(device, reinterpret_cast<int16_t*>(stream), size_t(length) / frameBytes);
}

// At most one ring buffer of the mixer (25 ms), as a power of two.
Uint16 DeviceFrames(uint32_t rate) {
    // At 44100 Hz the limit is 1102 frames, so doubling from 64 stops at 1024.
    uint32_t limit = rate * 25 / 1000;
    Uint16 frames = 64;
    while (frames * 2u <= limit && frames < 8192) frames = Uint16(frames * 2);
    return frames;
}

}  // namespace

bool OpenSdlOutput(const MixFormat& format, std::string* error) {
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        *error = SDL_GetError();
        return false;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = int(format.rate);
    wanted.format = AUDIO_S16SYS;
    wanted.channels = Uint8(format.channels);
    wanted.samples = DeviceFrames(format.rate);
    wanted.callback = Pull;
    SDL_AudioSpec obtained{};
    // The last argument allows no changes, so SDL converts for the hardware itself and Pull keeps
    // writing the requested format.
    g_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (g_device == 0) {
        *error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(g_device, 0);
    return true;
}

void CloseSdlOutput() {
    if (g_device == 0) return;
    SDL_CloseAudioDevice(g_device);
    g_device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace platform::audio
