// JPEG chunk decoding against the same library driven as djpeg drives it
// (one decompressor, default output, scanlines into a row buffer, no file
// written), measured in the same iteration on every sample JPEG that
// decodes, and against the djpeg program itself writing to /dev/null
// (which adds its start-up). ratio = ours / library loop: at most 1.1.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "GfxLib/TQMaskDIBBuffer.h"
#include "GfxLib/layered/TQJpegDecoder.h"

namespace {

using Clock = std::chrono::steady_clock;

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The library loop of djpeg, over memory: only files that decode cleanly
// are measured, so the default error manager never exits.
void LibraryLoop(const std::vector<uint8_t>& file, std::vector<uint8_t>& row) {
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, file.data(), (unsigned long)file.size());
    jpeg_read_header(&info, TRUE);
    jpeg_start_decompress(&info);
    row.resize(size_t(info.output_width) * size_t(info.output_components));
    while (info.output_scanline < info.output_height) {
        JSAMPROW rows = row.data();
        jpeg_read_scanlines(&info, &rows, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double DjpegSeconds(const std::string& path) {
    const std::string command = "djpeg -outfile /dev/null '" + path + "' 2>/dev/null";
    constexpr int kRuns = 10;
    const auto start = Clock::now();
    for (int i = 0; i < kRuns; ++i)
        if (std::system(command.c_str()) != 0) return 0;
    return Seconds(Clock::now() - start) / kRuns;
}

void DecodeFile(benchmark::State& state, const std::string& path) {
    const std::vector<uint8_t> file = ReadBytes(path);
    std::vector<uint8_t> row;
    Clock::duration ours{}, library{};
    int64_t pixels = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        TQMaskDIBBuffer target;
        const bool ok = TQDecodeJpeg(file.data(), file.size(), target);
        ours += Clock::now() - start;
        benchmark::DoNotOptimize(ok);
        start = Clock::now();
        LibraryLoop(file, row);
        library += Clock::now() - start;
        pixels += int64_t(target.GetWidth()) * std::abs(target.GetHeight());
    }
    state.counters["ours_Mpx_s"] = double(pixels) / Seconds(ours) / 1e6;
    state.counters["library_Mpx_s"] = double(pixels) / Seconds(library) / 1e6;
    state.counters["ratio"] = Seconds(ours) / Seconds(library);
    const double djpeg = DjpegSeconds(path);
    if (djpeg > 0) state.counters["djpeg_process_ms"] = djpeg * 1e3;
    state.counters["ours_ms"] = Seconds(ours) / double(state.iterations()) * 1e3;
}

// Every sample that decodes here (CMYK, 12-bit and damaged ones are
// refused, and have nothing to measure).
void RegisterSamples() {
    const std::string folder = ZEL_REALDATA_DIR "/jpeg";
    if (!std::filesystem::is_directory(folder)) return;
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file()) files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    for (const std::string& path : files) {
        const std::vector<uint8_t> file = ReadBytes(path);
        TQMaskDIBBuffer probe;
        if (!TQDecodeJpeg(file.data(), file.size(), probe)) continue;
        benchmark::RegisterBenchmark(("JpegDecode/" + std::filesystem::path(path).filename().string()).c_str(),
                                     [path](benchmark::State& state) { DecodeFile(state, path); })
            ->Unit(benchmark::kMillisecond);
    }
}

}  // namespace

int main(int argc, char** argv) {
    RegisterSamples();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
