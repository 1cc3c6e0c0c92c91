// Writes standard MIDI files for tests: a header and tracks of events with
// variable-length delta times, so that each case shows the bytes it is about.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace midi_test {

using Bytes = std::vector<uint8_t>;

// Splits the value into groups of seven bits, lowest first, then writes them in reverse with the
// high bit set on all but the last byte. 480 gives the groups 0x60 and 3, written as 83 60. Zero
// still writes one byte, because the loop body runs before its test, and five groups are enough
// for 32 bits.
inline void PutVariable(Bytes& out, uint32_t value) {
    uint8_t groups[5];
    int count = 0;
    do {
        groups[count++] = uint8_t(value & 0x7F);
        value >>= 7;
    } while (value);
    while (count-- > 0) out.push_back(uint8_t(groups[count] | (count ? 0x80 : 0)));
}

// Writes the lowest `bytes` bytes, highest first, and drops anything above them: 480 in two bytes
// is 01 E0. At most 4 may be asked for, since a larger shift would exceed the value's width.
inline void PutBig(Bytes& out, uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(uint8_t(value >> (8 * i)));
}

// Collects only the track's body; the chunk name and length are added by FileBuilder. Events are
// stored in call order, each delta counting from the event before it, and the end-of-track event
// must be added explicitly.
class TrackBuilder {
public:
    TrackBuilder& Event(uint32_t delta, std::initializer_list<uint8_t> bytes) {
        PutVariable(m_bytes, delta);
        m_bytes.insert(m_bytes.end(), bytes);
        return *this;
    }
    // The channel is OR-ed into the status byte unmasked, so it must be 0 to 15: 32 would turn
    // 0x90 into 0xB0, a controller event.
    TrackBuilder& NoteOn(uint32_t delta, uint8_t channel, uint8_t key, uint8_t velocity = 100) {
        return Event(delta, {uint8_t(0x90 | channel), key, velocity});
    }
    TrackBuilder& NoteOff(uint32_t delta, uint8_t channel, uint8_t key) {
        return Event(delta, {uint8_t(0x80 | channel), key, 0});
    }
    TrackBuilder& Program(uint32_t delta, uint8_t channel, uint8_t program) {
        return Event(delta, {uint8_t(0xC0 | channel), program});
    }
    TrackBuilder& Control(uint32_t delta, uint8_t channel, uint8_t controller, uint8_t value) {
        return Event(delta, {uint8_t(0xB0 | channel), controller, value});
    }
    TrackBuilder& Meta(uint32_t delta, uint8_t type, const Bytes& body) {
        PutVariable(m_bytes, delta);
        m_bytes.push_back(0xFF);
        m_bytes.push_back(type);
        PutVariable(m_bytes, uint32_t(body.size()));
        m_bytes.insert(m_bytes.end(), body.begin(), body.end());
        return *this;
    }
    // The tempo is a 24-bit count of microseconds per quarter note, so higher bits are lost.
    // 500000 becomes 07 A1 20.
    TrackBuilder& Tempo(uint32_t delta, uint32_t microseconds) {
        return Meta(delta, 0x51, {uint8_t(microseconds >> 16), uint8_t(microseconds >> 8), uint8_t(microseconds)});
    }
    // The length leaves out the 0xF0 itself. No closing 0xF7 is added, so the body must bring its
    // own.
    TrackBuilder& SysEx(uint32_t delta, const Bytes& body) {
        PutVariable(m_bytes, delta);
        m_bytes.push_back(0xF0);
        PutVariable(m_bytes, uint32_t(body.size()));
        m_bytes.insert(m_bytes.end(), body.begin(), body.end());
        return *this;
    }
    TrackBuilder& EndOfTrack(uint32_t delta = 0) { return Meta(delta, 0x2F, {}); }
    // Bytes as they are, for malformed tracks.
    TrackBuilder& Raw(std::initializer_list<uint8_t> bytes) {
        m_bytes.insert(m_bytes.end(), bytes);
        return *this;
    }
    const Bytes& GetBytes() const { return m_bytes; }

private:
    Bytes m_bytes;
};

class FileBuilder {
public:
    FileBuilder(uint16_t format, uint16_t division) : m_format(format), m_division(division) {}

    // The reference points into the vector, and adding another track may move its elements. Finish
    // one track before adding the next.
    TrackBuilder& AddTrack() { return m_tracks.emplace_back(); }
    // A header count other than the tracks written, and extra header bytes.
    FileBuilder& DeclareTracks(uint16_t count) {
        m_declared = count;
        // A separate flag lets a test declare zero tracks, which the count alone could not tell
        // from unset.
        m_hasDeclared = true;
        return *this;
    }
    FileBuilder& HeaderExtra(uint32_t bytes) {
        m_headerExtra = bytes;
        return *this;
    }

    Bytes Build() const {
        Bytes out = {'M', 'T', 'h', 'd'};
        // The three 16-bit fields make 6 bytes. The extra bytes are counted here and must match
        // the zeros appended after the division.
        PutBig(out, 6 + m_headerExtra, 4);
        PutBig(out, m_format, 2);
        PutBig(out, m_hasDeclared ? m_declared : uint32_t(m_tracks.size()), 2);
        PutBig(out, m_division, 2);
        out.insert(out.end(), m_headerExtra, 0);
        for (const TrackBuilder& track : m_tracks) {
            out.insert(out.end(), {'M', 'T', 'r', 'k'});
            PutBig(out, uint32_t(track.GetBytes().size()), 4);
            out.insert(out.end(), track.GetBytes().begin(), track.GetBytes().end());
        }
        return out;
    }

private:
    uint16_t m_format;
    uint16_t m_division;
    std::vector<TrackBuilder> m_tracks;
    uint16_t m_declared = 0;
    bool m_hasDeclared = false;
    uint32_t m_headerExtra = 0;
};

// The same file inside a RIFF MIDI ("RMID") wrapper: a 20-byte header.
inline Bytes WrapInRiff(const Bytes& smf) {
    Bytes out = {'R', 'I', 'F', 'F'};
    auto putLittle = [&out](uint32_t value) {
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(value >> (8 * i)));
    };
    // The outer size leaves out its own 8-byte start but counts RMID, data and the inner length,
    // 12 bytes in all: a 100-byte file gives 112. RIFF sizes are little-endian, unlike those in
    // the MIDI file inside.
    putLittle(uint32_t(smf.size() + 12));
    out.insert(out.end(), {'R', 'M', 'I', 'D', 'd', 'a', 't', 'a'});
    putLittle(uint32_t(smf.size()));
    out.insert(out.end(), smf.begin(), smf.end());
    return out;
}

}  // namespace midi_test
