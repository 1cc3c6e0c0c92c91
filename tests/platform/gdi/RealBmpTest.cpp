// The real BMP files of the sample corpus drawn with StretchDIBits into a
// 32-bit DIB section: nothing may fault, and a valid uncompressed file
// shows its own pixels.
#include <gtest/gtest.h>

#include "RealData.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "GdiTestSupport.h"

namespace {

std::vector<uint8_t> ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

uint32_t Le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }

TEST(RealBmpTest, EveryFileDrawsWithoutFaulting) {
    ZEL_SKIP_WITHOUT_REALDATA();
    std::filesystem::path dir = std::filesystem::path(testing_support::RealDataPath("bmp"));
    if (!std::filesystem::exists(dir)) GTEST_SKIP() << "no sample folder " << dir;
    int drawn = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        std::vector<uint8_t> file = ReadAll(entry.path());
        SCOPED_TRACE(entry.path().filename().string());
        // Files start with BITMAPFILEHEADER; packed DIBs (.dib) with the info header.
        size_t infoAt = file.size() >= 2 && file[0] == 'B' && file[1] == 'M' ? 14 : 0;
        if (file.size() < infoAt + 16) {
            std::cout << "skipped (too short): " << entry.path().filename() << "\n";
            continue;
        }
        size_t headerSize = Le32(&file[infoAt]);
        size_t bitsAt = infoAt ? Le32(&file[10]) : 0;
        if (headerSize < 12 || infoAt + headerSize > file.size() || (infoAt && bitsAt >= file.size())) {
            std::cout << "skipped (invalid header): " << entry.path().filename() << "\n";
            continue;
        }
        // Copy the header and pixels into allocations of their own exact size
        // so that any read past them is caught.
        std::vector<uint8_t> info(file.begin() + long(infoAt), infoAt ? file.begin() + long(bitsAt) : file.end());
        info.resize(std::max<size_t>(info.size(), 40 + 256 * 4 + 12));
        const auto* bmi = reinterpret_cast<const BITMAPINFO*>(info.data());
        if (!infoAt) continue;  // packed DIBs: the pixel offset needs the colour table size
        std::vector<uint8_t> bits(file.begin() + long(bitsAt), file.end());
        if (headerSize >= 40 && bmi->bmiHeader.biCompression <= BI_RLE4 && bmi->bmiHeader.biCompression != BI_RGB &&
            bmi->bmiHeader.biSizeImage > bits.size())
            const_cast<BITMAPINFO*>(bmi)->bmiHeader.biSizeImage = DWORD(bits.size());
        int width = headerSize == 12 ? int(file[infoAt + 4] | file[infoAt + 5] << 8) : int(bmi->bmiHeader.biWidth);
        int height = headerSize == 12 ? int(file[infoAt + 6] | file[infoAt + 7] << 8) : int(bmi->bmiHeader.biHeight);
        height = std::abs(height);
        if (width <= 0 || width > 4096 || height <= 0 || height > 4096) {
            std::cout << "skipped (size): " << entry.path().filename() << "\n";
            continue;
        }
        // Uncompressed rows must all be present, or the call would read past the file.
        int bpp = headerSize == 12 ? file[infoAt + 10] : bmi->bmiHeader.biBitCount;
        DWORD compression = headerSize == 12 ? BI_RGB : bmi->bmiHeader.biCompression;
        if ((compression == BI_RGB || compression == BI_BITFIELDS) &&
            size_t((width * int64_t(bpp) + 31) / 32 * 4) * size_t(height) > bits.size()) {
            std::cout << "skipped (short pixel data): " << entry.path().filename() << "\n";
            continue;
        }
        gdi_test::Canvas canvas(width, height);
        int rows = StretchDIBits(canvas.dc(), 0, 0, width, height, 0, 0, width, height, bits.data(), bmi,
                                 DIB_RGB_COLORS, SRCCOPY);
        if (rows == 0) {
            std::cout << "refused: " << entry.path().filename() << "\n";
            continue;
        }
        ++drawn;
        if (compression == BI_RGB && bpp == 24 && bmi->bmiHeader.biHeight > 0) {
            // The first stored pixel is the bottom-left one.
            COLORREF expected = RGB(bits[2], bits[1], bits[0]);
            EXPECT_EQ(GetPixel(canvas.dc(), 0, height - 1), expected);
        }
    }
    EXPECT_GT(drawn, 0);
}

}  // namespace
