#include "sound/TQMidiConverter.h"

#include <cstring>

#include "platform/MMSystem.h"
#include "sound/TQMidiStreamWriter.h"

namespace {

uint32_t BigEndian32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint16_t BigEndian16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }

constexpr uint32_t kChunkHeaderBytes = 8;
constexpr uint32_t kHeaderBodyBytes = 6;
constexpr uint8_t kControlChange = 0xB0;
constexpr uint8_t kChannelVolume = 7;

}  // namespace

bool TQMidiConverter::Parse(const uint8_t* data, uint32_t size) {
    m_tracks.clear();
    if (!data || size < kChunkHeaderBytes + kHeaderBodyBytes || std::memcmp(data, "MThd", 4) != 0) return false;
    uint32_t headerLength = BigEndian32(data + 4);
    if (headerLength < kHeaderBodyBytes || headerLength > size - kChunkHeaderBytes) return false;
    m_format = BigEndian16(data + 8);
    uint16_t trackCount = BigEndian16(data + 10);
    m_division = BigEndian16(data + 12);
    // Division 0 has no time at all; SMPTE time (the top bit) is not taken.
    if (m_division == 0 || (m_division & 0x8000)) return false;

    uint32_t position = kChunkHeaderBytes + headerLength;  // extra header bytes are skipped
    for (uint16_t i = 0; i < trackCount; ++i) {
        if (size - position < kChunkHeaderBytes || std::memcmp(data + position, "MTrk", 4) != 0) {
            m_tracks.clear();
            return false;
        }
        uint32_t left = size - position - kChunkHeaderBytes;
        uint32_t length = BigEndian32(data + position + 4);
        if (length > left) length = left;  // a truncated file keeps what it has
        m_tracks.emplace_back(data + position + kChunkHeaderBytes, length);
        position += kChunkHeaderBytes + length;
    }
    m_tempo = TQMidiTempo(m_division);
    Rewind(0, -1);
    return true;
}

void TQMidiConverter::RewindTracks() {
    for (TQMidiTrack& track : m_tracks) track.Rewind();
}

// Ties go to the track that comes first in the file.
TQMidiTrack* TQMidiConverter::NextTrack() {
    TQMidiTrack* next = nullptr;
    for (TQMidiTrack& track : m_tracks) {
        if (!track.IsEnded() && (!next || track.GetNextTick() < next->GetNextTick())) next = &track;
    }
    return next;
}

uint64_t TQMidiConverter::ComputeLength() {
    RewindTracks();
    m_tempo.Reset();
    uint64_t lastTick = 0;
    TQMidiEvent event;
    while (TQMidiTrack* track = NextTrack()) {
        if (!track->ReadEvent(event)) continue;  // the track has ended
        if (event.tick > lastTick) lastTick = event.tick;
        if (event.IsTempo()) m_tempo.Change(event.tick, event.tempo);
    }
    uint64_t length = m_tempo.TimeAt(lastTick);
    Rewind(0, -1);
    return length;
}

void TQMidiConverter::Rewind(int32_t startMs, int32_t endMs) {
    RewindTracks();
    m_tempo.Reset();
    m_currentTick = 0;
    m_streamTick = 0;
    m_seeking = startMs > 0;
    m_seekMs = m_seeking ? uint32_t(startMs) : 0;
    m_endMs = uint32_t(endMs);
    m_done = m_stuck = m_hasPending = false;
    m_bufferStartTick = 0;
    m_closeAfterNext = false;
}

uint32_t TQMidiConverter::EncodeEvent(const TQMidiEvent& event) {
    if (event.IsTempo()) return uint32_t(MEVT_TEMPO) << 24 | (event.tempo & 0x00FFFFFF);
    uint32_t word = uint32_t(MEVT_SHORTMSG) << 24 | uint32_t(event.data2) << 16 | uint32_t(event.data1) << 8 |
                    event.status;
    // Channel volume asks for a position callback (which the player ignores).
    if ((event.status & 0xF0) == kControlChange && event.data1 == kChannelVolume) word |= MEVT_F_CALLBACK;
    return word;
}

// Before the start only what sets up the sound is kept: instruments and
// tempo. System-exclusive and other meta events never reach the stream.
bool TQMidiConverter::Keeps(const TQMidiEvent& event) const {
    if (event.IsChannelMessage()) return !m_seeking || event.IsProgramChange();
    return event.IsTempo();
}

TQMidiConverter::AddResult TQMidiConverter::Add(const TQMidiEvent& event, TQMidiStreamWriter& writer) {
    if (m_closeAfterNext) return AddResult::Full;
    bool keep = Keeps(event);
    if (keep && !writer.HasRoom()) return AddResult::Full;
    if (writer.IsEmpty()) m_bufferStartTick = m_currentTick;
    // A buffer that already spans more than 60 ms takes this event and no more.
    m_closeAfterNext = !writer.IsEmpty() && m_currentTick - m_bufferStartTick > m_tempo.GetTicksIn60Ms();
    m_currentTick = event.tick;
    if (keep) {
        uint64_t delta = m_seeking ? 0 : event.tick - m_streamTick;
        writer.Write(delta > UINT32_MAX ? UINT32_MAX : uint32_t(delta), EncodeEvent(event));
        m_streamTick = event.tick;
        if (event.IsTempo()) m_tempo.Change(event.tick, event.tempo);
    } else if (m_seeking) {
        m_streamTick = event.tick;
    }
    return AddResult::Added;
}

TQMidiConverter::Result TQMidiConverter::Finish(Result result, const TQMidiStreamWriter& writer) {
    if (writer.IsEmpty()) return result;
    // The events already written are sent; the end or the error waits for
    // the next call, so that the last notes (their note-offs above all)
    // are played.
    if (result == Result::End) m_done = true;
    if (result == Result::Error) m_stuck = true;
    return Result::Written;
}

// Seeking and the end are judged at the time of the event about to be read,
// so that the first event at the start is played and none after the end.
TQMidiConverter::Result TQMidiConverter::Run(TQMidiStreamWriter& writer) {
    TQMidiEvent event;
    while (true) {
        TQMidiTrack* track = NextTrack();
        if (!track) return Finish(Result::End, writer);
        uint64_t nextMs = m_tempo.TimeAt(track->GetNextTick());
        if (m_seeking && nextMs >= m_seekMs) m_seeking = false;
        if (nextMs > m_endMs) return Finish(Result::End, writer);
        if (!track->ReadEvent(event)) return Finish(Result::Error, writer);
        if (event.IsEndOfTrack()) continue;
        if (Add(event, writer) == AddResult::Full) {
            m_pending = event;
            m_hasPending = true;
            return Result::Written;
        }
    }
}

TQMidiConverter::Result TQMidiConverter::Convert(uint8_t* block, uint32_t capacity, uint32_t& written,
                                                 bool first) {
    written = 0;
    if (first) m_done = m_stuck = m_hasPending = false;
    if (m_done) return Result::End;
    if (m_stuck || !block || capacity < TQMidiStreamWriter::kEventBytes) return Result::Error;
    TQMidiStreamWriter writer(block, capacity);
    m_closeAfterNext = false;
    Result result = Result::Written;
    if (m_hasPending) {
        m_hasPending = false;
        if (!m_pending.IsEndOfTrack() && Add(m_pending, writer) == AddResult::Full) m_hasPending = true;
    }
    if (!m_hasPending) result = Run(writer);
    written = writer.GetBytes();
    return result;
}
