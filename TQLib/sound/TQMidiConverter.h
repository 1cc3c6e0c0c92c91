// Turns a standard MIDI file into MIDI stream events, a buffer at a time:
// the tracks are merged by the smallest next tick; channel messages and
// tempo changes are written, everything else is dropped. It starts
// part-way through (seeking: only program changes and tempo changes are
// written before the start, at once) and stops at an end time. It also
// measures the music's length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "sound/TQMidiEvent.h"
#include "sound/TQMidiTempo.h"
#include "sound/TQMidiTrack.h"

class TQMidiStreamWriter;

class TQMidiConverter {
public:
    enum class Result {
        Written,  // the buffer holds events to send (more may follow)
        End,      // nothing more to play: no track left, or past the end time
        Error,    // a track could not be read
    };

    // Reads the header and finds the tracks, each clamped to the bytes the
    // file has. False for data that is not a standard MIDI file, a missing
    // track, a chunk other than "MTrk" where a track belongs, and divisions
    // the stream cannot take (0, or SMPTE time). The data must outlive the
    // converter.
    bool Parse(const uint8_t* data, uint32_t size);

    uint16_t GetFormat() const { return m_format; }
    uint16_t GetDivision() const { return m_division; }
    size_t GetTrackCount() const { return m_tracks.size(); }

    // Milliseconds from the start to the last event of any track. Leaves the
    // converter rewound to the start.
    uint64_t ComputeLength();

    // Back to the first event of every track, with the tempo reset. A start
    // above 0 seeks to it; an end of -1 (or any value read as unsigned past
    // every time) means none.
    void Rewind(int32_t startMs, int32_t endMs);

    // Converts into a block of `capacity` bytes. `first` starts a new pass
    // over the buffers (it clears what an earlier end left). A pass that
    // ends with events already in the buffer writes them, and reports the
    // end at the next call.
    Result Convert(uint8_t* block, uint32_t capacity, uint32_t& written, bool first);

    // The stream event word of a channel message or a tempo event.
    static uint32_t EncodeEvent(const TQMidiEvent& event);

private:
    enum class AddResult { Added, Full };

    void RewindTracks();
    TQMidiTrack* NextTrack();
    uint64_t CurrentTime() const { return m_tempo.TimeAt(m_currentTick); }
    bool Keeps(const TQMidiEvent& event) const;
    AddResult Add(const TQMidiEvent& event, TQMidiStreamWriter& writer);
    Result Run(TQMidiStreamWriter& writer);
    Result Finish(Result result, const TQMidiStreamWriter& writer);

    std::vector<TQMidiTrack> m_tracks;
    uint16_t m_format = 0;
    uint16_t m_division = 0;
    TQMidiTempo m_tempo{1};

    // Where the conversion is. The stream's deltas count from the tick of
    // the last event written (or, while seeking, of the last event read),
    // so that dropped events do not lose their time.
    uint64_t m_currentTick = 0;
    uint64_t m_streamTick = 0;
    bool m_seeking = false;
    uint32_t m_seekMs = 0;
    uint32_t m_endMs = UINT32_MAX;

    // The state between buffers of one pass.
    bool m_done = false;
    bool m_stuck = false;
    bool m_hasPending = false;
    TQMidiEvent m_pending;
    uint64_t m_bufferStartTick = 0;
    bool m_closeAfterNext = false;
};
