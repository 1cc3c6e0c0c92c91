/*
 * Wraps one or two chained compression manager streams. The constructor only asks whether a
 * conversion exists; Open creates the streams, and m_openCount then tells OutputSize and Convert
 * whether to run one stage or two, with 0 making both fail. A caller opens the converter, asks
 * OutputSize for the length and passes a target of exactly that length to Convert.
 */
#include "sound/TQWaveConverter.h"

#include <algorithm>
#include <cstring>

TQWaveConverter::TQWaveConverter(const WAVEFORMATEX& source, const WAVEFORMATEX& target)
    : m_source(Copy(source)), m_target(Copy(target)) {
    // Returning here leaves m_intermediate empty, which is how Open recognises the single-stage
    // case.
    if (Query(As(m_source), As(m_target))) {
        m_usable = true;
        return;
    }
    WAVEFORMATEX middle{};
    middle.wFormatTag = WAVE_FORMAT_PCM;
    middle.nChannels = source.nChannels;
    middle.nSamplesPerSec = source.nSamplesPerSec;
    middle.wBitsPerSample = 16;
    // Two bytes per sample: stereo at 22050 gives blocks of 4 bytes and 88200 bytes per second.
    middle.nBlockAlign = WORD(middle.nChannels * 2);
    middle.nAvgBytesPerSec = middle.nSamplesPerSec * middle.nBlockAlign;
    m_intermediate = Copy(middle);
    m_usable = Query(As(m_source), As(m_intermediate)) && Query(As(m_intermediate), As(m_target));
}

TQWaveConverter::~TQWaveConverter() { Close(); }

// Keeps the extra bytes that follow a compressed format; for PCM cbSize is ignored. The buffer is
// at least sizeof(WAVEFORMATEX), so As can view it as that struct.
std::vector<uint8_t> TQWaveConverter::Copy(const WAVEFORMATEX& format) {
    const size_t extra = format.wFormatTag == WAVE_FORMAT_PCM ? 0 : format.cbSize;
    std::vector<uint8_t> bytes(std::max(sizeof(WAVEFORMATEX), kWaveFormatExBytes + extra), 0);
    std::memcpy(bytes.data(), &format, kWaveFormatExBytes);
    std::memcpy(bytes.data() + kWaveFormatExBytes, WaveFormatExtra(&format), extra);
    return bytes;
}

const WAVEFORMATEX* TQWaveConverter::As(const std::vector<uint8_t>& bytes) {
    return reinterpret_cast<const WAVEFORMATEX*>(bytes.data());
}

// The query flag tests the conversion without opening a stream. The non-realtime flag matches the
// one in Open, so both ask for the same thing.
bool TQWaveConverter::Query(const WAVEFORMATEX* from, const WAVEFORMATEX* to) {
    return acmStreamOpen(nullptr, nullptr, from, to, nullptr, 0, 0,
                         ACM_STREAMOPENF_QUERY | ACM_STREAMOPENF_NONREALTIME) == MMSYSERR_NOERROR;
}

bool TQWaveConverter::Open() {
    if (!m_usable) return false;
    // A repeated Open keeps the running streams and their state.
    if (m_openCount > 0) return true;
    const WAVEFORMATEX* first = m_intermediate.empty() ? As(m_target) : As(m_intermediate);
    if (acmStreamOpen(&m_streams[0], nullptr, As(m_source), first, nullptr, 0, 0, ACM_STREAMOPENF_NONREALTIME))
        return false;
    m_openCount = 1;
    if (m_intermediate.empty()) return true;
    if (acmStreamOpen(&m_streams[1], nullptr, As(m_intermediate), As(m_target), nullptr, 0, 0,
                      ACM_STREAMOPENF_NONREALTIME)) {
        // Also resets m_openCount, which would otherwise leave Convert writing the intermediate
        // format as if it were the target.
        Close();
        return false;
    }
    m_openCount = 2;
    return true;
}

void TQWaveConverter::Close() {
    for (HACMSTREAM& stream : m_streams) {
        if (stream) acmStreamClose(stream, 0);
        stream = nullptr;
    }
    m_openCount = 0;
}

uint32_t TQWaveConverter::OutputSize(uint32_t length) {
    DWORD size = 0;
    if (m_openCount == 0 || acmStreamSize(m_streams[0], length, &size, ACM_STREAMSIZEF_SOURCE)) return 0;
    // The first stage's output size is the second stage's input length.
    if (m_openCount == 2 && acmStreamSize(m_streams[1], size, &size, ACM_STREAMSIZEF_SOURCE)) return 0;
    return size;
}

bool TQWaveConverter::ConvertOnce(HACMSTREAM stream, const uint8_t* source, uint32_t length, uint8_t* target,
                                  uint32_t targetLength, bool last) {
    ACMSTREAMHEADER header{};
    header.cbStruct = sizeof header;
    header.pbSrc = const_cast<uint8_t*>(source);
    header.cbSrcLength = length;
    header.pbDst = target;
    header.cbDstLength = targetLength;
    if (acmStreamPrepareHeader(stream, &header, 0)) return false;
    bool ok = acmStreamConvert(stream, &header, ACM_STREAMCONVERTF_BLOCKALIGN | (last ? ACM_STREAMCONVERTF_END : 0)) == MMSYSERR_NOERROR;
    acmStreamUnprepareHeader(stream, &header, 0);
    // A short result counts as failure, because the target's remaining bytes were not written by
    // the conversion.
    return ok && header.cbDstLengthUsed == targetLength;
}

bool TQWaveConverter::Convert(const uint8_t* source, uint32_t length, uint8_t* target, uint32_t targetLength,
                              bool last) {
    if (m_openCount == 1) return ConvertOnce(m_streams[0], source, length, target, targetLength, last);
    if (m_openCount != 2) return false;
    DWORD middle = 0;
    if (acmStreamSize(m_streams[0], length, &middle, ACM_STREAMSIZEF_SOURCE)) return false;
    // The scratch buffer only grows, so the stages are given middle as the length, not its size.
    if (m_scratch.size() < middle) m_scratch.resize(middle);
    // Both stages receive last, so each one flushes what it holds at the end of the sound.
    return ConvertOnce(m_streams[0], source, length, m_scratch.data(), middle, last) &&
           ConvertOnce(m_streams[1], m_scratch.data(), middle, target, targetLength, last);
}
