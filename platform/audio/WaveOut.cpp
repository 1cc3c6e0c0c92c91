// The wave-out stand-in: one stream at a time on the output device, a
// queue of written headers played in order. A header's bytes are read as
// they are played, not when written, so its owner may change them until
// then; a finished header is marked done and reported through the stream's
// callback, on the device's thread.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <deque>

#include "audio/DeviceState.h"
#include "core/KernelObjects.h"
#include "platform/Platform.h"

namespace platform::audio {

// The state of the one open stream, whose address doubles as its HWAVEOUT. DeviceState points to
// it from waveOutOpen until waveOutClose, and its fields change under the device mutex once it is
// published there. The queue holds pointers to the callers' own headers, which must stay alive
// until they are marked done.
struct WaveStream {
    WAVEOUTPROC callback = nullptr;
    uintptr_t instance = 0;
    std::deque<WAVEHDR*> queue;
    DWORD playedInHead = 0;  // bytes of the head header already played
    // Lockstep: the thread that writes headers, and how many headers the
    // device finished that it has not written again.
    DWORD feeder = 0;
    // Raised by FinishHeadLocked, lowered by waveOutWrite and cleared by waveOutReset.
    int doneUnwritten = 0;
};

namespace {

HWAVEOUT AsHandle(WaveStream* stream) { return reinterpret_cast<HWAVEOUT>(stream); }

// The handle is only compared with the open stream, never followed, so null or a value that is not
// the current stream gives null.
WaveStream* StreamOf(DeviceState& device, HWAVEOUT handle) {
    return handle && reinterpret_cast<WaveStream*>(handle) == device.stream ? device.stream : nullptr;
}

// Takes the head off the queue, marks it done and tells the owner. The callback runs with the
// device mutex held, so it must not call the waveOut functions, which lock the same non-recursive
// mutex.
void FinishHeadLocked(WaveStream& stream) {
    WAVEHDR* header = stream.queue.front();
    stream.queue.pop_front();
    // The count belongs to the head alone; the next header has to start at its first byte.
    stream.playedInHead = 0;
    // Its writer polls the flag on another thread.
    std::atomic_ref<DWORD>(header->dwFlags).store((header->dwFlags & ~WHDR_INQUEUE) | WHDR_DONE);
    ++stream.doneUnwritten;
    if (stream.callback) stream.callback(AsHandle(&stream), WOM_DONE, stream.instance, uintptr_t(header), 0);
}

bool CheckHeader(const WAVEHDR* header, UINT size) { return header && size >= sizeof(WAVEHDR); }

}  // namespace

// Fills `frames` frames, running on from one header into the next. For example, 512 stereo frames
// are 2048 bytes: if the head has 1500 left, those are copied, the head is finished, and the next
// header supplies the other 548.
void PullWaveLocked(DeviceState& device, int16_t* out, size_t frames) {
    const size_t frameBytes = size_t(device.format.channels) * 2;
    uint8_t* target = reinterpret_cast<uint8_t*>(out);
    size_t wanted = frames * frameBytes;
    WaveStream* stream = device.stream;
    while (stream && wanted > 0 && !stream->queue.empty()) {
        WAVEHDR* head = stream->queue.front();
        // Empty headers are never queued, since waveOutWrite completes them itself; each queued
        // one therefore starts with something to copy.
        size_t left = head->dwBufferLength - stream->playedInHead;
        size_t take = std::min(left, wanted);
        std::memcpy(target, head->lpData + stream->playedInHead, take);
        target += take;
        wanted -= take;
        stream->playedInHead += DWORD(take);
        if (stream->playedInHead >= head->dwBufferLength) FinishHeadLocked(*stream);
    }
    // Whatever the queue could not supply becomes silence, which is the whole block when no stream
    // is open.
    std::memset(target, 0, wanted);
}

// How many frames can be pulled before the head header is finished; 0 means that nothing is
// queued. The division rounds up and the result is at least 1, so a queued header is never
// mistaken for an empty queue: 1500 bytes left in stereo give 375 frames.
size_t FramesToHeaderEndLocked(const DeviceState& device) {
    const WaveStream* stream = device.stream;
    if (!stream || stream->queue.empty()) return 0;
    size_t left = stream->queue.front()->dwBufferLength - stream->playedInHead;
    size_t frameBytes = size_t(device.format.channels) * 2;
    return std::max<size_t>(1, (left + frameBytes - 1) / frameBytes);
}

// Tells whether the device may go on without waiting for the thread that writes headers. That
// thread counts as idle once it has written a header for each one finished and is blocked in a
// wait; until then it may still add to the queue.
bool FeederIdleLocked(const DeviceState& device) {
    const WaveStream* stream = device.stream;
    // A feeder that is the pulling thread itself has nothing to wait for.
    if (!stream || stream->feeder == 0 || stream->feeder == GetCurrentThreadId()) return true;
    return stream->doneUnwritten <= 0 && core::ThreadBlockedInWait(stream->feeder);
}

}  // namespace platform::audio

using platform::audio::Device;
using platform::audio::DeviceState;
using platform::audio::WaveStream;

UINT waveOutGetNumDevs() { return platform::GetSettings().audio == platform::AudioKind::None ? 0 : 1; }

