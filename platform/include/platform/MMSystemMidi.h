// Windows multimedia: MIDI output as a stream of timed events, as the
// sound layer uses it. The stand-in (platform/midi) plays the stream on a
// software synthesiser whose sound joins the audio output device's mix;
// there is one device, the MIDI mapper, and only when a soundfont was found
// and there is audio output at all.
#pragma once

// Part of platform/MMSystem.h, which includes it at its end.
#include "platform/MMSystem.h"

struct HMIDIOUT__;
using HMIDIOUT = HMIDIOUT__*;
// A stream handle is also accepted where a HMIDIOUT is asked for (header
// preparation), cast as on Windows.
struct HMIDISTRM__;
using HMIDISTRM = HMIDISTRM__*;

constexpr UINT MIDI_MAPPER = UINT(-1);

constexpr MMRESULT MIDIERR_UNPREPARED = 64;
constexpr MMRESULT MIDIERR_STILLPLAYING = 65;
constexpr MMRESULT MIDIERR_NOTREADY = 67;
constexpr MMRESULT MIDIERR_NODEVICE = 68;

// Messages to a CALLBACK_WINDOW target: wParam the stream handle, lParam
// the header (MOM_DONE) or the header whose callback event played.
constexpr UINT MM_MOM_OPEN = 0x3C7;
constexpr UINT MM_MOM_CLOSE = 0x3C8;
constexpr UINT MM_MOM_DONE = 0x3C9;
constexpr UINT MM_MOM_POSITIONCB = 0x3CA;
constexpr UINT MOM_OPEN = MM_MOM_OPEN;
constexpr UINT MOM_CLOSE = MM_MOM_CLOSE;
constexpr UINT MOM_DONE = MM_MOM_DONE;
constexpr UINT MOM_POSITIONCB = MM_MOM_POSITIONCB;

constexpr WORD MOD_MIDIPORT = 1;
constexpr WORD MOD_SYNTH = 2;
constexpr WORD MOD_MAPPER = 5;
constexpr WORD MOD_SWSYNTH = 7;
constexpr DWORD MIDICAPS_VOLUME = 0x0001;
constexpr DWORD MIDICAPS_LRVOLUME = 0x0002;
constexpr DWORD MIDICAPS_STREAM = 0x0008;

constexpr int MAXPNAMELEN = 32;

struct MIDIOUTCAPS {
    WORD wMid;
    WORD wPid;
    UINT vDriverVersion;
    char szPname[MAXPNAMELEN];
    WORD wTechnology;
    WORD wVoices;
    WORD wNotes;
    WORD wChannelMask;
    DWORD dwSupport;
};

constexpr DWORD MHDR_DONE = 0x00000001;
constexpr DWORD MHDR_PREPARED = 0x00000002;
constexpr DWORD MHDR_INQUEUE = 0x00000004;
constexpr DWORD MHDR_ISSTRM = 0x00000008;

struct MIDIHDR {
    LPSTR lpData;
    DWORD dwBufferLength;
    DWORD dwBytesRecorded;
    uintptr_t dwUser;
    DWORD dwFlags;
    MIDIHDR* lpNext;
    uintptr_t reserved;
    DWORD dwOffset;
    uintptr_t dwReserved[8];
};

// A stream event: 12 bytes for short events (dwParms only follows long ones).
struct MIDIEVENT {
    DWORD dwDeltaTime;  // ticks after the previous event of the stream
    DWORD dwStreamID;
    DWORD dwEvent;
    DWORD dwParms[1];
};
constexpr DWORD kMidiShortEventBytes = 12;

// The event type is bits 24 to 29 of dwEvent; bits 30 and 31 are flags.
constexpr BYTE MEVT_SHORTMSG = 0x00;
constexpr BYTE MEVT_TEMPO = 0x01;
constexpr BYTE MEVT_NOP = 0x02;
constexpr DWORD MEVT_F_SHORT = 0x00000000;
constexpr DWORD MEVT_F_CALLBACK = 0x40000000;
constexpr DWORD MEVT_F_LONG = 0x80000000;
constexpr DWORD MEVT_EVENTTYPE(DWORD event) { return (event >> 24) & 0x3F; }
constexpr DWORD MEVT_EVENTPARM(DWORD event) { return event & 0x00FFFFFF; }

constexpr DWORD MIDIPROP_SET = 0x80000000;
constexpr DWORD MIDIPROP_GET = 0x40000000;
constexpr DWORD MIDIPROP_TIMEDIV = 0x00000001;
constexpr DWORD MIDIPROP_TEMPO = 0x00000002;

struct MIDIPROPTIMEDIV {
    DWORD cbStruct;
    DWORD dwTimeDiv;  // ticks per quarter note (SMPTE divisions are refused)
};
struct MIDIPROPTEMPO {
    DWORD cbStruct;
    DWORD dwTempo;  // microseconds per quarter note
};

// 1 with a synthesiser (a soundfont and an audio output), else 0.
UINT midiOutGetNumDevs();
MMRESULT midiOutGetDevCaps(UINT deviceId, MIDIOUTCAPS* caps, UINT size);
MMRESULT midiOutPrepareHeader(HMIDIOUT handle, MIDIHDR* header, UINT size);
// MIDIERR_STILLPLAYING while the header is queued.
MMRESULT midiOutUnprepareHeader(HMIDIOUT handle, MIDIHDR* header, UINT size);

// One stream (cMidi 1) on MIDI_MAPPER, CALLBACK_WINDOW or CALLBACK_NULL.
// The stream opens paused; the synthesiser starts from its reset state.
// One stream can be open at a time (MMSYSERR_ALLOCATED otherwise).
MMRESULT midiStreamOpen(HMIDISTRM* handle, UINT* deviceId, DWORD cMidi, uintptr_t callback, uintptr_t instance,
                        DWORD flags);
MMRESULT midiStreamClose(HMIDISTRM handle);
MMRESULT midiStreamProperty(HMIDISTRM handle, BYTE* data, DWORD property);
// Queues a prepared header; its events play after those already queued.
MMRESULT midiStreamOut(HMIDISTRM handle, MIDIHDR* header, UINT size);
MMRESULT midiStreamRestart(HMIDISTRM handle);
MMRESULT midiStreamPause(HMIDISTRM handle);
// Turns every note off, returns each queued header done (with its
// MOM_DONE) and sets the position back to 0; the stream is then paused.
MMRESULT midiStreamStop(HMIDISTRM handle);
