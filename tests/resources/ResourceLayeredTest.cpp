// Layered-image resource folders: decoded when loaded and kept as the
// bottom-up packed DIB of their first frame.
#include <gtest/gtest.h>

#include <cstring>

#include "ResourceFixtures.h"
#include "ZELResourceFormat.h"
#include "ZELResourceManager.h"
#include "docwriter/LayeredImage.h"
#include "platform/WinGdi.h"

namespace {

using resource_test::DocumentFolder;

docwriter::LayeredChunk Chunk(const char* tag, int right, int bottom, std::vector<uint8_t> data) {
    docwriter::LayeredChunk chunk;
    chunk.tag = tag;
    chunk.right = int16_t(right);
    chunk.bottom = int16_t(bottom);
    chunk.data = std::move(data);
    return chunk;
}

// A 3 x 2 24-bit image; frame 0 paints rows blue-ish and red-ish, frame 1
// (never shown by a resource) paints everything white.
docwriter::LayeredImage TwoFrames() {
    docwriter::LayeredImage image;
    image.width = 3;
    image.height = 2;
    image.bitCount = 24;
    const std::vector<uint8_t> rows = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
    docwriter::LayeredFrame first, second;
    first.chunks.push_back(Chunk("BMP ", 3, 2, rows));
    second.keyFrame = false;
    second.chunks.push_back(Chunk("BMP ", 3, 2, std::vector<uint8_t>(18, 255)));
    image.frames = {first, second};
    return image;
}

docwriter::LayeredResource Layered(const docwriter::LayeredImage& image, int32_t paint,
                                   int32_t infoColour = -1) {
    docwriter::LayeredResource resource;
    resource.transparentColour = paint;
    resource.image = docwriter::EncodeLayeredImage(image);
    resource.imageInfo = resource_test::ImageInfo(infoColour);
    return resource;
}

class LayeredResources : public resource_test::ResourceTest {
protected:
    // The resource's bytes, which must be a 40-byte-header packed DIB.
    std::vector<uint8_t> Load(int32_t folder) {
        EXPECT_TRUE(manager.AddRef(DocumentFolder(folder)));
        void* data = nullptr;
        const int32_t size = manager.GetData(DocumentFolder(folder), &data, 0, -1);
        EXPECT_EQ(manager.GetFormat(DocumentFolder(folder)), kZELFormatDib);
        std::vector<uint8_t> bytes(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
        manager.Release(DocumentFolder(folder));
        return bytes;
    }

    static BITMAPINFOHEADER Header(const std::vector<uint8_t>& dib) {
        BITMAPINFOHEADER header;
        std::memcpy(&header, dib.data(), sizeof header);
        return header;
    }
};

TEST_F(LayeredResources, FrameZeroBecomesABottomUpBitmap) {
    docwriter::Container container;
    AddResourceFolder(container, 4, Layered(TwoFrames(), -1, 0x00112233));
    UseDocument(container);
    const std::vector<uint8_t> dib = Load(4);
    ASSERT_EQ(dib.size(), 40u + 2 * 12);
    const BITMAPINFOHEADER header = Header(dib);
    EXPECT_EQ(header.biWidth, 3);
    EXPECT_EQ(header.biHeight, 2);
    EXPECT_EQ(header.biBitCount, 24);
    // The top row (1..9) is stored last; rows are padded to 12 bytes.
    EXPECT_EQ(std::vector<uint8_t>(dib.begin() + 40, dib.begin() + 49), (std::vector<uint8_t>{10, 11, 12, 13, 14, 15, 16, 17, 18}));
    EXPECT_EQ(std::vector<uint8_t>(dib.begin() + 52, dib.begin() + 61), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // The info sub-folder after the image is read as a bitmap's.
    EXPECT_EQ(manager.GetTransparentColour(DocumentFolder(4)), 0x00112233);
}

// Where the mask is clear the colour of the folder is painted: as an
// index into the colour table at 8 bits, as bytes at 24.
TEST_F(LayeredResources, TransparentPixelsTakeTheFoldersColour) {
    docwriter::LayeredImage indexed;
    indexed.width = 4;
    indexed.height = 1;
    indexed.bitCount = 8;
    indexed.colours = {0x000000, 0x00FF00, 0xFF0000, 0x0000FF};
    indexed.transparency = docwriter::kLayeredOneBitMask;
    docwriter::LayeredFrame frame;
    frame.chunks = {Chunk("BMP ", 4, 1, {1, 1, 1, 1}), Chunk("ALU1", 4, 1, {0b10100000})};
    indexed.frames = {frame};
    docwriter::LayeredImage direct = TwoFrames();
    direct.transparency = 0x00040506;  // red 6, green 5, blue 4: pixel (1, 0), which becomes transparent
    docwriter::Container container;
    AddResourceFolder(container, 4, Layered(indexed, 0x0000FF));  // red: index 2
    AddResourceFolder(container, 5, Layered(direct, 0x00C0B0A0));
    UseDocument(container);

    const std::vector<uint8_t> eight = Load(4);
    ASSERT_EQ(eight.size(), 40u + 16 + 4);
    EXPECT_EQ(std::vector<uint8_t>(eight.begin() + 56, eight.begin() + 60), (std::vector<uint8_t>{1, 2, 1, 2}));
    const std::vector<uint8_t> direct24 = Load(5);
    ASSERT_EQ(direct24.size(), 40u + 24);
    EXPECT_EQ(std::vector<uint8_t>(direct24.begin() + 52, direct24.begin() + 61),
              (std::vector<uint8_t>{1, 2, 3, 0xC0, 0xB0, 0xA0, 7, 8, 9}));
}

TEST_F(LayeredResources, StreamsThatDoNotParseOrHaveNoFramesFail) {
    docwriter::LayeredImage noFrames = TwoFrames();
    noFrames.frames.clear();
    noFrames.declaredIndexLength = 4;  // one entry, but the header counts none
    docwriter::LayeredImage tooWide = TwoFrames();
    tooWide.width = 100000;
    docwriter::Container container;
    AddResourceFolder(container, 4, Layered(noFrames, -1));
    AddResourceFolder(container, 5, Layered(tooWide, -1));
    container.AddFolder(6).Data({6, 0, 0, 0});  // no colour, no image
    AddResourceFolder(container, 7, Layered(TwoFrames(), -1));
    UseDocument(container);
    for (int32_t folder : {4, 5, 6}) {
        SCOPED_TRACE(folder);
        EXPECT_FALSE(manager.AddRef(DocumentFolder(folder)));
    }
    // The container is still usable after the failures.
    EXPECT_TRUE(manager.AddRef(DocumentFolder(7)));
}

}  // namespace
