// A frame showing rich text, laid out to its wrap width (or as wide as its
// lines without one) and drawn through a work bitmap, on its background
// colour or on a key colour that the text does not use.
#pragma once

#include "foundation/TQAutoPtr.h"
#include "foundation/TQString.h"
#include "richtext/TQRichText.h"
#include "scene/ZELActorFrame.h"

class TQMaskDIBBuffer;

class ZELActorFrameText : public ZELActorFrame {
public:
    // Tries of the work key search before the last try is taken as it is.
    static constexpr int kWorkKeyTries = 768;

    ZELActorFrameText();
    ZELActorFrameText(const ZELActorFrameText& other);
    ZELActorFrameText& operator=(const ZELActorFrameText&) = delete;

    ZELActorFrame* Clone() const override;
    int32_t GetType() const override { return kText; }
    void Draw(TQGfxDC& context, double scale, int32_t x, int32_t y, const RECT& clip, uint32_t key,
              int32_t reserved, TQPalette* palette) override;
    // The wrap width, or the laid-out width without one, by the laid-out
    // height.
    void GetContentSize(SIZE& size, TQGfxDC* context) override;
    void Load(TQFolderFile& reader) override;

    void SetWrapWidth(int32_t width);
    // The width the text is laid out in: unbounded without a wrap width.
    int32_t GetLayoutWidth() const { return wrapWidth == -1 ? TQRichText::kUnbounded : wrapWidth; }
    // Parses rtfText into the rich text.
    void SetText(const TQString& rtf);
    TQRichText& GetRichText() { return *richText.Get(); }
    // The key the text is drawn on: `key`, changed a byte at a time while
    // the text uses it.
    uint32_t ChooseWorkKey(uint32_t key) const;

    TQString rtfText;
    int32_t wrapWidth = -1;         // -1: no wrapping
    int32_t backgroundColour = -1;  // -1: transparent

private:
    void BlitWork(TQGfxDC& context, const TQMaskDIBBuffer& image, const RECT& from, double scale, int32_t x,
                  int32_t y, uint32_t workKey, uint32_t key, TQPalette* palette);

    TQAutoPtr<TQRichText> richText;
};
