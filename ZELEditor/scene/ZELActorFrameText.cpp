#include "scene/ZELActorFrameText.h"

#include "TQFILE/TQFolderFile.h"
#include "ZELRecordReader.h"

ZELActorFrame* ZELActorFrameText::Clone() const { return new ZELActorFrameText(*this); }

void ZELActorFrameText::Load(TQFolderFile& reader) {
    LoadBase(reader);
    ZELNextFolder record(reader);
    ReadString(reader, rtfText);
    SetWrapWidth(ReadFieldOr<int32_t>(reader, -1));
    backgroundColour = ReadFieldOr<int32_t>(reader, -1);
}

// Without a layout the text has no height of its own yet.
void ZELActorFrameText::GetContentSize(SIZE& size, TQGfxDC*) { size = SIZE{wrapWidth == -1 ? 0 : wrapWidth, 0}; }

// The text is drawn once rich text can be laid out; until then the cell
// keeps the key colour it was filled with and shows nothing.
void ZELActorFrameText::Draw(TQGfxDC&, double, int32_t, int32_t, const RECT&, uint32_t, int32_t, TQPalette*) {}
