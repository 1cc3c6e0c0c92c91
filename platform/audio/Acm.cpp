// The compression manager's stream calls over the conversions of
// AcmPcm.cpp and AcmDecoding.cpp. A stream keeps its state from one
// converted header to the next.
#include <algorithm>
#include <cstring>
#include <mutex>
#include <set>

#include "audio/AcmStreams.h"

namespace platform::audio {
namespace {

// What an HACMSTREAM points at. While started is true, the next header continues from the state
// the conversion kept; it is false before the first successful conversion and after one that
// carried the END flag.
struct Stream {
    std::unique_ptr<AcmConversion> conversion;
    bool started = false;
};

// Allocated and never deleted, as is the set below, so that a stream call made during process exit
// doesn't meet a destroyed object.
std::mutex& StreamsMutex() {
    static std::mutex* mutex = new std::mutex;
    return *mutex;
}

// The open streams, which is how a handle is checked. Hold StreamsMutex while using it.
std::set<Stream*>& Streams() {
    static auto* streams = new std::set<Stream*>;
    return *streams;
}

// Looks the handle up by its pointer value without dereferencing it, so a closed or made-up handle
// gives null. The lock ends with the return: a stream must not be closed while another call is
// still using it.
Stream* Find(HACMSTREAM handle) {
    std::lock_guard<std::mutex> lock(StreamsMutex());
    auto* stream = reinterpret_cast<Stream*>(handle);
    return Streams().count(stream) ? stream : nullptr;
}

std::unique_ptr<AcmConversion> MakeConversion(const WAVEFORMATEX& source, const WAVEFORMATEX& target) {
    if (auto pcm = MakePcmConversion(source, target)) return pcm;
    return MakeDecoding(source, target);
}

}  // namespace

// The result is zero-filled and at least a whole WAVEFORMATEX long, as FormatOf needs. For PCM
// cbSize is not trusted and no extra bytes are read, since PCM callers may leave that field unset.
std::vector<uint8_t> CopyFormat(const WAVEFORMATEX& format) {
    const size_t extra = format.wFormatTag == WAVE_FORMAT_PCM ? 0 : format.cbSize;
    std::vector<uint8_t> bytes(std::max(sizeof(WAVEFORMATEX), kWaveFormatExBytes + extra), 0);
    std::memcpy(bytes.data(), &format, kWaveFormatExBytes);
    std::memcpy(bytes.data() + kWaveFormatExBytes, WaveFormatExtra(&format), extra);
    // The header copy may have brought along a PCM cbSize that stands for no bytes in this block.
    if (extra == 0) reinterpret_cast<WAVEFORMATEX*>(bytes.data())->cbSize = 0;
    return bytes;
}

// The reference points into the vector, so it lasts only until that is resized or destroyed.
const WAVEFORMATEX& FormatOf(const std::vector<uint8_t>& bytes) {
    return *reinterpret_cast<const WAVEFORMATEX*>(bytes.data());
}

// The block alignment has to agree with the other fields: 16-bit stereo needs 2 * 16 / 8 = 4. The
// average byte rate is not looked at.
bool IsPlainPcm(const WAVEFORMATEX& format) {
    return format.wFormatTag == WAVE_FORMAT_PCM && (format.wBitsPerSample == 8 || format.wBitsPerSample == 16) &&
           (format.nChannels == 1 || format.nChannels == 2) &&
           format.nBlockAlign == format.nChannels * format.wBitsPerSample / 8 && format.nSamplesPerSec > 0;
}

}  // namespace platform::audio

using platform::audio::Find;
using platform::audio::Stream;

MMRESULT acmStreamOpen(HACMSTREAM* handle, HACMDRIVER /*driver*/, const WAVEFORMATEX* source,
                       const WAVEFORMATEX* destination, WAVEFILTER* filter, uintptr_t /*callback*/,
                       uintptr_t /*instance*/, DWORD flags) {
    if (!source || !destination || filter) return MMSYSERR_INVALPARAM;
    if (flags & ACM_STREAMOPENF_ASYNC) return MMSYSERR_NOTSUPPORTED;
    // Built even for a query, so that a query and a real opening give the same answer; the query
    // then drops it. Only a real opening needs a handle to write to.
    auto conversion = platform::audio::MakeConversion(*source, *destination);
    if (!conversion) return ACMERR_NOTPOSSIBLE;
    if (flags & ACM_STREAMOPENF_QUERY) return MMSYSERR_NOERROR;
    if (!handle) return MMSYSERR_INVALPARAM;
    auto* stream = new Stream{std::move(conversion)};
    std::lock_guard<std::mutex> lock(platform::audio::StreamsMutex());
    platform::audio::Streams().insert(stream);
    *handle = reinterpret_cast<HACMSTREAM>(stream);
    return MMSYSERR_NOERROR;
}

