/*
 * Streams a parsed MIDI file to the MIDI mapper through a fixed set of buffers. Load parses the
 * source and measures it; Play rewinds the converter, opens the stream and makes the first fill.
 * From then on the window's done message and the timed update both lead to OnBufferDone, which
 * refills the headers marked MHDR_DONE, and HandleEnd chooses between another pass and stopping.
 * Stop tears down the stream and its buffers but keeps the loaded file, so Play can follow again,
 * while Unload also closes the source.
 */
#include "sound/TQMidiPlayer.h"

#include <atomic>

#include "foundation/TQApp.h"
#include "sound/TQMidiConverter.h"
#include "sound/TQMidiSource.h"

namespace {

constexpr const char* kWindowClass = "TQMIDI";
constexpr uint32_t kModule = 103;
constexpr uint32_t kUpdateIntervalMs = 100;

void Report(uint32_t code) {
    if (TQApp* app = TQGetApp()) app->ReportError(kModule, code);
}

HINSTANCE Instance() {
    TQApp* app = TQGetApp();
    return app ? app->GetInstance() : GetModuleHandle(nullptr);
}

// The stream marks headers done on the output device's thread.
bool IsDone(const MIDIHDR& header) {
    // The cast is there because atomic_ref takes a non-const object; the load changes nothing.
    return std::atomic_ref<DWORD>(const_cast<DWORD&>(header.dwFlags)).load() & MHDR_DONE;
}

HMIDIOUT AsOut(HMIDISTRM stream) { return reinterpret_cast<HMIDIOUT>(stream); }

}  // namespace

// Without a device, or when the mapper gives no capabilities, the count is 0: no window is made
// and Load refuses every source.
TQMidiPlayer::TQMidiPlayer() {
    m_deviceCount = midiOutGetNumDevs();
    if (m_deviceCount == 0) return;
    MIDIOUTCAPS caps;
    if (midiOutGetDevCaps(MIDI_MAPPER, &caps, sizeof caps) != MMSYSERR_NOERROR) {
        m_deviceCount = 0;
        return;
    }
    CreateNotifyWindow();
}

TQMidiPlayer::~TQMidiPlayer() {
    Unload();
    if (m_stream) Stop();
    // The window goes last, because the stream sends its notices there and Stop still has to clear
    // them from its queue.
    if (m_window) DestroyWindow(m_window);
}

bool TQMidiPlayer::CreateNotifyWindow() {
    HINSTANCE instance = Instance();
    WNDCLASS existing{};
    // An earlier player may have registered the class already, and registering the same name twice
    // would fail.
    if (!GetClassInfo(instance, kWindowClass, &existing)) {
        WNDCLASS wc{};
        wc.lpfnWndProc = &WindowProc;
        wc.hInstance = instance;
        wc.lpszClassName = kWindowClass;
        if (!RegisterClass(&wc)) {
            Report(1);
            return false;
        }
    }
    m_window = CreateWindowEx(0, kWindowClass, "", 0, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr);
    if (!m_window) {
        Report(2);
        return false;
    }
    // Messages that arrive during CreateWindowEx come before this pointer is set; WindowProc then
    // reads null and leaves them to DefWindowProc.
    SetWindowLong(m_window, GWL_USERDATA, reinterpret_cast<LONG_PTR>(this));
    return true;
}

