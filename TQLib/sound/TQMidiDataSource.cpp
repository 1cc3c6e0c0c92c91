/*
 * Holds its own copy of the file's bytes and, between Open and Close, lends out the part past any
 * wrapper; the pointer is good only while this object lives.
 */
#include "sound/TQMidiDataSource.h"

#include <cstring>

namespace {
// "RIFF", size, "RMID", "data", size: the standard MIDI file follows.
constexpr uint32_t kRiffMidiHeader = 20;
}  // namespace

TQMidiDataSource::TQMidiDataSource(const uint8_t* bytes, uint32_t size) {
    if (bytes && size) m_bytes.assign(bytes, bytes + size);
}

bool TQMidiDataSource::Open() {
    m_start = 0;
    if (m_bytes.size() > kRiffMidiHeader && std::memcmp(m_bytes.data(), "RIFF", 4) == 0 &&
        std::memcmp(m_bytes.data() + 8, "RMID", 4) == 0)
        m_start = kRiffMidiHeader;
    m_opened = true;
    return true;
}

void TQMidiDataSource::Close() {
    m_start = 0;
    m_opened = false;
}

const uint8_t* TQMidiDataSource::GetData(uint32_t& size) const {
    if (!m_opened || m_bytes.empty()) {
        size = 0;
        return nullptr;
    }
    // A wrapped file of 120 bytes yields 100; Open's strict size test keeps this above 0.
    size = uint32_t(m_bytes.size()) - m_start;
    return m_bytes.data() + m_start;
}
