// Every real wave sample loads and converts to a mix format with its
// length kept, or is refused cleanly; the coded ones decode close to what
// sox makes of them.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "RealData.h"
#include "SoundFixtures.h"
#include "TestFiles.h"
#include "sound/TQWaveConverter.h"
#include "sound/TQWaveDataSource.h"

namespace sound_test {
namespace {

namespace fs = std::filesystem;

// The stream iterators copy the bytes unformatted. A file that cannot be opened gives an empty
// vector, not an error, so callers see it as a zero-length file.
std::vector<uint8_t> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {});
}

// Paths are matched on the extension in any letter case, in subfolders too. The directory iterator
// throws when the wav folder is missing, so the tests run their skip check before calling this.
std::vector<fs::path> RealWavs() {
    std::vector<fs::path> paths;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(ZEL_REALDATA_DIR) / "wav")) {
        std::string ext = entry.path().extension().string();
        for (char& c : ext) c = char(std::tolower(c));
        if (entry.is_regular_file() && ext == ".wav") paths.push_back(entry.path());
    }
    // Directory order is unspecified; sorting makes each run visit the files in the same order.
    std::sort(paths.begin(), paths.end());
    return paths;
}

// Converts the whole sound in block-aligned pieces of about a second, as a
// channel hands them over. Empty when it does not convert.
std::vector<int16_t> Convert(TQWaveDataSource& source, const WAVEFORMATEX& target) {
    const WAVEFORMATEX& format = *source.GetFormat();
    TQWaveConverter converter(format, target);
    if (!converter.IsUsable() || !converter.Open()) return {};
    // The byte rate is rounded down to whole blocks: 11100 bytes a second with 256-byte blocks
    // gives 11008. The lower bound of one block matters when a block is larger than the rate,
    // since a piece of 0 would keep the loop from ever advancing.
    uint32_t piece = std::max<uint32_t>(format.nAvgBytesPerSec - format.nAvgBytesPerSec % format.nBlockAlign,
                                        format.nBlockAlign);
    // A part block at the end is left out. Data shorter than one block makes this 0, and the
    // result is then empty without any failure.
    uint32_t end = source.GetDataSize() - source.GetDataSize() % format.nBlockAlign;
    std::vector<int16_t> out;
    for (uint32_t at = 0; at < end; at += piece) {
        const uint8_t* data = nullptr;
        uint32_t length = std::min(piece, end - at);
        source.GetData(at, data, length);
        std::vector<int16_t> converted(converter.OutputSize(length) / 2);
        // One failed piece discards what was converted before it, so a partial result cannot pass
        // for a whole one.
        if (converted.empty() || !converter.Convert(data, length, reinterpret_cast<uint8_t*>(converted.data()),
                                                    uint32_t(converted.size() * 2)))
            return {};
        out.insert(out.end(), converted.begin(), converted.end());
    }
    return out;
}

TEST(RealWavTest, EveryFileConvertsToTheMixFormatOrIsRefused) {
    ZEL_SKIP_WITHOUT_REALDATA();
    int converted = 0, refused = 0;
    const WAVEFORMATEX target = Pcm(22050, 2);
    for (const fs::path& path : RealWavs()) {
        SCOPED_TRACE(path.filename().string());
        std::vector<uint8_t> bytes = ReadFile(path);
        TQWaveDataSource source(bytes.data(), uint32_t(bytes.size()));
        if (!source.Open()) {
            ++refused;
            continue;
        }
        std::vector<int16_t> out = Convert(source, target);
        // Empty output counts as a refusal only if there was a whole block to convert. A shorter
        // file goes on as converted, with 0 ms expected and 0 ms got.
        if (out.empty() && source.GetDataSize() >= source.GetFormat()->nBlockAlign) {
            ++refused;
            continue;
        }
        ++converted;
        double expectedMs = double(source.GetDataSize() - source.GetDataSize() % source.GetFormat()->nBlockAlign) *
                            1000.0 / source.GetFormat()->nAvgBytesPerSec;
        // The output is interleaved stereo, so two samples make one frame: 44100 samples are 1000
        // ms.
        double gotMs = double(out.size() / 2) * 1000.0 / 22050.0;
        // The fixed 2 ms gives very short sounds some room; a sound of 1000 ms may be off by 32
        // ms.
        EXPECT_NEAR(gotMs, expectedMs, 2.0 + expectedMs * 0.03);
    }
    // Without this floor the test would pass on an empty folder.
    EXPECT_GE(converted, 40);
    EXPECT_LE(refused, 10);
}

