// Parsing wave files in memory, and the RIFF MIDI unwrapping.
#include <cstring>

#include "SoundFixtures.h"
#include "sound/TQMidiDataSource.h"
#include "sound/TQWaveDataSource.h"

namespace sound_test {
namespace {

// Overwrites four bytes in place, least significant first. The vector must already reach at + 3,
// since nothing is appended.
void SetLe32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = uint8_t(value >> (8 * i));
}

// The declared size goes into the header unchecked against the body, so a caller can announce more
// bytes than follow. No pad byte is added after an odd body.
std::vector<uint8_t> Chunk(const char* tag, const std::vector<uint8_t>& body, uint32_t declared) {
    std::vector<uint8_t> out(tag, tag + 4);
    PutLe(out, declared, 4);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

TEST(WaveSourceTest, OpensOnlyWhatHoldsAUsableFormatAndData) {
    const std::vector<uint8_t> good = LevelWave(22050, 1, 10, 7);
    std::vector<uint8_t> riffTooBig = good, noData = good, tinyFmt = good, zeroAlign = good, extraTooBig;
    // The RIFF size normally leaves out the first 8 bytes, so this value claims 9 bytes more than
    // the file holds.
    SetLe32(riffTooBig, 4, uint32_t(good.size()) + 1);
    // Offset 36 is the tag of the data chunk: 12 bytes of RIFF header, 8 of fmt chunk header and
    // 16 of format come before it.
    std::memcpy(noData.data() + 36, "junk", 4);
    SetLe32(tinyFmt, 16, 14);
    zeroAlign[32] = zeroAlign[33] = 0;
    WAVEFORMATEX coded = Pcm(22050, 1, 4);
    coded.wFormatTag = WAVE_FORMAT_IMA_ADPCM;
    extraTooBig = WaveFile(coded, std::vector<uint8_t>(256), {0xF9, 0x01});
    extraTooBig[36] = 0x40;  // cbSize 64, past the chunk
    // The cases hold references to the vectors above, which therefore have to stay unchanged while
    // the loop runs.
    const struct {
        const char* what;
        const std::vector<uint8_t>& bytes;
        bool opens;
    } cases[] = {
        {"good", good, true},           {"RIFF size past the data", riffTooBig, false},
        {"no data chunk", noData, false}, {"fmt under 16 bytes", tinyFmt, false},
        {"block alignment 0", zeroAlign, false}, {"extra bytes past the chunk", extraTooBig, false},
    };
    for (const auto& c : cases) {
        TQWaveDataSource source(c.bytes.data(), uint32_t(c.bytes.size()));
        EXPECT_EQ(source.Open(), c.opens) << c.what;
        // A refused open must also leave no format behind, so GetFormat() has to agree with
        // Open().
        EXPECT_EQ(source.GetFormat() != nullptr, c.opens) << c.what;
    }
}

TEST(WaveSourceTest, PcmWithExtraBytesGetsNoExtraSize) {
    std::vector<uint8_t> bytes = WaveFile(Pcm(8000, 2), Level(8000, 2, 100, 1), {0x33, 0x44});
    TQWaveDataSource source(bytes.data(), uint32_t(bytes.size()));
    ASSERT_TRUE(source.Open());
    EXPECT_EQ(source.GetFormat()->cbSize, 0);
    EXPECT_EQ(source.GetDataSize(), 3200u);
    // 3200 bytes at 8000 frames a second of 4 bytes each last 100 ms.
    EXPECT_EQ(source.GetDuration(), 100);
    uint32_t count = 0, size = 0;
    source.GetBufferLayout(count, size);
    EXPECT_EQ(count, 8u);
    EXPECT_EQ(size, 32000u);
}

// Chunk sizes cannot lead the walk out of the bytes: a data size beyond
// them is cut to what is there, and a huge chunk before the data ends the
// walk instead of wrapping round.
TEST(WaveSourceTest, ChunkSizesAreBoundedByTheBytes) {
    std::vector<uint8_t> fmt = WaveFile(Pcm(8000, 1), {});
    fmt.resize(36);  // RIFF header and fmt chunk
    std::vector<uint8_t> overlong = fmt, wrapping = fmt;
    auto data = Chunk("data", std::vector<uint8_t>(100, 9), 0x7FFFFFF0);
    overlong.insert(overlong.end(), data.begin(), data.end());
    // With its 8-byte header this size adds up to 2^32, so a 32-bit offset would come back to the
    // same chunk and the walk would not end.
    auto huge = Chunk("LIST", std::vector<uint8_t>(8), 0xFFFFFFF8);
    wrapping.insert(wrapping.end(), huge.begin(), huge.end());
    auto data2 = Chunk("data", std::vector<uint8_t>(10, 1), 10);
    wrapping.insert(wrapping.end(), data2.begin(), data2.end());
    // The RIFF size is made to match the bytes, so that only the inner chunk sizes are wrong.
    for (auto* bytes : {&overlong, &wrapping}) SetLe32(*bytes, 4, uint32_t(bytes->size() - 8));

    TQWaveDataSource cut(overlong.data(), uint32_t(overlong.size()));
    ASSERT_TRUE(cut.Open());
    EXPECT_EQ(cut.GetDataSize(), 100u);
    const uint8_t* p = nullptr;
    uint32_t length = 1000;
    cut.GetData(90, p, length);
    EXPECT_EQ(length, 10u);
    TQWaveDataSource walk(wrapping.data(), uint32_t(wrapping.size()));
    EXPECT_FALSE(walk.Open());
}

TEST(MidiSourceTest, RiffMidiIsUnwrapped) {
    std::vector<uint8_t> smf = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96};
    std::vector<uint8_t> rmid = {'R', 'I', 'F', 'F'};
    // 12 bytes are the RMID tag, the data tag and the data size; with the 14 bytes of MIDI the
    // RIFF size is 26.
    PutLe(rmid, uint32_t(12 + smf.size()), 4);
    rmid.insert(rmid.end(), {'R', 'M', 'I', 'D', 'd', 'a', 't', 'a'});
    PutLe(rmid, uint32_t(smf.size()), 4);
    rmid.insert(rmid.end(), smf.begin(), smf.end());
    for (const auto* bytes : {&smf, &rmid}) {
        TQMidiDataSource source(bytes->data(), uint32_t(bytes->size()));
        ASSERT_TRUE(source.Open());
        uint32_t size = 0;
        const uint8_t* data = source.GetData(size);
        // The size has to be right before the next line builds a vector from that many bytes.
        ASSERT_EQ(size, smf.size());
        EXPECT_EQ(std::vector<uint8_t>(data, data + size), smf);
    }
}

}  // namespace
}  // namespace sound_test
