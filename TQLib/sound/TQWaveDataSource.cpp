#include "sound/TQWaveDataSource.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kBufferCount = 8;
// Rates outside this range are not sound anyone plays; they only make the
// buffer arithmetic overflow.
constexpr uint32_t kMinRate = 1000;
constexpr uint32_t kMaxRate = 384000;

uint32_t Le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
bool Tag(const uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

}  // namespace

TQWaveDataSource::TQWaveDataSource(const uint8_t* bytes, uint32_t size) : m_bytes(bytes), m_size(bytes ? size : 0) {}

TQWaveDataSource::~TQWaveDataSource() { Close(); }

bool TQWaveDataSource::Open() {
    Close();
    m_opened = ParseChunks();
    if (!m_opened) Close();
    return m_opened;
}

void TQWaveDataSource::Close() {
    m_opened = false;
    m_format.clear();
    m_dataSize = 0;
    m_dataOffset = 0;
}

// The chunk walk stays inside the bytes whatever the sizes say, and a data
// chunk claiming more than the bytes hold is cut to what they hold: real
// files often carry a wrong RIFF or data size.
bool TQWaveDataSource::ParseChunks() {
    if (m_size < 12 || !Tag(m_bytes, "RIFF") || !Tag(m_bytes + 8, "WAVE")) return false;
    if (Le32(m_bytes + 4) > m_size) return false;
    bool haveData = false;
    uint64_t at = 12;
    while (at + 8 <= m_size) {
        const uint8_t* chunk = m_bytes + at;
        const uint64_t bodyAt = at + 8;
        const uint64_t declared = Le32(chunk + 4);
        const uint32_t body = uint32_t(std::min<uint64_t>(declared, m_size - bodyAt));
        if (Tag(chunk, "fmt ") && m_format.empty()) {
            if (!TakeFormat(m_bytes + bodyAt, body)) return false;
        } else if (Tag(chunk, "data") && !m_format.empty()) {
            m_dataOffset = uint32_t(bodyAt);
            m_dataSize = body;
            haveData = true;
            break;
        }
        at = bodyAt + declared;
    }
    return haveData;
}

bool TQWaveDataSource::TakeFormat(const uint8_t* body, uint32_t size) {
    if (size < kPcmWaveFormatBytes) return false;
    WAVEFORMATEX f{};
    std::memcpy(&f, body, kPcmWaveFormatBytes);
    uint32_t extra = 0;
    if (f.wFormatTag != WAVE_FORMAT_PCM) {
        if (size < kWaveFormatExBytes) return false;
        std::memcpy(&f.cbSize, body + kPcmWaveFormatBytes, 2);
        if (kWaveFormatExBytes + f.cbSize > size) return false;
        extra = f.cbSize;
    } else {
        f.cbSize = 0;
    }
    if (f.nChannels < 1 || f.nChannels > 2 || f.nBlockAlign == 0 || f.nAvgBytesPerSec == 0 ||
        f.nSamplesPerSec < kMinRate || f.nSamplesPerSec > kMaxRate)
        return false;
    m_format.assign(std::max(sizeof(WAVEFORMATEX), kWaveFormatExBytes + extra), 0);
    std::memcpy(m_format.data(), &f, kWaveFormatExBytes);
    std::memcpy(m_format.data() + kWaveFormatExBytes, body + kWaveFormatExBytes, extra);
    return true;
}

void TQWaveDataSource::GetBufferLayout(uint32_t& count, uint32_t& size) const {
    const WAVEFORMATEX* f = GetFormat();
    count = kBufferCount;
    size = f ? f->nAvgBytesPerSec : 0;
}

const WAVEFORMATEX* TQWaveDataSource::GetFormat() const {
    return m_format.empty() ? nullptr : reinterpret_cast<const WAVEFORMATEX*>(m_format.data());
}

// data size x 1000 / bytes per second, rounded half up; in 64 bits, since
// a long sound's product does not fit 32.
int32_t TQWaveDataSource::GetDuration() const {
    const WAVEFORMATEX* f = GetFormat();
    if (!f || f->nAvgBytesPerSec == 0) return -1;
    uint64_t ms = (uint64_t(m_dataSize) * 1000 + f->nAvgBytesPerSec / 2) / f->nAvgBytesPerSec;
    return ms > 0x7FFFFFFF ? -1 : int32_t(ms);
}

int32_t TQWaveDataSource::GetData(uint32_t position, const uint8_t*& data, uint32_t& length) {
    if (!m_opened || position >= m_dataSize) {
        data = nullptr;
        length = 0;
        return 1;
    }
    data = m_bytes + m_dataOffset + position;
    length = std::min(length, m_dataSize - position);
    return 1;
}
