#include "sound/TQMidiTrack.h"

TQMidiTrack::TQMidiTrack(const uint8_t* data, uint32_t length) : m_data(data), m_length(length) { Rewind(); }

void TQMidiTrack::Rewind() {
    m_position = 0;
    m_nextTick = 0;
    m_runningStatus = 0;
    m_ended = m_length == 0;
    if (!m_ended) ReadDelta();
}

bool TQMidiTrack::ReadByte(uint8_t& value) {
    if (Left() == 0) return false;
    value = m_data[m_position++];
    return true;
}

bool TQMidiTrack::ReadVariable(uint32_t& value) {
    value = 0;
    for (int i = 0; i < 4; ++i) {
        uint8_t byte;
        if (!ReadByte(byte)) return false;
        value = (value << 7) | (byte & 0x7F);
        if (!(byte & 0x80)) return true;
    }
    return false;  // a fifth byte would not fit the 28 bits a length or delta may have
}

// The length was read from the file: it is checked against what is left
// before anything is done with it.
bool TQMidiTrack::Skip(uint32_t count) {
    if (count > Left()) return false;
    m_position += count;
    return true;
}

void TQMidiTrack::ReadDelta() {
    uint32_t delta;
    if (Left() == 0 || !ReadVariable(delta)) {
        m_ended = true;
        return;
    }
    m_nextTick += delta;
}

bool TQMidiTrack::ReadChannelData(uint8_t status, uint8_t first, bool haveFirst, TQMidiEvent& event) {
    event.status = status;
    uint8_t type = status & 0xF0;
    bool twoBytes = type != 0xC0 && type != 0xD0;
    if (!haveFirst && !ReadByte(first)) return false;
    event.data1 = first;
    if (twoBytes && !ReadByte(event.data2)) return false;
    return true;
}

bool TQMidiTrack::ReadMeta(TQMidiEvent& event) {
    event.status = TQMidiEvent::kMeta;
    uint32_t length;
    if (!ReadByte(event.metaType) || !ReadVariable(length) || length > Left()) return false;
    if (event.metaType == TQMidiEvent::kMetaTempo && length == 3) {
        const uint8_t* p = m_data + m_position;
        event.tempo = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
    return Skip(length);
}

// System-exclusive bodies, and the system common and real-time messages
// that some writers leave in tracks, skipped by their lengths.
bool TQMidiTrack::ReadSystem(uint8_t status) {
    if (status == TQMidiEvent::kSysEx || status == TQMidiEvent::kSysExEscape) {
        uint32_t length;
        return ReadVariable(length) && Skip(length);
    }
    switch (status) {
        case 0xF1:
        case 0xF3: return Skip(1);
        case 0xF2: return Skip(2);
        default: return true;
    }
}

// Meta and system events leave the running status as it was: files that
// rely on it across them play, and files that do not are unaffected.
bool TQMidiTrack::ReadBody(TQMidiEvent& event) {
    uint8_t byte;
    if (!ReadByte(byte)) return false;
    if (byte < 0x80) {
        if (m_runningStatus == 0) return false;
        return ReadChannelData(m_runningStatus, byte, true, event);
    }
    if (byte < 0xF0) {
        m_runningStatus = byte;
        return ReadChannelData(byte, 0, false, event);
    }
    if (byte == TQMidiEvent::kMeta) return ReadMeta(event);
    event.status = byte;
    return ReadSystem(byte);
}

bool TQMidiTrack::ReadEvent(TQMidiEvent& event) {
    event = TQMidiEvent();
    if (m_ended) return false;
    event.tick = m_nextTick;
    if (!ReadBody(event)) {
        m_ended = true;
        return false;
    }
    if (event.IsEndOfTrack()) m_ended = true;
    else ReadDelta();
    return true;
}
