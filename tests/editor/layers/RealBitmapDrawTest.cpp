// Real bitmap files of the sample corpus, packed as `zel pack` packs them,
// loaded by the resource manager and drawn 1:1 as the background, compared
// pixel for pixel with what Pillow (run by /usr/bin/python3) reads from
// the same files.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "LayerFixtures.h"
#include "RealData.h"
#include "ZELBackground.h"
#include "docwriter/BitmapFile.h"

namespace layer_test {
namespace {

constexpr int32_t kImageFolder = 9;

std::string RealData(const std::string& relative) { return testing_support::RealDataPath(relative); }

// Width, height and top-down RGB bytes of an image file, as Pillow reads it.
struct Reference {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
};

Reference ReadWithPillow(const std::string& path) {
    const std::string command =
        "/usr/bin/python3 -c 'import sys; from PIL import Image; im = Image.open(sys.argv[1]); "
        "sys.stdout.buffer.write(b\"%d %d \" % im.size + im.convert(\"RGB\").tobytes())' '" + path + "'";
    Reference reference;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return reference;
    std::vector<uint8_t> out;
    uint8_t buffer[65536];
    for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.insert(out.end(), buffer, buffer + got);
    if (pclose(pipe) != 0) return reference;
    std::istringstream sizes(std::string(out.begin(), out.end()));
    sizes >> reference.width >> reference.height;
    const auto pixelsAt = size_t(sizes.tellg()) + 1;
    if (!sizes || pixelsAt > out.size()) return Reference{};
    reference.rgb.assign(out.begin() + long(pixelsAt), out.end());
    return reference;
}

struct RealBitmap {
    const char* file;
    // What Pillow is given, when it cannot read the file itself.
    enum { kTheFile, kWithUsableColourCount, kSamePictureInAnInfoHeader } reference;
};

void PrintTo(const RealBitmap& bitmap, std::ostream* out) { *out << bitmap.file; }

// Pillow refuses a colour table of more than 256 entries. The copy it reads
// says 256 colours, keeping the table's start and the pixel offset, so it
// shows the first 256 entries and the pixels that follow all 300.
std::string UsableColourCountCopy(const std::string& path, const testing_support::TempDir& dir) {
    std::vector<uint8_t> file = testing_support::ReadBytes(path);
    constexpr size_t kColoursUsedField = 14 + 32;
    const uint32_t usable = 256;
    std::memcpy(file.data() + kColoursUsedField, &usable, sizeof usable);
    const std::string copy = dir.File("usable-colours.bmp");
    testing_support::WriteBytes(copy, file);
    return copy;
}

std::string ReferencePath(const RealBitmap& bitmap, const testing_support::TempDir& dir) {
    switch (bitmap.reference) {
    case RealBitmap::kWithUsableColourCount: return UsableColourCountCopy(RealData(bitmap.file), dir);
    // Pillow refuses the 16-byte OS/2 header; the bitmap suite draws the same
    // picture in every file, here with an info header.
    case RealBitmap::kSamePictureInAnInfoHeader: return RealData("bmp/pillow__pal8.bmp");
    default: return RealData(bitmap.file);
    }
}

class RealBitmapDraw : public LayerTest, public ::testing::WithParamInterface<RealBitmap> {
protected:
    void Show(const std::string& path) {
        docwriter::Container container;
        const std::vector<uint8_t> file = testing_support::ReadBytes(path);
        docwriter::AddResourceFolder(container, kImageFolder, BitmapResource(docwriter::PackedDibOfBitmap(file)));
        UseResources(container);
        background.fillKind = ZELBackground::kImage;
        background.image = InDocument(kImageFolder);
        background.imageMode = ZELBackground::kCentred;
        background.imageBackColour = kSentinel;
    }

