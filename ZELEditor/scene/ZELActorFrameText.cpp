/*
 * Lays out rich text and shows it by way of a work bitmap. SetWrapWidth and SetText keep the
 * stored fields and the TQRichText object in step, and loading and copying both go through them,
 * width first. Draw picks a key the text does not use, renders at natural size onto that key or
 * the background colour, and passes the bitmap to BlitWork, which scales, turns and mirrors it
 * onto the context.
 */
#include "scene/ZELActorFrameText.h"

#include "GfxLib/TQGfxDC.h"
#include "GfxLib/TQGfxDCState.h"
#include "GfxLib/TQPalette.h"
#include "TQFILE/TQFolderFile.h"
#include "ZELRecordReader.h"
#include "ZELStretchDitter.h"
#include "platform/Win32.h"
#include "scene/ZELFrameMath.h"
#include "scene/ZELWorkBitmap.h"

namespace {

int32_t Scaled(double scale, int32_t value) { return ZELFrameMath::Round(scale * value); }

// One byte of the colour one lower, 0 wrapping to 255.
uint32_t LowerByte(uint32_t colour, int byte) {
    const int shift = 8 * byte;
    const uint32_t value = (colour >> shift) & 0xFF;
    const uint32_t lowered = value == 0 ? 0xFF : value - 1;
    // Only the chosen byte changes, with no borrow from its neighbours: byte 0 of 0x00FF00FF gives
    // 0x00FF00FE, and byte 1 of that gives 0x00FFFFFE.
    return (colour & ~(0xFFu << shift)) | (lowered << shift);
}

// Smoothed edges would mix the glyphs with the key, so text drawn on the
// key is drawn with font smoothing off.
class FontSmoothingOff {
public:
    explicit FontSmoothingOff(bool active) : m_active(active) {
        if (!m_active) return;
        // The setting belongs to the whole system, not to this context, so the current value has
        // to be read before it is switched off.
        SystemParametersInfo(SPI_GETFONTSMOOTHING, 0, &m_saved, 0);
        SystemParametersInfo(SPI_SETFONTSMOOTHING, FALSE, nullptr, 0);
    }
    ~FontSmoothingOff() {
        // Puts back the value found, so smoothing that was already off stays off.
        if (m_active) SystemParametersInfo(SPI_SETFONTSMOOTHING, UINT(m_saved), nullptr, 0);
    }
    // A copy would restore the setting a second time, at the end of its own scope.
    FontSmoothingOff(const FontSmoothingOff&) = delete;
    FontSmoothingOff& operator=(const FontSmoothingOff&) = delete;

private:
    bool m_active;
    BOOL m_saved = FALSE;
};

}  // namespace

// SetWrapWidth uses richText, so the object is created in the initialiser list first.
ZELActorFrameText::ZELActorFrameText() : richText(new TQRichText) { SetWrapWidth(-1); }

// Each frame owns its own TQRichText, rebuilt here from rtfText. Changes made only through
// GetRichText are therefore not carried over to the copy.
ZELActorFrameText::ZELActorFrameText(const ZELActorFrameText& other)
    : ZELActorFrame(other),
      rtfText(other.rtfText),
      wrapWidth(other.wrapWidth),
      backgroundColour(other.backgroundColour),
      richText(new TQRichText) {
    SetWrapWidth(wrapWidth);
    SetText(rtfText);
}

ZELActorFrame* ZELActorFrameText::Clone() const { return new ZELActorFrameText(*this); }

void ZELActorFrameText::SetWrapWidth(int32_t width) {
    // Must be set before the next line, since GetLayoutWidth reads it.
    wrapWidth = width;
    richText->SetLayoutSize(GetLayoutWidth(), TQRichText::kUnbounded);
}

void ZELActorFrameText::SetText(const TQString& rtf) {
    rtfText = rtf;
    richText->LoadRTF(rtfText);
}

void ZELActorFrameText::Load(TQFolderFile& reader) {
    LoadBase(reader);
    ZELNextFolder record(reader);
    // The text comes first in the record but is held here until the wrap width is known, so that
    // it is parsed into the right layout width.
    TQString text;
    ReadString(reader, text);
    SetWrapWidth(ReadFieldOr<int32_t>(reader, -1));
    backgroundColour = ReadFieldOr<int32_t>(reader, -1);
    SetText(text);
}

