// Coded and wide wave formats to 16-bit PCM, with libsndfile reading each
// piece from memory: the piece gets a RIFF header made from the source's
// own format, so every block-aligned piece decodes on its own (GSM 6.10's
// decoder starts afresh at each piece).
#include <sndfile.h>

#include <algorithm>
#include <cstring>

#include "audio/AcmStreams.h"

namespace platform::audio {
namespace {

// Borrows the bytes: the vector must outlive the SNDFILE that reads through it. Seek and Read keep
// position between 0 and the vector's size.
struct Memory {
    const std::vector<uint8_t>* bytes;
    sf_count_t position = 0;
};

sf_count_t Length(void* user) { return sf_count_t(static_cast<Memory*>(user)->bytes->size()); }

// A target outside the file lands on its nearer end instead of failing, so Read never starts from
// a bad position.
sf_count_t Seek(sf_count_t offset, int whence, void* user) {
    auto* m = static_cast<Memory*>(user);
    sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? m->position : Length(user);
    m->position = std::clamp<sf_count_t>(base + offset, 0, Length(user));
    return m->position;
}

sf_count_t Read(void* target, sf_count_t count, void* user) {
    auto* m = static_cast<Memory*>(user);
    sf_count_t n = std::min(count, Length(user) - m->position);
    // At the end of the bytes this returns 0, which libsndfile takes as the end of the file.
    if (n <= 0) return 0;
    std::memcpy(target, m->bytes->data() + m->position, size_t(n));
    m->position += n;
    return n;
}

// The callback table has a slot for writing, but the sound is opened with SFM_READ and nothing is
// written.
sf_count_t Write(const void*, sf_count_t, void*) { return 0; }
sf_count_t Tell(void* user) { return static_cast<Memory*>(user)->position; }

// 16-bit sample words of the extra bytes.
WORD ExtraWord(const WAVEFORMATEX& f, size_t index) {
    // Word 0 needs 2 extra bytes, word 1 needs 4. A format too short for the word gives 0, which
    // FramesPerBlock takes as "not stated".
    if (f.cbSize < 2 * (index + 1)) return 0;
    const BYTE* extra = WaveFormatExtra(&f);
    return WORD(extra[2 * index] | extra[2 * index + 1] << 8);
}

WORD SubFormat(const WAVEFORMATEX& f) {
    // The extensible format's 22 extra bytes are two words of bit depth and channel mask (6
    // bytes), then the subformat GUID, whose first two bytes carry the plain format tag.
    if (f.wFormatTag != WAVE_FORMAT_EXTENSIBLE || f.cbSize < 22) return 0;
    return WORD(WaveFormatExtra(&f)[6] | WaveFormatExtra(&f)[7] << 8);
}

// Frames that one block of the format holds; 0 for what is not decoded here.
uint32_t FramesPerBlock(const WAVEFORMATEX& f) {
    const uint32_t channels = f.nChannels, align = f.nBlockAlign;
    switch (f.wFormatTag) {
    case WAVE_FORMAT_IMA_ADPCM:
        // The count stated in the extra bytes wins. Otherwise it follows from the block: 4 header
        // bytes per channel hold one sample, the rest 4 bits each. Mono with 256-byte blocks gives
        // 252 * 8 / 4 + 1 = 505.
        if (WORD n = ExtraWord(f, 0)) return n;
        return align > 4 * channels ? (align - 4 * channels) * 8 / (4 * channels) + 1 : 0;
    case WAVE_FORMAT_ADPCM:
        if (WORD n = ExtraWord(f, 0)) return n;
        // Here the header takes 7 bytes per channel and holds two samples, so a 256-byte mono
        // block gives 249 * 8 / 4 + 2 = 500.
        return align > 7 * channels ? (align - 7 * channels) * 8 / (4 * channels) + 2 : 0;
    case WAVE_FORMAT_GSM610: return align == 65 ? 320 : 0;
    case WAVE_FORMAT_MULAW:
    case WAVE_FORMAT_ALAW: return align == channels ? 1 : 0;
    case WAVE_FORMAT_IEEE_FLOAT: return (f.wBitsPerSample == 32 || f.wBitsPerSample == 64) ? 1 : 0;
    // Plain PCM of 8 or 16 bits gives 0 and is refused here; MakePcmConversion takes those.
    case WAVE_FORMAT_PCM: return (f.wBitsPerSample == 24 || f.wBitsPerSample == 32) ? 1 : 0;
    case WAVE_FORMAT_EXTENSIBLE: {
        WORD sub = SubFormat(f);
        if (sub == WAVE_FORMAT_PCM && f.wBitsPerSample >= 8 && f.wBitsPerSample <= 32) return 1;
        if (sub == WAVE_FORMAT_IEEE_FLOAT && (f.wBitsPerSample == 32 || f.wBitsPerSample == 64)) return 1;
        return 0;
    }
    default: return 0;
    }
}

void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

// Byte by byte: a ranged insert of a brace list trips a false overflow
// warning of the optimiser here.
void PutTag(std::vector<uint8_t>& out, const char* tag) {
    for (; *tag; ++tag) out.push_back(uint8_t(*tag));
}

// Keeps nothing between pieces but the source format, so Convert can ignore start and end.
class Decoding : public AcmConversion {
public:
    explicit Decoding(const WAVEFORMATEX& source) : format_(CopyFormat(source)), framesPerBlock_(FramesPerBlock(source)) {}

