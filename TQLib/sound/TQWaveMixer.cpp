/*
 * Builds a 16-bit PCM format and hands it to Open; stereo at 44100 gives 4-byte blocks and 176400
 * bytes per second.
 */
#include "sound/TQWaveMixer.h"

bool TQWaveMixer::OpenPcm(uint32_t rate, bool stereo, int32_t channelCount) {
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = stereo ? 2 : 1;
    format.nSamplesPerSec = rate;
    format.nBlockAlign = stereo ? 4 : 2;
    format.nAvgBytesPerSec = rate * format.nBlockAlign;
    format.wBitsPerSample = 16;
    return Open(format, channelCount);
}