LRESULT TQMidiPlayer::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* player = reinterpret_cast<TQMidiPlayer*>(GetWindowLong(window, GWL_USERDATA));
    if (message == MM_MOM_DONE && player) {
        player->OnBufferDone();
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

void TQMidiPlayer::Update(uint32_t /*now*/, bool& keep) {
    if (m_playing) OnBufferDone();
    // Read after the refill, which may have reached the end and stopped playback.
    keep = m_playing;
}

bool TQMidiPlayer::GetNextUpdateTime(uint32_t, uint32_t&) { return false; }

uint32_t TQMidiPlayer::GetDeviceCount() const { return m_deviceCount; }
uint32_t TQMidiPlayer::GetLength() const { return m_lengthMs; }
bool TQMidiPlayer::IsLoaded() const { return m_loaded; }
bool TQMidiPlayer::IsPlaying() const { return m_playing; }

// Members are set only after parsing succeeds, so a failed load leaves the player unloaded. The
// converter reads the source's bytes in place, which is why the source stays open until Unload.
bool TQMidiPlayer::Load(TQMidiSource* source) {
    Unload();
    if (m_deviceCount == 0 || !source || !source->Open()) return false;
    uint32_t size = 0;
    const uint8_t* data = source->GetData(size);
    auto converter = std::make_unique<TQMidiConverter>();
    if (!data || !converter->Parse(data, size)) {
        source->Close();
        return false;
    }
    uint64_t length = converter->ComputeLength();
    m_lengthMs = length > INT32_MAX ? uint32_t(INT32_MAX) : uint32_t(length);
    m_converter = std::move(converter);
    m_source = source;
    m_loaded = true;
    return true;
}

void TQMidiPlayer::Unload() {
    if (!m_loaded) return;
    Stop();
    // The converter points into the source's data, so it goes before the source is closed.
    m_converter.reset();
    m_source->Close();
    m_source = nullptr;
    m_loaded = false;
}

bool TQMidiPlayer::Play(int32_t loops, int32_t startMs, int32_t endMs) {
    Stop();
    if (!m_loaded) return false;
    m_converter->Rewind(startMs, endMs);
    m_loopsLeft = loops;
    m_startMs = startMs;
    m_endMs = endMs;
    // A stream that cannot be set up is closed again rather than left open.
    if (!OpenStream()) {
        Stop();
        return false;
    }
    // Set before the first fill, since HandleEnd may call Stop, which clears it; the test below
    // then leaves updates off.
    m_playing = true;
    midiStreamRestart(m_stream);
    if (FillBuffers(true) == Fill::End) HandleEnd();
    if (m_playing) SetUpdate(true, kUpdateIntervalMs, true);
    return true;
}

bool TQMidiPlayer::OpenStream() {
    UINT device = MIDI_MAPPER;
    if (midiStreamOpen(&m_stream, &device, 1, uintptr_t(m_window), uintptr_t(this), CALLBACK_WINDOW) !=
        MMSYSERR_NOERROR) {
        m_stream = nullptr;
        return false;
    }
    if (!AllocateBuffers()) return false;
    // The time division can be set only while the stream is stopped, so this comes before Play
    // restarts it.
    MIDIPROPTIMEDIV division{sizeof(MIDIPROPTIMEDIV), m_converter->GetDivision()};
    return midiStreamProperty(m_stream, reinterpret_cast<BYTE*>(&division), MIDIPROP_SET | MIDIPROP_TIMEDIV) ==
           MMSYSERR_NOERROR;
}

bool TQMidiPlayer::AllocateBuffers() {
    for (Buffer& buffer : m_buffers) {
        buffer.memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kBufferBytes);
        void* block = buffer.memory ? GlobalLock(buffer.memory) : nullptr;
        if (!block) return false;
        buffer.header = MIDIHDR{};
        buffer.header.lpData = static_cast<LPSTR>(block);
        buffer.header.dwBufferLength = kBufferBytes;
        // Marked done from the start, so that the first FillBuffers takes every buffer as free.
        buffer.header.dwFlags = MHDR_DONE;
    }
    return true;
}

void TQMidiPlayer::FreeBuffers() {
    for (Buffer& buffer : m_buffers) {
        if (!buffer.memory) continue;
        GlobalUnlock(buffer.memory);
        GlobalFree(buffer.memory);
        // The null memory handle makes a second call skip this buffer.
        buffer = Buffer();
    }
}