bool HaveSox() { return std::system("sox --version > /dev/null 2>&1") == 0; }

// sox's own decode of the file as 16-bit samples.
std::vector<int16_t> SoxDecode(const fs::path& path, const testing_support::TempDir& dir) {
    std::string raw = dir.File("ref.raw");
    // No rate or channel count is given, so sox keeps the file's own; little-endian output lets
    // the bytes be copied straight into samples on a little-endian host.
    std::string command = "sox -q '" + path.string() + "' -t raw -e signed -b 16 -L '" + raw + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0) return {};
    std::vector<uint8_t> bytes = ReadFile(raw);
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

// The count must not exceed the vector's size; a count of 0 gives 0.
double Rms(const std::vector<int16_t>& s, size_t count) {
    double sum = 0;
    for (size_t i = 0; i < count; ++i) sum += double(s[i]) * s[i];
    return count ? std::sqrt(sum / double(count)) : 0;
}

TEST(RealWavTest, CodedFilesDecodeLikeSox) {
    ZEL_SKIP_WITHOUT_REALDATA();
    if (!HaveSox()) GTEST_SKIP() << "no sox";
    testing_support::TempDir dir;
    int compared = 0;
    for (const fs::path& path : RealWavs()) {
        std::vector<uint8_t> bytes = ReadFile(path);
        TQWaveDataSource source(bytes.data(), uint32_t(bytes.size()));
        if (!source.Open()) continue;
        const WAVEFORMATEX& f = *source.GetFormat();
        const WORD tag = f.wFormatTag;
        if (tag != WAVE_FORMAT_ADPCM && tag != WAVE_FORMAT_IMA_ADPCM && tag != WAVE_FORMAT_MULAW &&
            tag != WAVE_FORMAT_ALAW && tag != WAVE_FORMAT_GSM610)
            continue;
        SCOPED_TRACE(path.filename().string());
        // Keeping the file's own rate and channels avoids resampling, so samples can be compared
        // index by index.
        std::vector<int16_t> ours = Convert(source, Pcm(f.nSamplesPerSec, f.nChannels));
        std::vector<int16_t> reference = SoxDecode(path, dir);
        ASSERT_FALSE(ours.empty());
        ASSERT_FALSE(reference.empty());
        ++compared;
        // Within a block of each other (a file may end in a part block).
        size_t block = size_t(f.nBlockAlign) * 4 * f.nChannels;
        // The slack is counted in samples: mono with 256-byte blocks allows 1024.
        EXPECT_NEAR(double(ours.size()), double(reference.size()), double(block));
        size_t common = std::min(ours.size(), reference.size());
        if (tag == WAVE_FORMAT_GSM610) {  // restarted at each piece: compared by energy
            // A reference level of 1000 allows a difference of 120; the constant 20 keeps
            // near-silent files from failing on tiny differences.
            EXPECT_NEAR(Rms(ours, common), Rms(reference, common), 0.1 * Rms(reference, common) + 20);
            continue;
        }
        double error = 0;
        for (size_t i = 0; i < common; ++i) error += std::abs(double(ours[i]) - reference[i]);
        // The limit is on the mean difference, so single samples may stray further.
        EXPECT_LT(error / double(common), 16.0);
    }
    EXPECT_GE(compared, 8);
}

}  // namespace
}  // namespace sound_test
