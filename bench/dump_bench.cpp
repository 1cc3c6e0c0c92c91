// Writing one presented 800x600 frame to ZEL_DUMP, the headless backend's
// whole dump path (the PNG encoding and the file), against the same picture
// written with libpng's default settings in the same iteration. The frame
// looks like a played scene: a dithered radial gradient under a few
// patterned sprites.
#include <benchmark/benchmark.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWidth = 800;
constexpr int kHeight = 600;

// 0x00RRGGBB with each channel cut to 5 or 6 bits under an ordered dither,
// as a gradient drawn in a 16-bit mode looks.
uint32_t Dithered565(double r, double g, double b, int x, int y) {
    static const int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    double threshold = (kBayer[y & 3][x & 3] + 0.5) / 16;
    auto channel = [threshold](double v, int bits) {
        int levels = (1 << bits) - 1;
        int level = std::min(levels, int(v * levels + threshold));
        return uint32_t(level * 255 / levels);
    };
    return channel(r, 5) << 16 | channel(g, 6) << 8 | channel(b, 5);
}

std::vector<uint32_t> SceneFrame() {
    std::vector<uint32_t> frame(size_t(kWidth) * kHeight);
    double reach = std::hypot(kWidth / 2.0, kHeight / 2.0);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            double t = std::hypot(x - kWidth / 2.0, y - kHeight / 2.0) / reach;
            frame[size_t(y) * kWidth + x] = Dithered565(1 - 0.75 * t, 0.5 * (1 - t), 0.2 + 0.6 * t, x, y);
        }
    for (int sprite = 0; sprite < 12; ++sprite) {
        int left = 40 + sprite * 61, top = 60 + (sprite * 149) % 420;
        for (int y = top; y < top + 64; ++y)
            for (int x = left; x < left + 64; ++x)
                frame[size_t(y) * kWidth + x] = ((x - left) * 7 ^ (y - top) * 13) & 0x20 ? 0xF8FC00 : 0x0030F8;
    }
    return frame;
}

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::string MakeDumpFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zel-dump-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
}

uintmax_t EmptyFolder(const std::string& folder) {
    uintmax_t bytes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        bytes += entry.file_size();
        std::filesystem::remove(entry.path());
    }
    return bytes;
}

// The reference: the same picture through libpng's default settings, as
// dumps were written before they were tuned for speed.
void WriteWithPngDefaults(const std::string& path, const std::vector<uint8_t>& rgb) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = kWidth;
    image.height = kHeight;
    image.format = PNG_FORMAT_RGB;
    if (!png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr)) std::abort();
}

std::vector<uint8_t> AsRgbBytes(const std::vector<uint32_t>& frame) {
    std::vector<uint8_t> rgb;
    rgb.reserve(frame.size() * 3);
    for (uint32_t pixel : frame) rgb.insert(rgb.end(), {uint8_t(pixel >> 16), uint8_t(pixel >> 8), uint8_t(pixel)});
    return rgb;
}

void DumpFrame(benchmark::State& state) {
    std::string folder = MakeDumpFolder();
    setenv("ZEL_VIDEO", "headless", 1);
    setenv("ZEL_DUMP", folder.c_str(), 1);
    unsetenv("ZEL_DUMP_EVERY");
    platform::ReloadSettings();
    std::vector<uint32_t> frame = SceneFrame();
    std::vector<uint8_t> rgb = AsRgbBytes(frame);
    double ours = 0, theirs = 0;
    uintmax_t bytes = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        platform::Present(frame.data(), kWidth, kHeight, kWidth * 4);
        double ourFrame = SecondsSince(start);
        bytes += EmptyFolder(folder);
        start = Clock::now();
        WriteWithPngDefaults(folder + "/reference.png", rgb);
        theirs += SecondsSince(start);
        EmptyFolder(folder);
        ours += ourFrame;
        state.SetIterationTime(ourFrame);
    }
    std::filesystem::remove_all(folder);
    double pixels = double(state.iterations()) * kWidth * kHeight;
    state.counters["px/s"] = benchmark::Counter(pixels, benchmark::Counter::kIsRate);
    state.counters["file_bytes"] = double(bytes) / double(state.iterations());
    // Rates are divided by our time: scaled so that this column is the reference's own rate.
    state.counters["png_defaults_px/s"] = benchmark::Counter(pixels * ours / theirs, benchmark::Counter::kIsRate);
    state.counters["speed_vs_png_defaults"] = theirs / ours;
}
BENCHMARK(DumpFrame)->Unit(benchmark::kMicrosecond)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