bool TQMidiPlayer::SendBuffer(Buffer& buffer, uint32_t bytes) {
    // Dropping MHDR_DONE keeps FillBuffers away from this header until the stream gives it back.
    // At 12 bytes an event, a full buffer holds 85 events, 1020 of its 1024 bytes.
    buffer.header.dwFlags = 0;
    buffer.header.dwBytesRecorded = bytes;
    return midiOutPrepareHeader(AsOut(m_stream), &buffer.header, sizeof(MIDIHDR)) == MMSYSERR_NOERROR &&
           midiStreamOut(m_stream, &buffer.header, sizeof(MIDIHDR)) == MMSYSERR_NOERROR;
}

// Fills every header the stream has given back. The end counts only when
// the first header filled in this pass has nothing to play: with more
// headers still queued, the next pass finds it.
TQMidiPlayer::Fill TQMidiPlayer::FillBuffers(bool first) {
    bool firstFilled = true;
    for (Buffer& buffer : m_buffers) {
        if (!IsDone(buffer.header)) continue;
        // A header that was sent is still prepared and must be unprepared before its reuse; a new
        // one skips this.
        if ((buffer.header.dwFlags & MHDR_PREPARED) &&
            midiOutUnprepareHeader(AsOut(m_stream), &buffer.header, sizeof(MIDIHDR)) != MMSYSERR_NOERROR)
            return Fill::End;
        uint32_t bytes = 0;
        // Only the first conversion of a new pass may clear the converter's state; doing so for
        // later buffers would lose the event held over from the one before.
        auto result = m_converter->Convert(reinterpret_cast<uint8_t*>(buffer.header.lpData), kBufferBytes, bytes,
                                           first && firstFilled);
        bool wasFirst = firstFilled;
        firstFilled = false;
        // A read error ends the pass just as running out of events does.
        if (result != TQMidiConverter::Result::Written) return wasFirst ? Fill::End : Fill::Going;
        if (!SendBuffer(buffer, bytes)) return Fill::End;
    }
    return Fill::Going;
}

void TQMidiPlayer::OnBufferDone() {
    if (!m_playing) return;
    if (FillBuffers(false) == Fill::End) HandleEnd();
}

bool TQMidiPlayer::AnyBufferQueued() const {
    for (const Buffer& buffer : m_buffers) {
        if (buffer.memory && !IsDone(buffer.header)) return true;
    }
    return false;
}

// Another pass starts at once, behind the buffers still queued. The last
// pass stops only when the stream has played all it was given; and a pass
// that finds nothing to play at all stops, rather than looping on nothing.
void TQMidiPlayer::HandleEnd() {
    if (m_loopsLeft != 0) {
        // With 2 loops left, the count goes to 1 and then 0, giving three passes in all; -1 is
        // never lowered and repeats until stopped.
        if (m_loopsLeft > 0) --m_loopsLeft;
        m_converter->Rewind(m_startMs, m_endMs);
        if (FillBuffers(true) == Fill::Going) return;
        m_loopsLeft = 0;
    }
    // While buffers are still queued the player stays playing, so a later notice or update comes
    // back here to try again.
    if (!AnyBufferQueued()) Stop();
}

void TQMidiPlayer::DropPendingNotices() {
    if (!m_window) return;
    MSG message;
    while (PeekMessage(&message, m_window, MM_MOM_DONE, MM_MOM_DONE, PM_REMOVE)) {
    }
}

void TQMidiPlayer::Stop() {
    // Cleared first, so that OnBufferDone refills nothing from here on.
    m_playing = false;
    SetUpdate(false, 0, true);
    if (!m_stream) {
        FreeBuffers();
        return;
    }
    // The order matters: stopping makes the stream return its headers, unpreparing needs the
    // stream still open, and the memory may be freed only after that.
    midiStreamStop(m_stream);
    for (Buffer& buffer : m_buffers) {
        if (buffer.memory && (buffer.header.dwFlags & MHDR_PREPARED))
            midiOutUnprepareHeader(AsOut(m_stream), &buffer.header, sizeof(MIDIHDR));
    }
    FreeBuffers();
    midiStreamClose(m_stream);
    m_stream = nullptr;
    // The stop gave every queued header back with a notice; none of them
    // is news to a player that has stopped.
    DropPendingNotices();
}