void ZELActorFrameText::GetContentSize(SIZE& size, TQGfxDC*) {
    size.cy = richText->GetTextHeight();
    // A wrap width counts in full even when the lines are shorter: wrap 200 with a longest line of
    // 120 gives 200.
    size.cx = wrapWidth == -1 ? richText->GetTextWidth() : wrapWidth;
}

// The search gives up after a bounded number of tries: a text can hold
// more colours than there are keys to step through.
uint32_t ZELActorFrameText::ChooseWorkKey(uint32_t key) const {
    // Bytes 0, 1 and 2 are lowered in turn, and a key the text does not use comes back unchanged.
    // If the text uses 0x00FF00FF, the next candidate is 0x00FF00FE, then 0x00FFFFFE.
    for (int attempt = 0; attempt < kWorkKeyTries && richText->UsesColour(key); ++attempt)
        key = LowerByte(key, attempt % 3);
    return key;
}

// The text is drawn at natural size into a work bitmap of the part shown
// (the source rectangle, when there is one), which is then blitted like a
// bitmap with the work key as its transparent colour.
void ZELActorFrameText::Draw(TQGfxDC& context, double scale, int32_t x, int32_t y, const RECT& clip, uint32_t key,
                             int32_t, TQPalette* palette) {
    TQGfxDCState state(context);
    context.SetClipRect(clip);
    if (palette) context.SelectPalette(palette->GetHPalette());
    SIZE native{0, 0};
    GetNativeSize(native, nullptr);
    // A source rectangle at (10, 5) starts the text at (-10, -5), so the wanted part lands in the
    // bitmap's corner.
    const POINT origin = HasFlag(kSourceRect) ? POINT{-sourceRect.left, -sourceRect.top} : POINT{0, 0};
    const uint32_t workKey = ChooseWorkKey(key);
    ZELWorkBitmap work(native.cx, native.cy, backgroundColour == -1 ? workKey : uint32_t(backgroundColour));
    if (work.IsValid()) {
        {
            // The inner block ends the smoothing change before the blit, so it lasts no longer
            // than the text drawing.
            FontSmoothingOff smoothing(backgroundColour == -1);
            richText->Draw(&work.GetDC(), origin.x, origin.y, native.cx, native.cy, 1.0);
        }
        BlitWork(context, work.GetImage(), work.GetRect(), scale, x, y, workKey, key, palette);
    }
    state.Restore();
}

void ZELActorFrameText::BlitWork(TQGfxDC& context, const TQMaskDIBBuffer& image, const RECT& from, double scale,
                                 int32_t x, int32_t y, uint32_t workKey, uint32_t key, TQPalette* palette) {
    if (GetEffectiveAngle() == 0) {
        SIZE size{0, 0};
        GetSize(size, nullptr);
        RECT to{x, y, ZELFrameMath::Add(x, Scaled(scale, size.cx)), ZELFrameMath::Add(y, Scaled(scale, size.cy))};
        // Text scaled to nothing still gets one pixel: a side of 3 at scale 0.1 rounds to 0. This
        // is settled before MirrorRect changes the edges.
        if (to.right == to.left) to.right = to.left + 1;
        if (to.bottom == to.top) to.bottom = to.top + 1;
        MirrorRect(to);
        ZELStretchDitter::Blit(context, image, to, from, workKey, key, palette);
        return;
    }
    POINT corners[4];
    RECT box{0, 0, 0, 0};
    GetRotatedBounds(box, nullptr, corners);
    for (POINT& corner : corners) {
        // Measured from the box's minimum, so the turned text's box starts at (x, y).
        corner.x = ZELFrameMath::Add(x, Scaled(scale, ZELFrameMath::Span(box.left, corner.x)));
        corner.y = ZELFrameMath::Add(y, Scaled(scale, ZELFrameMath::Span(box.top, corner.y)));
    }
    // The bitmap holds the text unmirrored, so mirroring is applied to the target corners.
    MirrorCorners(corners);
    ZELStretchDitter::BlitRotated(context, image, corners, from, workKey, key, palette);
}
