// The wave-out stand-in on the headless output: what it refuses, that it
// reads a header's bytes when it plays them, the done reports, the system
// mixer's wave line, and the capture file.
#include <atomic>
#include <fstream>

#include "SoundFixtures.h"
#include "TestFiles.h"

namespace sound_test {
namespace {

// Shared by the tests that count done reports, each of which sets it to zero first. It is atomic
// so that the count holds whichever thread the callback runs on.
std::atomic<int> g_done{0};
void CountDone(HWAVEOUT, UINT message, uintptr_t, uintptr_t, uintptr_t) {
    // A wave-out callback is also told of the device opening and closing, which must not be
    // counted as finished buffers.
    if (message == WOM_DONE) ++g_done;
}

TEST_F(SoundTest, WaveOutRefusesWhatItCannotPlay) {
    const struct {
        const char* what;
        WAVEFORMATEX format;
        MMRESULT expected;
    } cases[] = {
        {"8-bit", Pcm(22050, 1, 8), WAVERR_BADFORMAT},
        {"three channels", Pcm(22050, 3), WAVERR_BADFORMAT},
        {"rate too low", Pcm(3999, 1), WAVERR_BADFORMAT},
        {"absurd rate", Pcm(2000000000, 2), WAVERR_BADFORMAT},
        {"16-bit stereo", Pcm(44100, 2), MMSYSERR_NOERROR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HWAVEOUT device = nullptr;
        EXPECT_EQ(waveOutOpen(&device, WAVE_MAPPER, &c.format, 0, 0, CALLBACK_NULL), c.expected);
        // The handle starts as null for each case, so only a case that was given a device closes
        // one.
        if (device) {
            EXPECT_EQ(waveOutClose(device), MMSYSERR_NOERROR);
        }
    }
}

TEST(WaveOutNoneTest, NoAudioMeansNoDevice) {
    // This test does without the fixture, so it puts its setting in place itself before the first
    // wave-out call.
    ScopedSettings settings{{"ZEL_AUDIO", "none"}};
    HWAVEOUT device = nullptr;
    WAVEFORMATEX format = Pcm(22050, 2);
    EXPECT_EQ(waveOutGetNumDevs(), 0u);
    EXPECT_EQ(waveOutOpen(&device, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL), MMSYSERR_NODRIVER);
}

// The bytes are taken when played: a change after waveOutWrite is heard.
TEST_F(SoundTest, WrittenBytesAreReadWhenPlayed) {
    g_done = 0;
    WAVEFORMATEX format = Pcm(8000, 1);
    HWAVEOUT device = nullptr;
    ASSERT_EQ(waveOutOpen(&device, WAVE_MAPPER, &format, uintptr_t(&CountDone), 0, CALLBACK_FUNCTION),
              MMSYSERR_NOERROR);
    // 400 mono samples at 8000 Hz last 50 ms and take 800 bytes, the length given in each header.
    std::vector<int16_t> first(400, 100), second(400, 200);  // 50 ms each
    // The flags have to be zero before a header is prepared, hence the empty braces.
    WAVEHDR headers[2]{};
    std::vector<int16_t>* data[2] = {&first, &second};
    for (int i = 0; i < 2; ++i) {
        headers[i].lpData = reinterpret_cast<LPSTR>(data[i]->data());
        headers[i].dwBufferLength = 800;
        ASSERT_EQ(waveOutPrepareHeader(device, &headers[i], sizeof(WAVEHDR)), MMSYSERR_NOERROR);
        ASSERT_EQ(waveOutWrite(device, &headers[i], sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    }
    Advance(40);
    // After 40 ms, 320 of the first buffer's 400 samples have played. The fill rewrites the vector
    // in place without reallocating, so the pointer in the queued header stays valid.
    std::fill(second.begin(), second.end(), int16_t(300));  // not played yet
    EXPECT_EQ(headers[0].dwFlags & WHDR_DONE, 0u);
    // The clock now stands at 120 ms, past the 100 ms of sound. That is 960 samples at 8000 Hz, of
    // which the last 160 come after the queue has ended.
    Advance(80);
    EXPECT_EQ(g_done.load(), 2);
    EXPECT_TRUE(headers[0].dwFlags & WHDR_DONE);
    EXPECT_EQ(waveOutUnprepareHeader(device, &headers[1], sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    const std::vector<int16_t>& heard = Captured();
    ASSERT_GE(heard.size(), 960u);
    EXPECT_EQ(heard[10], 100);
    EXPECT_EQ(heard[399], 100);
    // Sample 400 is the first of the second buffer: it follows the first buffer without a gap and
    // has the value written after waveOutWrite.
    EXPECT_EQ(heard[400], 300);
    EXPECT_EQ(heard[799], 300);
    EXPECT_EQ(heard[800], 0);  // the queue ran dry: silence
    EXPECT_EQ(waveOutClose(device), MMSYSERR_NOERROR);
}

TEST_F(SoundTest, ResetReportsEveryQueuedHeaderDone) {
    g_done = 0;
    WAVEFORMATEX format = Pcm(8000, 2);
    HWAVEOUT device = nullptr;
    ASSERT_EQ(waveOutOpen(&device, WAVE_MAPPER, &format, uintptr_t(&CountDone), 0, CALLBACK_FUNCTION),
              MMSYSERR_NOERROR);
    // All three headers point at the same samples, which works because playing only reads them.
    // 800 samples are 400 stereo frames, so 50 ms a header.
    std::vector<int16_t> samples(800, 5);
    WAVEHDR headers[3]{};
    for (WAVEHDR& h : headers) {
        h.lpData = reinterpret_cast<LPSTR>(samples.data());
        h.dwBufferLength = 1600;
        waveOutPrepareHeader(device, &h, sizeof(WAVEHDR));
        waveOutWrite(device, &h, sizeof(WAVEHDR));
    }
    // The clock has not moved, so all three headers are still queued and the close is refused. The
    // device stays open for the reset that follows.
    EXPECT_EQ(waveOutClose(device), WAVERR_STILLPLAYING);
    EXPECT_EQ(waveOutReset(device), MMSYSERR_NOERROR);
    // There is no Advance in between, so the reports must have been made by the time waveOutReset
    // returns.
    EXPECT_EQ(g_done.load(), 3);
    // Masking both flags checks two things at once: done is set and in-queue is cleared.
    for (const WAVEHDR& h : headers) EXPECT_EQ(h.dwFlags & (WHDR_DONE | WHDR_INQUEUE), WHDR_DONE);
    EXPECT_EQ(waveOutClose(device), MMSYSERR_NOERROR);
}

TEST_F(SoundTest, WaveLineVolumeScalesTheWaveMix) {
    // Different levels for left and right, so that a swap of the two sides would be noticed.
    platform::test::SetMixerLineVolume(MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT, 0x8000, 0x4000);
    WAVEFORMATEX format = Pcm(8000, 2);
    HWAVEOUT device = nullptr;
    ASSERT_EQ(waveOutOpen(&device, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    std::vector<int16_t> samples(80, 10000);
    WAVEHDR header{};
    header.lpData = reinterpret_cast<LPSTR>(samples.data());
    header.dwBufferLength = 160;
    waveOutPrepareHeader(device, &header, sizeof(WAVEHDR));
    waveOutWrite(device, &header, sizeof(WAVEHDR));
    Advance(20);
    // The capture is interleaved, so sample 0 is left and sample 1 right. In whole numbers 10000 *
    // 32768 / 65535 is 5000, and the right side below comes to 2500.
    EXPECT_EQ(Captured()[0], 10000 * 0x8000 / 0xFFFF);
    EXPECT_EQ(Captured()[1], 10000 * 0x4000 / 0xFFFF);
    waveOutReset(device);
    waveOutClose(device);
    // Both sides go back to full scale, so that a later test in the same process does not start
    // from these levels.
    platform::test::SetMixerLineVolume(MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT, 0xFFFF, 0xFFFF);
}

// Reads four bytes, lowest first, so `at` + 3 must lie inside the buffer: 11 2B 00 00 in hex gives
// 11025. Each byte is widened before its shift, since a high byte of 0x80 or more would not fit a
// signed int when shifted by 24.
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

// A show that plays nothing writes silence of its length; a refused rate
// writes it at 22050 Hz.
TEST(CaptureFileTest, SilentShowWritesSilenceOfItsLength) {
    const struct {
        uint32_t rate;
        uint16_t channels;
        uint32_t fileRate;
    } cases[] = {{11025, 1, 11025}, {900000, 2, 22050}};
    for (const auto& c : cases) {
        testing_support::TempDir dir;
        std::string path = dir.File("show.wav");
        {
            ScopedSettings settings{{"ZEL_CLOCK", "step:40"}, {"ZEL_WAV", path.c_str()}};
            platform::StartSoundOutput(c.rate, c.channels);
            Advance(1000, 40);
            // Shut down while the capture setting still holds and before the file is read, so that
            // what is read below is the finished file.
            platform::Shutdown();
        }
        std::ifstream in(path, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        // A 44-byte WAV header, then one second of 16-bit samples: 11025 * 1 * 2 = 22050 bytes in
        // the first case, 22050 * 2 * 2 = 88200 in the second.
        ASSERT_EQ(bytes.size(), 44u + c.fileRate * c.channels * 2);
        // In this header layout the sample rate is at byte 24, the channel count at byte 22 and
        // the size of the sample data at byte 40.
        EXPECT_EQ(Le32(bytes, 24), c.fileRate);
        EXPECT_EQ(bytes[22], c.channels);
        EXPECT_EQ(Le32(bytes, 40), c.fileRate * c.channels * 2);
        EXPECT_TRUE(std::all_of(bytes.begin() + 44, bytes.end(), [](uint8_t b) { return b == 0; }));
    }
}

}  // namespace
}  // namespace sound_test
