/*
 * Plays a source through one mixer channel by cycling a ring of buffers. Play opens the source,
 * computes a byte range and queues the first buffers through Fill, which calls Prepare for one
 * chunk at a time. When the mixing thread has consumed a buffer it sets the done flag and posts a
 * message to the window; OnBufferDone then releases finished buffers in ring order, refills them
 * and stops the sound once nothing is left. A nonzero buffer length marks a ring slot as in use,
 * and m_lock guards the ring while it is filled or released.
 */
#include "sound/TQWaveChannel.h"

#include <algorithm>

#include "foundation/TQApp.h"
#include "platform/MMSystem.h"
#include "sound/TQSectionLock.h"
#include "sound/TQSoundManager.h"
#include "sound/TQWaveBuffer.h"
#include "sound/TQWaveMixer.h"
#include "sound/TQWaveSource.h"

namespace {

constexpr const char* kWindowClass = "VASKWAVECHANNEL";
constexpr uint32_t kSoundModule = 101;
constexpr uint32_t kPrepareFailed = 2;

void Report(uint32_t module, uint32_t code) {
    if (TQApp* app = TQGetApp()) app->ReportError(module, code);
}

}  // namespace

TQWaveChannel::TQWaveChannel(int32_t channel, TQWaveMixer* mixer, TQSoundManager* manager)
    : m_channel(channel), m_mixer(mixer), m_manager(manager) {
    InitializeCriticalSection(&m_lock);
    if (RegisterWindowClass())
        m_window = CreateWindowEx(0, kWindowClass, "", 0, 0, 0, 0, 0, nullptr, nullptr, GetModuleHandle(nullptr), nullptr);
    // Messages sent while the window is being created arrive before this pointer is stored, so the
    // window procedure tests it for null.
    if (m_window) SetWindowLong(m_window, GWL_USERDATA, LONG_PTR(this));
}

TQWaveChannel::~TQWaveChannel() {
    // Close still needs the window, whose messages Stop drains, and the lock, so both are
    // destroyed after it.
    if (m_playing) Close();
    if (m_window) DestroyWindow(m_window);
    DeleteCriticalSection(&m_lock);
}