    DWORD OutputSize(DWORD input) const override {
        const WAVEFORMATEX& f = FormatOf(format_);
        // A partial block at the end counts for nothing: 200 bytes of mono GSM 6.10 are 3 blocks
        // of 65, so 3 * 320 * 2 = 1920 bytes. The product is 64-bit so that the limit check sees
        // it unwrapped.
        uint64_t bytes = uint64_t(input / f.nBlockAlign) * framesPerBlock_ * f.nChannels * 2;
        return bytes > 0x7FFFFFFF ? 0 : DWORD(bytes);
    }

    bool Convert(const BYTE* source, DWORD length, BYTE* target, bool /*start*/, bool /*end*/) override {
        const WAVEFORMATEX& f = FormatOf(format_);
        const DWORD size = OutputSize(length);
        // Zeroed first, so that a decode yielding fewer frames than promised ends in silence, and
        // a failed one leaves silence rather than stale bytes.
        std::memset(target, 0, size);
        if (size == 0) return true;
        std::vector<uint8_t> file = Wrap(source, length - length % f.nBlockAlign);
        Memory memory{&file};
        SF_VIRTUAL_IO io{Length, Seek, Read, Write, Tell};
        SF_INFO info{};
        SNDFILE* sound = sf_open_virtual(&io, SFM_READ, &info, &memory);
        if (!sound) return false;
        sf_count_t frames = size / (2 * f.nChannels);
        std::vector<short> samples(size_t(frames) * f.nChannels);
        // Float sources hold samples in -1 to 1. Without this scaling, reading them as shorts
        // would round nearly everything to 0.
        sf_command(sound, SFC_SET_SCALE_FLOAT_INT_READ, nullptr, SF_TRUE);
        // sf_readf_short writes as many channels as the file has, so another count than the buffer
        // was sized for must not be read. The -1 fails the call only after sf_close has run.
        sf_count_t got = info.channels == f.nChannels ? sf_readf_short(sound, samples.data(), frames) : -1;
        sf_close(sound);
        if (got < 0) return false;
        std::memcpy(target, samples.data(), size_t(got) * f.nChannels * 2);
        return true;
    }

private:
    // A RIFF file of the source's format holding just this piece.
    std::vector<uint8_t> Wrap(const BYTE* data, DWORD length) const {
        const WAVEFORMATEX& f = FormatOf(format_);
        const uint32_t fmtSize = uint32_t(kWaveFormatExBytes + f.cbSize);
        std::vector<uint8_t> file;
        file.reserve(28 + fmtSize + length + 12);
        PutTag(file, "RIFF");
        // The size of all that follows this field: "WAVE", the fmt header and body, the fact
        // chunk, the data header and the data. With a 20-byte fmt body and 130 data bytes it is
        // 182, in a file of 190.
        PutLe(file, 4 + 8 + fmtSize + 12 + 8 + length, 4);
        PutTag(file, "WAVEfmt ");
        PutLe(file, fmtSize, 4);
        file.insert(file.end(), format_.begin(), format_.begin() + fmtSize);
        // Coded formats carry their length in frames; libsndfile wants it.
        PutTag(file, "fact");
        PutLe(file, 4, 4);
        // For those 130 bytes of GSM 6.10 this is 2 * 320 = 640 frames.
        PutLe(file, length / f.nBlockAlign * framesPerBlock_, 4);
        PutTag(file, "data");
        PutLe(file, length, 4);
        file.insert(file.end(), data, data + length);
        return file;
    }

    // The format with its extra bytes, which Wrap writes out whole as the fmt chunk.
    std::vector<uint8_t> format_;
    uint32_t framesPerBlock_;
};

// Rate and channel count must match, since Convert changes only the coding.
bool DecodesTo(const WAVEFORMATEX& source, const WAVEFORMATEX& target) {
    return target.wFormatTag == WAVE_FORMAT_PCM && target.wBitsPerSample == 16 &&
           target.nChannels == source.nChannels && target.nSamplesPerSec == source.nSamplesPerSec &&
           target.nBlockAlign == target.nChannels * 2u;
}

}  // namespace

std::unique_ptr<AcmConversion> MakeDecoding(const WAVEFORMATEX& source, const WAVEFORMATEX& target) {
    // OutputSize and Convert divide by the block size, so zero is refused before a Decoding
    // exists.
    if (source.nChannels < 1 || source.nChannels > 2 || source.nBlockAlign == 0 || source.nSamplesPerSec == 0)
        return nullptr;
    if (FramesPerBlock(source) == 0 || !DecodesTo(source, target)) return nullptr;
    return std::make_unique<Decoding>(source);
}

}  // namespace platform::audio
