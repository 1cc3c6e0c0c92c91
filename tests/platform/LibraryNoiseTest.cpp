// What libraries write on standard error on their own: ALSA's lines about
// sound cards it cannot find are dropped unless ZEL_DEBUG asks for them.
#include <SDL.h>
#include <alsa/asoundlib.h>
#include <gtest/gtest.h>

#include <string>

#include "ScopedSettings.h"

namespace {

// The messages of a failing open, as SDL's ALSA driver would make them.
std::string StderrOfFailingOpens() {
    testing::internal::CaptureStderr();
    snd_pcm_t* pcm = nullptr;
    int result = snd_pcm_open(&pcm, "zel_no_such_device", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
    EXPECT_LT(result, 0);
    if (result == 0) snd_pcm_close(pcm);
    // SDL loads libasound itself, by its file name: the handler must reach
    // that copy too.
    SDL_setenv("SDL_AUDIODRIVER", "alsa", 1);
    SDL_setenv("AUDIODEV", "zel_no_such_device", 1);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        SDL_AudioSpec want{};
        want.freq = 22050;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = 1024;
        SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        if (device != 0) SDL_CloseAudioDevice(device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    SDL_setenv("SDL_AUDIODRIVER", "", 1);
    SDL_setenv("AUDIODEV", "", 1);
    return testing::internal::GetCapturedStderr();
}

TEST(LibraryNoise, AlsaSpeaksOnlyWithDiagnosticsOn) {
    {
        ScopedSettings settings;
        EXPECT_EQ(StderrOfFailingOpens(), "");
    }
    {
        ScopedSettings settings({{"ZEL_DEBUG", "1"}});
        std::string err = StderrOfFailingOpens();
        EXPECT_NE(err.find("ALSA lib "), std::string::npos) << err;
        EXPECT_NE(err.find("Unknown PCM zel_no_such_device"), std::string::npos) << err;
    }
}

}  // namespace