bool TQWaveChannel::RegisterWindowClass() {
    HINSTANCE instance = GetModuleHandle(nullptr);
    WNDCLASS info{};
    if (GetClassInfo(instance, kWindowClass, &info)) return true;
    info.lpfnWndProc = CALLBACK_WindowProc;
    info.hInstance = instance;
    info.lpszClassName = kWindowClass;
    // The class is shared by all channels; one registered between the lookup above and this call
    // counts as success.
    return RegisterClass(&info) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

LRESULT TQWaveChannel::CALLBACK_WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == MM_WOM_DONE) {
        // The parameters are ignored: the done flags in the ring tell which buffers are finished.
        if (auto* channel = reinterpret_cast<TQWaveChannel*>(GetWindowLong(hwnd, GWL_USERDATA))) channel->OnBufferDone();
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

void TQWaveChannel::Push() {
    // Streaming sources are not used by the player; nothing pushes.
    if (m_window) PostMessage(m_window, MM_WOM_DONE, 0, 0);
    m_mixer->OnSourcePushed();
}

// Rounds down to whole sample frames, so 1003 bytes at a block size of 4 become 1000. Without a
// source nothing is rounded, which is why Play sets m_source before it calls this.
uint32_t TQWaveChannel::RoundToBlock(uint64_t bytes) const {
    const WAVEFORMATEX* format = m_source ? m_source->GetFormat() : nullptr;
    uint32_t align = format && format->nBlockAlign ? format->nBlockAlign : 1;
    return uint32_t(bytes - bytes % align);
}

bool TQWaveChannel::Play(TQWaveSource* source, int32_t loops, int32_t startMs, int32_t endMs, int32_t leftPercent,
                         int32_t rightPercent) {
    if (m_playing) Close();
    m_finished = false;
    if (!source || (endMs != -1 && startMs >= endMs) || !source->Open()) return false;
    const WAVEFORMATEX* format = source->GetFormat();
    const uint64_t bytesPerSecond = format->nAvgBytesPerSec;
    const uint64_t startByte = uint64_t(std::max(startMs, 0)) * bytesPerSecond / 1000;
    // The range test comes before AddChannel, so a start past the data leaves no channel to
    // remove. A start exactly at the end passes here and is refused below as an empty range.
    if (startByte > source->GetDataSize() || !m_mixer->AddChannel(m_channel, *format, m_window)) {
        source->Close();
        return false;
    }
    m_mixer->SetVolume(m_channel, leftPercent, rightPercent);
    m_source = source;
    m_playing = true;
    // The end is always on a block boundary: a partial sample at the end
    // would be read past the data and shift a looped restart off its frames.
    m_startByte = RoundToBlock(startByte);
    m_currentByte = m_startByte;
    m_endByte = RoundToBlock(source->GetDataSize());
    // At 176400 bytes per second an endMs of 2500 gives byte 441000, or the end of the data if
    // that comes first.
    if (endMs != -1)
        m_endByte = RoundToBlock(std::min<uint64_t>(uint64_t(endMs) * bytesPerSecond / 1000, source->GetDataSize()));
    m_loops = loops;
    m_startMs = startMs;
    m_nextToFill = m_nextToRelease = 0;
    uint32_t count = 0;
    source->GetBufferLayout(count, m_bufferSize);
    m_bufferSize = RoundToBlock(m_bufferSize);
    for (uint32_t i = 0; i < count; ++i) m_buffers.push_back(m_mixer->NewBuffer());
    m_tokens.assign(count, -1);
    // The kick of the first buffer mixes what is queued when the thread
    // comes to it: all of the first fill, in every run. The channel's lock
    // comes first, as everywhere else.
    {
        TQSectionLock lock(m_lock);
        m_mixer->HoldQueues();
        Fill();
        m_mixer->ReleaseQueues();
    }
    // A range with nothing in it would never report its end: refuse it.
    if (!AnyInUse()) {
        Close();
        return false;
    }
    return true;
}

void TQWaveChannel::Fill() {
    TQSectionLock lock(m_lock);
    for (size_t i = 0; i < m_buffers.size(); ++i) {
        // The ring is full once the next slot still holds data; filling it would overwrite a
        // buffer not yet released.
        if (m_buffers[m_nextToFill]->length != 0) return;
        if (!Prepare(m_nextToFill)) return;
        m_mixer->QueueBuffer(m_channel, m_buffers[m_nextToFill]);
        m_nextToFill = (m_nextToFill + 1) % m_buffers.size();
    }
}

bool TQWaveChannel::Prepare(size_t index) {
    // Rewinds for another pass: m_loops of 2 gives three plays in all, and a negative count is not
    // decremented and so repeats for ever.
    if (m_currentByte >= m_endByte && m_loops != 0) {
        if (m_loops > 0) --m_loops;
        m_currentByte = m_startByte;
    }
    // A buffer does not span the loop point. With a buffer size of 176400, a position of 352800
    // and an end of 441000, the chunk is 88200, and the next buffer starts again at m_startByte.
    uint32_t chunk = m_currentByte < m_endByte ? std::min(m_bufferSize, m_endByte - m_currentByte) : 0;
    if (chunk == 0) return false;
    const uint8_t* data = nullptr;
    uint32_t length = chunk;
    int32_t token = m_source->GetData(m_currentByte, data, length);
    if (!data || length == 0) {
        m_source->ReleaseData(token);
        return false;
    }
    TQWaveBuffer* buffer = m_buffers[index];
    buffer->data = data;
    buffer->length = RoundToBlock(length);
    // Loops run on through the converter; only the final end flushes it.
    buffer->last = m_loops == 0 && m_currentByte + buffer->length >= m_endByte;
    // Stored before the checks, so that Release can hand the token back when preparing fails.
    m_tokens[index] = token;
    if (buffer->length == 0 || !m_mixer->PrepareBuffer(m_channel, buffer)) {
        Report(kSoundModule, kPrepareFailed);
        Release(index);
        return false;
    }
    // Advances only after success; a failed chunk leaves the position where it was.
    m_currentByte += buffer->length;
    return true;
}

void TQWaveChannel::Release(size_t index) {
    TQWaveBuffer* buffer = m_buffers[index];
    if (buffer->length == 0 && m_tokens[index] == -1) return;
    if (m_tokens[index] != -1) m_source->ReleaseData(m_tokens[index]);
    buffer->length = 0;
    buffer->data = nullptr;
    // A flag left set would make OnBufferDone take the slot for finished as soon as it is filled
    // again.
    buffer->done = false;
    m_tokens[index] = -1;
}

void TQWaveChannel::ReleaseAll() {
    for (size_t i = 0; i < m_buffers.size(); ++i) Release(i);
}

bool TQWaveChannel::AnyInUse() const {
    return std::any_of(m_buffers.begin(), m_buffers.end(), [](const TQWaveBuffer* b) { return b->length != 0; });
}

void TQWaveChannel::OnBufferDone() {
    if (!m_playing) return;
    {
        TQSectionLock lock(m_lock);
        // One message may release several buffers, and the later messages for them then find
        // nothing to do. The bound ends the walk after one turn of the ring.
        for (size_t i = 0; i < m_buffers.size() && m_buffers[m_nextToRelease]->done; ++i) {
            Release(m_nextToRelease);
            m_nextToRelease = (m_nextToRelease + 1) % m_buffers.size();
        }
    }
    if (m_started) Fill();
    if (m_started && m_currentByte >= m_endByte && m_loops == 0 && !AnyInUse()) {
        // Set before Stop, so that IsFinished is already true when the manager hears of the stop;
        // a Stop from elsewhere leaves it false.
        m_finished = true;
        Stop();
    }
}

// The first buffers were queued by Play; the flag set here lets OnBufferDone refill and end the
// sound, and lets Stop take effect.
void TQWaveChannel::Start() {
    TQSectionLock lock(m_lock);
    m_manager->OnChannelStarted(this);
    m_started = true;
}

void TQWaveChannel::Stop() {
    if (!m_playing || !m_started) return;
    // The flush precedes the release, because ReleaseAll gives back source bytes that queued
    // buffers may point to.
    m_mixer->FlushChannel(m_channel);
    {
        TQSectionLock lock(m_lock);
        ReleaseAll();
    }
    m_started = false;
    // Removes notices left over from this run, which would otherwise reach OnBufferDone during the
    // next sound.
    MSG pending;
    while (m_window && PeekMessage(&pending, m_window, MM_WOM_DONE, MM_WOM_DONE, PM_REMOVE)) {
    }
    m_manager->OnChannelStopped(this);
}

void TQWaveChannel::Close() {
    TQSectionLock lock(m_lock);
    if (m_started) Stop();
    m_mixer->RemoveChannel(m_channel);
    if (m_source) {
        // Release calls into the source and reads the buffers, so it runs before the source is
        // closed and the buffers are freed.
        ReleaseAll();
        m_source->Close();
        m_source = nullptr;
    }
    for (TQWaveBuffer* buffer : m_buffers) m_mixer->FreeBuffer(buffer);
    m_buffers.clear();
    m_tokens.clear();
    // Cleared last, since Stop above does nothing unless m_playing is still set.
    m_playing = false;
}
