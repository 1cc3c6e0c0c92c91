// Scaffolding for the static-layer tests: an application that hands out a
// resource manager and, when asked, a loaded document; layer records read
// straight from a written container; small images and metafiles; and DIB
// surfaces whose pixels are read back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "EditorFixtures.h"
#include "GfxLib/TQDIBSurface.h"
#include "GfxLib/TQGfxSurfaceDib.h"
#include "ScopedSettings.h"
#include "TQFILE/TQWin32File.h"
#include "TQFILE/ZELFile.h"
#include "TestFiles.h"
#include "ZELApp.h"
#include "ZELRecordReader.h"
#include "ZELResourceManager.h"
#include "ZELScreenSaver.h"
#include "docwriter/ByteWriter.h"
#include "docwriter/Document.h"
#include "docwriter/Layers.h"
#include "docwriter/Resources.h"
#include "foundation/TQUpdateTargetList.h"

namespace layer_test {

inline constexpr COLORREF kRed = 0x000000FF;
inline constexpr COLORREF kGreen = 0x0000FF00;
inline constexpr COLORREF kBlue = 0x00FF0000;
inline constexpr COLORREF kWhite = 0x00FFFFFF;
inline constexpr COLORREF kBlack = 0x00000000;
inline constexpr COLORREF kMagenta = 0x00FF00FF;
inline constexpr COLORREF kSentinel = 0x00345678;  // what a test paints first

// The application the layers find through ZELGetApp for the life of the
// object. The document is optional: without one, images are designed
// against the area they are drawn in.
class LayerApp : public ZELApp {
public:
    LayerApp() { TQRegisterApp(this); }
    ~LayerApp() override { TQRegisterApp(nullptr); }

    HINSTANCE GetInstance() override { return nullptr; }
    TQUpdateTargetList* GetUpdateTargets() override { return &targets; }
    TQSoundObserver* GetSoundObserver() override { return nullptr; }
    ZELScreenSaver* GetScreenSaver() override { return document.get(); }
    ZELResourceManager* GetResourceManager() override { return &manager; }

