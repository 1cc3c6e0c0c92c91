// Plays one standard MIDI file at a time as a MIDI stream on the MIDI
// mapper: the file is converted to stream events a buffer at a time, four
// buffers in flight, refilled when the stream reports a buffer done to the
// hidden "TQMIDI" window. Everything runs on the main thread.
//
// The sound manager uses only the public operations below.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/TQUpdateTarget.h"
#include "platform/MMSystem.h"

class TQMidiConverter;
class TQMidiSource;

class TQMidiPlayer : public TQUpdateTarget {
public:
    TQMidiPlayer();
    ~TQMidiPlayer() override;

    // Refills as a buffer-done message would, while playing.
    void Update(uint32_t now, bool& keep) override;
    bool GetNextUpdateTime(uint32_t now, uint32_t& next) override;

    // MIDI output devices found at construction; 0 means nothing loads.
    uint32_t GetDeviceCount() const;
    // Opens and parses the source (which stays the caller's); false without
    // devices, when the source does not open, or when it is not a standard
    // MIDI file (the source is closed again then).
    bool Load(TQMidiSource* source);
    // Stops, drops the conversion and closes the source.
    void Unload();
    // Loops: 0 once, n: n + 1 times, -1 until stopped. endMs -1: no end.
    bool Play(int32_t loops, int32_t startMs, int32_t endMs);
    void Stop();
    // The music's length in milliseconds, computed at Load.
    uint32_t GetLength() const;
    bool IsLoaded() const;
    bool IsPlaying() const;

    static constexpr int kBufferCount = 4;
    static constexpr uint32_t kBufferBytes = 1024;

private:
    struct Buffer {
        HGLOBAL memory = nullptr;
        MIDIHDR header{};
    };
    enum class Fill { Going, End };

    static LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    bool CreateNotifyWindow();
    void OnBufferDone();
    bool OpenStream();
    bool AllocateBuffers();
    void FreeBuffers();
    Fill FillBuffers(bool first);
    bool SendBuffer(Buffer& buffer, uint32_t bytes);
    void HandleEnd();
    bool AnyBufferQueued() const;
    void DropPendingNotices();

    uint32_t m_deviceCount = 0;
    HWND m_window = nullptr;
    HMIDISTRM m_stream = nullptr;
    Buffer m_buffers[kBufferCount];
    std::unique_ptr<TQMidiConverter> m_converter;
    TQMidiSource* m_source = nullptr;
    bool m_loaded = false;
    bool m_playing = false;
    int32_t m_loopsLeft = 0;
    int32_t m_startMs = 0;
    int32_t m_endMs = -1;
    uint32_t m_lengthMs = 0;
};
