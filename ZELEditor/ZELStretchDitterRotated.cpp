// The rotated blit: the texture mapper draws the source rectangle through
// the corners' quadrilateral into a bitmap of their bounding box, which is
// first painted in the target key, and the bitmap is copied onto the target.
#include <cstdlib>
#include <memory>
#include <vector>

#include "GfxLib/TQColour.h"
#include "GfxLib/TQDIBSection.h"
#include "GfxLib/TQGfxDC.h"
#include "GfxLib/TQGfxRect.h"
#include "GfxLib/TQGfxSurfaceDib.h"
#include "GfxLib/TQMaskDIBBuffer.h"
#include "GfxLib/TQPackedDib.h"
#include "GfxLib/TQPalette.h"
#include "GfxLib/TQSpanTable.h"
#include "GfxLib/TQTexMapData.h"
#include "GfxLib/TQTexMapRender.h"
#include "ZELStretchDitter.h"
#include "ZELStretchDitterSteps.h"

using namespace zel_stretch;

namespace {

constexpr int kCorners = 4;

// The texture: the pixels the mapper reads and the rectangle of them to map.
struct Texture {
    std::unique_ptr<TQDIBSection> copy;  // when the image is not read in place
    TQGfxSurfaceDib pixels;
    RECT area;
};

// Direct pixels the output bitmap can take unchanged: its 16 bits are 5-5-5
// and its 32 bits 8-8-8, as TQDIBSection makes them.
bool HasPlainLayout(const TQMaskDIBBuffer& image) {
    const TQDibChannelMasks masks = TQGetDibChannelMasks(&image.GetHeader()->bmiHeader);
    switch (image.GetBitCount()) {
    case 16: return masks.red == 0x7C00 && masks.green == 0x03E0 && masks.blue == 0x001F;
    case 24: return true;
    case 32: return masks.red == 0xFF0000 && masks.green == 0x00FF00 && masks.blue == 0x0000FF;
    default: return false;
    }
}

// The source rectangle in rows counted from the top, when the image holds
// all of it; the mapper reads the image directly and must not leave it.
bool AreaInImage(const TQMaskDIBBuffer& image, const RECT& source, RECT& area) {
    const int top = SourceTopRow(image, source);
    area = RECT{source.left, top, source.right, top + Height(source)};
    return image.PixelAddress(0, 0, nullptr) != nullptr && area.left >= 0 && area.top >= 0 &&
           area.right <= image.GetWidth() && area.bottom <= std::abs(image.GetHeight());
}

// Genuine pixels of the target key move one step of blue away, two when one
// step lands on the source key.
void NudgeTargetKey(TQDIBSection& copy, uint32_t sourceKey, uint32_t targetKey) {
    TQMaskDIBBuffer pixels;
    if (!pixels.Attach(copy.GetInfo(), copy.GetBits())) return;
    uint32_t nudged = NudgedColour(targetKey, 1);
    if ((nudged & 0x00FFFFFF) == (sourceKey & 0x00FFFFFF)) nudged = NudgedColour(targetKey, 2);
    pixels.ReplaceColour(targetKey, nudged);
}

bool MakeCopyTexture(const TQMaskDIBBuffer& image, const RECT& source, uint32_t sourceKey, uint32_t targetKey,
                     Texture& texture) {
    const int width = Width(source), height = Height(source);
    texture.copy = std::make_unique<TQDIBSection>(width, height, 24, nullptr);
    if (!texture.copy->IsValid()) return false;
    DrawInto(*texture.copy, image, source);
    if (sourceKey != targetKey && targetKey != kTQNoColour) NudgeTargetKey(*texture.copy, sourceKey, targetKey);
    texture.pixels = TQGfxSurfaceDib(*texture.copy->GetInfo(), texture.copy->GetBits(), RECT{0, 0, width, height}, 0);
    texture.area = RECT{0, 0, width, height};
    return true;
}

void FillWith(const TQGfxSurfaceDib& out, int width, int height, uint32_t value) {
    const int bytes = out.format.bitsPerPixel / 8;
    for (int y = 0; y < height; ++y) {
        uint8_t* row = out.bits + int64_t(y) * out.format.pitch;
        for (int x = 0; x < width; ++x)
            for (int i = 0; i < bytes; ++i) row[x * bytes + i] = uint8_t(value >> (8 * i));
    }
}

// The span routine by device and output depth; null when nothing can be
// drawn (an 8-bit output with a key).
TQSpanRoutine ChooseRoutine(bool eightBitDevice, int outputDepth, bool keyed) {
    const TQSpanBlock block = keyed ? TQSpanBlock::ColourKey : TQSpanBlock::Opaque;
    if (eightBitDevice) return TQSpanRoutineFor(block, TQSpanColumn::Bits24To8);
    switch (outputDepth) {
    case 8: return keyed ? nullptr : TQSpanRoutineFor(block, TQSpanColumn::Bits8);
    case 16: return TQSpanRoutineFor(block, TQSpanColumn::Bits16);
    case 24: return TQSpanRoutineFor(block, TQSpanColumn::Bits24);
    case 32: return TQSpanRoutineFor(block, TQSpanColumn::Bits32);
    default: return nullptr;
    }
}

// The palette's inverse map with the target key's index taken out: the key
// colour's one-step nudge still maps to that index in 8 bits, and a genuine
// pixel drawn in it would vanish.
std::vector<uint8_t> InverseMapAvoiding(TQPalette& palette, uint32_t targetKey) {
    const uint8_t* inverse = palette.GetInverseMap();
    std::vector<uint8_t> map(inverse, inverse + kTQInverseMapSize);
    if (targetKey == kTQNoColour) return map;
    const int keyIndex = palette.NearestIndex(targetKey);
    for (uint32_t code = 0; code < map.size(); ++code) {
        if (map[code] != keyIndex) continue;
        const uint32_t colour = RGB((code & 31) * 8, ((code >> 5) & 31) * 8, ((code >> 10) & 31) * 8);
        const int replacement = palette.NearestIndexExcept(colour, keyIndex);
        if (replacement >= 0) map[code] = uint8_t(replacement);
    }
    return map;
}

uint32_t KeyAsPixel(const TQPixelFormat& format, uint32_t sourceKey, TQPalette* palette) {
    if (format.bitsPerPixel == 8) return palette != nullptr ? uint32_t(palette->NearestIndex(sourceKey)) : 0;
    return format.PixelFromColour(sourceKey);
}

void Render(const TQTexMapData& polygon, const Texture& texture, const TQGfxSurfaceDib& out, TQSpanRoutine routine,
            const TQPaletteBlock& block) {
    TQTexMapRenderContext rc;
    rc.polygon = &polygon;
    rc.source = texture.pixels.bits;
    rc.sourcePitch = texture.pixels.format.pitch;
    rc.destination = out.bits;
    rc.destinationPitch = out.format.pitch;
    rc.destinationBytesPerPixel = out.format.bitsPerPixel / 8;
    rc.destinationOrigin = POINT{out.rect.left, out.rect.top};
    rc.clip = out.rect;
    RenderPolygon(rc, routine, TQSpanValue(&block), true);
}

void SetPolygon(TQTexMapData& polygon, const RECT& area, const POINT corners[kCorners]) {
    const POINT points[kCorners] = {{area.left, area.top},
                                    {area.right - 1, area.top},
                                    {area.right - 1, area.bottom - 1},
                                    {area.left, area.bottom - 1}};
    polygon.SetPolygon(kCorners, points, corners);
}

// The image itself when its pixels can be read in place, otherwise a 24-bit
// copy of the source rectangle; gives the output depth that goes with it.
bool ChooseTexture(const TQMaskDIBBuffer& image, const RECT& source, uint32_t sourceKey, uint32_t targetKey,
                   bool paletted, int deviceDepth, Texture& texture, int& outputDepth) {
    RECT area{};
    if (!paletted && HasPlainLayout(image) && AreaInImage(image, source, area)) {
        texture.pixels = TQGfxSurfaceDib(*image.GetHeader(), image.GetBits(), RECT{0, 0, 0, 0}, 0);
        texture.area = area;
        outputDepth = image.GetBitCount();
        return true;
    }
    outputDepth = deviceDepth == 8 ? 8 : 24;
    return MakeCopyTexture(image, source, sourceKey, targetKey, texture);
}

// Maps the texture into a bitmap of the polygon's bounds, painted in the
// target key first, and copies that onto the context.
void DrawThroughBox(TQGfxDC& dc, const TQTexMapData& polygon, const Texture& texture, int outputDepth,
                    TQSpanRoutine routine, const TQPaletteBlock& block, uint32_t targetKey, TQPalette* palette) {
    const RECT& bounds = polygon.GetBounds();
    const int width = Width(bounds), height = Height(bounds);
    TQDIBSection output(width, height, outputDepth, outputDepth == 8 ? palette : nullptr);
    if (!output.IsValid()) return;
    const TQGfxSurfaceDib out(*output.GetInfo(), output.GetBits(), bounds, 0);
    if (targetKey != kTQNoColour) FillWith(out, width, height, KeyAsPixel(out.format, targetKey, palette));
    Render(polygon, texture, out, routine, block);
    TQGfxDC outputDC(output.GetDC(), nullptr);
    outputDC.Blit(dc, nullptr, RECT{0, 0, width, height}, bounds);
}

void BlitRotatedOnto(TQGfxDC& dc, const TQMaskDIBBuffer& image, const POINT corners[kCorners], const RECT& source,
                     uint32_t callerKey, uint32_t targetKey, TQPalette* palette) {
    if (image.IsEmpty() || Width(source) <= 0 || Height(source) <= 0) return;
    const uint32_t sourceKey = ResolveSourceKey(image, callerKey);
    TQTexMapData polygon;
    SetPolygon(polygon, source, corners);
    if (TQIsRectEmpty(polygon.GetBounds())) return;

    const int deviceDepth = dc.GetDeviceCaps(BITSPIXEL);
    const bool paletted = deviceDepth < 9 || image.GetBitCount() < 9;
    if (paletted) {
        if (palette == nullptr) return;
        dc.SelectPalette(palette->GetHPalette());
        dc.RealizePalette();
    }
    Texture texture{nullptr, TQGfxSurfaceDib(RECT{}, TQPixelFormat{}, 0, nullptr), RECT{}};
    int outputDepth = 0;
    if (!ChooseTexture(image, source, sourceKey, targetKey, paletted, deviceDepth, texture, outputDepth)) return;
    SetPolygon(polygon, texture.area, corners);

    const bool keyed = sourceKey != kTQNoColour;
    const TQSpanRoutine routine = ChooseRoutine(deviceDepth == 8, outputDepth, keyed);
    if (routine == nullptr) return;
    TQPaletteBlock block;
    std::vector<uint8_t> inverseMap;
    if (deviceDepth == 8) {
        inverseMap = InverseMapAvoiding(*palette, targetKey);
        block.inverseMap = inverseMap.data();
        block.colourTable = palette->GetColourTable();
        block.fifteenBitColours = palette->Get15BitColours();
    }
    if (keyed) block.colourKey = KeyAsPixel(texture.pixels.format, sourceKey, palette);
    DrawThroughBox(dc, polygon, texture, outputDepth, routine, block, targetKey, palette);
}

}  // namespace

void ZELStretchDitter::BlitRotated(TQGfxDC& dc, const TQMaskDIBBuffer& image, const POINT corners[4],
                                   const RECT& source, uint32_t sourceKey, uint32_t targetKey, TQPalette* palette) {
    try {
        BlitRotatedOnto(dc, image, corners, source, sourceKey, targetKey, palette);
    } catch (...) {
        Trace(__LINE__, "Exception thrown in ZELStretchDitter::BlitRotated()\n");
    }
}