MMRESULT waveOutOpen(HWAVEOUT* handle, UINT deviceId, const WAVEFORMATEX* format, uintptr_t callback,
                     uintptr_t instance, DWORD flags) {
    if (!format) return MMSYSERR_INVALPARAM;
    if (deviceId != WAVE_MAPPER && deviceId != 0) return MMSYSERR_BADDEVICEID;
    platform::audio::MixFormat mix{format->nSamplesPerSec, format->nChannels};
    const bool pcm16 = format->wFormatTag == WAVE_FORMAT_PCM && format->wBitsPerSample == 16 &&
                       format->nBlockAlign == format->nChannels * 2u;
    if (!pcm16 || !platform::audio::Acceptable(mix)) return WAVERR_BADFORMAT;
    // A query opens nothing and needs no handle, so it is answered before the handle is checked.
    if (flags & WAVE_FORMAT_QUERY) return waveOutGetNumDevs() ? MMSYSERR_NOERROR : MMSYSERR_NODRIVER;
    if (!handle) return MMSYSERR_INVALPARAM;
    // The value is later called as a function, so any other kind of callback target is refused.
    if ((flags & CALLBACK_FUNCTION) != CALLBACK_FUNCTION && callback) return MMSYSERR_INVALFLAG;
    {
        // The lock ends with this block: the SDL output has to be opened without it, because its
        // callback takes the same mutex.
        std::lock_guard<std::mutex> lock(Device().mutex);
        if (Device().stream) return MMSYSERR_ALLOCATED;
    }
    if (!platform::audio::EnsureOutput(mix)) return MMSYSERR_NODRIVER;
    DeviceState& device = Device();
    std::lock_guard<std::mutex> lock(device.mutex);
    // Checked again, as another thread may have opened a stream while the lock was free.
    if (device.stream) return MMSYSERR_ALLOCATED;
    auto* stream = new WaveStream;
    stream->callback = reinterpret_cast<WAVEOUTPROC>(callback);
    stream->instance = instance;
    device.stream = stream;
    *handle = reinterpret_cast<HWAVEOUT>(stream);
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutPrepareHeader(HWAVEOUT handle, WAVEHDR* header, UINT size) {
    std::lock_guard<std::mutex> lock(Device().mutex);
    if (!platform::audio::StreamOf(Device(), handle)) return MMSYSERR_INVALHANDLE;
    // Null data is accepted only together with a length of 0.
    if (!platform::audio::CheckHeader(header, size) || (!header->lpData && header->dwBufferLength))
        return MMSYSERR_INVALPARAM;
    header->dwFlags |= WHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutUnprepareHeader(HWAVEOUT handle, WAVEHDR* header, UINT size) {
    std::lock_guard<std::mutex> lock(Device().mutex);
    if (!platform::audio::StreamOf(Device(), handle)) return MMSYSERR_INVALHANDLE;
    if (!platform::audio::CheckHeader(header, size)) return MMSYSERR_INVALPARAM;
    // A queued header is still to be read by the device, so it must stay prepared until it is
    // done.
    if (header->dwFlags & WHDR_INQUEUE) return WAVERR_STILLPLAYING;
    header->dwFlags &= ~WHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutWrite(HWAVEOUT handle, WAVEHDR* header, UINT size) {
    std::lock_guard<std::mutex> lock(Device().mutex);
    WaveStream* stream = platform::audio::StreamOf(Device(), handle);
    if (!stream) return MMSYSERR_INVALHANDLE;
    if (!platform::audio::CheckHeader(header, size)) return MMSYSERR_INVALPARAM;
    if (!(header->dwFlags & WHDR_PREPARED)) return WAVERR_UNPREPARED;
    if (header->dwFlags & WHDR_INQUEUE) return WAVERR_STILLPLAYING;
    const DWORD frameBytes = Device().format.channels * 2u;
    // Only whole frames are accepted: a stray sample would swap left and right for all that
    // follows. In stereo a frame is 4 bytes, so a length of 6 is refused.
    if (header->dwBufferLength % frameBytes != 0) return MMSYSERR_INVALPARAM;
    header->dwFlags = (header->dwFlags & ~WHDR_DONE) | WHDR_INQUEUE;
    if (header->dwBufferLength == 0) {  // nothing to play: done at once
        header->dwFlags = (header->dwFlags & ~WHDR_INQUEUE) | WHDR_DONE;
        // As in FinishHeadLocked, the callback runs under the device mutex, but here on the
        // writer's own thread.
        if (stream->callback) stream->callback(handle, WOM_DONE, stream->instance, uintptr_t(header), 0);
        return MMSYSERR_NOERROR;
    }
    stream->queue.push_back(header);
    stream->feeder = GetCurrentThreadId();
    // This write makes up for one finished header. The first headers after opening make up for
    // none, so the count must not drop below 0.
    if (stream->doneUnwritten > 0) --stream->doneUnwritten;
    return MMSYSERR_NOERROR;
}

// Finishes the queued headers in order without playing the rest of them; their callbacks run on
// the calling thread, under the lock.
MMRESULT waveOutReset(HWAVEOUT handle) {
    std::lock_guard<std::mutex> lock(Device().mutex);
    WaveStream* stream = platform::audio::StreamOf(Device(), handle);
    if (!stream) return MMSYSERR_INVALHANDLE;
    while (!stream->queue.empty()) platform::audio::FinishHeadLocked(*stream);
    stream->feeder = 0;  // nobody is expected to refill after a reset
    // Cleared after the loop, because FinishHeadLocked raised it for each header it dropped.
    stream->doneUnwritten = 0;
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutClose(HWAVEOUT handle) {
    std::lock_guard<std::mutex> lock(Device().mutex);
    WaveStream* stream = platform::audio::StreamOf(Device(), handle);
    if (!stream) return MMSYSERR_INVALHANDLE;
    // Closing does not drop queued headers; the caller waits for them or calls waveOutReset first.
    if (!stream->queue.empty()) return WAVERR_STILLPLAYING;
    // Pointer and stream go under one lock, so a pull sees either a live stream or none.
    Device().stream = nullptr;
    delete stream;
    return MMSYSERR_NOERROR;
}