    TQUpdateTargetList targets;
    ZELResourceManager manager;
    std::unique_ptr<ZELScreenSaver> document;
};

// An image given pixel by pixel, top row first.
struct Picture {
    int width;
    int height;
    std::vector<COLORREF> colours;
};

inline Picture Uniform(int width, int height, COLORREF colour) {
    return Picture{width, height, std::vector<COLORREF>(size_t(width * height), colour)};
}

// A 24-bit packed DIB of the picture, as bitmap resources hold, bottom-up
// unless asked otherwise.
inline std::vector<uint8_t> PackedDib(const Picture& picture, bool topDown = false) {
    docwriter::ByteWriter dib;
    const int stride = (picture.width * 3 + 3) / 4 * 4;
    const int32_t height = topDown ? -picture.height : picture.height;
    dib.U32(40).I32(picture.width).I32(height).U16(1).U16(24).U32(0).U32(0).I32(0).I32(0).U32(0).U32(0);
    for (int i = 0; i < picture.height; ++i) {
        const int row = topDown ? i : picture.height - 1 - i;
        std::vector<uint8_t> bytes(size_t(stride), 0);
        for (int x = 0; x < picture.width; ++x) {
            const COLORREF colour = picture.colours[size_t(row * picture.width + x)];
            bytes[size_t(x * 3)] = GetBValue(colour);
            bytes[size_t(x * 3 + 1)] = GetGValue(colour);
            bytes[size_t(x * 3 + 2)] = GetRValue(colour);
        }
        dib.Append(bytes);
    }
    return dib.Take();
}

// A bottom-up 8-bit packed DIB: the colour table, then one index a pixel.
inline std::vector<uint8_t> IndexedDib(int width, int height, const std::vector<COLORREF>& table,
                                       const std::vector<uint8_t>& indices) {
    docwriter::ByteWriter dib;
    const int stride = (width + 3) / 4 * 4;
    dib.U32(40).I32(width).I32(height).U16(1).U16(8).U32(0).U32(0).I32(0).I32(0).U32(uint32_t(table.size())).U32(0);
    for (COLORREF colour : table) dib.U8(GetBValue(colour)).U8(GetGValue(colour)).U8(GetRValue(colour)).U8(0);
    for (int row = height - 1; row >= 0; --row) {
        std::vector<uint8_t> bytes(size_t(stride), 0);
        for (int x = 0; x < width; ++x) bytes[size_t(x)] = indices[size_t(row * width + x)];
        dib.Append(bytes);
    }
    return dib.Take();
}

inline docwriter::StoredResource BitmapResource(std::vector<uint8_t> dib, int32_t transparentColour = -1) {
    docwriter::StoredResource resource;
    resource.format = docwriter::kFormatDib;
    resource.bytes = std::move(dib);
    if (transparentColour != -1) resource.imageInfo = docwriter::ImageInfo{transparentColour, 100, 2};
    return resource;
}

inline docwriter::StoredResource BitmapResource(const Picture& picture, int32_t transparentColour = -1) {
    return BitmapResource(PackedDib(picture), transparentColour);
}

// A placeable Windows metafile of w x h units that fills only its left half
// with `colour` (null pen), so that what lies behind it shows on the right.
inline std::vector<uint8_t> LeftHalfMetaFile(COLORREF colour, int16_t w, int16_t h) {
    docwriter::ByteWriter records;
    auto words = [&records](std::initializer_list<uint16_t> list) {
        for (uint16_t word : list) records.U16(word);
    };
    words({5, 0, 0x020C, uint16_t(h), uint16_t(w)});  // SetWindowExt
    words({7, 0, 0x02FC, BS_SOLID, uint16_t(colour & 0xFFFF), uint16_t(colour >> 16), 0});  // CreateBrushIndirect
    words({4, 0, 0x012D, 0});                                                                // SelectObject
    words({8, 0, 0x02FA, PS_NULL, 0, 0, 0, 0});                                              // CreatePenIndirect
    words({4, 0, 0x012D, 1});
    words({7, 0, 0x041B, uint16_t(h), uint16_t(w / 2), 0, 0});  // Rectangle: bottom, right, top, left
    words({3, 0, 0});                                           // end of file
    const std::vector<uint8_t> body = records.Take();
    PLACEABLEMETAHEADER placeable{};
    placeable.key = PLACEABLE_METAFILE_KEY;
    placeable.right = w;
    placeable.bottom = h;
    placeable.inch = 96;
    METAHEADER header{1, 9, 0x300, uint32_t((sizeof header + body.size()) / 2), 2, 8, 0};
    std::vector<uint8_t> file(sizeof placeable + sizeof header);
    std::memcpy(file.data(), &placeable, sizeof placeable);
    std::memcpy(file.data() + sizeof placeable, &header, sizeof header);
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

inline docwriter::StoredResource MetaFileResource(std::vector<uint8_t> bytes) {
    docwriter::StoredResource resource;
    resource.format = docwriter::kFormatMetaFile;
    resource.bytes = std::move(bytes);
    return resource;
}

inline ZELResourceRef InDocument(int32_t folder, uint8_t tolerance = 0) {
    return ZELResourceRef(ZELResourceRef::kDocumentFolder, "", folder, -1, ZELResourceRef::kOpaque, tolerance);
}

// A DIB surface of one depth over (0, 0)-(w, h), painted in one colour.
class Canvas {
public:
    Canvas(int depth, int width, int height, COLORREF fill = kSentinel) : m_surface(nullptr, nullptr) {
        m_surface.SetBitsPerPixel(depth);
        EXPECT_TRUE(m_surface.Initialise(RECT{0, 0, width, height}));
        Paint(fill);
    }

    TQDIBSurface& Surface() { return m_surface; }
    // The colour as this surface stores it.
    uint32_t Of(COLORREF colour) { return m_surface.ColourToPixel(colour) & Mask(); }

    uint32_t At(int x, int y) {
        TQGfxSurfaceDib* lock = m_surface.Lock(0);
        if (lock == nullptr) return 0xDEADBEEF;
        uint32_t value = 0;
        std::memcpy(&value, lock->PixelAddress(x, y), size_t(lock->format.bitsPerPixel / 8));
        m_surface.Unlock();
        return value & Mask();
    }

    void Paint(COLORREF colour) {
        TQGfxSurfaceDib* lock = m_surface.Lock(0);
        if (lock == nullptr) return;
        const uint32_t value = m_surface.ColourToPixel(colour);
        const int bytes = lock->format.bitsPerPixel / 8;
        for (LONG y = lock->rect.top; y < lock->rect.bottom; ++y)
            for (LONG x = lock->rect.left; x < lock->rect.right; ++x)
                std::memcpy(lock->PixelAddress(x, y), &value, size_t(bytes));
        m_surface.Unlock();
    }

private:
    // The fourth byte of 32-bit pixels carries no colour.
    uint32_t Mask() const { return m_surface.GetBitsPerPixel() == 32 ? 0x00FFFFFF : 0xFFFFFFFF; }

    TQDIBSurface m_surface;
};

// Headless settings with a small desktop, a scratch folder and an
// application whose resource manager reads the written document.
class LayerTest : public ::testing::Test {
protected:
    // Writes the container and makes it the resource manager's document.
    void UseResources(const docwriter::Container& container) {
        const std::string path = editor_test::WriteDocument(dir, container, "resources.scr");
        app.manager.SetDocumentFile(path.c_str(), 0, -1);
    }

    // Also loads the container as the application's document, whose display
    // size the images are then designed against.
    void UseDocument(const docwriter::Container& container) {
        UseResources(container);
        app.document = std::make_unique<ZELScreenSaver>("", "");
        ASSERT_EQ(app.document->Load(dir.File("resources.scr").c_str(), 0, -1), 0);
    }

    // A document of the given display size, with the resources added.
    static docwriter::Container DocumentOfSize(int width, int height) {
        docwriter::Document description;
        description.settings->Width = width;
        description.settings->Height = height;
        return docwriter::BuildDocument(description);
    }

    // Reads `layer` from top-level folder `number` of the container, as the
    // document does.
    template <class Layer>
    void ReadLayer(Layer& layer, const docwriter::Container& container, uint32_t number) {
        const std::string path = editor_test::WriteDocument(dir, container, "layer.scr");
        ZELCompileFile file(new TQWin32File(path.c_str()));
        ASSERT_TRUE(file.Open(false, false));
        {
            ZELKeyedFolder folder(file, int32_t(number));
            layer.Load(file);
        }
        file.Close();
    }

    ScopedSettings settings{{"ZEL_SCREEN", "64x48x32"}};
    testing_support::TempDir dir;
    LayerApp app;
};

}  // namespace layer_test
