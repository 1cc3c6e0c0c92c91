// The real BMP files of the sample corpus drawn with StretchDIBits into a
// 32-bit DIB section: nothing may fault, a valid uncompressed file shows its
// own pixels, and the numbers drawn, refused and skipped are reported.
#include <gtest/gtest.h>

#include "RealData.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <utility>

#include "GdiTestSupport.h"

namespace {

std::vector<uint8_t> ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

uint32_t Le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }

enum class Outcome { Drawn, Refused, Skipped };

// Draws one file, or says why it cannot be given to StretchDIBits without
// the call reading past the data (which the call cannot know the size of).
Outcome DrawFile(const std::filesystem::path& path) {
    std::vector<uint8_t> file = ReadAll(path);
    SCOPED_TRACE(path.filename().string());
    // Files start with BITMAPFILEHEADER; packed DIBs (.dib) with the info header.
    size_t infoAt = file.size() >= 2 && file[0] == 'B' && file[1] == 'M' ? 14 : 0;
    if (file.size() < infoAt + 16) {
        std::cout << "skipped (too short): " << path.filename() << "\n";
        return Outcome::Skipped;
    }
    size_t headerSize = Le32(&file[infoAt]);
    size_t bitsAt = infoAt ? Le32(&file[10]) : 0;
    const bool bitsOutside = infoAt && (bitsAt >= file.size() || bitsAt < infoAt);
    if (headerSize < 12 || infoAt + headerSize > file.size() || bitsOutside) {
        std::cout << "skipped (invalid header): " << path.filename() << "\n";
        return Outcome::Skipped;
    }
    if (!infoAt) {
        std::cout << "skipped (packed DIB, no pixel offset): " << path.filename() << "\n";
        return Outcome::Skipped;
    }
    // Copy the header and pixels into allocations of their own exact size
    // so that any read past them is caught.
    std::vector<uint8_t> info(file.begin() + long(infoAt), file.begin() + long(bitsAt));
    info.resize(std::max<size_t>(info.size(), 40 + 256 * 4 + 12));
    auto* bmi = reinterpret_cast<BITMAPINFO*>(info.data());
    std::vector<uint8_t> bits(file.begin() + long(bitsAt), file.end());
    if (headerSize >= 40 && bmi->bmiHeader.biCompression <= BI_RLE4 && bmi->bmiHeader.biCompression != BI_RGB &&
        bmi->bmiHeader.biSizeImage > bits.size())
        bmi->bmiHeader.biSizeImage = DWORD(bits.size());
    int width = headerSize == 12 ? int(file[infoAt + 4] | file[infoAt + 5] << 8) : int(bmi->bmiHeader.biWidth);
    int height = headerSize == 12 ? int(file[infoAt + 6] | file[infoAt + 7] << 8) : int(bmi->bmiHeader.biHeight);
    height = std::abs(height);
    if (width <= 0 || width > 4096 || height <= 0 || height > 4096) {
        std::cout << "skipped (size): " << path.filename() << "\n";
        return Outcome::Skipped;
    }
    // Uncompressed rows must all be present, or the call would read past the file.
    int bpp = headerSize == 12 ? file[infoAt + 10] : bmi->bmiHeader.biBitCount;
    DWORD compression = headerSize == 12 ? BI_RGB : bmi->bmiHeader.biCompression;
    if ((compression == BI_RGB || compression == BI_BITFIELDS) &&
        size_t((width * int64_t(bpp) + 31) / 32 * 4) * size_t(height) > bits.size()) {
        std::cout << "skipped (short pixel data): " << path.filename() << "\n";
        return Outcome::Skipped;
    }
    gdi_test::Canvas canvas(width, height);
    int rows = StretchDIBits(canvas.dc(), 0, 0, width, height, 0, 0, width, height, bits.data(), bmi, DIB_RGB_COLORS,
                             SRCCOPY);
    if (rows == 0) {
        std::cout << "refused: " << path.filename() << "\n";
        return Outcome::Refused;
    }
    if (compression == BI_RGB && bpp == 24 && bmi->bmiHeader.biHeight > 0) {
        // The first stored pixel is the bottom-left one.
        COLORREF expected = RGB(bits[2], bits[1], bits[0]);
        EXPECT_EQ(GetPixel(canvas.dc(), 0, height - 1), expected);
    }
    return Outcome::Drawn;
}

struct Figures {
    int drawn = 0;
    int refused = 0;
    int skipped = 0;
    bool operator==(const Figures&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Figures& f) {
    return out << "drawn " << f.drawn << ", refused " << f.refused << ", skipped " << f.skipped;
}

Figures DrawFolder(const std::filesystem::path& dir) {
    Figures figures;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        switch (DrawFile(entry.path())) {
        case Outcome::Drawn: ++figures.drawn; break;
        case Outcome::Refused: ++figures.refused; break;
        case Outcome::Skipped: ++figures.skipped; break;
        }
    }
    return figures;
}

// Every file of each folder is drawn, refused or skipped, and the counts are
// pinned: a mend that draws more of them, or a fault that refuses more,
// shows here, and the figures are updated with the change that meant it.
TEST(RealBmpTest, EveryFileDrawsWithoutFaulting) {
    ZEL_SKIP_WITHOUT_REALDATA();
    const std::pair<const char*, Figures> expected[] = {
        {"bmp", {52, 3, 3}},
        {"bmp/malformed", {7, 0, 8}},
    };
    for (const auto& [folder, figures] : expected) {
        const std::filesystem::path dir = std::filesystem::path(testing_support::RealDataPath(folder));
        if (!std::filesystem::is_directory(dir)) GTEST_SKIP() << "no sample folder " << dir;
        const Figures counted = DrawFolder(dir);
        std::cout << folder << ": " << counted << "\n";
        std::string key = folder;
        std::replace(key.begin(), key.end(), '/', '_');
        RecordProperty(key, testing::PrintToString(counted));
        EXPECT_EQ(counted, figures) << folder;
    }
}

}  // namespace