// The erase under the lock decides who deletes: a second close of the same handle finds nothing
// and gets MMSYSERR_INVALHANDLE.
MMRESULT acmStreamClose(HACMSTREAM handle, DWORD /*flags*/) {
    std::lock_guard<std::mutex> lock(platform::audio::StreamsMutex());
    auto* stream = reinterpret_cast<Stream*>(handle);
    if (!platform::audio::Streams().erase(stream)) return MMSYSERR_INVALHANDLE;
    delete stream;
    return MMSYSERR_NOERROR;
}

MMRESULT acmStreamSize(HACMSTREAM handle, DWORD input, DWORD* output, DWORD flags) {
    Stream* stream = Find(handle);
    if (!stream) return MMSYSERR_INVALHANDLE;
    if (!output) return MMSYSERR_INVALPARAM;
    // Only the step from source bytes to output bytes is offered, not the reverse.
    if ((flags & 0xF) != ACM_STREAMSIZEF_SOURCE) return MMSYSERR_NOTSUPPORTED;
    *output = stream->conversion->OutputSize(input);
    // A size of 0 for a non-empty input means that the conversion can't take it; for an empty
    // input it is a valid answer.
    return *output || input == 0 ? MMSYSERR_NOERROR : ACMERR_NOTPOSSIBLE;
}

// Preparing only checks the header and marks it. acmStreamConvert relies on the mark and doesn't
// test the buffer pointers again.
MMRESULT acmStreamPrepareHeader(HACMSTREAM handle, ACMSTREAMHEADER* header, DWORD /*flags*/) {
    if (!Find(handle)) return MMSYSERR_INVALHANDLE;
    if (!header || header->cbStruct < sizeof(ACMSTREAMHEADER) || !header->pbSrc || !header->pbDst)
        return MMSYSERR_INVALPARAM;
    header->fdwStatus |= ACMSTREAMHEADER_STATUSF_PREPARED;
    return MMSYSERR_NOERROR;
}

MMRESULT acmStreamUnprepareHeader(HACMSTREAM handle, ACMSTREAMHEADER* header, DWORD /*flags*/) {
    if (!Find(handle)) return MMSYSERR_INVALHANDLE;
    if (!header || !(header->fdwStatus & ACMSTREAMHEADER_STATUSF_PREPARED)) return ACMERR_UNPREPARED;
    header->fdwStatus &= ~ACMSTREAMHEADER_STATUSF_PREPARED;
    return MMSYSERR_NOERROR;
}

MMRESULT acmStreamConvert(HACMSTREAM handle, ACMSTREAMHEADER* header, DWORD flags) {
    Stream* stream = Find(handle);
    if (!stream) return MMSYSERR_INVALHANDLE;
    if (!header || !(header->fdwStatus & ACMSTREAMHEADER_STATUSF_PREPARED)) return ACMERR_UNPREPARED;
    DWORD size = stream->conversion->OutputSize(header->cbSrcLength);
    // The whole output must fit before anything is converted: if 1024 bytes are needed and 1000
    // given, the call fails and the stream's state is untouched.
    if (size > header->cbDstLength) return MMSYSERR_INVALPARAM;
    // The first header starts the stream even when the caller leaves out the START flag.
    bool start = !stream->started || (flags & ACM_STREAMCONVERTF_START);
    bool end = (flags & ACM_STREAMCONVERTF_END) != 0;
    if (!stream->conversion->Convert(header->pbSrc, header->cbSrcLength, header->pbDst, start, end))
        return ACMERR_NOTPOSSIBLE;
    // A stream that has been ended starts again with the next header.
    stream->started = !end;
    // The source is reported as fully used, so a caller has no remainder to carry over to the next
    // header.
    header->cbSrcLengthUsed = header->cbSrcLength;
    header->cbDstLengthUsed = size;
    header->fdwStatus |= ACMSTREAMHEADER_STATUSF_DONE;
    return MMSYSERR_NOERROR;
}
