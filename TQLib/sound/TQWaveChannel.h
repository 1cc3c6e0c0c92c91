// Feeds one sound into one mixer channel: cuts the source's sample data
// into buffers, keeps them queued on the mixer, loops, honours start and
// end positions, and tells the sound manager when the sound has ended. The
// mixer reports consumed buffers to the channel's hidden window, so all of
// this runs on the main thread inside the message loop.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/TQUpdateTarget.h"
#include "platform/Win32.h"
#include "sound/TQAudioPushTarget.h"

class TQSoundManager;
class TQWaveMixer;
class TQWaveSource;
struct TQWaveBuffer;

class TQWaveChannel : public TQUpdateTarget, public TQAudioPushTarget {
public:
    TQWaveChannel(int32_t channel, TQWaveMixer* mixer, TQSoundManager* manager);
    ~TQWaveChannel() override;

    void Push() override;

    // Loads the source and queues its first buffers; false (with nothing
    // queued) when the range is empty, the source does not open or the
    // mixer cannot take its format. endMs -1: to the end of the data.
    bool Play(TQWaveSource* source, int32_t loops, int32_t startMs, int32_t endMs, int32_t leftPercent,
              int32_t rightPercent);
    void Start();
    // Ends the sound and tells the manager; only when playing and started.
    void Stop();
    void Close();

    bool IsPlaying() const { return m_playing; }
    bool IsStarted() const { return m_started; }
    bool IsFinished() const { return m_finished; }
    int32_t GetChannel() const { return m_channel; }
    HWND GetWindow() const { return m_window; }

    // MM_WOM_DONE from the mixer: release, refill, and end when all is played.
    void OnBufferDone();

private:
    static LRESULT CALLBACK_WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static bool RegisterWindowClass();
    void Fill();
    bool Prepare(size_t index);
    void Release(size_t index);
    void ReleaseAll();
    bool AnyInUse() const;
    uint32_t RoundToBlock(uint64_t bytes) const;

    int32_t m_channel;
    TQWaveMixer* m_mixer;
    TQSoundManager* m_manager;
    HWND m_window = nullptr;
    TQWaveSource* m_source = nullptr;
    int32_t m_loops = 0;
    uint32_t m_startByte = 0;
    uint32_t m_currentByte = 0;
    uint32_t m_endByte = 0;
    int32_t m_startMs = 0;
    uint32_t m_bufferSize = 0;
    std::vector<TQWaveBuffer*> m_buffers;
    std::vector<int32_t> m_tokens;
    size_t m_nextToFill = 0;
    size_t m_nextToRelease = 0;
    bool m_playing = false;
    bool m_started = false;
    bool m_finished = false;
    CRITICAL_SECTION m_lock{};
};