    ZELBackground background;
};

TEST_P(RealBitmapDraw, ShowsWhatPillowReads) {
    ZEL_SKIP_WITHOUT_REALDATA();
    const Reference reference = ReadWithPillow(ReferencePath(GetParam(), dir));
    ASSERT_GT(reference.width, 0) << "Pillow (python3-pil, installed by make deps) could not read the reference";
    ASSERT_EQ(reference.rgb.size(), size_t(reference.width) * size_t(reference.height) * 3);

    Show(RealData(GetParam().file));
    Canvas canvas(32, reference.width, reference.height);
    background.Draw(canvas.Surface(), RECT{0, 0, reference.width, reference.height}, nullptr, 0);
    int wrong = 0;
    for (int y = 0; y < reference.height; ++y) {
        for (int x = 0; x < reference.width; ++x) {
            const uint8_t* rgb = &reference.rgb[(size_t(y) * size_t(reference.width) + size_t(x)) * 3];
            const uint32_t expected = canvas.Of(RGB(rgb[0], rgb[1], rgb[2]));
            if (canvas.At(x, y) == expected) continue;
            if (++wrong <= 5) ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << canvas.At(x, y)
                                            << ", Pillow reads " << expected;
        }
    }
    EXPECT_EQ(wrong, 0);
}

const RealBitmap kRealBitmaps[] = {
    {"bmp/gemdropx__win2.bmp", RealBitmap::kTheFile},            // core header
    {"bmp/libreoffice__BMP_RLE_V2.bmp", RealBitmap::kTheFile},   // core header
    {"bmp/pillow__pal8os2sp.bmp", RealBitmap::kTheFile},         // core header, 252 colours in the file
    {"bmp/pillow__pal8offs.bmp", RealBitmap::kTheFile},          // a gap before the pixels
    {"bmp/libreoffice__tdf73523.bmp", RealBitmap::kTheFile},     // pixels that start inside the masks
    {"bmp/pillow__pal8oversizepal.bmp", RealBitmap::kWithUsableColourCount},  // 300 colours at 8 bits
    {"bmp/pillow__pal8os2v2-16.bmp", RealBitmap::kSamePictureInAnInfoHeader},  // 16-byte OS/2 header
};

std::string CaseName(const ::testing::TestParamInfo<RealBitmap>& info) {
    std::string name = std::filesystem::path(info.param.file).stem().string();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Corpus, RealBitmapDraw, ::testing::ValuesIn(kRealBitmaps), CaseName);

// Every bitmap of the corpus, as `zel pack` packs it and the resource
// manager loads it, drawn as the background in every image mode at 32, 16
// and 8 bits, under the sanitizers: nothing may fault. How many files zel
// pack refuses, the loader refuses and the player draws is pinned, so that
// a change in those figures shows.
class RealBitmapCorpus : public LayerTest {
protected:
    struct Figures {
        int drawn = 0, refused = 0, notPacked = 0;
    };

    // Every file gets a folder of its own, from 100 on.
    std::vector<int32_t> AddEveryFile(docwriter::Container& container, Figures& figures) {
        std::vector<int32_t> folders;
        for (const char* folder : {"bmp", "bmp/malformed"}) {
            for (const auto& entry : std::filesystem::directory_iterator(RealData(folder))) {
                if (!entry.is_regular_file()) continue;
                try {
                    const std::vector<uint8_t> file = testing_support::ReadBytes(entry.path().string());
                    const auto number = int32_t(100 + folders.size());
                    docwriter::AddResourceFolder(container, uint32_t(number),
                                                 BitmapResource(docwriter::PackedDibOfBitmap(file)));
                    folders.push_back(number);
                } catch (const std::invalid_argument&) {
                    ++figures.notPacked;
                }
            }
        }
        return folders;
    }

    void DrawInEveryMode(int32_t folder) {
        background.fillKind = ZELBackground::kImage;
        background.image = InDocument(folder);
        background.imageBackColour = kBlue;
        for (int depth : {32, 16, 8}) {
            Canvas canvas(depth, 64, 48);
            for (int32_t mode : {ZELBackground::kStretched, ZELBackground::kCentred, ZELBackground::kTiled,
                                 ZELBackground::kFitted}) {
                background.imageMode = mode;
                background.Draw(canvas.Surface(), RECT{0, 0, 64, 48}, nullptr, 0);
            }
        }
    }

    ZELBackground background;
};

TEST_F(RealBitmapCorpus, EveryFileIsDrawnOrRefusedWithoutFault) {
    ZEL_SKIP_WITHOUT_REALDATA();
    docwriter::Container container;
    Figures figures;
    const std::vector<int32_t> folders = AddEveryFile(container, figures);
    UseResources(container);
    for (int32_t folder : folders) {
        SCOPED_TRACE(folder);
        const bool loads = app.manager.AddRef(InDocument(folder));
        if (loads) app.manager.Release(InDocument(folder));
        ++(loads ? figures.drawn : figures.refused);
        DrawInEveryMode(folder);
    }
    std::cout << "bitmaps: " << figures.drawn << " drawn, " << figures.refused << " refused by the loader, "
              << figures.notPacked << " refused by zel pack\n";
    // zel pack refuses the four whose header or colour table runs past the
    // file's end, or whose header has no known size; the loader the eight
    // whose sizes, depth or compression it cannot draw.
    EXPECT_EQ(figures.drawn, 61);
    EXPECT_EQ(figures.refused, 8);
    EXPECT_EQ(figures.notPacked, 4);
}

}  // namespace
}  // namespace layer_test
