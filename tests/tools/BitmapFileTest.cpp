// Bitmap files turned into the packed DIBs that bitmap resources hold.
#include "docwriter/BitmapFile.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "TestBytes.h"

namespace {

using testbytes::Hex;

// "BM", a file size the packer ignores, the reserved words and the pixel
// offset, then `rest`.
std::vector<std::uint8_t> BitmapFile(std::uint32_t pixelOffset, const std::string& rest) {
    std::vector<std::uint8_t> file = Hex("424d 00000000 0000 0000");
    for (int i = 0; i < 4; ++i) file.push_back(std::uint8_t(pixelOffset >> (8 * i)));
    const std::vector<std::uint8_t> more = Hex(rest);
    file.insert(file.end(), more.begin(), more.end());
    return file;
}

// 40-byte headers of 1 x 1 pixel: 8 bits with two colours, 32 bits with
// bit fields, 8-bit RLE of 4 bytes, 24 bits.
const char* const kTwoColours = "28000000 01000000 01000000 0100 0800 00000000 00000000 00000000 00000000 02000000 00000000";
const char* const kFields = "28000000 01000000 01000000 0100 2000 03000000 00000000 00000000 00000000 00000000 00000000";
const char* const kRle = "28000000 01000000 01000000 0100 0800 01000000 04000000 00000000 00000000 01000000 00000000";
const char* const kTrueColour = "28000000 01000000 01000000 0100 1800 00000000 00000000 00000000 00000000 00000000 00000000";
// Core header, 2 x 1 at 1 bit: a table of two 3-byte entries.
const char* const kCore = "0c000000 0200 0100 0100 0100";
// Short OS/2 header, 1 x 1 at 24 bits: no table.
const char* const kShortOs2 = "10000000 01000000 01000000 0100 1800";

struct Packing {
    const char* name;
    std::vector<std::uint8_t> file;
    std::string dib;
};

TEST(BitmapFile, PixelsMoveToJustAfterTheTable) {
    const std::string twoColours = kTwoColours, fields = kFields, rle = kRle, core = kCore, os2 = kShortOs2;
    const std::string trueColour = kTrueColour;
    const Packing cases[] = {
        {"no gap", BitmapFile(14 + 48, twoColours + "11223300 44556600 07000000"),
         twoColours + "11223300 44556600 07000000"},
        {"a gap before the pixels", BitmapFile(14 + 48 + 3, twoColours + "11223300 44556600 aabbcc 07000000"),
         twoColours + "11223300 44556600 07000000"},
        // The pixels start on the masks: both are copied from there.
        {"pixels inside the masks", BitmapFile(14 + 40, fields + "0000ff00 00ff0000 ff000000 00008000"),
         fields + "0000ff00 00ff0000 ff000000 0000ff00"},
        // Bytes after the pixels (a colour profile, say) are not pixels.
        {"data after the pixels", BitmapFile(14 + 40, trueColour + "010203 00 99999999"), trueColour + "01020300"},
        {"compressed: biSizeImage bytes", BitmapFile(14 + 44, rle + "ffffff00 01070001 0000"),
         rle + "ffffff00 01070001"},
        // The core header's table is always full: a file that holds fewer
        // entries lends the next bytes, as a reader of the file takes them.
        {"core header", BitmapFile(14 + 12 + 6, core + "0000ff 00ff00 80000000"), core + "0000ff 00ff00 80000000"},
        {"core header, a short table", BitmapFile(14 + 12 + 3, core + "0000ff 80000000"),
         core + "0000ff 800000 80000000"},
        {"short OS/2 header", BitmapFile(14 + 16 + 2, os2 + "eeee 010203 00"), os2 + "01020300"},
        // A short file stays short, for the player to judge.
        {"pixels cut short", BitmapFile(14 + 40, trueColour + "0102"), trueColour + "0102"},
    };
    for (const Packing& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(docwriter::PackedDibOfBitmap(c.file), Hex(c.dib));
    }
}

TEST(BitmapFile, PackedDibFilesAreKeptAsTheyAre) {
    for (const std::string& dib : {std::string(kTwoColours) + "11223300 44556600 07000000",
                                   std::string(kCore) + "0000ff 00ff00 80000000",
                                   std::string(kShortOs2) + "01020300"}) {
        EXPECT_EQ(docwriter::PackedDibOfBitmap(Hex(dib)), Hex(dib));
    }
}

TEST(BitmapFile, RefusesWhatItCannotLayOut) {
    const std::string twoColours = kTwoColours;
    const std::pair<std::vector<std::uint8_t>, const char*> cases[] = {
        {Hex("7b227265736f75726365"), "not a bitmap file (no \"BM\" header), nor a packed DIB"},
        {Hex("424d 00000000 0000 0000 36000000 28"), "the bitmap file ends in its header"},
        {BitmapFile(54, "14000000 01000000 01000000 0100 1800 00000000"), "unknown DIB header size 20"},
        {BitmapFile(54, "28000000 01000000"), "the DIB header runs past the end of the file"},
        {BitmapFile(62, twoColours + "11223300 4455"), "the colour table runs past the end of the file"},
        {BitmapFile(75, twoColours + "11223300 44556600 07000000"), "the pixel offset lies past the end of the file"},
    };
    for (const auto& [file, message] : cases) {
        try {
            docwriter::PackedDibOfBitmap(file);
            ADD_FAILURE() << "accepted: " << message;
        } catch (const std::invalid_argument& error) {
            EXPECT_EQ(std::string(error.what()), message);
        }
    }
}

}  // namespace
